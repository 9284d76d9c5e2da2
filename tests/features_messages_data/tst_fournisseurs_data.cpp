/*
 * Checks what a provider asks the server, how long its value lives and what a change of user does
 * to it. Each test builds its own MondeProviders, and those that read data register the server's
 * answers before watching. They then count requests: a count that stands still shows that a value
 * was shared, one that grows shows a new read. The two data-driven tests carry a function in each
 * row, so providers of different types go through the same body. The remaining tests follow
 * entries kept apart by user, appointment or estimate target.
 */
#include "features/campagnes/data/campagnes_repository.h"
#include "features/email/data/email_repository.h"
#include "features/institut/data/institut_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/sms/data/sms_repository.h"

#include "support/monde_providers.h"
#include "support/reponses_exemple.h"

namespace {

// Holds a provider through the subscription and waits until it settles; true when it has a value.
using Lecture = std::function<bool(MondeProviders &, toolkit::Subscription &)>;

// The provider is taken and captured by value because rows build it on the spot, as with
// journalMessagesProvider(true), and the function runs long after the row was made. The
// subscription goes into the caller's variable, so the value stays held after the return until the
// caller closes it.
template <class W> Lecture lectureDe(W provider)
{
    return [provider](MondeProviders &monde, toolkit::Subscription &abonnement) {
        abonnement = monde.ecouter(provider);
        const auto etat = monde.attendreEtat(provider);
        // A state that has an error counts as a failed read, even if it has a value as well.
        return etat.hasValue() && !etat.hasError();
    };
}

// The repository a provider gives now.
using Repository = std::function<const void *(toolkit::ProviderContainer &)>;

// The provider is captured by reference, unlike in lectureDe, so it must outlive the rows. Pass a
// named provider, as repositoryParUtilisateur_data does; a temporary would leave the function with
// a dangling reference.
template <class W> Repository repositoryDe(const W &provider)
{
    // The untyped address lets rows for different repository classes share one column. It owns
    // nothing and serves for identity comparison: after a change of user an earlier address may
    // point to an object that is gone, so it must not be dereferenced.
    return [&provider](toolkit::ProviderContainer &container) -> const void * {
        return container.read(provider).get();
    };
}

// The service 3 is listed twice on purpose of the key: estimationParCible expects the body to
// carry [3, 1], so the repeat is dropped and the first order kept. The two flags are e-mail, then
// SMS.
const CleEstimationCampagne kEstimation{
    CiblageCampagne({3, 1, 3}, CritereForfait::actif, std::nullopt), true, false};

} // namespace

// QFETCH and addColumn store values through the meta-type system, so these declarations must
// precede the test class, and they must stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Lecture)
Q_DECLARE_METATYPE(Repository)

