/*
 * Turns the values of a set of watched providers into the home page. Watch callbacks store what
 * they receive in members, and construire rebuilds the whole content of the scroll area from those
 * members. suivre sets up the lasting watches, suivreJour those tied to one day, and
 * suivreEtatPasserelle the one that depends on another watch's value. They share m_construction:
 * while it is set construire returns at once, so values delivered during a subscription do not
 * each cause a build.
 */
#include "features/accueil/presentation/accueil_page.h"

#include "core/bouton_compte.h"
#include "core/jour_courant.h"
#include "core/locale_francaise.h"
#include "core/navigation/bouton_recherche.h"
#include "core/raccourcis/outils_cadre.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/entree_page.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/rafraichissement.h"
#include "core/ui/retour_focus.h"
#include "core/ui/zone_defilement.h"
#include "features/accueil/domain/regles_accueil.h"
#include "features/accueil/presentation/liens_accueil.h"
#include "features/accueil/presentation/widgets/journee_accueil.h"
#include "features/accueil/presentation/widgets/sections_accueil.h"
#include "features/auth/data/session_controleur.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"
#include "features/chiffre_affaires/domain/vue_chiffre_affaires.h"
#include "features/institut/data/institut_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/sms/data/sms_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Width in pixels that the body needs, margins left out, before the page uses two columns.
constexpr int kLargeurDeuxColonnes = 1000;

// A rebuild can start inside an event of the widgets it replaces (a tap that opens a screen whose
// data the page watches): they go once that event is over.
void retirer(QWidget *ancien)
{
    // Null is accepted because takeWidget returns null before the first build. Detaching takes the
    // widget out of the page at once, while its deletion waits for the event loop.
    if (!ancien)
        return;
    ancien->hide();
    ancien->setParent(nullptr);
    ancien->deleteLater();
}

// What the gateway state shows on the page: an alert, with its message, while it cannot be reached.
std::optional<QString> alertePasserelle(const toolkit::AsyncValue<EtatPasserelle> &etat)
{
    // An unreachable gateway gives a value even when it has no message of its own, so it still
    // compares different from nullopt in suivreEtatPasserelle.
    if (!etat.hasValue() || etat.value().joignable)
        return std::nullopt;
    return etat.value().erreur.value_or(QString());
}

QCoro::Task<> ouvrirPaletteVente(QWidget *contexte, toolkit::WeakContainer conteneur)
{
    // A local copy, so that the callback stays alive in the coroutine frame for as long as the
    // palette is awaited. Without a palette to open, nothing happens.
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
    m_zone->setAccessibleName(QStringLiteral("Accueil"));
    m_disposition->addWidget(m_zone, 1);
    // The pull at the top, F5 and Ctrl+R: invalidate and end at once.
    new Rafraichissement(m_zone, [this]() -> QCoro::Task<> {
        rafraichir();
        co_return;
    });
    auto *largeur = new LargeurFenetre(this);
    connect(largeur, &LargeurFenetre::changee, this, [this](int l) {
        // m_largeurFenetre holds the window width of the last build, so only a crossing of the
        // breakpoint since then rebuilds the page. The choice between one and two columns is left
        // to resizeEvent.
        if ((l >= points_rupture::large) != (m_largeurFenetre >= points_rupture::large))
            construire();
    });
    // Comes last because it ends in construire, which needs m_zone and m_disposition.
    suivre();
}

