/*
 * Runs the writes a user can start on an appointment (move, status change, cancellation, payment,
 * choice of package) and builds the menu that offers most of them. The named actions take a lock
 * on the appointment, ask their question if they have one, send the change through the repository,
 * then refresh the cached reads and announce the outcome. The work is done by free coroutines that
 * own their arguments; the public coroutine methods forward to them. Apart from payment, which its
 * panel runs, the outcome is handled in executerAction. The widget can go during an await, so it
 * is held as a QPointer and tested again afterwards.
 */
#include "features/rendez_vous/presentation/actions_rendez_vous.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/routeur.h"
#include "core/ui/entree_menu.h"
#include "core/ui/formulaire.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/confirmer.h"
#include "features/clients/data/clients_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/panneau_encaissement.h"
#include "features/rendez_vous/presentation/panneau_forfait.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QWidgetAction>

// The ids of the appointments being written, in one set shared by the locks that read it from the
// same container. The shared_ptr lets a lock keep the set alive until it has removed its id.
const toolkit::Provider<std::shared_ptr<QSet<int>>> ecrituresRendezVousProvider(
    [](toolkit::Ref &) { return std::make_shared<QSet<int>>(); }, toolkit::KeepForRun);

namespace {

using Contexte = QPointer<QWidget>;

// Holds the appointment's write for as long as it lives (a coroutine's frame).
class Verrou {
public:
    // The parameter has been moved from once m_enCours is built, so the test goes through the
    // member. Members are built in declaration order: m_enCours must stay declared before m_pris.
    Verrou(std::shared_ptr<QSet<int>> enCours, int id)
        : m_enCours(std::move(enCours))
        , m_id(id)
        , m_pris(!m_enCours->contains(id))
    {
        if (m_pris)
            m_enCours->insert(id);
    }
    // Two copies would share one claim, and the first destroyed would release the id while the
    // other still counted on it.
    Verrou(const Verrou &) = delete;
    Verrou &operator=(const Verrou &) = delete;
    ~Verrou()
    {
        // A refused lock must leave the id alone: removing it would open the appointment to a
        // third action while the first is still writing.
        if (m_pris)
            m_enCours->remove(m_id);
    }
    bool pris() const { return m_pris; }

private:
    std::shared_ptr<QSet<int>> m_enCours;
    int m_id;
    bool m_pris;
};

// Whether the action may go on; says why not otherwise.
bool prendre(const Verrou &verrou, const Contexte &contexte)
{
    if (!verrou.pris() && contexte)
        annoncer(contexte, QStringLiteral("Une autre action est en cours sur ce rendez-vous."));
    return verrou.pris();
}

QCoro::Task<> envoyerModification(
    toolkit::WeakContainer conteneur, int id, ChangementsRendezVous changements)
{
    // The local shared_ptr keeps the repository alive across the await.
    std::shared_ptr<RendezVousRepository> depot = conteneur->read(rendezVousRepositoryProvider);
    co_await depot->modifier(id, std::move(changements));
}

// Adds each forcing flag to the change as a true value and returns the write as a function;
// nothing is sent until executerAction calls it.
ActionsRendezVous::Operation modification(const ActionsRendezVous &actions, int id,
    ChangementsRendezVous changements, const OptionsForcage &options)
{
    for (const QString &drapeau : options)
        changements.definir(drapeau, true);
    // A plain lambda, not a coroutine: it hands copies to envoyerModification, whose frame then
    // owns them, so the write does not depend on the lambda's captures staying alive.
    return [conteneur = toolkit::WeakContainer(actions.conteneur()), id, changements] {
        return envoyerModification(conteneur, id, changements);
    };
}

// Runs one write and deals with its outcome. Success refreshes and announces, with an undo if one
// was given; an ApiException leads to an override question or an error message; other exceptions
// go on to the caller. It takes no lock: the locking actions that lead here hold theirs in their
// own suspended frame until it ends.
QCoro::Task<> executerAction(ActionsRendezVous actions, Contexte contexte, RendezVous rendezVous,
    ActionsRendezVous::Operation operation, QString message, ActionsRendezVous::OptionsExecution options)
{
    // The failure is copied out of the handler because C++ forbids co_await inside a catch block,
    // and the override question below has to be awaited.
    std::optional<ApiException> echec;
    try {
        co_await operation();
    } catch (const ApiException &e) {
        echec = e;
    }
    if (!echec) {
        // Comes before the widget test: the write has taken place, so the cached reads are out of
        // date even if the widget that started it has gone.
        actions.rafraichir(rendezVous);
        // No haptic engine on the desktop: the announcement is the whole feedback.
        if (contexte)
            annoncer(contexte, message, {.ton = TonAnnonce::succes, .action = options.defaire});
        co_return;
    }
    // With no widget left there is nothing to attach a question or a message to, so the refusal
    // ends here.
    if (!contexte)
        co_return;
    // Only an action that supplied relancer can be retried. The flags just accepted are added to
    // those already sent, so a second refusal on another ground does not lose the first consent.
    // If the user declines, control falls through to the error message.
    if (options.relancer && estRefusCalcom(*echec, options.options)) {
        const std::optional<OptionsForcage> ajout = co_await passerOutreCalcom(contexte, *echec);
        if (ajout) {
            co_await options.relancer(options.options + *ajout);
            co_return;
        }
    }
    if (contexte)
        annoncer(contexte, echec->premierMessage(), {.ton = TonAnnonce::erreur});
}

// Requires the lock to be held. An unset options means the move has not been confirmed yet, so the
// question is asked; a set value, even an empty one, skips it.
QCoro::Task<> deplacerSansVerrou(ActionsRendezVous actions, Contexte contexte, RendezVous rendezVous,
    QDateTime debut, std::optional<OptionsForcage> options)
{
    if (!options) {
        if (!contexte)
            co_return;
        const QString message = rendezVous.clientNomComplet() + QStringLiteral(" · ")
            + rendezVous.prestationNom + QStringLiteral("\nDu ") + formaterDateHeure(rendezVous.debut)
            + QStringLiteral("\nau ") + formaterDateHeure(debut);
        // Named before the await: g++ 12 destroys an aggregate temporary of a co_await twice.
        const OptionsConfirmer question{
            .message = message, .cle = QStringLiteral("rdv_confirmer_deplacement")};
        const bool oui = co_await confirmer(
            contexte, QStringLiteral("Déplacer"), QStringLiteral("Déplacer ce rendez-vous ?"), question);
        // The widget may have gone while the question was open; the move is then dropped whatever
        // the answer.
        if (!oui || !contexte)
            co_return;
    }
    const OptionsForcage actuelles = options.value_or(OptionsForcage());
    ChangementsRendezVous changements;
    changements.definir(QStringLiteral("debut"), debut);
    // The retry comes back to this coroutine and not to deplacerAction, whose lock is still held:
    // asking for it again would be refused. It passes options that are set, so the move is not
    // confirmed twice.
    const ActionsRendezVous::OptionsExecution execution{
        .options = actuelles, .relancer = [actions, contexte, rendezVous, debut](OptionsForcage nouvelles) {
            return deplacerSansVerrou(actions, contexte, rendezVous, debut, nouvelles);
        }};
    const QString annonce
        = QStringLiteral("Rendez-vous déplacé au ") + formaterDateHeure(debut) + QLatin1Char('.');
    co_await executerAction(actions, contexte, rendezVous,
        modification(actions, rendezVous.id, changements, actuelles), annonce, execution);
}

// Declared ahead because the undo built in changerStatutSansVerrou calls it, while it calls
// changerStatutSansVerrou in turn.
QCoro::Task<> changerStatutAvecVerrou(ActionsRendezVous actions, Contexte contexte, RendezVous rendezVous,
    StatutRendezVous statut, QString message);

// Sends the new status alone, plus any forcing flags. Requires the lock to be held, and like the
// move it retries through itself to avoid asking for that lock again.
QCoro::Task<> changerStatutSansVerrou(ActionsRendezVous actions, Contexte contexte, RendezVous rendezVous,
    StatutRendezVous statut, QString message, bool defaisable, std::optional<OptionsForcage> options)
{
    const OptionsForcage actuelles = options.value_or(OptionsForcage());
    ChangementsRendezVous changements;
    changements.definir(QStringLiteral("statut"), statut);
    ActionsRendezVous::OptionsExecution execution{.options = actuelles,
        .relancer = [actions, contexte, rendezVous, statut, message](OptionsForcage nouvelles) {
            // The false drops the undo: a change that went through only after an override does not
            // offer one.
            return changerStatutSansVerrou(actions, contexte, rendezVous, statut, message, false, nouvelles);
        }};
    if (defaisable) {
        // The appointment as it was before the change: the undo sets its status back.
        execution.defaire = [actions, contexte, avant = rendezVous] {
            // A former label "Réservé" gives "Rendez-vous de nouveau réservé."
            const QString retour = QStringLiteral("Rendez-vous de nouveau ") + avant.statutLibelle.toLower()
                + QLatin1Char('.');
            // The undo is chosen from the announcement, when the first action's frame may be gone.
            // It therefore starts a coroutine of its own, takes the lock afresh and works on
            // copies. If another action holds the appointment by then, the undo is refused like
            // any other.
            toolkit::launch(
                [=] { return changerStatutAvecVerrou(actions, contexte, avant, avant.statut, retour); },
                [contexte](std::exception_ptr erreur) {
                    // Without a widget the error cannot be announced, so it goes to the toolkit's
                    // report instead of being lost.
                    if (!contexte) {
                        toolkit::reportUnhandled(erreur);
                        return;
                    }
                    annoncer(contexte, Formulaire::messageGenerique, {.ton = TonAnnonce::erreur});
                });
        };
    }
    co_await executerAction(actions, contexte, rendezVous,
        modification(actions, rendezVous.id, changements, actuelles), message, execution);
}

QCoro::Task<> changerStatutAvecVerrou(ActionsRendezVous actions, Contexte contexte, RendezVous rendezVous,
    StatutRendezVous statut, QString message)
{
    Verrou verrou(actions.conteneur().read(ecrituresRendezVousProvider), rendezVous.id);
    if (!prendre(verrou, contexte))
        co_return;
    // The false keeps an undo from offering an undo in turn; nullopt means no forcing flag at the
    // first attempt.
    co_await changerStatutSansVerrou(actions, contexte, rendezVous, statut, message, false, std::nullopt);
}

// The client's record as the screens have it, or as it arrives when it is not there yet.
QCoro::Task<Client> ficheClient(toolkit::WeakContainer conteneur, int id)
{
    const toolkit::AsyncValue<Client> etat = conteneur->read(ficheClientProvider(id));
    // A value that is being reloaded, or that stands beside an error, is not used: the record is
    // then refreshed and awaited.
    if (!etat.isLoading() && etat.hasValue() && !etat.hasError())
        co_return etat.value();
    co_return co_await conteneur->refresh(ficheClientProvider(id));
}

// du is the rest known when the panel was opened. With 5000 cents due, paying 5000 sends no amount
// and paying 3000 sends 3000.
QCoro::Task<> payer(
    toolkit::WeakContainer conteneur, int id, ModePaiement mode, qint64 montant, qint64 du)
{
    std::shared_ptr<RendezVousRepository> depot = conteneur->read(rendezVousRepositoryProvider);
    // The back end takes an absent amount as the whole rest; it relies on that for the exact rest.
    co_await depot->encaisser(id, mode, montant == du ? std::nullopt : std::optional<qint64>(montant));
}

QCoro::Task<> deplacerAction(ActionsRendezVous actions, QWidget *contexte, RendezVous rendezVous,
    QDateTime debut, std::optional<OptionsForcage> options)
{
    // The raw pointer is turned into a QPointer before the first await. After that only garde may
    // be used, since the widget can be destroyed while the coroutine is suspended.
    const Contexte garde(contexte);
    Verrou verrou(actions.conteneur().read(ecrituresRendezVousProvider), rendezVous.id);
    if (!prendre(verrou, garde))
        co_return;
    co_await deplacerSansVerrou(actions, garde, rendezVous, debut, options);
}

QCoro::Task<> changerStatutAction(ActionsRendezVous actions, QWidget *contexte, RendezVous rendezVous,
    StatutRendezVous statut, QString message, bool defaisable, std::optional<OptionsForcage> options)
{
    const Contexte garde(contexte);
    Verrou verrou(actions.conteneur().read(ecrituresRendezVousProvider), rendezVous.id);
    if (!prendre(verrou, garde))
        co_return;
    co_await changerStatutSansVerrou(actions, garde, rendezVous, statut, message, defaisable, options);
}

QCoro::Task<> annulerAction(ActionsRendezVous actions, QWidget *contexte, RendezVous rendezVous)
{
    const Contexte garde(contexte);
    // Taken before the question is shown, so another action on this appointment is refused for as
    // long as the dialog stays open.
    Verrou verrou(actions.conteneur().read(ecrituresRendezVousProvider), rendezVous.id);
    if (!prendre(verrou, garde) || !garde)
        co_return;
    // The message mentions the package's session, but the change sent below carries only the
    // status.
    const QString message = rendezVous.forfait
        ? QStringLiteral("Le créneau sera libéré et la séance rendue au forfait « ") + rendezVous.forfait->nom
            + QStringLiteral(" ».")
        : QStringLiteral("Le créneau sera libéré.");
    const OptionsConfirmer question{
        .message = message, .destructif = true, .cle = QStringLiteral("rdv_confirmer_annulation")};
    const bool oui = co_await confirmer(garde, QStringLiteral("Annuler le rendez-vous"),
        QStringLiteral("Annuler ce rendez-vous ?"), question);
    if (!oui || !garde)
        co_return;
    // The user has already confirmed, and this coroutine holds the lock, hence the variant that
    // takes none.
    co_await changerStatutSansVerrou(actions, garde, rendezVous, StatutRendezVous::annule,
        QStringLiteral("Rendez-vous annulé."), false, std::nullopt);
}

QCoro::Task<> encaisserAction(ActionsRendezVous actions, QWidget *contexte, RendezVous rendezVous)
{
    const Contexte garde(contexte);
    Verrou verrou(actions.conteneur().read(ecrituresRendezVousProvider), rendezVous.id);
    if (!prendre(verrou, garde) || !garde)
        co_return;
    const int id = rendezVous.id;
    const qint64 du = rendezVous.resteAPayer;
    // The panel runs the payment itself so that a refusal shows there and the user can try again.
    const QString nom = rendezVous.clientNomComplet();
    // Each attempt made in the panel calls this again with the same id and rest. The lock stays
    // held until the panel is done, so it covers all of them.
    const PanneauEncaissement::Paiement paiement
        = [conteneur = toolkit::WeakContainer(actions.conteneur()), id, du](
              ModePaiement mode, qint64 montant) { return payer(conteneur, id, mode, montant, du); };
    const std::optional<ResultatEncaissement> resultat
        = co_await ouvrirEncaissement(garde, du, nom, paiement);
    // No result means that the panel ended without a payment to report: there is nothing to
    // refresh or announce.
    if (!resultat)
        co_return;
    actions.rafraichir(rendezVous);
    if (garde)
        annoncer(garde, formaterPrix(resultat->montant) + QStringLiteral(" encaissés."),
            {.ton = TonAnnonce::succes});
}

QCoro::Task<> choisirForfaitAction(ActionsRendezVous actions, QWidget *contexte, RendezVous rendezVous)
{
    const Contexte garde(contexte);
    Verrou verrou(actions.conteneur().read(ecrituresRendezVousProvider), rendezVous.id);
    if (!prendre(verrou, garde))
        co_return;
    // An exception here leaves the coroutine before the panel opens and releases the lock on its
    // way out.
    const Client client = co_await ficheClient(actions.conteneur(), rendezVous.clientId);
    if (!garde)
        co_return;
    // Two levels of absence: an empty choix means no choice was made, while a choix whose id is
    // empty means that the session is to be paid without a package.
    const std::optional<ChoixForfait> choix = co_await ouvrirChoixForfait(garde, rendezVous, client);
    const std::optional<int> actuel
        = rendezVous.forfait ? std::optional<int>(rendezVous.forfait->id) : std::nullopt;
    // Comparing the optionals covers both unchanged cases, the same package id and no package
    // before or after; neither sends a write.
    if (!choix || choix->id == actuel || !garde)
        co_return;
    ChangementsRendezVous changements;
    // Going without a package has to be sent as an explicit null: with the key left out, the
    // change would be empty.
    if (choix->id)
        changements.definir(QStringLiteral("formule_client_id"), *choix->id);
    else
        changements.definir(QStringLiteral("formule_client_id"), nullptr);
    const QString annonce = choix->id ? QStringLiteral("Séance décomptée du forfait.")
                                      : QStringLiteral("La séance sera payante.");
    // Left at its defaults, with no relancer set here: a refusal is announced as it is, without an
    // override question.
    const ActionsRendezVous::OptionsExecution execution;
    const OptionsForcage sansForcage;
    co_await executerAction(actions, garde, rendezVous,
        modification(actions, rendezVous.id, changements, sansForcage), annonce, execution);
}

} // namespace