class TestFournisseursData : public QObject {
    Q_OBJECT
private slots:
    // Each provider asks its own operation, keeps its value while watched, and drops it once
    // nothing watches it: the next watch asks again.
    void lecture_data()
    {
        // The cells of a row are streamed in this order, and a cell of another type than its
        // column fails at run time. The path leaves out the /api/v1 prefix, which lecture() adds,
        // and the query is compared in its raw form.
        QTest::addColumn<Lecture>("lire");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("requete");
        QTest::addColumn<QByteArray>("reponse");

        // An empty list is still a value, so these rows pass the hasValue() check in lectureDe
        // without any sample entry.
        const QByteArray vide = R"({"data": []})";
        QTest::newRow("reglages des messages") << lectureDe(reglagesMessagesProvider) << QByteArray("GET")
                                               << "/messages/reglages" << QByteArray() << exemple::reglages;
        QTest::newRow("journal") << lectureDe(journalMessagesProvider(false)) << QByteArray("GET")
                                 << "/messages" << QByteArray() << vide;
        // The path is the same as for the full log; the query alone tells the two requests apart,
        // which is why lecture() compares it separately.
        QTest::newRow("journal des echecs") << lectureDe(journalMessagesProvider(true)) << QByteArray("GET")
                                            << "/messages" << QByteArray("statut=echec") << vide;
        QTest::newRow("messages d'un rendez-vous")
            << lectureDe(messagesRendezVousProvider(12)) << QByteArray("GET") << "/rendez-vous/12/messages"
            << QByteArray() << vide;
        QTest::newRow("passerelle") << lectureDe(configurationPasserelleProvider) << QByteArray("GET")
                                    << "/sms" << QByteArray() << exemple::passerelle;
        QTest::newRow("etat de la passerelle") << lectureDe(etatPasserelleProvider) << QByteArray("GET")
                                               << "/sms/etat" << QByteArray() << exemple::etat;
        QTest::newRow("application de la passerelle")
            << lectureDe(applicationPasserelleProvider) << QByteArray("GET") << "/sms/application"
            << QByteArray() << exemple::application;
        QTest::newRow("serveur e-mail") << lectureDe(configurationEmailProvider) << QByteArray("GET")
                                        << "/email" << QByteArray() << exemple::email;
        QTest::newRow("campagnes") << lectureDe(campagnesProvider) << QByteArray("GET") << "/campagnes"
                                   << QByteArray() << vide;
        QTest::newRow("campagne") << lectureDe(campagneProvider(4)) << QByteArray("GET") << "/campagnes/4"
                                  << QByteArray() << exemple::data(exemple::campagne(4));
        QTest::newRow("destinataires")
            << lectureDe(messagesCampagneProvider(CleMessagesCampagne{4, std::nullopt})) << QByteArray("GET")
            << "/campagnes/4/destinataires" << QByteArray() << vide;
        QTest::newRow("destinataires en echec")
            << lectureDe(messagesCampagneProvider(CleMessagesCampagne{4, QStringLiteral("echec")}))
            << QByteArray("GET") << "/campagnes/4/destinataires" << QByteArray("statut=echec") << vide;
        // The estimate is a POST, yet it follows the same rule as the reads: a second watcher
        // sends nothing, and a watch after the drop posts again.
        QTest::newRow("estimation") << lectureDe(estimationCampagneProvider(kEstimation))
                                    << QByteArray("POST") << "/campagnes/estimation" << QByteArray()
                                    << exemple::estimation;
        QTest::newRow("configuration des campagnes")
            << lectureDe(configurationCampagnesProvider) << QByteArray("GET") << "/campagnes/configuration"
            << QByteArray() << exemple::configurationCampagnes;
        QTest::newRow("institut") << lectureDe(informationsInstitutProvider) << QByteArray("GET")
                                  << "/institut" << QByteArray() << exemple::institut;
        QTest::newRow("calcom") << lectureDe(configurationCalcomProvider) << QByteArray("GET") << "/calcom"
                                << QByteArray() << exemple::calcom;
        QTest::newRow("types d'evenements") << lectureDe(typesEvenementsCalcomProvider) << QByteArray("GET")
                                            << "/calcom/types-evenements" << QByteArray() << vide;
        QTest::newRow("evenements recus") << lectureDe(evenementsCalcomProvider) << QByteArray("GET")
                                          << "/calcom/evenements" << QByteArray() << vide;
    }
    void lecture()
    {
        QFETCH(Lecture, lire);
        QFETCH(QByteArray, methode);
        QFETCH(QString, chemin);
        QFETCH(QByteArray, requete);
        QFETCH(QByteArray, reponse);
        MondeProviders monde;
        // Registered before the first watch, since watching is what starts the request. This one
        // answer has to serve both requests of the test, the first read and the one after the
        // drop.
        monde.serveur.repondre(methode, QStringLiteral("/api/v1") + chemin, 200, reponse);

        toolkit::Subscription abonnement;
        QVERIFY(lire(monde, abonnement));
        QCOMPARE(monde.serveur.requetes().size(), 1);
        QCOMPARE(monde.serveur.derniere().methode, methode);
        QCOMPARE(monde.serveur.derniere().chemin, QStringLiteral("/api/v1") + chemin);
        QCOMPARE(monde.serveur.derniere().requeteBrute, requete);

        // The first subscription is still open here, so the second watcher must find the value
        // already held: the count stays at 1.
        toolkit::Subscription second;
        QVERIFY(lire(monde, second));
        QCOMPARE(monde.serveur.requetes().size(), 1);

        // Both subscriptions must be closed, since either one would keep the value alive. The turn
        // of the event loop then lets the drop happen before the next watch; the count going from
        // 1 to 2 proves it.
        abonnement.close();
        second.close();
        MondeProviders::tourDeBoucle();
        QVERIFY(lire(monde, abonnement));
        QCOMPARE(monde.serveur.requetes().size(), 2);
    }

    // Another user, or none, gets new repositories (so nothing read for the previous user stays);
    // the same user keeps them.
    void repositoryParUtilisateur_data()
    {
        QTest::addColumn<Repository>("repository");
        QTest::newRow("messages") << repositoryDe(messagesRepositoryProvider);
        QTest::newRow("sms") << repositoryDe(smsRepositoryProvider);
        QTest::newRow("email") << repositoryDe(emailRepositoryProvider);
        QTest::newRow("campagnes") << repositoryDe(campagnesRepositoryProvider);
        QTest::newRow("institut") << repositoryDe(institutRepositoryProvider);
    }
    void repositoryParUtilisateur()
    {
        QFETCH(Repository, repository);
        MondeProviders monde;
        const void *premier = repository(monde.container);
        QVERIFY(premier != nullptr);
        // Two reads without a change of user must give the same object, otherwise the comparisons
        // below would prove nothing.
        QCOMPARE(repository(monde.container), premier);

        // The session starts with user 1, so this is a change to the same user and the address
        // must not move. User 2 then gives another one.
        monde.session()->changer(1);
        QCOMPARE(repository(monde.container), premier);
        monde.session()->changer(2);
        const void *second = repository(monde.container);
        QVERIFY(second != premier);
        // Signing out is compared with the repository of user 2, the one in place just before, and
        // not with the first one.
        monde.session()->changer(std::nullopt);
        QVERIFY(repository(monde.container) != second);
    }