void AccueilPage::suivre()
{
    // Holds back construire while the watches are registered; a single build at the end covers all
    // they have delivered by then.
    m_construction = true;
    m_suivis.push_back(m_conteneur.watch(sessionProvider, this, [this](const auto &etat) {
        m_session = etat;
        // Points into m_session and is null while there is no value or nobody is signed in. It
        // must not be kept past the next change of m_session.
        const Utilisateur *u = m_session.hasValue() && m_session.value() ? &*m_session.value() : nullptr;
        const bool admin = u && u->role == Role::admin;
        if (admin != m_admin) {
            m_admin = admin;
            // Revenue is watched for admins only, so a change of role renews the day's watches.
            // When no day is known yet, the watch on aujourdhuiProvider calls suivreJour later,
            // with m_admin already up to date.
            if (m_jour.isValid())
                suivreJour(m_jour);
            // Drops what belonged to the former role. Resetting m_etatSuivi along with its
            // subscription lets suivreEtatPasserelle subscribe again if an admin comes back.
            // Values already stored stay in their members, but colonneDroite shows them to an
            // admin only.
            m_suivisAdmin.clear();
            m_suiviEtat = {};
            m_etatSuivi = false;
            if (admin) {
                m_suivisAdmin.push_back(
                    m_conteneur.watch(configurationPasserelleProvider, this, [this](const auto &e) {
                        m_passerelle = e;
                        construire();
                    }));
                m_suivisAdmin.push_back(
                    m_conteneur.watch(configurationCalcomProvider, this, [this](const auto &e) {
                        m_calcom = e;
                        construire();
                    }));
                m_suivisAdmin.push_back(
                    m_conteneur.watch(journalMessagesProvider(true), this, [this](const auto &e) {
                        m_echecs = e;
                        construire();
                    }));
            }
        }
        construire();
    }));
    // The day's providers follow today: at midnight the page shows the new day on its own.
    m_suivis.push_back(m_conteneur.watch(aujourdhuiProvider, this, [this](const QDate &jour) {
        // The same day delivered again would otherwise renew every daily watch and rebuild the
        // page for nothing.
        if (jour == m_jour)
            return;
        suivreJour(jour);
        construire();
    }));
    m_construction = false;
    construire();
}

// Moves the daily watches to the given day without building the page: callers call construire
// afterwards.
void AccueilPage::suivreJour(const QDate &jour)
{
    // The flag is saved and restored, not simply cleared, because this method runs both inside
    // suivre, where it is already set and must stay set, and from later callbacks, where it is
    // not.
    const bool construction = m_construction;
    m_construction = true;
    m_jour = jour;
    const Periode periode{jour, jour};
    const Periode mois = periodeChiffreAffaires(VueChiffreAffaires::mois, jour);
    // The new day's watches first, so that a provider kept by both is not released in between.
    std::vector<toolkit::Subscription> anciens = std::move(m_suivisJour);
    // A moved-from vector has no specified contents, hence the clear before it is filled again.
    m_suivisJour.clear();
    m_suivisJour.push_back(m_conteneur.watch(agendaProvider(periode), this, [this](const auto &etat) {
        m_agenda = etat;
        construire();
    }));
    m_suivisJour.push_back(
        m_conteneur.watch(indisponibilitesProvider(periode), this, [this](const auto &etat) {
            m_indisponibilites = etat;
            construire();
        }));
    // The month's revenue is an admin's only: a practitioner's home never asks for it.
    if (m_admin)
        m_suivisJour.push_back(
            m_conteneur.watch(bilanChiffreAffairesProvider(mois), this, [this](const auto &etat) {
                m_bilan = etat;
                construire();
            }));
    else
        m_bilan = {};
    anciens.clear();
    m_construction = construction;
}

void AccueilPage::rafraichir()
{
    // Nothing is built here: the page changes through the callbacks that suivreJour registered.
    m_conteneur.invalidate(agendaProvider);
    m_conteneur.invalidate(indisponibilitesProvider);
    m_conteneur.invalidate(bilanChiffreAffairesProvider);
}

void AccueilPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The test leaves out a margin of 32 on each side: a page 1063 wide leaves 999 and asks for
    // one column, 1064 leaves 1000 and asks for two. m_deuxColonnes is what the last build chose.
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

