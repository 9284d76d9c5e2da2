#include "features/accueil/presentation/accueil_page.h"

#include "core/bouton_compte.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/navigation/bouton_recherche.h"
#include "core/raccourcis/outils_cadre.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/boutons.h"
#include "core/ui/carte.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/pointeur.h"
#include "core/ui/rafraichissement.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/carte_section.h"
#include "core/widgets/pastille.h"
#include "core/widgets/squelette.h"
#include "core/widgets/tendance.h"
#include "core/widgets/touche.h"
#include "core/widgets/tuile_indicateur.h"
#include "features/accueil/presentation/regles_accueil.h"
#include "features/auth/session_controleur.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"
#include "features/chiffre_affaires/domain/vue_chiffre_affaires.h"
#include "features/indisponibilites/data/indisponibilites_repository.h"
#include "features/indisponibilites/presentation/carte_indisponibilite.h"
#include "features/indisponibilites/presentation/ouvrir_indisponibilite.h"
#include "features/institut/data/institut_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/actions_rendez_vous.h"
#include "features/rendez_vous/presentation/couleurs_agenda.h"
#include "features/rendez_vous/presentation/pastille_statut.h"
#include "features/sms/data/sms_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLargeurDeuxColonnes = 1000;

const QLocale &francais()
{
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

// A widget that paints the dawn gradient behind its children.
class SurfaceAube : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(couleurs(this).degradeAube(rect()));
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// The now marker's dot and line.
class TraitMaintenant : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {40, 10}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = couleurs(this).accent;
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        const qreal milieu = height() / 2.0;
        p.drawEllipse(QRectF(0, milieu - 5, 10, 10));
        p.fillRect(QRectF(10, milieu - 1, width() - 10, 2), accent);
    }
};

// A 10-pixel dot in one colour.
class Point : public QWidget {
public:
    explicit Point(QColor couleur)
        : m_couleur(std::move(couleur))
    {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_couleur);
        p.drawEllipse(rect());
    }

private:
    QColor m_couleur;
};

QString majusculeInitiale(QString texte)
{
    if (!texte.isEmpty())
        texte[0] = texte[0].toUpper();
    return texte;
}

QCoro::Task<> ouvrirPaletteVente(QWidget *contexte, toolkit::ProviderContainer *conteneur)
{
    const OutilsCadre outils = conteneur->read(outilsCadreProvider);
    if (outils.ouvrirPalette)
        co_await outils.ouvrirPalette(contexte, true);
}

} // namespace

AccueilPage::AccueilPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("accueil_page"));
    m_disposition = new QVBoxLayout(this);
    m_disposition->setContentsMargins(0, 0, 0, 0);
    m_disposition->setSpacing(0);
    m_zone = new ZoneDefilement;
    m_zone->setObjectName(QStringLiteral("accueil_defilement"));
    m_disposition->addWidget(m_zone, 1);
    // The pull at the top, F5 and Ctrl+R: invalidate and end at once.
    new Rafraichissement(m_zone, [this]() -> QCoro::Task<> {
        rafraichir();
        co_return;
    });
    auto *largeur = new LargeurFenetre(this);
    connect(largeur, &LargeurFenetre::changee, this, [this](int l) {
        if ((l >= points_rupture::large) != (m_largeurFenetre >= points_rupture::large))
            construire();
    });
    suivre();
}

void AccueilPage::suivre()
{
    m_construction = true;
    m_jour = m_conteneur.clock().now().toLocalTime().date();
    const Periode jour{m_jour, m_jour};
    const Periode mois = periodeChiffreAffaires(VueChiffreAffaires::mois, m_jour);
    m_suivis.push_back(m_conteneur.watch(sessionProvider, this, [this](const auto &etat) {
        m_session = etat;
        const Utilisateur *u = m_session.hasValue() && m_session.value() ? &*m_session.value() : nullptr;
        const bool admin = u && u->role == Role::admin;
        if (admin != m_admin) {
            m_admin = admin;
            m_suivisAdmin.clear();
            m_suiviEtat = {};
            m_etatSuivi = false;
            if (admin) {
                m_suivisAdmin.push_back(m_conteneur.watch(configurationPasserelleProvider, this,
                    [this](const auto &e) { m_passerelle = e; construire(); }));
                m_suivisAdmin.push_back(m_conteneur.watch(
                    configurationCalcomProvider, this, [this](const auto &e) { m_calcom = e; construire(); }));
                m_suivisAdmin.push_back(m_conteneur.watch(
                    journalMessagesProvider(true), this, [this](const auto &e) { m_echecs = e; construire(); }));
            }
        }
        construire();
    }));
    m_suivis.push_back(m_conteneur.watch(
        agendaProvider(jour), this, [this](const auto &etat) { m_agenda = etat; construire(); }));
    m_suivis.push_back(m_conteneur.watch(
        indisponibilitesProvider(jour), this, [this](const auto &etat) { m_indisponibilites = etat; construire(); }));
    m_suivis.push_back(m_conteneur.watch(
        bilanChiffreAffairesProvider(mois), this, [this](const auto &etat) { m_bilan = etat; construire(); }));
    m_construction = false;
    construire();
}

