/*
 * Sets up a window, a router and a provider container whose repository and read models are
 * replaced by fakes, so tests can click through appointment actions without a server. A click
 * leads to a repository write, which is logged, then takes the next scripted answer; the test
 * compares the log, the announcement shown and the rebuild counts. The usual order is to build the
 * bench, script the answers, call suivre(), press buttons, then check. Everything is driven by the
 * Qt event loop, so effects are read after attendreTour() has let queued work run.
 */
#pragma once

// The appointment screens over a provider container with a recording repository: every write is
// kept with its body, and its answer is scripted (at once, refused, or held until the test lets it
// go). Read models are counted per key so that a test sees exactly what an action invalidated.

#include "core/api/api_exception.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/widgets/barre_annonce.h"
#include "features/clients/data/clients_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <boost/json.hpp>

#include <coroutine>
#include <deque>
#include <memory>
#include <stdexcept>

namespace banc {

// A sample one-hour appointment for client 4, at 09:30 UTC on 10 March 2025, which is the first
// day of the first week watched by suivre(). Nothing has been paid: the amount due equals the
// final price.
inline RendezVous rendezVous(int id, StatutRendezVous statut = StatutRendezVous::reserve)
{
    RendezVous r;
    r.id = id;
    r.debut = QDateTime(QDate(2025, 3, 10), QTime(9, 30), Qt::UTC);
    r.fin = r.debut.addSecs(3600);
    r.statut = statut;
    const char *libelles[] = {"Réservé", "Effectué", "Annulé", "Absent"};
    // The status value is used directly as an index, so the labels must stay in the order of
    // StatutRendezVous, and a fifth status would read past the array until a label is added.
    r.statutLibelle = QString::fromUtf8(libelles[int(statut)]);
    r.clientId = 4;
    r.clientPrenom = QStringLiteral("Camille");
    r.clientNom = QStringLiteral("Morel");
    r.clientTelephone = QStringLiteral("+33612345678");
    r.prestationId = 9;
    r.prestationNom = QStringLiteral("Massage relaxant");
    r.prixBase = 4500;
    r.prixFinal = 4500;
    r.resteAPayer = 4500;
    return r;
}

// Builds an error for Reponse::erreur or erreurLecture. The argument order differs from the
// ApiException constructor, which takes the message first.
inline ApiException refus(int statut, const QString &code, const QString &message = QStringLiteral("Refusé."))
{
    return ApiException(message, statut, code);
}

// One answer of the fake back end to a write.
struct Reponse {
    std::optional<ApiException> erreur;
    bool retenue = false; // held until liberer()
};

// Each write logs itself before waiting for its answer, so a refused or held write appears in the
// log too. A successful write returns the plain sample record for that id, not the entry in fiches
// and not the changes sent; a test that needs the new state on the next read must put it in
// fiches.
struct DepotEnregistreur : RendezVousRepository {
    // "PATCH 12 {...}" or "POST 12/encaisser {...}", the body as compact JSON.
    QStringList ecritures;
    // Answers for the coming writes, used up from the front, one per write whatever its kind. Once
    // the queue is empty, writes succeed at once.
    std::deque<Reponse> reponses;
    // Writes suspended on a held answer, in the order they were made, until liberer() resumes
    // them.
    std::vector<std::coroutine_handle<>> retenues;

    QCoro::Task<std::vector<RendezVous>> lister(QDate, QDate) override { co_return std::vector<RendezVous>(); }
    // What obtenir answers: the record given for that id, else a booked one; or the error.
    QMap<int, RendezVous> fiches;
    // While set, every read of an appointment fails with this error; it is not used up, so a test
    // must reset it before a retry can succeed. It takes precedence over erreurInattendue.
    std::optional<ApiException> erreurLecture;
    // Makes reads fail with something other than an ApiException, to exercise the path for errors
    // the API layer does not describe.
    bool erreurInattendue = false;
    QCoro::Task<RendezVous> obtenir(int id) override
    {
        // This is a coroutine, so the exception is kept in the returned task and surfaces where
        // the task is awaited, not at the call.
        if (erreurLecture)
            throw *erreurLecture;
        if (erreurInattendue)
            throw std::runtime_error("réponse illisible");
        co_return fiches.value(id, rendezVous(id));
    }
    QCoro::Task<RendezVous> creer(NouveauRendezVous) override { throw std::logic_error("unused"); }
    QCoro::Task<RendezVous> modifier(int id, ChangementsRendezVous changements) override
    {
        // The id is substituted first and the JSON last, so a percent sign inside the body is not
        // mistaken for a placeholder.
        ecritures << QStringLiteral("PATCH %1 %2")
                         .arg(id)
                         .arg(QString::fromStdString(boost::json::serialize(changements.toJson())));
        co_await repondre();
        co_return rendezVous(id);
    }
    QCoro::Task<RendezVous> encaisser(int id, ModePaiement mode, std::optional<qint64> montant) override
    {
        boost::json::object corps;
        corps["mode_paiement"] = mode_paiement::api(mode).toStdString();
        // The amount is written only when one is given, so the log tells a payment without an
        // explicit amount from one of, say, 2000, which adds "montant":2000 after the payment
        // mode.
        if (montant)
            corps["montant"] = *montant;
        ecritures << QStringLiteral("POST %1/encaisser %2")
                         .arg(id)
                         .arg(QString::fromStdString(boost::json::serialize(corps)));
        co_await repondre();
        co_return rendezVous(id);
    }
    QCoro::Task<std::vector<MembreEquipe>> equipe() override { co_return std::vector<MembreEquipe>(); }
    QCoro::Task<CreneauxCalcom> creneaux(QDate, int, std::optional<int>) override
    {
        co_return CreneauxCalcom();
    }

