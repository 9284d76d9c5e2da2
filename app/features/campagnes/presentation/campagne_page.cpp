/*
 * Shows one campaign with its figures, texts, messages and actions, and reads it again at
 * intervals while it is being sent. The campaign's provider feeds two paths: recevoir() sets the
 * title and the timer, and the asynchronous view calls construire() for the content. A refresh
 * only invalidates providers, and the new values come back by those same paths. Since the content
 * can be rebuilt, the filter, the busy flag and the last campaign are members of the page.
 * Cancelling and duplicating share executer(), one at a time.
 */
#include "features/campagnes/presentation/campagne_page.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/navigation/barre_page.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/boutons_segmentes.h"
#include "core/ui/centrage.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/formulaire.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/libelle.h"
#include "core/ui/vue_asynchrone.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/confirmer.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/presentation/widgets/messages_campagne.h"
#include "features/campagnes/presentation/widgets/sections_campagne.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace std::chrono_literals;

// The delay between two automatic refreshes, 30 s held as 30000 ms. A page reads it once when
// constructed, so an open page keeps the value it started with.
const toolkit::Provider<std::chrono::milliseconds> intervalleSuiviCampagneProvider(
    [](toolkit::Ref &) { return std::chrono::milliseconds(30s); }, toolkit::KeepForRun);

namespace {

// What a refresh reads again: the campaign, every recipients' list and the campaign list.
void actualiserCampagne(toolkit::ProviderContainer &conteneur, int id)
{
    conteneur.invalidate(campagneProvider(id));
    conteneur.invalidate(messagesCampagneProvider);
    conteneur.invalidate(campagnesProvider);
}

// The repository is taken by value: the coroutine's frame keeps it alive until the answer arrives.
QCoro::Task<Campagne> annulerCampagne(std::shared_ptr<CampagnesRepository> depot, int id)
{
    co_return co_await depot->annuler(id);
}

QCoro::Task<Campagne> dupliquerCampagne(std::shared_ptr<CampagnesRepository> depot, int id)
{
    co_return co_await depot->dupliquer(id);
}

// Gives true only on confirmation. The message warns that what has already gone out cannot be
// recalled.
QCoro::Task<bool> demanderAnnulation(QWidget *contexte)
{
    OptionsConfirmer options{
        .message = QStringLiteral("Les messages qui ne sont pas encore partis ne partiront pas. Ceux déjà "
                                  "envoyés ne peuvent pas être rappelés."),
        .destructif = true,
        .cle = QStringLiteral("campagne_confirmer_annulation"),
    };
    const QString action = QStringLiteral("Annuler la campagne");
    const QString titre = QStringLiteral("Annuler la campagne ?");
    co_return co_await confirmer(contexte, action, titre, std::move(options));
}

} // namespace