void AccueilPage::rafraichir()
{
    m_conteneur.invalidate(agendaProvider);
    m_conteneur.invalidate(indisponibilitesProvider);
    m_conteneur.invalidate(bilanChiffreAffairesProvider);
}

void AccueilPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if ((width() - 2 * 32 >= kLargeurDeuxColonnes) != m_deuxColonnes)
        construire();
}

void AccueilPage::pousser(const QString &chemin)
{
    m_conteneur.read(routerProvider)->push(chemin);
}

void AccueilPage::aller(const QString &chemin)
{
    m_conteneur.read(routerProvider)->go(chemin);
}

void AccueilPage::construire()
{
    if (m_construction)
        return;
    // The gateway state is read only while the gateway is configured.
    const bool configuree = m_admin && m_passerelle.hasValue() && m_passerelle.value().configuree;
    if (configuree && !m_etatSuivi) {
        m_etatSuivi = true;
        m_construction = true;
        m_suiviEtat = m_conteneur.watch(etatPasserelleProvider, this, [this](const auto &e) {
            m_etat = e;
            construire();
        });
        m_construction = false;
    } else if (!configuree && m_etatSuivi) {
        m_etatSuivi = false;
        m_suiviEtat = {};
        m_etat = {};
    }

    const int defilement = m_zone->verticalScrollBar()->value();
    if (m_barre)
        delete m_barre;
    const Utilisateur *u = m_session.hasValue() && m_session.value() ? &*m_session.value() : nullptr;
    if (!u) {
        delete m_zone->takeWidget();
        return;
    }
    m_largeurFenetre = LargeurFenetre::de(this);
    const bool etroit = m_largeurFenetre > 0 && m_largeurFenetre < points_rupture::large;
    const QDateTime maintenant = m_conteneur.clock().now().toLocalTime();
    const QDate aujourdhui = maintenant.date();

    if (etroit) {
        auto *barre = new QWidget;
        barre->setObjectName(QStringLiteral("accueil_barre"));
        auto *rangee = new QHBoxLayout(barre);
        rangee->setContentsMargins(16, 8, 8, 8);
        rangee->setSpacing(4);
        rangee->addWidget(
            new LibelleElide(u->institut ? u->institut->nom : QStringLiteral("Belvane"), StyleTexte::titreBarre), 1);
        rangee->addWidget(new BoutonRecherche(m_conteneur));
        rangee->addWidget(new BoutonCompte(m_conteneur, false));
        m_barre = barre;
        m_disposition->insertWidget(0, barre);
    }

    const std::vector<RendezVous> journee
        = regles_accueil::journee(m_agenda.hasValue() ? m_agenda.value() : std::vector<RendezVous>{});
    std::vector<RendezVous> comptes;
    std::vector<RendezVous> aEncaisser;
    for (const RendezVous &r : journee) {
        if (r.statut != StatutRendezVous::annule)
            comptes.push_back(r);
        if (regles_accueil::aEncaisserMaintenant(r, maintenant))
            aEncaisser.push_back(r);
    }

    auto *corps = new QWidget;
    auto *colonneCorps = new QVBoxLayout(corps);
    const int marge = etroit ? 16 : 32;
    colonneCorps->setContentsMargins(marge, etroit ? 16 : 32, marge, 32);
    colonneCorps->setSpacing(24);
    auto *centre = new QWidget;
    centre->setMaximumWidth(1200);
    auto *colonneCentre = new QVBoxLayout(centre);
    colonneCentre->setContentsMargins(0, 0, 0, 0);
    colonneCentre->setSpacing(24);
    // The column takes the width up to its maximum and is centred beyond it.
    auto *rangeeCentre = new QHBoxLayout;
    rangeeCentre->addStretch(1);
    rangeeCentre->addWidget(centre, 1000);
    rangeeCentre->addStretch(1);
    colonneCorps->addLayout(rangeeCentre);
    colonneCorps->addStretch(1);
    colonneCentre->addWidget(entete(*u, comptes, int(aEncaisser.size())));

    std::vector<QWidget *> gauche;
    if (m_indisponibilites.hasValue())
        for (const Indisponibilite &i : m_indisponibilites.value())
            gauche.push_back(new CarteIndisponibilite(i, [this, i] {
                toolkit::launch(this, [i, c = &m_conteneur](QPointer<AccueilPage> moi) -> QCoro::Task<> {
                    if (moi)
                        co_await ouvrirIndisponibilite(moi, *c, i);
                });
            }));
    if (const std::optional<RendezVous> suivant = regles_accueil::prochain(comptes, maintenant))
        gauche.push_back(carteASuivre(*suivant, maintenant));
    gauche.push_back(carteJournee(journee, maintenant));
    std::vector<QWidget *> droite;
    if (u->role == Role::admin) {
        droite.push_back(alertes(maintenant));
        droite.push_back(indicateurs(aEncaisser, aujourdhui));
    }
    droite.push_back(actionsRapides(u->role == Role::admin, aujourdhui));

    const int largeurCorps = width() > 0 ? width() - 2 * marge : 0;
    m_deuxColonnes = largeurCorps >= kLargeurDeuxColonnes;
    auto remplir = [](QVBoxLayout *colonne, const std::vector<QWidget *> &items) {
        for (QWidget *w : items)
            colonne->addWidget(w);
    };
    auto *colonnes = new QWidget;
    colonnes->setObjectName(QStringLiteral("accueil_colonnes"));
    if (m_deuxColonnes) {
        auto *rangee = new QHBoxLayout(colonnes);
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->setSpacing(24);
        for (const auto &[items, poids] : {std::pair{&gauche, 3}, std::pair{&droite, 2}}) {
            auto *colonne = new QVBoxLayout;
            colonne->setSpacing(16);
            remplir(colonne, *items);
            colonne->addStretch(1);
            rangee->addLayout(colonne, poids);
        }
    } else {
        auto *colonne = new QVBoxLayout(colonnes);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(16);
        remplir(colonne, gauche);
        remplir(colonne, droite);
    }
    colonneCentre->addWidget(colonnes);

    delete m_zone->takeWidget();
    m_zone->setWidget(corps);
    m_zone->verticalScrollBar()->setValue(defilement);
}