    void liberer()
    {
        // The list is emptied before anything is resumed. A resumed write may lead to another held
        // write, which is then added to a fresh list instead of changing the one being walked;
        // that new write waits for the next call.
        for (auto h : std::exchange(retenues, {}))
            h.resume();
    }

private:
    // Awaitable that either lets the write go on at once or parks its coroutine handle in the
    // repository. It carries no result: repondre() decides afterwards whether the write fails.
    struct Attente {
        explicit Attente(DepotEnregistreur *depot, bool retenue)
            : depot(depot)
            , retenue(retenue)
        { }
        DepotEnregistreur *depot;
        bool retenue;
        bool await_ready() const { return !retenue; }
        void await_suspend(std::coroutine_handle<> h) { depot->retenues.push_back(h); }
        void await_resume() const { }
    };
    QCoro::Task<> repondre()
    {
        // The answer is copied and removed before any suspension, so a second write made while
        // this one is held takes the next answer, not the same one.
        Reponse r = reponses.empty() ? Reponse{} : reponses.front();
        if (!reponses.empty())
            reponses.pop_front();
        co_await Attente(this, r.retenue);
        // Thrown after the wait, so an answer can be both held and refused: the error then reaches
        // the caller when liberer() is called.
        if (r.erreur)
            throw *r.erreur;
    }
};

// Wraps a ready value in a finished task. The value is taken by copy, so it lives in the coroutine
// frame and not in the builder that called it.
template <class T> QCoro::Task<T> valeur(T v)
{
    co_return v;
}

// Reads through the repository, so fiches and the scripted read errors apply. The shared pointer
// is passed by value to keep the repository alive until the read ends.
inline QCoro::Task<RendezVous> lire(std::shared_ptr<DepotEnregistreur> depot, int id)
{
    co_return co_await depot->obtenir(id);
}

// Owns the whole setup for one test. The provider overrides are installed in the constructor,
// before any screen can read a provider; the test then places its screens inside fenetre, since
// the lookups below search only there.
class Banc {
public:
    std::shared_ptr<DepotEnregistreur> depot = std::make_shared<DepotEnregistreur>();
    // No automatic retry: a failed read stays failed until the test retries it.
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>(
        toolkit::ProviderContainer::Options{nullptr, toolkit::RetryPolicy{0}});
    // The same router is given to the container under routerProvider, so a test can see here where
    // an action navigated.
    std::shared_ptr<toolkit::router::Router> routeur;
    std::unique_ptr<QWidget> fenetre;
    // Builds per read model and key: "agenda 2025-03-10", "rdv 12", "client 4", "messages 12", "equipe".
    std::shared_ptr<QMap<QString, int>> constructions = std::make_shared<QMap<QString, int>>();
    // Subscriptions taken by suivre(); dropping them stops the read models from being watched.
    std::vector<toolkit::Subscription> suivis;
    // Client and messages are read at each build, so a change made here shows after the next
    // rebuild, not in values already delivered.
    Client client;
    std::vector<MessageClient> messages;