ActionsRendezVous::ActionsRendezVous(toolkit::WeakContainer conteneur)
    : m_conteneur(std::move(conteneur))
{ }

// Invalidates the reads that may show the effect of a write. The client's record is keyed by
// clientId, the appointment and its messages by the appointment's own id. A new provider that
// caches appointment data needs its line here.
void ActionsRendezVous::rafraichir(const RendezVous &rendezVous) const
{
    m_conteneur->invalidate(agendaProvider);
    m_conteneur->invalidate(rendezVousProvider(rendezVous.id));
    m_conteneur->invalidate(ficheClientProvider(rendezVous.clientId));
    m_conteneur->invalidate(messagesRendezVousProvider(rendezVous.id));
}

// Gives a caller's own operation the common handling of success and refusal. Unlike the other
// actions it takes no lock, so the caller answers for overlapping writes.
QCoro::Task<> ActionsRendezVous::executer(QWidget *contexte, RendezVous rendezVous, Operation operation,
    QString message, OptionsExecution options) const
{
    return executerAction(
        *this, contexte, std::move(rendezVous), std::move(operation), std::move(message), std::move(options));
}

QCoro::Task<> ActionsRendezVous::deplacer(
    QWidget *contexte, RendezVous rendezVous, QDateTime debut, std::optional<OptionsForcage> options) const
{
    // Passing *this copies the object into the coroutine's frame, as the other forwarding methods
    // do. That is why a temporary ActionsRendezVous, such as the menu creates, may be destroyed
    // while its action is still suspended.
    return deplacerAction(*this, contexte, std::move(rendezVous), std::move(debut), std::move(options));
}