QWidget *AccueilPage::entete(const Utilisateur &u, const std::vector<RendezVous> &compte, int aEncaisser)
{
    auto *bloc = new QWidget;
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    const QDateTime maintenant = m_conteneur.clock().now().toLocalTime();
    auto *date = new Libelle(
        francais().toString(maintenant.date(), QStringLiteral("dddd d MMMM")).toUpper(), StyleTexte::labelMedium,
        &CouleursBelvane::texteDoux);
    date->setObjectName(QStringLiteral("accueil_date"));
    QFont police = date->font();
    police.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    date->setFont(police);
    colonne->addWidget(date);
    auto *bonjour = new Libelle(QStringLiteral("Bonjour ") + u.prenom, StyleTexte::headlineLarge);
    bonjour->setObjectName(QStringLiteral("accueil_bonjour"));
    colonne->addWidget(bonjour);
    const bool chargement = !m_agenda.hasValue() && !m_agenda.hasError();
    auto *resume = new Libelle(chargement ? u.roleLibelle : regles_accueil::resume(int(compte.size()), aEncaisser),
        StyleTexte::bodyLarge, &CouleursBelvane::texteDoux);
    resume->setObjectName(QStringLiteral("accueil_resume"));
    colonne->addWidget(resume);
    return bloc;
}