// Replaces the content in a fixed order: remember scroll position and focus, retire the old bar,
// build the new widgets, swap them in, then restore position and focus. One reading of the clock
// is handed to every rule, so the header, the timeline and the alerts judge the same instant.
void AccueilPage::construire()
{
    if (m_construction)
        return;
    // Comes before any widget is made, so that a state delivered during the subscription is in
    // m_etat in time for the alerts of this same build.
    suivreEtatPasserelle();

    // Read now because the old content, and its scroll range with it, is gone by the time the new
    // one is set.
    const int defilement = m_zone->verticalScrollBar()->value();
    const Utilisateur *u = m_session.hasValue() && m_session.value() ? &*m_session.value() : nullptr;
    // The keyboard in what is built again goes straight to the control under the same key in the
    // new content (else the nearest), held by nothing meanwhile: neither the nameless frame nor
    // the rail is announced in between.
    QWidget *fenetre = window();
    QWidget *focus = QApplication::focusWidget();
    // The application has no focus widget while it is inactive, and the one it has may be in
    // another window. The window's own record then tells where the keyboard will return.
    if (!focus || focus->window() != fenetre)
        focus = fenetre->focusWidget();
    QWidget *ancien = m_zone->widget();
    // Only focus inside the parts about to be replaced, the scrolled content or the bar, is moved.
    // Focus elsewhere in the window is left alone, and without a user there is no new content to
    // give it to.
    const bool clavierDedans = u && focus
        && ((ancien && ancien->isAncestorOf(focus)) || (m_barre && m_barre->isAncestorOf(focus)));
    RetourFocus retour(clavierDedans ? focus : nullptr);
    if (clavierDedans)
        focus->clearFocus();
    // Done before the test on the user, so that the bar also goes when the session ends.
    if (m_barre)
        retirer(m_barre);
    if (!u) {
        retirer(m_zone->takeWidget());
        return;
    }
    m_largeurFenetre = LargeurFenetre::de(this);
    // A width of 0 counts as wide, so the bar is not placed on the strength of a width that is not
    // known.
    const bool etroit = m_largeurFenetre > 0 && m_largeurFenetre < points_rupture::large;
    const QDateTime maintenant = m_conteneur.clock().now().toLocalTime();
    const QDate aujourdhui = m_jour;

    if (etroit)
        placerBarre(*u);

    const std::vector<RendezVous> journee
        = regles_accueil::journee(m_agenda.hasValue() ? m_agenda.value() : std::vector<RendezVous>{});
    // Cancelled appointments stay in journee for the timeline but are left out of the count and of
    // the search for the next one: with three in the day and one cancelled, the timeline has three
    // rows and the header says 2.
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
    // The large factor leaves the side stretches almost nothing until the maximum is reached: with
    // 1400 available, the centre stops at 1200 and each side gets 100.
    rangeeCentre->addWidget(centre, 1000);
    rangeeCentre->addStretch(1);
    colonneCorps->addLayout(rangeeCentre);
    colonneCorps->addStretch(1);
    colonneCentre->addWidget(entete(*u, comptes, int(aEncaisser.size())));

    // The local names hide the methods of the same name, hence the explicit this-> inside the
    // lambdas.
    const sections_accueil::Aller aller = [this](const QString &chemin) { this->aller(chemin); };
    const sections_accueil::Aller pousser = [this](const QString &chemin) { this->pousser(chemin); };
    const std::vector<QWidget *> gauche = colonneGauche(journee, comptes, maintenant, aller, pousser);
    const std::vector<QWidget *> droite
        = colonneDroite(*u, aEncaisser, aujourdhui, maintenant, etroit, aller, pousser);
    colonneCentre->addWidget(disposerColonnes(gauche, droite, marge));

    // setWidget deletes the widget it replaces at once. Taking the old content out first lets
    // retirer put off its deletion until the current event is over.
    retirer(m_zone->takeWidget());
    m_zone->setWidget(corps);
    m_zone->verticalScrollBar()->setValue(defilement);
    // Focus is restored only if nothing in the window has taken it meanwhile: first to the
    // matching control, else through the page's usual entry.
    if (clavierDedans && !fenetre->focusWidget()) {
        if (QWidget *cible = retour.cible())
            cible->setFocus(Qt::OtherFocusReason);
        else if (QWidget *page = entree_page::pageDe(this))
            entree_page::entrer(page);
    }
}