    // `horloge`: the container's clock (the system's when none).
    explicit Banc(int largeur = 1000, int hauteur = 800, toolkit::Clock *horloge = nullptr)
        : conteneur(std::make_unique<toolkit::ProviderContainer>(
            toolkit::ProviderContainer::Options{horloge, toolkit::RetryPolicy{0}}))
    {
        // Static, so one theme is shared by the benches of a test program and outlives their
        // windows.
        static Theme theme(Luminosite::claire);
        client.id = 4;
        client.prenom = QStringLiteral("Camille");
        client.nom = QStringLiteral("Morel");
        conteneur->overrideWithValue(rendezVousRepositoryProvider, depot);
        // The map is shared with the builders, and a key seen for the first time starts from 0.
        // Tests should clear the map rather than replace the pointer, or the builders would keep
        // counting in the old one.
        auto compter = [c = constructions](const QString &cle) { (*c)[cle] += 1; };
        // Builders return a task made elsewhere: a lambda coroutine would lose its captures.
        conteneur->overrideWith(agendaProvider, [compter](toolkit::Ref &, Periode p) {
            // Only the first day of the period enters the key, so two periods starting on the same
            // day would share one count.
            compter(QStringLiteral("agenda ") + p.du.toString(Qt::ISODate));
            return valeur(std::vector<RendezVous>());
        });
        conteneur->overrideWith(rendezVousProvider, [compter, d = depot](toolkit::Ref &, int id) {
            compter(QStringLiteral("rdv %1").arg(id));
            return lire(d, id);
        });
        conteneur->overrideWith(ficheClientProvider, [compter, this](toolkit::Ref &, int id) {
            compter(QStringLiteral("client %1").arg(id));
            // Any id is answered with the same client under that id, so the neighbouring client
            // watched by suivre() also loads.
            Client c = client;
            c.id = id;
            return valeur(c);
        });
        conteneur->overrideWith(messagesRendezVousProvider, [compter, this](toolkit::Ref &, int id) {
            compter(QStringLiteral("messages %1").arg(id));
            return valeur(messages);
        });
        conteneur->overrideWith(equipeProvider, [compter](toolkit::Ref &) {
            compter(QStringLiteral("equipe"));
            return valeur(std::vector<MembreEquipe>());
        });
        toolkit::router::RouteTable table;
        table.add(
            toolkit::router::Route::page(QStringLiteral("/"), [](const auto &) { return new QWidget; }));
        // Blank pages for the places actions can lead to, so that navigation resolves without
        // building the real screens.
        for (const char *chemin : {"/agenda/:id(int)", "/agenda/:id(int)/modifier", "/clients/:id(int)"})
            table.add(toolkit::router::Route::page(
                QString::fromLatin1(chemin), [](const auto &) { return new QWidget; }));
        routeur = std::make_shared<toolkit::router::Router>(std::move(table));
        conteneur->overrideWithValue(routerProvider, routeur);

        fenetre = std::make_unique<QWidget>();
        theme.installer(fenetre.get());
        fenetre->resize(largeur, hauteur);
        fenetre->show();
        // trouver() skips widgets that are not visible, so the window has to be shown before a
        // test looks for anything in it.
        if (!QTest::qWaitForWindowExposed(fenetre.get()))
            qWarning("window not exposed");
    }

    ~Banc()
    {
        // Order matters: the subscriptions go before the container they came from, and the window
        // with its screens before the container those screens use. The last line then runs pending
        // deleteLater() calls, so no widget lingers into the next test.
        suivis.clear();
        fenetre.reset();
        conteneur.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Keeps the read models watched, as screens do, so that an invalidation rebuilds them at once.
    void suivre(int rendezVousId, int clientId)
    {
        const auto rien = [](const auto &) {};
        suivis.push_back(
            conteneur->listen(agendaProvider(Periode{QDate(2025, 3, 10), QDate(2025, 3, 16)}), rien));
        suivis.push_back(
            conteneur->listen(agendaProvider(Periode{QDate(2025, 3, 17), QDate(2025, 3, 23)}), rien));
        suivis.push_back(conteneur->listen(rendezVousProvider(rendezVousId), rien));
        suivis.push_back(conteneur->listen(rendezVousProvider(rendezVousId + 1), rien));
        suivis.push_back(conteneur->listen(ficheClientProvider(clientId), rien));
        suivis.push_back(conteneur->listen(ficheClientProvider(clientId + 1), rien));
        suivis.push_back(conteneur->listen(messagesRendezVousProvider(rendezVousId), rien));
        suivis.push_back(conteneur->listen(equipeProvider, rien));
        // Lets the first builds finish, then forgets them, so that the counts a test reads
        // afterwards are rebuilds only.
        attendreTour();
        constructions->clear();
    }

    static void attendreTour()
    {
        // Work run in one pass may queue more, such as a task finishing and then a widget
        // refreshing, so a few passes are made. The number is fixed: a longer chain, or a timer
        // not yet due, needs its own wait.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Finds a descendant of the window by object name and type, skipping hidden ones, so a page
    // kept hidden under the same name is not returned. The result is null when none is visible,
    // and the window keeps ownership.
    template <class W = QWidget> W *trouver(const QString &cle) const
    {
        for (W *w : fenetre->findChildren<W *>(cle))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    QPushButton *bouton(const QString &cle) const { return trouver<QPushButton>(cle); }

    // Presses the button of that key once it shows; false when it never does.
    bool presser(const QString &cle)
    {
        // Waits up to two seconds while events run, as a button may appear only after a read
        // completes. A true result means the click was sent, not that it had an effect.
        if (!QTest::qWaitFor([&] { return bouton(cle) != nullptr; }, 2000))
            return false;
        QTest::mouseClick(bouton(cle), Qt::LeftButton);
        attendreTour();
        return true;
    }

    BarreAnnonce *annonce() const
    {
        // A bar on its way out may still exist beside its replacement, so bars being dismissed are
        // skipped and the current one is returned, or null.
        for (BarreAnnonce *b : fenetre->findChildren<BarreAnnonce *>())
            if (!b->sortante())
                return b;
        return nullptr;
    }
    QString texteAnnonce() const { return annonce() ? annonce()->message() : QString(); }

    // The text of the open confirmation, empty when none.
    QString messageDialogue() const
    {
        auto *l = trouver<QLabel>(QStringLiteral("confirmer_message"));
        return l ? l->text() : QString();
    }
};

} // namespace banc