QWidget *AccueilPage::carteASuivre(const RendezVous &r, const QDateTime &maintenant)
{
    auto *carte = new SurfaceAube;
    carte->setObjectName(QStringLiteral("accueil_a_suivre"));
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(24, 20, 24, 20);
    colonne->setSpacing(12);
    const QColor blanc = couleurs(this).surAube;
    auto texte = [&](const QString &t, StyleTexte style) {
        auto *l = new Libelle(t, style);
        l->setCouleurFixe(blanc);
        return l;
    };
    auto *echeance = texte(QStringLiteral("À SUIVRE · ") + regles_accueil::echeance(r.debut, maintenant).toUpper(),
        StyleTexte::labelMedium);
    echeance->setObjectName(QStringLiteral("accueil_a_suivre_echeance"));
    colonne->addWidget(echeance);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(16);
    auto *heure = texte(r.debut.toLocalTime().toString(QStringLiteral("HH:mm")), StyleTexte::displayMedium);
    rangee->addWidget(heure);
    auto *bloc = new QVBoxLayout;
    bloc->setSpacing(2);
    bloc->addWidget(texte(r.clientNomComplet(), StyleTexte::titleMedium));
    QStringList details{r.prestationNom, formaterDuree(int(r.debut.secsTo(r.fin) / 60))};
    if (r.praticien)
        details << QStringLiteral("avec ") + r.praticien->prenom;
    auto *detail = texte(details.join(QStringLiteral(" · ")), StyleTexte::bodyMedium);
    detail->setWordWrap(true);
    bloc->addWidget(detail);
    rangee->addLayout(bloc, 1);
    colonne->addLayout(rangee);
    auto *boutonsRangee = new QHBoxLayout;
    boutonsRangee->setSpacing(8);
    QPushButton *ouvrir = boutons::plein(QStringLiteral("Ouvrir le rendez-vous"));
    ouvrir->setObjectName(QStringLiteral("accueil_a_suivre_ouvrir"));
    ouvrir->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #3a2a2a; }"));
    connect(ouvrir, &QPushButton::clicked, this, [this, id = r.id] { pousser(QStringLiteral("/agenda/%1").arg(id)); });
    boutonsRangee->addWidget(ouvrir);
    if (r.clientTelephone && !r.clientTelephone->isEmpty()) {
        QPushButton *appeler = boutons::contour(QStringLiteral("Appeler"), nullptr, glyphes::telephone);
        appeler->setObjectName(QStringLiteral("accueil_a_suivre_appeler"));
        connect(appeler, &QPushButton::clicked, this, [this, tel = *r.clientTelephone] { appelerClient(this, tel); });
        boutonsRangee->addWidget(appeler);
    }
    boutonsRangee->addStretch(1);
    colonne->addLayout(boutonsRangee);
    return carte;
}

