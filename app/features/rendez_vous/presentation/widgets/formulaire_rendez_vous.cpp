#include "features/rendez_vous/presentation/widgets/formulaire_rendez_vous.h"

#include "core/api/api_exception.h"
#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/champ_texte_long.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/interrupteur.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/selecteur_date.h"
#include "core/ui/selecteur_heure.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_actions_collante.h"
#include "core/widgets/touche.h"
#include "features/auth/data/session_controleur.h"
#include "features/clients/data/clients_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/domain/motif_indisponibilite.h"
#include "features/rendez_vous/domain/regles_formulaire.h"
#include "features/rendez_vous/presentation/widgets/bande_jours.h"
#include "features/rendez_vous/presentation/widgets/choix_client.h"
#include "features/rendez_vous/presentation/widgets/choix_prestation.h"
#include "features/rendez_vous/presentation/widgets/creneaux_libres.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString cleRemise = QStringLiteral("remise_pourcentage");
const QString cleRemarque = QStringLiteral("remarque");
const QString clePrestation = QStringLiteral("prestation_id");
const QString clePraticien = QStringLiteral("user_id");

QLocale francais()
{
    return QLocale(QLocale::French, QLocale::France);
}

Libelle *ligneErreur()
{
    auto *l = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur);
    l->setObjectName(QStringLiteral("champ_erreur"));
    l->setStyleTexte(StyleTexte::bodySmall, typographie::definition(StyleTexte::bodySmall).taille, 500);
    l->setWordWrap(true);
    l->setContentsMargins(12, 0, 12, 0);
    l->hide();
    return l;
}

void montrerErreurSous(Libelle *ligne, QWidget *champ, const std::optional<QString> &message)
{
    ligne->setText(message.value_or(QString()));
    ligne->setVisible(message.has_value());
    if (champ) {
        champ->setProperty("erreur", message.has_value());
        champ->update();
    }
}