// Starts or stops the gateway state watch to match the configuration; m_etatSuivi keeps repeated
// builds from subscribing again.
void AccueilPage::suivreEtatPasserelle()
{
    // The gateway state is read only while the gateway is configured.
    const bool configuree = m_admin && m_passerelle.hasValue() && m_passerelle.value().configuree;
    if (configuree && !m_etatSuivi) {
        m_etatSuivi = true;
        // construire is the caller here and is about to build, so a value delivered at once must
        // not start a second build inside it. Its guard ensures the flag was clear on entry, which
        // is why it can simply be cleared afterwards.
        m_construction = true;
        m_suiviEtat = m_conteneur.watch(etatPasserelleProvider, this, [this](const auto &e) {
            // Read once the rest is in, while the user may already be going through the page: it
            // is built again only when the alert it shows changes.
            const bool change = alertePasserelle(e) != alertePasserelle(m_etat);
            m_etat = e;
            if (change)
                construire();
        });
        m_construction = false;
    } else if (!configuree && m_etatSuivi) {
        m_etatSuivi = false;
        m_suiviEtat = {};
        // Forgets the last state, so that an old alert does not outlive the configuration it came
        // from.
        m_etat = {};
    }
}

// Puts the bar above the scroll area in narrow windows. m_barre is a QPointer and turns null by
// itself once a retired bar is deleted.
void AccueilPage::placerBarre(const Utilisateur &u)
{
    auto *barre = new QWidget;
    barre->setObjectName(QStringLiteral("accueil_barre"));
    auto *rangee = new QHBoxLayout(barre);
    rangee->setContentsMargins(16, 8, 8, 8);
    rangee->setSpacing(4);
    rangee->addWidget(
        new LibelleElide(u.institut ? u.institut->nom : QStringLiteral("Belvane"), StyleTexte::titreBarre),
        1);
    rangee->addWidget(new BoutonRecherche(m_conteneur));
    rangee->addWidget(new BoutonCompte(m_conteneur, false));
    m_barre = barre;
    m_disposition->insertWidget(0, barre);
}

std::vector<QWidget *> AccueilPage::colonneGauche(const std::vector<RendezVous> &journee,
    const std::vector<RendezVous> &comptes, const QDateTime &maintenant, const sections_accueil::Aller &aller,
    const sections_accueil::Aller &pousser)
{
    // The widgets have no parent until disposerColonnes puts them in a layout; their order here is
    // their order on the page.
    std::vector<QWidget *> gauche;
    if (m_indisponibilites.hasValue())
        for (const Indisponibilite &i : m_indisponibilites.value())
            gauche.push_back(liens_accueil::carteIndisponibilite(i, [this, i] {
                // The unavailability is captured by value and the page comes as a QPointer tested
                // before use, because a rebuild may replace the card while the panel is open.
                toolkit::launch(this, [i, c = m_conteneur.weak()](QPointer<AccueilPage> moi) -> QCoro::Task<> {
                    if (moi)
                        co_await liens_accueil::ouvrirIndisponibilite(moi, *c, i);
                });
            }));
    if (const std::optional<RendezVous> suivant = regles_accueil::prochain(comptes, maintenant))
        gauche.push_back(journee_accueil::carteASuivre(*suivant, maintenant, pousser, this));
    // A value is tested before an error, so an agenda that has one is shown whatever else its
    // state says.
    const journee_accueil::EtatJournee etat = m_agenda.hasValue() ? journee_accueil::EtatJournee::valeur
        : m_agenda.hasError()                                     ? journee_accueil::EtatJournee::erreur
                                                                  : journee_accueil::EtatJournee::chargement;
    // The row builder captures by reference, which holds only because carteJournee calls it before
    // returning and does not store it.
    gauche.push_back(journee_accueil::carteJournee(
        etat, journee, maintenant,
        [&](const RendezVous &r, bool passe) {
            return journee_accueil::ligneFrise(r, passe, maintenant, this, m_conteneur, pousser);
        },
        aller));
    return gauche;
}