QWidget *AccueilPage::carteJournee(const std::vector<RendezVous> &journee, const QDateTime &maintenant)
{
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    QPushButton *voir = boutons::texte(QStringLiteral("Voir l'agenda"), nullptr, glyphes::flecheDroite);
    voir->setObjectName(QStringLiteral("accueil_voir_agenda"));
    voir->setLayoutDirection(Qt::RightToLeft);
    connect(voir, &QPushButton::clicked, this, [this] { aller(QStringLiteral("/agenda")); });
    if (m_agenda.hasValue() && !journee.empty()) {
        const std::optional<int> place = regles_accueil::placeMaintenant(journee, maintenant);
        for (size_t i = 0; i < journee.size(); ++i) {
            if (place && *place == int(i))
                colonne->addWidget(ligneMaintenant(maintenant));
            colonne->addWidget(ligneFrise(journee[i], journee[i].fin <= maintenant, maintenant));
        }
    } else {
        QString texte;
        if (m_agenda.hasValue())
            texte = QStringLiteral("Aucun rendez-vous aujourd'hui.");
        else if (m_agenda.hasError())
            texte = QStringLiteral("Impossible de charger l'agenda du jour.");
        if (texte.isEmpty()) {
            colonne->addWidget(new Squelette(std::nullopt, 40, 8));
            colonne->addWidget(new Squelette(std::nullopt, 40, 8));
        } else {
            auto *vide = new Libelle(texte, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
            vide->setObjectName(QStringLiteral("accueil_journee_message"));
            vide->setWordWrap(true);
            colonne->addWidget(vide);
        }
    }
    auto *carte = new CarteSection(QStringLiteral("La journée"), contenu, voir);
    carte->setObjectName(QStringLiteral("accueil_journee"));
    return carte;
}

QWidget *AccueilPage::ligneFrise(const RendezVous &r, bool passe, const QDateTime &maintenant)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("accueil_rdv_%1").arg(r.id));
    ligne->setCursor(Qt::PointingHandCursor);
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 6, 0, 6);
    rangee->setSpacing(12);
    const bool annule = r.statut == StatutRendezVous::annule;
    auto *heure = new Libelle(r.debut.toLocalTime().toString(QStringLiteral("HH:mm")), StyleTexte::labelLarge,
        passe ? &CouleursBelvane::texteDoux : &CouleursBelvane::textePrincipal);
    heure->setFixedWidth(48);
    rangee->addWidget(heure);
    rangee->addWidget(new Point(couleursStatut(this, r.statut).lisere));
    auto *bloc = new QVBoxLayout;
    bloc->setSpacing(0);
    auto *nom = new LibelleElide(r.clientNomComplet(), StyleTexte::titleSmall);
    nom->setObjectName(QStringLiteral("accueil_rdv_nom"));
    if (passe || annule)
        nom->setCouleur(&CouleursBelvane::texteDoux);
    nom->setBarre(annule);
    bloc->addWidget(nom);
    QStringList details{r.prestationNom};
    if (r.praticien)
        details << r.praticien->prenom;
    if (r.reserveEnLigne)
        details << QStringLiteral("en ligne");
    bloc->addWidget(new LibelleElide(details.join(QStringLiteral(" · ")), StyleTexte::bodySmall, &CouleursBelvane::texteDoux));
    rangee->addLayout(bloc, 1);
    QWidget *pastille = nullptr;
    if (regles_accueil::aEncaisserMaintenant(r, maintenant))
        pastille = new Pastille(
            QStringLiteral("À encaisser ") + formaterPrix(r.resteAPayer), TonPastille::attention, glyphes::billets);
    else if (r.forfait && r.forfait->seancesRestantes && r.statut == StatutRendezVous::effectue)
        pastille = new Pastille(QStringLiteral("Forfait %1/%2")
                                    .arg(*r.forfait->seancesRestantes)
                                    .arg(r.forfait->seancesIncluses ? QString::number(*r.forfait->seancesIncluses)
                                                                    : QStringLiteral("?")),
            TonPastille::contour, glyphes::forfait);
    else
        pastille = new PastilleStatut(r.statut, r.statutLibelle);
    pastille->setObjectName(QStringLiteral("accueil_rdv_pastille"));
    rangee->addWidget(pastille);

    auto *pointeur = new Pointeur(ligne);
    connect(pointeur, &Pointeur::tape, this, [this, id = r.id] { pousser(QStringLiteral("/agenda/%1").arg(id)); });
    connect(pointeur, &Pointeur::tapeSecondaire, this,
        [this, ligne, r](QPointF position) { ouvrirMenuRendezVous(this, m_conteneur, r, ligne->mapToGlobal(position.toPoint())); });
    connect(pointeur, &Pointeur::appuiLong, this, [this, ligne, r] {
        const QSize taille = ligne->size();
        ouvrirMenuRendezVous(
            this, m_conteneur, r, taille.isEmpty() ? QPoint() : ligne->mapToGlobal(QRect(QPoint(), taille).center()));
    });
    return ligne;
}

QWidget *AccueilPage::ligneMaintenant(const QDateTime &maintenant)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("accueil_maintenant"));
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 2, 0, 2);
    rangee->setSpacing(12);
    auto *heure = new Libelle(maintenant.toString(QStringLiteral("HH:mm")), StyleTexte::labelLarge, &CouleursBelvane::accent);
    QFont gras = heure->font();
    gras.setBold(true);
    heure->setFont(gras);
    heure->setFixedWidth(48);
    rangee->addWidget(heure);
    rangee->addWidget(new TraitMaintenant, 1);
    return ligne;
}