// Builds the bar before following the campaign, because recevoir() writes the title into it. The
// view follows the same provider on its own to build the content.
CampagnePage::CampagnePage(toolkit::ProviderContainer &conteneur, int id, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_id(id)
    , m_intervalle(conteneur.read(intervalleSuiviCampagneProvider))
{
    setObjectName(QStringLiteral("campagne_page"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    m_barre = new BarrePage(conteneur, QStringLiteral("Campagne"), QStringLiteral("/campagnes"), this);
    QToolButton *actualiser = boutons::icone(glyphes::recharger, QStringLiteral("Actualiser"));
    actualiser->setObjectName(QStringLiteral("campagne_actualiser"));
    connect(actualiser, &QToolButton::clicked, this, &CampagnePage::actualiser);
    m_barre->ajouterAction(actualiser);
    colonne->addWidget(m_barre);
    // Followed first: the title and the follow-up are set when the content is built.
    m_suivi = conteneur.watch(
        campagneProvider(id), this, [this](const toolkit::AsyncValue<Campagne> &etat) { recevoir(etat); });
    auto *vue = new VueAsynchrone<decltype(campagneProvider(0))>(
        conteneur, campagneProvider(id),
        [this](const Campagne &campagne, QWidget *) { return construire(campagne); },
        {.messageErreur = QStringLiteral("Impossible de charger la campagne."),
            .chargement = chargementCentre,
            .cleErreur = QStringLiteral("campagne_erreur"),
            .reessayer = [this] { this->actualiser(); }});
    colonne->addWidget(vue, 1);
}

// The follow-up timer goes with the page.
CampagnePage::~CampagnePage() = default;

// Receives every state of the provider, loading and failure included. Without any campaign held,
// as during the first load, the timer is left alone and the title is the general one.
void CampagnePage::recevoir(const toolkit::AsyncValue<Campagne> &etat)
{
    // The campaign last read, also while it is read again and after a failed read, drives the
    // follow-up and the title.
    const Campagne *tenue = etat.valueOrNull();
    if (tenue) {
        m_campagne = *tenue;
        suivre(*tenue);
    }
    m_barre->setTitre(tenue ? tenue->nom : QStringLiteral("Campagne"));
}

// Keeps a timer only while the campaign is being sent. Called for each value received, it has to
// bear repeated calls.
void CampagnePage::suivre(const Campagne &campagne)
{
    if (campagne.statut != StatutCampagne::enCours) {
        // Another state ends the follow-up, for instance once the sending is finished or
        // cancelled.
        m_minuteur.reset();
        return;
    }
    // A running timer is not restarted: after a manual refresh at 20 s, the automatic one still
    // comes at 30 s.
    if (m_minuteur)
        return;
    m_minuteur = m_conteneur.clock().createTimer([this] {
        // Set again before the refresh, so the pace does not depend on how long the read takes,
        // and so the timer is not touched after a refresh that may have led suivre() to drop it.
        m_minuteur->start(m_intervalle);
        actualiser();
    });
    m_minuteur->start(m_intervalle);
}

void CampagnePage::actualiser()
{
    actualiserCampagne(m_conteneur, m_id);
}

// Builds a whole new content for each campaign received. What must outlast a rebuild is therefore
// read from the page's members, not from the old widgets, except for the scroll position.
QWidget *CampagnePage::construire(const Campagne &campagne)
{
    m_campagne = campagne;
    // Refers to the page's own copy, not to the argument, for the rest of the build.
    const Campagne &c = *m_campagne;
    // Read before m_defilement is replaced below; 0 on the first build.
    const int defilement = m_defilement ? m_defilement->verticalScrollBar()->value() : 0;

    auto *colonneWidget = new QWidget;
    colonneWidget->setObjectName(QStringLiteral("campagne_contenu"));
    auto *colonne = new QVBoxLayout(colonneWidget);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(sections_campagne::entete(c));
    colonne->addWidget(sections_campagne::bilan(c.bilan));
    colonne->addSpacing(16);
    colonne->addWidget(actions(c));
    colonne->addSpacing(12);
    colonne->addWidget(sections_campagne::textes(c, m_textesDeplies));
    // A campaign with 0 recipients has no messages to list, so the section and its filter are left
    // out.
    if (c.bilan.destinataires > 0) {
        colonne->addSpacing(16);
        colonne->addWidget(destinataires());
    }

    auto *porteur = new QWidget;
    auto *centre = new QVBoxLayout(porteur);
    centre->setContentsMargins(16, 8, 16, 32);
    centre->setSpacing(0);
    centre->addLayout(centrer(colonneWidget, 720));
    centre->addStretch(1);
    auto *zone = new ZoneDefilement(porteur);
    zone->setObjectName(QStringLiteral("campagne_defilement"));
    zone->setAccessibleName(c.nom);
    zone->verticalScrollBar()->setValue(defilement);
    m_defilement = zone;
    return zone;
}

// Cancelling is offered only for a scheduled campaign or one being sent; duplicating is offered in
// every state.
QWidget *CampagnePage::actions(const Campagne &c)
{
    auto *zone = new QWidget;
    zone->setObjectName(QStringLiteral("campagne_actions"));
    auto *flux = new DispositionFlux(zone, 12, 8);
    flux->setContentsMargins(0, 0, 0, 0);
    if (c.statut == StatutCampagne::planifiee || c.statut == StatutCampagne::enCours) {
        QPushButton *annuler
            = boutons::contour(QStringLiteral("Annuler la campagne"), zone, glyphes::annulerCercle);
        annuler->setObjectName(QStringLiteral("campagne_annuler"));
        // The content may be rebuilt while an operation runs, and a new button would otherwise
        // start enabled. The same goes for "Dupliquer".
        annuler->setEnabled(!m_occupe);
        connect(annuler, &QPushButton::clicked, this, &CampagnePage::annuler);
        flux->addWidget(annuler);
        m_annuler = annuler;
    }
    QPushButton *dupliquer = boutons::contour(QStringLiteral("Dupliquer"), zone, glyphes::copier);
    dupliquer->setObjectName(QStringLiteral("campagne_dupliquer"));
    dupliquer->setEnabled(!m_occupe);
    // No confirmation is asked, as the original stays as it is. The final `true` opens the copy in
    // the wizard.
    connect(dupliquer, &QPushButton::clicked, this, [this] {
        const int id = m_id;
        executer([id](std::shared_ptr<CampagnesRepository> depot) { return dupliquerCampagne(depot, id); },
            QStringLiteral("Copie créée : vous pouvez la modifier."), true);
    });
    flux->addWidget(dupliquer);
    m_dupliquer = dupliquer;
    return zone;
}

QWidget *CampagnePage::destinataires()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("campagne_destinataires"));
    auto *colonne = new QVBoxLayout(section);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    auto *entete = new QHBoxLayout;
    entete->setContentsMargins(4, 0, 0, 0);
    entete->setSpacing(12);
    entete->addWidget(new Libelle(QStringLiteral("Messages"), StyleTexte::titleMedium), 1, Qt::AlignVCenter);
    auto *filtre = new BoutonsSegmentes(false, true);
    filtre->setObjectName(QStringLiteral("campagne_messages_filtre"));
    filtre->ajouter(QStringLiteral("tous"), QStringLiteral("Tous"), QStringLiteral("campagne_messages_tous"));
    filtre->ajouter(
        QStringLiteral("echecs"), QStringLiteral("Échecs"), QStringLiteral("campagne_messages_echecs"));
    // The filter is restored from the page before the signal is connected, so restoring it cannot
    // rebuild the list.
    filtre->setValeur(m_echecsSeulement ? QStringLiteral("echecs") : QStringLiteral("tous"));
    connect(filtre, &BoutonsSegmentes::change, this,
        [this, filtre] { filtrer(filtre->valeur() == QLatin1String("echecs")); });
    entete->addWidget(filtre, 0, Qt::AlignVCenter);
    colonne->addLayout(entete);
    auto *porteur = new QVBoxLayout;
    porteur->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(porteur);
    m_porteurMessages = porteur;
    // The former list belongs to the former content. Forgetting it here keeps filtrer() from
    // hiding or deleting it, and makes it simply fill the new section.
    m_messages = nullptr;
    filtrer(m_echecsSeulement);
    return section;
}

// Replaces the list of messages with one for the chosen filter. The choice is remembered first, so
// it holds for the next build even when no section exists.
void CampagnePage::filtrer(bool echecsSeulement)
{
    m_echecsSeulement = echecsSeulement;
    if (!m_porteurMessages)
        return;
    if (m_messages) {
        // deleteLater() waits for the event loop, so the old list is hidden at once; otherwise
        // both would show for a moment.
        m_messages->hide();
        m_messages->deleteLater();
    }
    // "echec" keeps the failed messages only; none asks for all of them.
    m_messages = new MessagesCampagne(
        m_conteneur, m_id, echecsSeulement ? std::optional(QStringLiteral("echec")) : std::nullopt);
    m_porteurMessages->addWidget(m_messages);
}

// Asks for confirmation before anything is marked busy.
void CampagnePage::annuler()
{
    if (m_occupe || !m_campagne)
        return;
    toolkit::launch(this, [](QPointer<CampagnePage> page) -> QCoro::Task<> {
        const bool oui = co_await demanderAnnulation(page);
        if (!oui || !page)
            co_return;
        const int id = page->m_id;
        // executer() checks the busy flag again, which matters because another operation may have
        // started while the dialog was open.
        page->executer(
            [id](std::shared_ptr<CampagnesRepository> depot) { return annulerCampagne(depot, id); },
            QStringLiteral("Campagne annulée."), false);
    });
}

// Runs one operation on the repository, then refreshes, announces and, if `ouvrir` is set, opens
// the resulting campaign. The lambda owns the operation, the message and the id, so it does not
// need the page to finish.
void CampagnePage::executer(Operation operation, QString message, bool ouvrir)
{
    if (m_occupe)
        return;
    // Set before the launch, so a second click is turned away from the start.
    setOccupe(true);
    toolkit::launch(this,
        [c = m_conteneur.weak(), id = m_id, operation = std::move(operation), message = std::move(message), ouvrir](
            QPointer<CampagnePage> page) -> QCoro::Task<> {
            std::optional<Campagne> resultat;
            std::optional<QString> erreur;
            // After this block exactly one of `resultat` and `erreur` is set: the API's own
            // message for a refusal, the generic one for anything else.
            try {
                std::shared_ptr<CampagnesRepository> depot = c->read(campagnesRepositoryProvider);
                resultat = co_await operation(depot);
            } catch (const ApiException &e) {
                erreur = e.message();
            } catch (...) {
                erreur = Formulaire::messageGenerique;
            }
            // The refresh comes before the page is checked, since other screens show the campaign
            // too. A failed operation refreshes nothing.
            if (resultat)
                actualiserCampagne(*c, id);
            if (!page)
                co_return;
            // Released before either outcome is announced, so the buttons work again after a
            // failure as well.
            page->setOccupe(false);
            if (erreur) {
                annoncer(page, *erreur, {.ton = TonAnnonce::erreur});
                co_return;
            }
            annoncer(page, message, {.ton = TonAnnonce::succes});
            // `resultat` is set here, since the error case has returned. Its id is that of the
            // copy: duplicating 12 into 15 opens /campagnes/15/modifier.
            if (ouvrir)
                c->read(routerProvider)->go(QStringLiteral("/campagnes/%1/modifier").arg(resultat->id));
        });
}

// Updates the buttons on show. Either pointer may be null, as "Annuler" is not built in every
// state; buttons built later read m_occupe themselves.
void CampagnePage::setOccupe(bool occupe)
{
    m_occupe = occupe;
    for (QAbstractButton *bouton : {m_annuler.data(), m_dupliquer.data()})
        if (bouton)
            bouton->setEnabled(!occupe);
}