    // The messages of an appointment shown to one user are never shown to the next one: the
    // change of user reads them again, showing loading meanwhile.
    void messagesDUnAutreUtilisateur()
    {
        MondeProviders monde;
        const QString chemin = QStringLiteral("/api/v1/rendez-vous/12/messages");
        // Two answers for the same path are served in the order registered: message 7 to the first
        // user, message 8 to the next. The ids therefore tell whose read produced the value.
        monde.serveur.repondre("GET", chemin, 200, exemple::data("[" + exemple::message(7) + "]"));
        monde.serveur.repondre("GET", chemin, 200, exemple::data("[" + exemple::message(8) + "]"));
        toolkit::Subscription abonnement = monde.ecouter(messagesRendezVousProvider(12));
        QCOMPARE(ids(monde.attendreEtat(messagesRendezVousProvider(12)).value()), QStringLiteral("7"));

        monde.session()->changer(2);
        // Read straight after the change, before any wait: this is the moment when message 7 could
        // still be on show. Waiting first would let the second answer arrive and hide the loading
        // state.
        const auto pendant = monde.container.read(messagesRendezVousProvider(12));
        QCOMPARE(pendant.show(), toolkit::AsyncValue<std::vector<MessageClient>>::Show::Loading);
        QCOMPARE(ids(monde.attendreEtat(messagesRendezVousProvider(12)).value()), QStringLiteral("8"));
        QCOMPARE(monde.serveur.requetes().size(), 2);
    }

    // Each appointment has its own entry; a change of one appointment reads that one again only.
    void messagesParRendezVous()
    {
        MondeProviders monde;
        // The two appointments answer with different ids, 1 and 2, so entries mixed up between
        // keys would show in the comparisons.
        monde.serveur.repondre(
            "GET", "/api/v1/rendez-vous/12/messages", 200, exemple::data("[" + exemple::message(1) + "]"));
        monde.serveur.repondre(
            "GET", "/api/v1/rendez-vous/13/messages", 200, exemple::data("[" + exemple::message(2) + "]"));
        toolkit::Subscription douze = monde.ecouter(messagesRendezVousProvider(12));
        toolkit::Subscription treize = monde.ecouter(messagesRendezVousProvider(13));
        QCOMPARE(ids(monde.attendreEtat(messagesRendezVousProvider(12)).value()), QStringLiteral("1"));
        QCOMPARE(ids(monde.attendreEtat(messagesRendezVousProvider(13)).value()), QStringLiteral("2"));
        QCOMPARE(monde.serveur.requetes().size(), 2);

        // Both subscriptions are open, so the invalidated entry is read again without a new watch.
        // Waiting for appointment 13 as well gives an unwanted read of it the chance to be
        // counted: the total must go from 2 to 3, not 4.
        monde.container.invalidate(messagesRendezVousProvider(12));
        monde.attendreEtat(messagesRendezVousProvider(12));
        monde.attendreEtat(messagesRendezVousProvider(13));
        QCOMPARE(monde.serveur.requetes().size(), 3);
        QCOMPARE(monde.serveur.derniere().chemin, QStringLiteral("/api/v1/rendez-vous/12/messages"));
    }

    // The same target written in another order is the same estimate; other channels are not.
    void estimationParCible()
    {
        MondeProviders monde;
        monde.serveur.repondre("POST", "/api/v1/campagnes/estimation", 200, exemple::estimation);
        toolkit::Subscription premier = monde.ecouter(estimationCampagneProvider(kEstimation));
        QVERIFY(monde.attendreEtat(estimationCampagneProvider(kEstimation)).hasValue());
        // The absent third criterion of the target is left out of the body instead of being sent
        // as null.
        QCOMPARE_JSON(monde.serveur.derniere().json,
            R"({"ciblage": {"prestations": [3, 1], "forfait": "actif"}, "email": true, "sms": false})");

        // Written as {1, 3} against {3, 1, 3} above: order and repeats must not count when keys
        // are compared, so the held estimate serves and the count stays at 1.
        const CleEstimationCampagne memeCible{
            CiblageCampagne({1, 3}, CritereForfait::actif, std::nullopt), true, false};
        toolkit::Subscription second = monde.ecouter(estimationCampagneProvider(memeCible));
        QVERIFY(monde.attendreEtat(estimationCampagneProvider(memeCible)).hasValue());
        QCOMPARE(monde.serveur.requetes().size(), 1);

        // Only the SMS flag differs from the previous key, which is enough for a separate entry
        // and a second request. The earlier subscriptions stay open, so the new request cannot
        // come from a dropped value.
        CleEstimationCampagne avecSms = memeCible;
        avecSms.sms = true;
        toolkit::Subscription troisieme = monde.ecouter(estimationCampagneProvider(avecSms));
        QVERIFY(monde.attendreEtat(estimationCampagneProvider(avecSms)).hasValue());
        QCOMPARE(monde.serveur.requetes().size(), 2);
    }
};

// No widget is created here, so the application object without a GUI is enough. The .moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFournisseursData)
#include "tst_fournisseurs_data.moc"