QCoro::Task<> ActionsRendezVous::changerStatut(QWidget *contexte, RendezVous rendezVous,
    StatutRendezVous statut, QString message, bool defaisable, std::optional<OptionsForcage> options) const
{
    return changerStatutAction(
        *this, contexte, std::move(rendezVous), statut, std::move(message), defaisable, std::move(options));
}

QCoro::Task<> ActionsRendezVous::marquerEffectue(QWidget *contexte, RendezVous rendezVous) const
{
    // The final true asks for an undo, which puts back the status that rendezVous carried when the
    // action was started.
    return changerStatut(contexte, std::move(rendezVous), StatutRendezVous::effectue,
        QStringLiteral("Rendez-vous marqué effectué."), true);
}

QCoro::Task<> ActionsRendezVous::marquerAbsent(QWidget *contexte, RendezVous rendezVous) const
{
    return changerStatut(
        contexte, std::move(rendezVous), StatutRendezVous::absent, QStringLiteral("Client marqué absent."));
}

QCoro::Task<> ActionsRendezVous::reactiver(QWidget *contexte, RendezVous rendezVous) const
{
    return changerStatut(contexte, std::move(rendezVous), StatutRendezVous::reserve,
        QStringLiteral("Rendez-vous de nouveau réservé."));
}