std::vector<QWidget *> AccueilPage::colonneDroite(const Utilisateur &u,
    const std::vector<RendezVous> &aEncaisser, const QDate &aujourdhui, const QDateTime &maintenant,
    bool etroit, const sections_accueil::Aller &aller, const sections_accueil::Aller &pousser)
{
    std::vector<QWidget *> droite;
    if (u.role == Role::admin) {
        droite.push_back(
            sections_accueil::alertes({m_passerelle, m_etat, m_calcom, m_echecs}, maintenant, aller));
        droite.push_back(sections_accueil::indicateurs(m_bilan, aEncaisser, aujourdhui, aller));
    }
    // The handlers take copies of the two callbacks, and the sale is launched on the page, not on
    // the button that a rebuild may replace.
    const sections_accueil::Navigation navigation{
        .pousser = pousser,
        .aller = aller,
        .vendreForfait =
            [this] {
                toolkit::launch(this, [c = m_conteneur.weak()](QPointer<AccueilPage> moi) -> QCoro::Task<> {
                    if (moi)
                        co_await ouvrirPaletteVente(moi, c);
                });
            },
    };
    droite.push_back(
        sections_accueil::actionsRapides(u.role == Role::admin, aujourdhui, !etroit, navigation));
    return droite;
}

QWidget *AccueilPage::disposerColonnes(
    const std::vector<QWidget *> &gauche, const std::vector<QWidget *> &droite, int marge)
{
    // A page that has no width yet gets one column; resizeEvent corrects this once the size is
    // known.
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
        // The left column gets three fifths of the width and the right two: 1000 less the gap of
        // 24 leaves 976, about 586 and 390 when no minimum size interferes.
        for (const auto &[items, poids] : {std::pair{&gauche, 3}, std::pair{&droite, 2}}) {
            auto *colonne = new QVBoxLayout;
            colonne->setSpacing(16);
            remplir(colonne, *items);
            // Keeps the cards of the shorter column at the top instead of spreading them over the
            // height of the other.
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
    return colonnes;
}

QWidget *AccueilPage::entete(const Utilisateur &u, const std::vector<RendezVous> &compte, int aEncaisser)
{
    auto *bloc = new QWidget;
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    // Uses m_jour, not the clock, so the date shown is the one the agenda was asked for.
    auto *date = new Libelle(localeFrancaise().toString(m_jour, QStringLiteral("dddd d MMMM")).toUpper(),
        StyleTexte::labelMedium, &CouleursBelvane::texteDoux);
    date->setObjectName(QStringLiteral("accueil_date"));
    QFont police = date->font();
    police.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    date->setFont(police);
    colonne->addWidget(date);
    auto *bonjour = new Libelle(QStringLiteral("Bonjour ") + u.prenom, StyleTexte::headlineLarge);
    bonjour->setObjectName(QStringLiteral("accueil_bonjour"));
    colonne->addWidget(bonjour);
    // Until the agenda gives a value or an error, the role label stands in for the summary: a
    // count of the still empty list would announce a day without appointments.
    const bool chargement = !m_agenda.hasValue() && !m_agenda.hasError();
    auto *resume
        = new Libelle(chargement ? u.roleLibelle : regles_accueil::resume(int(compte.size()), aEncaisser),
            StyleTexte::bodyLarge, &CouleursBelvane::texteDoux);
    resume->setObjectName(QStringLiteral("accueil_resume"));
    colonne->addWidget(resume);
    return bloc;
}
