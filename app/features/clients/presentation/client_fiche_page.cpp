/*
 * Shows one client's record under an app bar that leads to changing or deleting it, and runs the
 * deletion and the sale of a package. The same ficheClientProvider(id) feeds the view and
 * m_suiviClient; the two watches fill m_client and m_admin, which decide the buttons shown.
 * Deletion and sale are coroutines that hold weak handles, check that their widget still exists
 * after waiting, and invalidate the providers whose data they made stale.
 */
#include "features/clients/presentation/client_fiche_page.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/navigation/barre_page.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/formulaire.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/confirmer.h"
#include "features/auth/data/session_controleur.h"
#include "features/clients/data/clients_repository.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "features/clients/presentation/liens_clients.h"
#include "features/clients/presentation/volets_clients.h"
#include "features/clients/presentation/widgets/fiche_client.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

ClientFichePage::ClientFichePage(toolkit::ProviderContainer &conteneur, int id, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_id(id)
{
    setObjectName(QStringLiteral("client_fiche_page"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    m_barre = new BarrePage(conteneur, QStringLiteral("Fiche client"), QStringLiteral("/clients"), this);
    m_modifier = boutons::icone(glyphes::crayon, QStringLiteral("Modifier"), m_barre);
    m_modifier->setObjectName(QStringLiteral("client_modifier"));
    // Hidden until actualiserBarre knows of a client to act on; the delete button below starts the
    // same way.
    m_modifier->hide();
    connect(m_modifier, &QToolButton::clicked, this,
        [this] { m_conteneur.read(routerProvider)->push(QStringLiteral("/clients/%1/modifier").arg(m_id)); });
    m_barre->ajouterAction(m_modifier);
    m_supprimer = boutons::icone(glyphes::corbeille, QStringLiteral("Supprimer"), m_barre);
    m_supprimer->setObjectName(QStringLiteral("client_supprimer"));
    m_supprimer->hide();
    connect(m_supprimer, &QToolButton::clicked, this, &ClientFichePage::supprimer);
    m_barre->ajouterAction(m_supprimer);
    colonne->addWidget(m_barre);

    // The builder below can run long after this constructor, so it captures a weak handle instead
    // of the reference.
    toolkit::WeakContainer c(conteneur);
    auto *vue = new VueAsynchrone(
        conteneur, ficheClientProvider(id),
        [c](const Client &client, QWidget *precedent) -> QWidget * {
            // A record widget already on display is refilled in place. When there is none, or the
            // previous widget is of another type, the cast gives null and a new one is built.
            if (auto *fiche = qobject_cast<FicheClient *>(precedent)) {
                fiche->afficher(client);
                return fiche;
            }
            return new FicheClient(*c, client);
        },
        {.messageErreur = QStringLiteral("Impossible de charger la fiche."),
            .rafraichissable = true,
            .chargement = chargementCentre},
        this);
    colonne->addWidget(vue, 1);

    // The actions need a value of the client, also one kept over a reload or a failed reload.
    m_suiviClient = conteneur.watch(ficheClientProvider(id), this, [this](const toolkit::AsyncValue<Client> &etat) {
        const Client *valeur = etat.valueOrNull();
        // The copy outlives the state passed in, and lets supprimer use the client without reading
        // the provider again.
        m_client = valeur ? std::optional<Client>(*valeur) : std::nullopt;
        actualiserBarre();
    });
    m_suiviSession = conteneur.watch(sessionProvider, this, [this](const ValeurSession &session) {
        // While the session loads or has failed, u is null even if an earlier value is kept, so
        // the delete button does not rest on an outdated role. A session can also have a value but
        // no user, hence the second test below.
        const std::optional<Utilisateur> *u = session.isLoading() || session.hasError() ? nullptr : session.valueOrNull();
        m_admin = u && *u && (*u)->role == Role::admin;
        actualiserBarre();
    });

    // In the pane beside the list the record has no back arrow; the frame decides once the window's
    // width is known, after this page heard of it.
    auto *largeur = new LargeurFenetre(this);
    connect(largeur, &LargeurFenetre::changee, this, [this] {
        // With this page as its context, the timer's call is dropped if the page is destroyed
        // first.
        QTimer::singleShot(0, this, [this] { m_barre->setSansRetour(dansVoletClients(this)); });
    });
}

void ClientFichePage::showEvent(QShowEvent *event)
{
    // Checked at every show as well, because a show need not come with a width change.
    m_barre->setSansRetour(dansVoletClients(this));
    QWidget::showEvent(event);
}

// Both watches call this, in whichever order they answer, so each run sets both buttons from the
// two stored states.
void ClientFichePage::actualiserBarre()
{
    m_modifier->setVisible(m_client.has_value());
    m_supprimer->setVisible(m_client.has_value() && m_admin);
}

void ClientFichePage::supprimer()
{
    if (!m_client)
        return;
    // A copy, so that the client named in the question and the one deleted stay the same if the
    // record is reloaded while the dialog is open.
    const Client client = *m_client;
    toolkit::WeakContainer c(m_conteneur);
    toolkit::launch(this, [c, client](QPointer<ClientFichePage> page) -> QCoro::Task<> {
        const OptionsConfirmer options{
            .message = QStringLiteral("La fiche de %1 ne sera plus visible. L'historique des paiements est "
                                      "conservé pour le chiffre d'affaires.")
                           .arg(client.nomComplet()),
            .libelleRetour = QStringLiteral("Annuler"),
            .destructif = true,
            .cle = QStringLiteral("client_confirmer_suppression"),
        };
        // Named before the await: g++ 12 destroys the temporaries of a co_await expression twice.
        const QString action = QStringLiteral("Supprimer");
        const QString titre = QStringLiteral("Supprimer ce client ?");
        const bool oui = co_await confirmer(page, action, titre, options);
        // The page may go away while the dialog waits; nothing is deleted then, even after a yes.
        if (!oui || !page)
            co_return;
        // The failure is kept as text so that both handlers share one page check and one
        // announcement.
        std::optional<QString> echec;
        try {
            std::shared_ptr<ClientsRepository> depot = c->read(clientsRepositoryProvider);
            co_await depot->supprimer(client.id);
        } catch (const ApiException &e) {
            echec = e.message();
        } catch (...) {
            echec = Formulaire::messageGenerique;
        }
        if (echec) {
            if (page)
                annoncer(page, *echec, {.ton = TonAnnonce::erreur});
            co_return;
        }
        // Done before the page check, since the client is gone even if the page is too. No key is
        // given because the client may appear under several search texts.
        c->invalidate(listeClientsProvider);
        if (!page)
            co_return;
        // The announcement needs the page, which the move to the list may remove, so it comes
        // first.
        annoncer(page, QStringLiteral("%1 a été supprimé(e).").arg(client.nomComplet()), {.ton = TonAnnonce::succes});
        c->read(routerProvider)->go(QStringLiteral("/clients"));
    });
}

void vendreDepuisFiche(QWidget *contexte, toolkit::ProviderContainer &conteneur, int id, const QString &nomComplet)
{
    toolkit::WeakContainer c(conteneur);
    // The name is captured by copy, as the caller's reference may be gone before the sale ends.
    toolkit::launch(contexte, [c, id, nomComplet](QPointer<QWidget> fiche) -> QCoro::Task<> {
        const bool vendu = co_await liens_clients::vendreFormule(fiche, *c, id, nomComplet);
        if (!vendu || !fiche)
            co_return;
        c->invalidate(ficheClientProvider(id));
        annoncer(fiche, QStringLiteral("Forfait vendu et encaissé."), {.ton = TonAnnonce::succes});
    });
}