QCoro::Task<> ActionsRendezVous::annuler(QWidget *contexte, RendezVous rendezVous) const
{
    return annulerAction(*this, contexte, std::move(rendezVous));
}

QCoro::Task<> ActionsRendezVous::encaisser(QWidget *contexte, RendezVous rendezVous) const
{
    return encaisserAction(*this, contexte, std::move(rendezVous));
}

QCoro::Task<> ActionsRendezVous::choisirForfait(QWidget *contexte, RendezVous rendezVous) const
{
    return choisirForfaitAction(*this, contexte, std::move(rendezVous));
}

// Builds the menu from the appointment's present state and shows it without waiting for a choice.
// Returns nullptr when there is no widget. The menu deletes itself after closing, so a caller must
// not hold on to the pointer.
QMenu *ouvrirMenuRendezVous(QWidget *contexte, toolkit::ProviderContainer &conteneur,
    const RendezVous &rendezVous, QPoint positionGlobale)
{
    if (!contexte)
        return nullptr;
    auto *menu = new QMenu(contexte);
    menu->setObjectName(QStringLiteral("menu_rendez_vous"));
    // Deferred on purpose: Qt hides the menu before it emits triggered for the chosen entry, and a
    // direct delete would lose that signal.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);

    const StatutRendezVous statut = rendezVous.statut;
    const Contexte garde(contexte);
    toolkit::WeakContainer c(conteneur);
    // Starts a coroutine from a plain menu callback. An exception that the action lets through is
    // announced with the generic message, or reported if the widget has gone.
    const auto lancer = [garde](std::function<QCoro::Task<>()> action) {
        toolkit::launch(std::move(action), [garde](std::exception_ptr erreur) {
            if (!garde) {
                toolkit::reportUnhandled(erreur);
                return;
            }
            annoncer(garde, Formulaire::messageGenerique, {.ton = TonAnnonce::erreur});
        });
    };
    const auto entree = [menu](const QString &nom, char32_t glyphe, const QString &texte,
                            std::function<void()> choisir, bool danger = false) {
        EntreeMenu::ajouter(menu, QStringLiteral("menu_rdv_") + nom, glyphe, texte,
            danger ? &CouleursBelvane::erreur : &CouleursBelvane::textePrincipal,
            danger ? &CouleursBelvane::erreur : &CouleursBelvane::texteDoux);
        // Relies on the entry just added being the menu's last action, so nothing may be added
        // between ajouter and this connection. The widget is tested again when the entry is
        // chosen.
        QObject::connect(menu->actions().constLast(), &QAction::triggered, menu,
            [garde = Contexte(menu->parentWidget()), choisir] {
                if (garde)
                    choisir();
            });
    };
    // The entries run after this function has returned, so they capture this copy and the weak
    // container, not the references received as arguments.
    const RendezVous r = rendezVous;

    entree(QStringLiteral("ouvrir"), glyphes::ouvrir, QStringLiteral("Ouvrir le rendez-vous"),
        [c, id = r.id] { c->read(routerProvider)->push(QStringLiteral("/agenda/%1").arg(id)); });
    if (statut == StatutRendezVous::reserve)
        entree(QStringLiteral("effectue"), glyphes::coche, QStringLiteral("Marquer effectué"),
            [lancer, c, garde, r] {
                lancer([=] { return ActionsRendezVous(*c).marquerEffectue(garde, r); });
            });
    // A session covered by a package is not charged from here, nor is a cancelled one. A client
    // marked absent can still be charged: with 4500 cents left the entry shows, with 0 it does
    // not.
    if (!r.forfait && r.resteAPayer > 0 && statut != StatutRendezVous::annule)
        entree(QStringLiteral("encaisser"), glyphes::caisse,
            QStringLiteral("Encaisser ") + formaterPrix(r.resteAPayer) + QStringLiteral("…"),
            [lancer, c, garde, r] { lancer([=] { return ActionsRendezVous(*c).encaisser(garde, r); }); });
    if (statut == StatutRendezVous::reserve)
        entree(QStringLiteral("absent"), glyphes::utilisateurMoins, QStringLiteral("Client absent"),
            [lancer, c, garde, r] { lancer([=] { return ActionsRendezVous(*c).marquerAbsent(garde, r); }); });
    // An appointment marked effectue has no entry to go back; the undo in its announcement serves
    // for that.
    if (statut == StatutRendezVous::annule || statut == StatutRendezVous::absent)
        entree(QStringLiteral("reactiver"), glyphes::retablir, QStringLiteral("Remettre en réservé"),
            [lancer, c, garde, r] { lancer([=] { return ActionsRendezVous(*c).reactiver(garde, r); }); });
    // The number may be absent or present but empty; both cases leave the entry out.
    if (r.clientTelephone && !r.clientTelephone->isEmpty())
        entree(QStringLiteral("appeler"), glyphes::telephone, QStringLiteral("Appeler ") + r.clientPrenom,
            [garde, numero = *r.clientTelephone] { appelerClient(garde, numero); });
    // Kept last, behind a separator and in the error colour, which the final true selects.
    if (statut == StatutRendezVous::reserve) {
        EntreeMenu::ajouterSeparateur(menu);
        entree(
            QStringLiteral("annuler"), glyphes::annulerCercle, QStringLiteral("Annuler le rendez-vous…"),
            [lancer, c, garde, r] { lancer([=] { return ActionsRendezVous(*c).annuler(garde, r); }); }, true);
    }
    // popup returns at once, unlike exec, so the menu is still open when the caller receives it.
    menu->popup(positionGlobale);
    return menu;
}