QWidget *AccueilPage::alertes(const QDateTime &maintenant)
{
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("accueil_alertes"));
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    auto ajouter = [&](const QString &cle, const QString &titre, const QString &message, const QString &chemin) {
        QPushButton *voir = boutons::texte(QStringLiteral("Voir"));
        connect(voir, &QPushButton::clicked, this, [this, chemin] { aller(chemin); });
        auto *bandeau = new BandeauMessage(message, {.erreur = true, .titre = titre, .action = voir});
        bandeau->setObjectName(cle);
        colonne->addWidget(bandeau);
    };
    if (m_passerelle.hasValue() && m_passerelle.value().configuree && m_etat.hasValue() && !m_etat.value().joignable)
        ajouter(QStringLiteral("accueil_alerte_passerelle"), QStringLiteral("Passerelle SMS injoignable"),
            m_etat.value().erreur.value_or(QStringLiteral("Vérifiez que le téléphone de l'institut est allumé et connecté.")),
            QStringLiteral("/reglages/sms"));
    if (m_calcom.hasValue() && m_calcom.value().erreurSynchronisation)
        ajouter(QStringLiteral("accueil_alerte_calcom"), QStringLiteral("Synchronisation Cal.com en erreur"),
            *m_calcom.value().erreurSynchronisation, QStringLiteral("/reglages/calcom"));
    const int n = regles_accueil::messagesNonEnvoyes(
        m_echecs.hasValue() ? m_echecs.value() : std::vector<MessageClient>{}, maintenant);
    if (n > 0)
        ajouter(QStringLiteral("accueil_alerte_messages"),
            n == 1 ? QStringLiteral("1 message non envoyé cette semaine")
                   : QStringLiteral("%1 messages non envoyés cette semaine").arg(n),
            QStringLiteral("Confirmations ou rappels qui ne sont pas partis."), QStringLiteral("/reglages/messages"));
    if (colonne->isEmpty())
        bloc->setFixedHeight(0);
    return bloc;
}

QWidget *AccueilPage::indicateurs(const std::vector<RendezVous> &aEncaisser, const QDate &aujourdhui)
{
    auto *bloc = new QWidget;
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    const BilanChiffreAffaires *bilan = m_bilan.hasValue() ? &m_bilan.value() : nullptr;
    const QString attente = QStringLiteral("…");

    auto *paire = new QPushButton;
    paire->setObjectName(QStringLiteral("accueil_chiffre_affaires"));
    paire->setAccessibleName(QStringLiteral("Chiffre d'affaires"));
    paire->setFlat(true);
    paire->setCursor(Qt::PointingHandCursor);
    paire->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 16px; padding: 0; }"));
    connect(paire, &QPushButton::clicked, this, [this] { aller(QStringLiteral("/chiffre-affaires")); });
    auto *rangee = new QHBoxLayout(paire);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    auto *jour = new TuileIndicateur(QStringLiteral("Aujourd'hui"),
        bilan ? formaterPrix(bilan->montantDu(aujourdhui)) : attente, glyphes::caisse,
        new Libelle(QStringLiteral("encaissé"), StyleTexte::bodySmall, &CouleursBelvane::texteDoux));
    jour->setObjectName(QStringLiteral("accueil_tuile_jour"));
    jour->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(jour, 1);
    auto *pied = new QWidget;
    auto *piedRangee = new QHBoxLayout(pied);
    piedRangee->setContentsMargins(0, 0, 0, 0);
    piedRangee->setSpacing(8);
    const std::optional<regles_accueil::Tendance> t
        = bilan ? regles_accueil::tendance(bilan->total, bilan->totalPrecedent) : std::nullopt;
    if (t) {
        auto *pill = new Tendance(t->texte, t->positive);
        pill->setObjectName(QStringLiteral("accueil_tendance"));
        piedRangee->addWidget(pill);
        piedRangee->addWidget(
            new LibelleElide(QStringLiteral("vs le mois dernier"), StyleTexte::bodySmall, &CouleursBelvane::texteDoux), 1);
    } else {
        piedRangee->addWidget(
            new Libelle(QStringLiteral("encaissé ce mois-ci"), StyleTexte::bodySmall, &CouleursBelvane::texteDoux), 1);
    }
    auto *mois = new TuileIndicateur(majusculeInitiale(francais().toString(aujourdhui, QStringLiteral("MMMM"))),
        bilan ? formaterPrix(bilan->total) : attente, glyphes::chiffreAffaires, pied);
    mois->setObjectName(QStringLiteral("accueil_tuile_mois"));
    mois->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(mois, 1);
    colonne->addWidget(paire);

    if (!aEncaisser.empty()) {
        QStringList lignes;
        for (const RendezVous &r : aEncaisser)
            lignes << r.clientNomComplet() + QStringLiteral(" · ") + formaterPrix(r.resteAPayer);
        // Three lines at most, the third cut when more follow.
        if (lignes.size() > 3) {
            lignes = lignes.mid(0, 3);
            lignes[2] += QStringLiteral("…");
        }
        auto *liste = new Libelle(lignes.join(QLatin1Char('\n')), StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
        liste->setObjectName(QStringLiteral("accueil_a_encaisser_lignes"));
        const int n = int(aEncaisser.size());
        auto *tuile = new TuileIndicateur(QStringLiteral("À encaisser"),
            n == 1 ? QStringLiteral("1 soin") : QStringLiteral("%1 soins").arg(n), glyphes::billets, liste, true);
        tuile->setObjectName(QStringLiteral("accueil_a_encaisser"));
        colonne->addWidget(tuile);
    }
    return bloc;
}