Libelle *etiquette(const QString &texte)
{
    auto *l = new Libelle(texte, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    l->setStyleTexte(StyleTexte::bodyMedium, typographie::definition(StyleTexte::bodyMedium).taille, 600);
    return l;
}

// The client of the appointment on a card: the name, or "Choisir le client"; for an edit, the line
// that says it cannot change.
class TuileClient : public QAbstractButton {
public:
    TuileClient(bool modifiable, Libelle *&titre)
        : m_modifiable(modifiable)
    {
        accessibilite::activerParClic(this);
        setObjectName(QStringLiteral("rdv_form_client"));
        setFocusPolicy(modifiable ? Qt::StrongFocus : Qt::NoFocus);
        if (modifiable)
            setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        auto *rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(16, 14, 16, 14);
        rangee->setSpacing(14);
        auto *icone = new IconeGlyphe(glyphes::utilisateur, 20, &CouleursBelvane::accentTexte);
        icone->setFond(&CouleursBelvane::accentFond, 40);
        icone->setFixedSize(40, 40);
        rangee->addWidget(icone);
        auto *textes = new QVBoxLayout;
        textes->setSpacing(2);
        titre = new Libelle({}, StyleTexte::titleMedium);
        titre->setObjectName(QStringLiteral("rdv_form_client_nom"));
        textes->addWidget(titre);
        if (!modifiable) {
            auto *sous = new Libelle(QStringLiteral("Le client ne peut pas être changé."), StyleTexte::bodyMedium,
                &CouleursBelvane::texteDoux);
            sous->setObjectName(QStringLiteral("rdv_form_client_fixe"));
            textes->addWidget(sous);
        }
        rangee->addLayout(textes, 1);
        if (modifiable)
            rangee->addWidget(new IconeGlyphe(glyphes::chevronDroit, 18, &CouleursBelvane::texteDoux));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(k.bordure, 1));
        p.setBrush(k.surface);
        p.drawRoundedRect(cadre, 20, 20);
        if (!m_modifiable)
            return;
        if (const QColor v = voileEtat(k.textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
            v.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(v);
            p.drawRoundedRect(cadre, 20, 20);
        }
    }

private:
    bool m_modifiable;
};

// A field that opens the service chooser: the service's name and, at the end, its duration and
// price in the muted colour; empty without a service.
class ChampPrestation : public QAbstractButton {
public:
    ChampPrestation()
    {
        accessibilite::activerParClic(this);
        setObjectName(QStringLiteral("rdv_form_prestation"));
        setAccessibleName(QStringLiteral("Prestation"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(48);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setPrestation(const Prestation *prestation)
    {
        m_nom = prestation ? prestation->nom : QString();
        m_detail = prestation ? formaterDuree(prestation->dureeMinutes) + QStringLiteral(" · ")
                + formaterPrix(prestation->prix)
                              : QString();
        setAccessibleDescription(prestation ? m_nom + QStringLiteral(", ") + m_detail : QString());
        update();
    }
    QString nom() const { return m_nom; }
    QString detail() const { return m_detail; }

    QSize sizeHint() const override { return {320, 48}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOptionFrame option;
        option.initFrom(this);
        option.lineWidth = 1;
        if (hasFocus())
            option.state |= QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
        const CouleursBelvane &k = couleurs(this);
        const QRect zone = rect().adjusted(16, 0, -16, 0);
        int finNom = zone.right();
        if (!m_detail.isEmpty()) {
            const QFont f = typographie::police(StyleTexte::bodyMedium);
            p.setFont(f);
            p.setPen(k.texteDoux);
            const int l = QFontMetrics(f).horizontalAdvance(m_detail);
            p.drawText(zone, Qt::AlignRight | Qt::AlignVCenter, m_detail);
            finNom = zone.right() - l - 12;
        }
        const QFont f = typographie::police(StyleTexte::bodyLarge);
        p.setFont(f);
        p.setPen(k.textePrincipal);
        const QRect zoneNom(zone.left(), zone.top(), finNom - zone.left(), zone.height());
        p.drawText(zoneNom, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(f).elidedText(m_nom, Qt::ElideRight, zoneNom.width()));
    }

private:
    QString m_nom;
    QString m_detail;
};

// The package card: the theme's secondary container.
class CarteForfait : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(couleurs(this).saugeFond);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

QCoro::Task<RendezVous> creerRendezVous(std::shared_ptr<RendezVousRepository> depot, NouveauRendezVous corps)
{
    co_return co_await depot->creer(std::move(corps));
}

// Back to where the form was opened from, else to the appointment's page.
void fermerApresModification(toolkit::ProviderContainer &conteneur, int id)
{
    const std::shared_ptr<toolkit::router::Router> routeur = conteneur.read(routerProvider);
    if (routeur->canPop())
        routeur->pop();
    else
        routeur->go(QStringLiteral("/agenda/%1").arg(id));
}

QCoro::Task<RendezVous> modifierRendezVous(
    std::shared_ptr<RendezVousRepository> depot, int id, ChangementsRendezVous changements)
{
    co_return co_await depot->modifier(id, std::move(changements));
}

} // namespace

FormulaireRendezVous::FormulaireRendezVous(
    toolkit::ProviderContainer &conteneur, DonneesFormulaireRdv donnees, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_donnees(std::move(donnees))
{
    setObjectName(QStringLiteral("rdv_formulaire"));
    const std::optional<RendezVous> &r = m_donnees.rendezVous;
    if (r) {
        m_client = std::pair(r->clientId, r->clientNomComplet());
        m_prestationId = r->prestationId;
        if (r->praticien)
            m_praticienId = r->praticien->id;
    } else {
        if (m_donnees.client)
            m_client = std::pair(m_donnees.client->id, m_donnees.client->nomComplet());
        m_praticienId = praticienParDefaut();
    }
    const QDateTime maintenant = m_conteneur.clock().now();
    m_date = r ? toolkit::localDay(r->debut) : m_donnees.jour.value_or(toolkit::localDay(maintenant));
    m_heure = r ? toolkit::localTime(r->debut).time() : m_donnees.heure.value_or(QTime(10, 0));
    m_heure = QTime(m_heure.hour(), m_heure.minute());
    construire();
    if (r) {
        m_remise->setTexte(QString::number(r->remisePourcentage));
        m_remarque->setTexte(r->remarque.value_or(QString()));
    } else {
        m_remise->setTexte(QStringLiteral("0"));
    }
    actualiser();
}

std::optional<int> FormulaireRendezVous::praticienParDefaut() const
{
    const auto session = m_conteneur.read(sessionProvider);
    const std::optional<Utilisateur> *u = session.valueOrNull();
    if (!u || !*u)
        return std::nullopt;
    for (const MembreEquipe &m : m_donnees.equipe)
        if (m.id == (*u)->id)
            return m.id;
    return std::nullopt;
}

void FormulaireRendezVous::setDonnees(DonneesFormulaireRdv donnees)
{
    m_donnees = std::move(donnees);
    remplirPraticiens();
    actualiser();
}

const Prestation *FormulaireRendezVous::prestation() const
{
    for (const Prestation &p : m_donnees.prestations)
        if (p.id == m_prestationId)
            return &p;
    return nullptr;
}

QDateTime FormulaireRendezVous::debut() const
{
    return QDateTime(m_date, m_heure);
}

QDateTime FormulaireRendezVous::fin() const
{
    const Prestation *p = prestation();
    return debut().addSecs(qint64(p ? p->dureeMinutes : 15) * 60);
}

void FormulaireRendezVous::construire()
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(16, 8, 16, 24);
    colonne->setSpacing(16);

    m_bandeau = new BandeauMessage({}, {.erreur = true});
    m_bandeau->setObjectName(QStringLiteral("rdv_form_erreur"));
    m_bandeau->hide();
    colonne->addWidget(m_bandeau);

    m_tuileClient = new TuileClient(estCreation(), m_titreClient);
    if (estCreation())
        connect(m_tuileClient, &QAbstractButton::clicked, this, &FormulaireRendezVous::choisirClient);
    colonne->addWidget(m_tuileClient);

    auto *champPrestation = new QWidget;
    champPrestation->setObjectName(QStringLiteral("rdv_form_prestation_champ"));
    auto *colPrestation = new QVBoxLayout(champPrestation);
    colPrestation->setContentsMargins(0, 0, 0, 0);
    colPrestation->setSpacing(6);
    colPrestation->addWidget(etiquette(QStringLiteral("Prestation")));
    m_champPrestation = new ChampPrestation;
    connect(m_champPrestation, &QAbstractButton::clicked, this, &FormulaireRendezVous::choisirPrestation);
    colPrestation->addWidget(m_champPrestation);
    m_erreurPrestation = ligneErreur();
    colPrestation->addWidget(m_erreurPrestation);
    colonne->addWidget(champPrestation);

    m_carteForfait = new CarteForfait;
    m_carteForfait->setObjectName(QStringLiteral("rdv_form_forfait"));
    auto *ligneForfait = new QHBoxLayout(m_carteForfait);
    ligneForfait->setContentsMargins(16, 12, 16, 12);
    ligneForfait->setSpacing(16);
    auto *textesForfait = new QVBoxLayout;
    textesForfait->setSpacing(2);
    m_titreForfait = new Libelle({}, StyleTexte::titleSmall, &CouleursBelvane::saugeTexte);
    m_titreForfait->setObjectName(QStringLiteral("rdv_form_forfait_titre"));
    m_titreForfait->setWordWrap(true);
    m_sousTitreForfait = new Libelle({}, StyleTexte::bodyMedium, &CouleursBelvane::saugeTexte);
    m_sousTitreForfait->setObjectName(QStringLiteral("rdv_form_forfait_detail"));
    m_sousTitreForfait->setWordWrap(true);
    textesForfait->addWidget(m_titreForfait);
    textesForfait->addWidget(m_sousTitreForfait);
    ligneForfait->addLayout(textesForfait, 1);
    m_interrupteurForfait = new Interrupteur;
    m_interrupteurForfait->setObjectName(QStringLiteral("rdv_form_utiliser_forfait"));
    m_interrupteurForfait->setChecked(m_utiliserForfait);
    connect(m_interrupteurForfait, &QAbstractButton::toggled, this, [this](bool actif) {
        m_utiliserForfait = actif;
        actualiser();
    });
    ligneForfait->addWidget(m_interrupteurForfait, 0, Qt::AlignVCenter);
    m_carteForfait->hide();
    colonne->addWidget(m_carteForfait);

    QToolButton *autreDate = boutons::icone(glyphes::calendrier, QStringLiteral("Autre date"), nullptr, true);
    autreDate->setObjectName(QStringLiteral("rdv_form_date"));
    connect(autreDate, &QToolButton::clicked, this, &FormulaireRendezVous::choisirDate);
    toolkit::WeakContainer c(m_conteneur);
    m_bande = new BandeJours([c] { return toolkit::localDay(c->clock().now()); }, m_date, autreDate);
    connect(m_bande, &BandeJours::choisi, this, [this](QDate jour) {
        m_date = jour;
        actualiser();
    });
    colonne->addWidget(m_bande);

    auto *ligneHeure = new QHBoxLayout;
    ligneHeure->setSpacing(12);
    m_boutonHeure = boutons::contour(QString(), nullptr, glyphes::horloge);
    m_boutonHeure->setObjectName(QStringLiteral("rdv_form_heure"));
    connect(m_boutonHeure, &QPushButton::clicked, this, &FormulaireRendezVous::choisirHeure);
    ligneHeure->addWidget(m_boutonHeure);
    m_texteDate = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    m_texteDate->setObjectName(QStringLiteral("rdv_form_date_texte"));
    m_texteDate->setWordWrap(true);
    ligneHeure->addWidget(m_texteDate, 1);
    colonne->addLayout(ligneHeure);
    colonne->addSpacing(-8);

    m_creneaux = new CreneauxLibres(m_conteneur);
    m_creneaux->hide();
    connect(m_creneaux, &CreneauxLibres::choisi, this, [this](const CreneauxCalcom::Creneau &creneau) {
        const QTime t = toolkit::localTime(creneau.debut).time();
        m_heure = QTime(t.hour(), t.minute());
        actualiser();
    });
    colonne->addWidget(m_creneaux);

    auto *champPraticien = new QWidget;
    champPraticien->setObjectName(QStringLiteral("rdv_form_praticien_champ"));
    auto *colPraticien = new QVBoxLayout(champPraticien);
    colPraticien->setContentsMargins(0, 0, 0, 0);
    colPraticien->setSpacing(6);
    colPraticien->addWidget(etiquette(QStringLiteral("Praticien")));
    m_praticiens = new QComboBox;
    m_praticiens->setObjectName(QStringLiteral("rdv_form_praticien"));
    m_praticiens->setAccessibleName(QStringLiteral("Praticien"));
    m_praticiens->setMinimumHeight(48);
    connect(m_praticiens, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_praticiens->itemData(i);
        m_praticienId = v.isValid() ? std::optional(v.toInt()) : std::nullopt;
        actualiser();
    });
    colPraticien->addWidget(m_praticiens);
    m_erreurPraticien = ligneErreur();
    colPraticien->addWidget(m_erreurPraticien);
    colonne->addWidget(champPraticien);
    remplirPraticiens();

    m_zoneIndisponible = new QWidget;
    auto *colIndisponible = new QVBoxLayout(m_zoneIndisponible);
    colIndisponible->setContentsMargins(0, 0, 0, 0);
    m_zoneIndisponible->hide();
    colonne->addWidget(m_zoneIndisponible);

    m_remise = new ChampFormulaire(QStringLiteral("rdv_form_remise"), QStringLiteral("Remise"));
    m_remise->setCleServeur(cleRemise);
    m_remise->setSuffixe(QStringLiteral("%"));
    m_remise->saisie()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_remise->setVerification([this](const QString &texte) -> std::optional<QString> {
        if (!regles_formulaire::lireRemise(texte))
            return QStringLiteral("Entre 0 et 100 %.");
        if (m_erreursChamps.contains(cleRemise))
            return m_erreursChamps.value(cleRemise);
        return std::nullopt;
    });
    colonne->addWidget(m_remise);

    m_remarque = new ChampTexteLong(QStringLiteral("rdv_form_remarque"), QStringLiteral("Remarque (facultatif)"));
    colonne->addWidget(m_remarque);
    colonne->addStretch(1);

    auto *porteur = new QWidget;
    auto *centre = new QVBoxLayout(porteur);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addLayout(centrer(corps, 600));
    auto *zone = new ZoneDefilement(porteur);
    zone->setObjectName(QStringLiteral("rdv_form_defilement"));
    zone->setAccessibleName(QStringLiteral("Rendez-vous"));
    disposition->addWidget(zone, 1);

    m_resume = new Libelle({}, StyleTexte::titleSmall);
    m_resume->setObjectName(QStringLiteral("rdv_form_resume"));
    m_resume->setWordWrap(true);
    m_enregistrer = boutons::plein(
        estCreation() ? QStringLiteral("Créer le rendez-vous") : QStringLiteral("Enregistrer"));
    m_enregistrer->setObjectName(QStringLiteral("rdv_form_enregistrer"));
    m_enregistrer->setMinimumHeight(48);
    connect(m_enregistrer, &QPushButton::clicked, this, [this] { enregistrer(); });
    m_touches = new Touche({QStringLiteral("Ctrl"), QStringLiteral("Entrée")}, true, m_enregistrer);
    m_touches->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *dansBouton = new QHBoxLayout(m_enregistrer);
    dansBouton->setContentsMargins(0, 0, 14, 0);
    dansBouton->addStretch(1);
    dansBouton->addWidget(m_touches, 0, Qt::AlignVCenter);

    auto *contenuBarre = new QWidget;
    m_barreDisposition = new QBoxLayout(QBoxLayout::LeftToRight);
    m_barreDisposition->setContentsMargins(0, 0, 0, 0);
    auto *interieur = new QWidget;
    interieur->setLayout(m_barreDisposition);
    auto *centreBarre = new QVBoxLayout(contenuBarre);
    centreBarre->setContentsMargins(16, 12, 16, 12);
    centreBarre->addLayout(centrer(interieur, 600));
    m_barre = new BarreActionsCollante(contenuBarre);
    m_barre->setObjectName(QStringLiteral("rdv_form_barre"));
    disposition->addWidget(m_barre);
    m_large = true;
    disposerBarre();

    auto *largeur = new LargeurFenetre(this);
    connect(largeur, &LargeurFenetre::changee, this, [this](int l) {
        if ((l >= points_rupture::large) != m_large)
            disposerBarre();
    });
}

void FormulaireRendezVous::disposerBarre()
{
    const int l = LargeurFenetre::de(this);
    m_large = l <= 0 || l >= points_rupture::large;
    while (m_barreDisposition->count() > 0)
        delete m_barreDisposition->takeAt(0);
    if (m_large) {
        m_barreDisposition->setDirection(QBoxLayout::LeftToRight);
        m_barreDisposition->setSpacing(16);
        m_resume->setStyleTexte(StyleTexte::titleSmall);
        m_resume->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_barreDisposition->addWidget(m_resume, 1);
        m_barreDisposition->addWidget(m_enregistrer);
        m_enregistrer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    } else {
        m_barreDisposition->setDirection(QBoxLayout::TopToBottom);
        m_barreDisposition->setSpacing(8);
        m_resume->setStyleTexte(StyleTexte::bodySmall);
        m_resume->setAlignment(Qt::AlignCenter);
        m_barreDisposition->addWidget(m_resume);
        m_barreDisposition->addWidget(m_enregistrer);
        m_enregistrer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    m_touches->setVisible(m_large && !m_enCours);
    // Room for the caps on both sides, so that the centred label never runs under them.
    const int libelle = m_enregistrer->fontMetrics().horizontalAdvance(m_enregistrer->text());
    m_enregistrer->setMinimumWidth(m_large ? libelle + 2 * (m_touches->sizeHint().width() + 28) : 0);
}

void FormulaireRendezVous::remplirPraticiens()
{
    m_praticiens->clear();
    m_praticiens->addItem(QStringLiteral("Non attribué"), QVariant());
    for (const MembreEquipe &m : m_donnees.equipe)
        m_praticiens->addItem(m.prenom + QLatin1Char(' ') + m.nom, m.id);
    // The practitioner of an edited appointment stays shown even when the team no longer lists them.
    const std::optional<RendezVous> &r = m_donnees.rendezVous;
    if (m_praticienId && m_praticiens->findData(*m_praticienId) < 0 && r && r->praticien
        && r->praticien->id == *m_praticienId)
        m_praticiens->addItem(r->praticien->prenom + QLatin1Char(' ') + r->praticien->nom, r->praticien->id);
    m_praticiens->setCurrentIndex(std::max(0, m_praticienId ? m_praticiens->findData(*m_praticienId) : 0));
}

void FormulaireRendezVous::suivreFiche()
{
    const std::optional<int> id = estCreation() && m_client && m_prestationId
        ? std::optional<int>(m_client->first)
        : std::nullopt;
    if (id == m_ficheSuivie)
        return;
    m_ficheSuivie = id;
    m_forfaits.clear();
    m_fiche = {};
    if (!id)
        return;
    m_fiche = m_conteneur.watch(ficheClientProvider(*id), this, [this](const toolkit::AsyncValue<Client> &etat) {
        const Client *client = etat.valueOrNull();
        std::vector<ForfaitClient> forfaits = client ? client->forfaits : std::vector<ForfaitClient>();
        m_forfaits = std::move(forfaits);
        if (!m_actualisation)
            actualiser();
    });
}

void FormulaireRendezVous::suivreIndisponibilites()
{
    if (m_date == m_jourSuivi)
        return;
    m_jourSuivi = m_date;
    m_indisponibilites.clear();
    m_indispos = m_conteneur.watch(indisponibilitesProvider(Periode{m_date, m_date}), this,
        [this](const toolkit::AsyncValue<std::vector<Indisponibilite>> &etat) {
            const std::vector<Indisponibilite> *liste = etat.valueOrNull();
            m_indisponibilites = liste ? *liste : std::vector<Indisponibilite>();
            if (!m_actualisation)
                actualiser();
        });
}

void FormulaireRendezVous::actualiser()
{
    // The watchers answer at once when they start: what they bring is read below.
    m_actualisation = true;
    suivreFiche();
    suivreIndisponibilites();
    m_actualisation = false;
    const Prestation *p = prestation();

    m_titreClient->setText(m_client ? m_client->second : QStringLiteral("Choisir le client"));
    m_tuileClient->setAccessibleName(m_client ? m_client->second : QStringLiteral("Choisir le client"));
    static_cast<ChampPrestation *>(m_champPrestation)->setPrestation(p);

    const std::optional<regles_formulaire::ForfaitPropose> forfait = estCreation() && m_client && p
        ? regles_formulaire::forfaitApplicable(m_forfaits, p->id, m_date)
        : std::nullopt;
    m_forfaitPropose = forfait.has_value();
    m_carteForfait->setVisible(m_forfaitPropose);
    if (forfait) {
        const QString titre = QStringLiteral("Décompter une séance du « %1 »").arg(forfait->nom);
        m_titreForfait->setText(titre);
        m_interrupteurForfait->setAccessibleName(titre);
        m_sousTitreForfait->setText(regles_formulaire::sousTitreForfait(*forfait, m_utiliserForfait, p));
    }

    m_bande->setDate(m_date);
    m_boutonHeure->setText(m_heure.toString(QStringLiteral("HH:mm")));
    QString date = francais().toString(m_date, QStringLiteral("dddd d MMMM yyyy"));
    if (p)
        date += QStringLiteral(" · fin prévue à ") + fin().time().toString(QStringLiteral("HH:mm"));
    m_texteDate->setText(date);

    if (p) {
        const std::optional<RendezVous> &r = m_donnees.rendezVous;
        const std::optional<int> rdv
            = r && r->prestationId == p->id ? std::optional<int>(r->id) : std::nullopt;
        m_creneaux->afficher(CleCreneaux{m_date, p->id, rdv}, debut());
    } else {
        m_creneaux->hide();
    }

    const Indisponibilite *indispo
        = regles_formulaire::indisponibiliteApplicable(m_indisponibilites, debut(), fin(), m_praticienId);
    const QString titre = indispo
        ? indispo->titre() + QStringLiteral(" · ") + motif_indisponibilite::libelle(indispo->motif)
        : QString();
    const QString message = indispo
        ? QStringLiteral("Indisponible %1 : il faudra confirmer pour réserver quand même.").arg(indispo->periode)
        : QString();
    if (!indispo || !m_indisponible || m_indisponible->message() != message
        || m_indisponible->property("titre").toString() != titre) {
        if (m_indisponible) {
            m_indisponible->hide();
            m_indisponible->deleteLater();
            m_indisponible = nullptr;
        }
        if (indispo) {
            // The banner takes its title once: another unavailability gets a banner of its own.
            m_indisponible = new BandeauMessage(message, {.ton = TonBandeau::sante, .titre = titre});
            m_indisponible->setObjectName(QStringLiteral("rdv_form_indisponible"));
            m_indisponible->setProperty("titre", titre);
            m_zoneIndisponible->layout()->addWidget(m_indisponible);
        }
    }
    m_zoneIndisponible->setVisible(indispo != nullptr);

    m_resume->setText(regles_formulaire::resume(m_date, m_heure, p, m_forfaitPropose && m_utiliserForfait));
}

bool FormulaireRendezVous::validerPrestation()
{
    std::optional<QString> message;
    if (!m_prestationId)
        message = QStringLiteral("Choisissez la prestation.");
    else if (m_erreursChamps.contains(clePrestation))
        message = m_erreursChamps.value(clePrestation);
    montrerErreurSous(m_erreurPrestation, m_champPrestation, message);
    return !message;
}

bool FormulaireRendezVous::validerTout()
{
    bool valide = validerPrestation();
    const auto serveur = [this](const QString &cle) {
        return m_erreursChamps.contains(cle) ? std::optional(m_erreursChamps.value(cle)) : std::nullopt;
    };
    const std::optional<QString> praticien = serveur(clePraticien);
    montrerErreurSous(m_erreurPraticien, m_praticiens, praticien);
    valide = !praticien && valide;
    valide = !m_remise->valider() && valide;
    const std::optional<QString> remarque = serveur(cleRemarque);
    m_remarque->setErreur(remarque);
    return !remarque && valide;
}

void FormulaireRendezVous::montrerBandeau()
{
    m_bandeau->setMessage(m_erreur.value_or(QString()));
    m_bandeau->setVisible(m_erreur.has_value());
}

void FormulaireRendezVous::definirEnCours(bool enCours)
{
    m_enCours = enCours;
    m_enregistrer->setEnabled(!enCours);
    boutons::definirOccupe(m_enregistrer, enCours);
    m_touches->setVisible(m_large && !enCours);
}

void FormulaireRendezVous::afficherErreur(const ApiException &erreur)
{
    m_erreursChamps.clear();
    for (const auto &[cle, message] : erreur.erreurs())
        m_erreursChamps.insert(cle, message);
    if (const auto client = erreur.erreur(QStringLiteral("client_id"))) {
        m_erreur = *client;
    } else if (const auto debut = erreur.erreur(QStringLiteral("debut"))) {
        m_erreur = *debut;
    } else if (erreur.statut() == 422) {
        m_erreur = QStringLiteral("Certains champs sont à corriger.");
    } else {
        m_erreur = erreur.message();
    }
    montrerBandeau();
    validerTout();
}

void FormulaireRendezVous::enregistrer(OptionsForcage options)
{
    if (m_enCours)
        return;
    m_erreursChamps.clear();
    const bool valide = validerTout();
    if (!m_client) {
        m_erreur = QStringLiteral("Choisissez le client.");
        montrerBandeau();
        return;
    }
    if (!valide)
        return;
    definirEnCours(true);
    m_erreur.reset();
    montrerBandeau();

    const QDateTime start = debut();
    const int remise = regles_formulaire::lireRemise(m_remise->texte()).value_or(0);
    const QString texteRemarque = m_remarque->texte().trimmed();
    const std::optional<QString> remarque
        = texteRemarque.isEmpty() ? std::nullopt : std::optional<QString>(texteRemarque);
    std::shared_ptr<RendezVousRepository> depot = m_conteneur.read(rendezVousRepositoryProvider);
    toolkit::WeakContainer conteneur(m_conteneur);

    std::optional<NouveauRendezVous> creation;
    std::optional<ChangementsRendezVous> changements;
    int id = 0;
    int clientId = m_client->first;
    if (estCreation()) {
        creation = NouveauRendezVous{
            .clientId = m_client->first,
            .prestationId = *m_prestationId,
            .debut = start,
            .userId = m_praticienId,
            .remisePourcentage = remise,
            .remarque = remarque,
            .utiliserForfait = m_forfaitPropose && m_utiliserForfait,
            .forcer = options.contains(QStringLiteral("forcer")),
            .sansCalcom = options.contains(QStringLiteral("sans_calcom")),
            .ignorerIndisponibilite = options.contains(QStringLiteral("ignorer_indisponibilite")),
        };
    } else {
        // Only what changed travels, then the overrides accepted.
        const RendezVous &r = *m_donnees.rendezVous;
        id = r.id;
        clientId = r.clientId;
        ChangementsRendezVous c;
        if (start != r.debut)
            c.definir(QStringLiteral("debut"), ChangementsRendezVous::Valeur(start));
        if (*m_prestationId != r.prestationId)
            c.definir(clePrestation, *m_prestationId);
        const std::optional<int> avant = r.praticien ? std::optional<int>(r.praticien->id) : std::nullopt;
        if (m_praticienId != avant) {
            if (m_praticienId)
                c.definir(clePraticien, *m_praticienId);
            else
                c.definir(clePraticien, nullptr);
        }
        if (remise != r.remisePourcentage)
            c.definir(cleRemise, remise);
        const QString ancienne = r.remarque.value_or(QString()).trimmed();
        if (texteRemarque != ancienne) {
            if (remarque)
                c.definir(cleRemarque, ChangementsRendezVous::Valeur(*remarque));
            else
                c.definir(cleRemarque, nullptr);
        }
        // Nothing changed: nothing to send, and the form closes as after a save.
        if (c.estVide() && options.isEmpty()) {
            definirEnCours(false);
            fermerApresModification(m_conteneur, id);
            return;
        }
        for (const QString &drapeau : options)
            c.definir(drapeau, true);
        changements = std::move(c);
    }

    toolkit::launch(this,
        [conteneur, depot, creation, changements, id, clientId, options](
            QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
            std::optional<ApiException> refus;
            try {
                if (creation) {
                    const RendezVous cree = co_await creerRendezVous(depot, *creation);
                    conteneur->invalidate(agendaProvider);
                    conteneur->invalidate(ficheClientProvider(cree.clientId));
                    if (!moi)
                        co_return;
                    moi->definirEnCours(false);
                    conteneur->read(routerProvider)->replace(QStringLiteral("/agenda/%1").arg(cree.id));
                } else {
                    co_await modifierRendezVous(depot, id, *changements);
                    conteneur->invalidate(agendaProvider);
                    conteneur->invalidate(rendezVousProvider(id));
                    conteneur->invalidate(ficheClientProvider(clientId));
                    conteneur->invalidate(messagesRendezVousProvider(id));
                    if (!moi)
                        co_return;
                    moi->definirEnCours(false);
                    fermerApresModification(*conteneur, id);
                }
                co_return;
            } catch (const ApiException &e) {
                if (!moi)
                    co_return;
                if (estRefusCalcom(e, options))
                    refus = e;
                else
                    moi->afficherErreur(e);
            } catch (...) {
                if (!moi)
                    co_return;
                moi->m_erreur = QStringLiteral("Une erreur est survenue.");
                moi->montrerBandeau();
            }
            moi->definirEnCours(false);
            if (!refus)
                co_return;
            const std::optional<OptionsForcage> accepte = co_await passerOutreCalcom(moi, *refus);
            if (!moi)
                co_return;
            if (!accepte) {
                moi->afficherErreur(*refus);
                co_return;
            }
            moi->enregistrer(options + *accepte);
        });
}

void FormulaireRendezVous::choisirClient()
{
    if (!estCreation())
        return;
    toolkit::WeakContainer conteneur(m_conteneur);
    toolkit::launch(this, [conteneur](QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
        const std::optional<Client> client = co_await ::choisirClient(moi, *conteneur);
        if (!moi || !client)
            co_return;
        moi->m_client = std::pair(client->id, client->nomComplet());
        moi->actualiser();
    });
}

void FormulaireRendezVous::choisirPrestation()
{
    std::vector<Prestation> proposees
        = regles_formulaire::prestationsProposees(m_donnees.prestations, m_prestationId);
    const std::optional<int> actuelle = m_prestationId;
    toolkit::launch(this, [proposees, actuelle](QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
        const std::optional<Prestation> choisie = co_await ::choisirPrestation(moi, proposees, actuelle);
        if (!moi || !choisie)
            co_return;
        moi->m_prestationId = choisie->id;
        // The message under the field goes as soon as a service is chosen.
        if (moi->m_erreurPrestation->isVisible())
            moi->validerPrestation();
        moi->actualiser();
    });
}

void FormulaireRendezVous::choisirDate()
{
    const QDate aujourdhui = toolkit::localDay(m_conteneur.clock().now());
    const QDate premiere(2020, 1, 1);
    const QDate derniere(aujourdhui.year() + 3, 1, 1);
    const QDate initiale = m_date;
    toolkit::launch(this, [initiale, premiere, derniere](QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
        const std::optional<QDate> jour = co_await ::choisirDate(moi, initiale, premiere, derniere);
        if (!moi || !jour)
            co_return;
        moi->m_date = *jour;
        moi->actualiser();
    });
}

void FormulaireRendezVous::choisirHeure()
{
    const QTime initiale = m_heure;
    toolkit::launch(this, [initiale](QPointer<FormulaireRendezVous> moi) -> QCoro::Task<> {
        const std::optional<QTime> heure = co_await ::choisirHeure(moi, initiale);
        if (!moi || !heure)
            co_return;
        moi->m_heure = QTime(heure->hour(), heure->minute());
        moi->actualiser();
    });
}
