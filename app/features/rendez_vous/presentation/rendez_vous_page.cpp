/*
 * Shows one appointment and runs the actions on it, rebuilding its whole content whenever the
 * data, the busy state or the wide/narrow layout changes. The asynchronous view calls construire,
 * which keeps a copy of the appointment in m_rendezVous; the buttons, links and shortcuts read
 * that copy. Actions on the appointment pass through executerOccupe, which lets one run at a time
 * and rebuilds the content before and after it. When the view leaves its data state, the copy is
 * dropped and the edit button and shortcuts go with it.
 */
#include "features/rendez_vous/presentation/rendez_vous_page.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/raccourcis/raccourcis_page.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/entree_page.h"
#include "core/ui/formulaire.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/vue_asynchrone.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/barre_actions_collante.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/actions_rendez_vous.h"
#include "features/rendez_vous/presentation/liens_rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/boutons_rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/remarques_client.h"
#include "features/rendez_vous/presentation/widgets/sections_rendez_vous.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

RendezVousPage::RendezVousPage(toolkit::ProviderContainer &conteneur, int id, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_id(id)
{
    setObjectName(QStringLiteral("rendez_vous_page"));
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto *barre = new QWidget;
    barre->setObjectName(QStringLiteral("rdv_barre_titre"));
    auto *rangee = new QHBoxLayout(barre);
    rangee->setContentsMargins(8, 8, 12, 8);
    rangee->setSpacing(8);
    QToolButton *retour = boutons::icone(glyphes::retour, QStringLiteral("Retour"));
    retour->setObjectName(QStringLiteral("rdv_retour"));
    // A page opened directly has nothing to go back to in the router, so the button then leads to
    // the agenda.
    connect(retour, &QToolButton::clicked, this, [this] {
        const std::shared_ptr<toolkit::router::Router> routeur = m_conteneur.read(routerProvider);
        if (routeur->canPop())
            routeur->pop();
        else
            routeur->go(QStringLiteral("/agenda"));
    });
    rangee->addWidget(retour);
    auto *titre = new Libelle(QStringLiteral("Rendez-vous"), StyleTexte::titreBarre);
    entree_page::marquerTitre(titre);
    rangee->addWidget(titre, 1);
    m_modifier = boutons::icone(glyphes::crayon, QStringLiteral("Modifier (M)"));
    m_modifier->setObjectName(QStringLiteral("rdv_modifier"));
    // Hidden until construire knows the status of the appointment.
    m_modifier->hide();
    connect(m_modifier, &QToolButton::clicked, this, &RendezVousPage::modifier);
    rangee->addWidget(m_modifier);
    colonne->addWidget(barre);

    // Made before the view, because construire ends by setting the shortcuts on it.
    m_raccourcis = new RaccourcisPage({}, contenu);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(m_raccourcis);

    auto *largeur = new LargeurFenetre(this);
    // m_large is the layout last built, so resizing costs a rebuild just when the width crosses
    // the threshold. With no appointment on screen there is nothing to redo: construire reads the
    // width itself.
    connect(largeur, &LargeurFenetre::changee, this, [this](int l) {
        if ((l >= points_rupture::large) != m_large && m_rendezVous)
            m_vue->reconstruire();
    });

    // Last: the content may be built at once, with the shortcuts and the width it needs.
    m_vue = new VueAsynchrone<decltype(rendezVousProvider(0))>(
        conteneur, rendezVousProvider(id),
        [this](const RendezVous &rendezVous, QWidget *precedent) {
            return construire(rendezVous, precedent);
        },
        {.messageErreur = QStringLiteral("Impossible de charger le rendez-vous."),
            .chargement = chargementCentre,
            .cleErreur = QStringLiteral("rdv_erreur")});
    colonne->addWidget(m_vue, 1);
    connect(m_vue, &VueAsynchroneBase::affichageChange, this, [this] {
        if (m_vue->affichage() == VueAsynchroneBase::Affichage::donnees)
            return;
        // An empty m_rendezVous is what the other methods test to know that nothing is displayed.
        // Forgetting the scroll area makes the next build start from the top.
        m_rendezVous.reset();
        m_defilement = nullptr;
        m_modifier->hide();
        actualiserRaccourcis();
    });
}

// A width of zero or less, when none is known yet, counts as wide.
bool RendezVousPage::large() const
{
    const int l = LargeurFenetre::de(this);
    return l <= 0 || l >= points_rupture::large;
}

QWidget *RendezVousPage::construire(const RendezVous &rendezVous, QWidget *)
{
    // The copy outlives the call, so the callbacks made below can read it when they are clicked; r
    // refers to this copy and not to the argument.
    m_rendezVous = rendezVous;
    const RendezVous &r = *m_rendezVous;
    m_large = large();
    // Read before the new scroll area replaces the old one, so that a rebuild, such as the two
    // around each action, keeps the reader's place. It is 0 on a first build.
    const int defilement = m_defilement ? m_defilement->verticalScrollBar()->value() : 0;

    auto *colonneWidget = new QWidget;
    colonneWidget->setObjectName(QStringLiteral("rdv_contenu"));
    auto *colonne = new QVBoxLayout(colonneWidget);
    colonne->setContentsMargins(16, 8, 16, m_large ? 32 : 16);
    colonne->setSpacing(0);

    const QDate aujourdhui = m_conteneur.clock().now().toLocalTime().date();
    colonne->addWidget(sections_rendez_vous::entete(r, aujourdhui));
    colonne->addWidget(new RemarquesClient(m_conteneur, r.clientId));
    colonne->addSpacing(16);
    colonne->addWidget(sections_rendez_vous::carteClient(r,
        {.ouvrirFiche = [this] { ouvrirFiche(); },
            .appeler =
                [this] {
                    if (m_rendezVous && m_rendezVous->clientTelephone)
                        appelerClient(this, *m_rendezVous->clientTelephone);
                }}));
    // The function stays empty, so no change of package is offered, once the appointment is
    // cancelled or any money has been taken: a montantEncaisse of 20 is enough.
    std::function<void()> changer;
    if (r.statut != StatutRendezVous::annule && r.montantEncaisse <= 0)
        changer = [this] {
            // Copied before the task starts: a reload can replace or reset m_rendezVous while the
            // action is still waiting, and the task must keep to the appointment that was clicked.
            const RendezVous rdv = *m_rendezVous;
            executerOccupe([c = m_conteneur.weak(), moi = QPointer(this), rdv] {
                return ActionsRendezVous(*c).choisirForfait(moi, rdv);
            });
        };
    colonne->addWidget(sections_rendez_vous::reglement(r, changer, m_occupe));
    if (r.remarque && !r.remarque->isEmpty())
        colonne->addWidget(sections_rendez_vous::remarque(*r.remarque));

    BoutonsRendezVous::Actions actions{
        .encaisser = [this] { encaisser(); },
        .changerStatut =
            [this](StatutRendezVous statut) {
                // The message is chosen here, before the change, from the requested status; a
                // status other than effectue or absent is announced as booked again.
                const RendezVous rdv = *m_rendezVous;
                const QString message = statut == StatutRendezVous::effectue
                    ? QStringLiteral("Rendez-vous marqué effectué.")
                    : statut == StatutRendezVous::absent ? QStringLiteral("Client marqué absent.")
                                                         : QStringLiteral("Rendez-vous de nouveau réservé.");
                executerOccupe([c = m_conteneur.weak(), moi = QPointer(this), rdv, statut, message] {
                    return ActionsRendezVous(*c).changerStatut(moi, rdv, statut, message);
                });
            },
        .annuler =
            [this] {
                const RendezVous rdv = *m_rendezVous;
                executerOccupe([c = m_conteneur.weak(), moi = QPointer(this), rdv] {
                    return ActionsRendezVous(*c).annuler(moi, rdv);
                });
            },
    };
    // Built for both layouts without a parent; what follows must either place it or delete it.
    auto *boutonsActions = new BoutonsRendezVous(r, m_occupe, !m_large, actions);
    if (m_large) {
        // Wide, the buttons belong to the column, and an empty set is deleted so that it leaves no
        // gap. Narrow, they go into the bar at the bottom, even when there are none.
        if (!boutonsActions->vide()) {
            colonne->addSpacing(12);
            colonne->addWidget(boutonsActions);
        } else {
            delete boutonsActions;
        }
    }
    colonne->addSpacing(16);
    colonne->addWidget(liens_rendez_vous::messagesRendezVous(m_conteneur, r.id));
    colonne->addStretch(1);

    auto *porteur = new QWidget;
    auto *centre = new QVBoxLayout(porteur);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addLayout(centrer(colonneWidget, 720));
    auto *zone = new ZoneDefilement(porteur);
    zone->setObjectName(QStringLiteral("rdv_defilement"));
    zone->setAccessibleName(QStringLiteral("Rendez-vous"));
    zone->verticalScrollBar()->setValue(defilement);
    m_defilement = zone;
    // The same condition guards the "m" key in actualiserRaccourcis; keep the two in step.
    m_modifier->setVisible(r.statut != StatutRendezVous::annule);
    actualiserRaccourcis();
    if (m_large)
        return zone;
    // Narrow, the actions stay under the scrolling content.
    auto *corps = new QWidget;
    auto *pile = new QVBoxLayout(corps);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    pile->addWidget(zone, 1);
    auto *barre = new BarreActionsCollante(boutonsActions);
    barre->setObjectName(QStringLiteral("rdv_barre_actions"));
    pile->addWidget(barre);
    return corps;
}

// Replaces the whole set of keys from the current state. It must run after m_rendezVous and
// m_occupe have changed, which the end of construire and the state handler see to.
void RendezVousPage::actualiserRaccourcis()
{
    CarteRaccourcis carte;
    // Taking a payment waits for a running action, while "m" below stays available because it just
    // opens another page.
    if (m_rendezVous && BoutonsRendezVous::encaissable(*m_rendezVous) && !m_occupe)
        carte.append({Activateur::caractere(QStringLiteral("e")), [this] { encaisser(); }});
    if (m_rendezVous && m_rendezVous->statut != StatutRendezVous::annule)
        carte.append({Activateur::caractere(QStringLiteral("m")), [this] { modifier(); }});
    m_raccourcis->setRaccourcis(carte);
}

// Runs one task at a time: a call made while another is running is dropped, not queued. The task
// reports failure by throwing; the error is announced once the page is usable again.
void RendezVousPage::executerOccupe(std::function<QCoro::Task<>()> action)
{
    if (m_occupe)
        return;
    // Set before the rebuild, which passes m_occupe to the buttons and the payment section.
    m_occupe = true;
    if (m_rendezVous)
        m_vue->reconstruire();
    toolkit::launch(this, [action](QPointer<RendezVousPage> page) -> QCoro::Task<> {
        std::optional<QString> erreur;
        try {
            // Whatever is thrown is caught here, since the lines after it must run to release the
            // page. An ApiException brings its own message, anything else the generic one.
            co_await action();
        } catch (const ApiException &e) {
            erreur = e.message();
        } catch (...) {
            erreur = Formulaire::messageGenerique;
        }
        // The page may have been destroyed during the wait; from here on its members are reached
        // through the guarded pointer.
        if (!page)
            co_return;
        page->m_occupe = false;
        // The appointment may have been dropped during the wait if the view left its data state;
        // there is then no content to rebuild.
        if (page->m_rendezVous)
            page->m_vue->reconstruire();
        if (erreur)
            annoncer(page, *erreur, {.ton = TonAnnonce::erreur});
    });
}

void RendezVousPage::encaisser()
{
    // Reached from both the button and the "e" key, so the condition is checked again on the
    // appointment as it stands now.
    if (!m_rendezVous || !BoutonsRendezVous::encaissable(*m_rendezVous))
        return;
    const RendezVous rdv = *m_rendezVous;
    executerOccupe(
        [c = m_conteneur.weak(), moi = QPointer(this), rdv] { return ActionsRendezVous(*c).encaisser(moi, rdv); });
}

void RendezVousPage::modifier()
{
    // Uses the id given to the page, so it does not depend on loaded data: 12 opens
    // "/agenda/12/modifier".
    m_conteneur.read(routerProvider)->push(QStringLiteral("/agenda/%1/modifier").arg(m_id));
}

void RendezVousPage::ouvrirFiche()
{
    if (m_rendezVous)
        m_conteneur.read(routerProvider)->push(QStringLiteral("/clients/%1").arg(m_rendezVous->clientId));
}