QWidget *AccueilPage::actionsRapides(bool admin, const QDate &aujourdhui)
{
    struct ActionAccueil {
        QString cle;
        char32_t icone;
        QString libelle;
        std::function<void()> ouvrir;
        QStringList touches;
    };
    std::vector<ActionAccueil> actions{
        {QStringLiteral("accueil_nouveau_rdv"), glyphes::calendrier, QStringLiteral("Nouveau rendez-vous"),
            [this, jour = aujourdhui.toString(QStringLiteral("yyyy-MM-dd"))] {
                pousser(QStringLiteral("/agenda/nouveau?jour=") + jour);
            },
            {QStringLiteral("Ctrl"), QStringLiteral("N")}},
        {QStringLiteral("accueil_nouveau_client"), glyphes::utilisateur, QStringLiteral("Nouveau client"),
            [this] { pousser(QStringLiteral("/clients/nouveau")); },
            {QStringLiteral("Ctrl"), QStringLiteral("Maj"), QStringLiteral("N")}},
        {QStringLiteral("accueil_vendre_forfait"), glyphes::forfait, QStringLiteral("Vendre un forfait"),
            [this] {
                toolkit::launch(this, [c = &m_conteneur](QPointer<AccueilPage> moi) -> QCoro::Task<> {
                    if (moi)
                        co_await ouvrirPaletteVente(moi, c);
                });
            },
            {}},
    };
    if (admin)
        actions.push_back({QStringLiteral("accueil_campagnes"), glyphes::campagnes, QStringLiteral("Campagnes"),
            [this] { aller(QStringLiteral("/campagnes")); }, {QStringLiteral("Ctrl"), QStringLiteral("7")}});

    const bool large = m_largeurFenetre <= 0 || m_largeurFenetre >= points_rupture::large;
    auto *liste = new QWidget;
    auto *colonne = new QVBoxLayout(liste);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    for (const ActionAccueil &a : actions) {
        auto *ligne = new QPushButton;
        ligne->setObjectName(a.cle);
        ligne->setAccessibleName(a.libelle);
        ligne->setFlat(true);
        ligne->setCursor(Qt::PointingHandCursor);
        ligne->setMinimumHeight(48);
        connect(ligne, &QPushButton::clicked, this, a.ouvrir);
        auto *rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(4, 6, 8, 6);
        rangee->setSpacing(12);
        QToolButton *icone = boutons::icone(a.icone, QString());
        icone->setFixedSize(36, 36);
        icone->setFocusPolicy(Qt::NoFocus);
        icone->setAttribute(Qt::WA_TransparentForMouseEvents);
        icone->setStyleSheet(QStringLiteral("QToolButton { border-radius: 18px; background: %1; }")
                                 .arg(couleurs(this).accentFond.name()));
        rangee->addWidget(icone);
        auto *libelle = new Libelle(a.libelle, StyleTexte::titleSmall);
        libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(libelle, 1);
        if (large && !a.touches.isEmpty()) {
            auto *touches = new Touche(a.touches);
            touches->setAttribute(Qt::WA_TransparentForMouseEvents);
            rangee->addWidget(touches);
        } else {
            auto *suite = new Libelle(QString(QChar(0x203A)), StyleTexte::titleMedium, &CouleursBelvane::texteDoux);
            suite->setObjectName(QStringLiteral("accueil_action_suite"));
            suite->setAttribute(Qt::WA_TransparentForMouseEvents);
            rangee->addWidget(suite);
        }
        colonne->addWidget(ligne);
    }
    auto *carte = new CarteSection(QStringLiteral("Actions rapides"), liste);
    carte->setObjectName(QStringLiteral("accueil_actions_rapides"));
    return carte;
}
