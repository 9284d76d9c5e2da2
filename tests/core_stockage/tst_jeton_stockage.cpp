/*
 * Drives the token store over a secure-storage channel whose handler is a small map kept by the
 * test. Writes and removals are answered at once, while reads are queued until the test answers
 * them, which lets it place another call in the middle of a read. After the first read or a
 * change, the store must answer from what it already knows. A queue that stays empty shows that it
 * did not ask the channel again.
 */
#include "core/plateforme/canal_stockage_securise.h"
#include "core/stockage/jeton_stockage.h"

#include "support/attente.h"
#include "toolkit/channels/channel_error.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/channels/platform_channels.h"

#include <QHash>
#include <QTest>

// The token store over the secure-storage channel, with a key store whose reads the test answers.
class TestJetonStockage : public QObject {
    Q_OBJECT

    struct Banc {
        toolkit::ChannelRegistry canaux;
        QObject proprietaire;
        QHash<QString, QString> magasin;
        QList<toolkit::ChannelReply> lectures; // reads waiting for the test to answer them
        JetonStockageSecurise stockage{std::make_shared<CanalStockageSecurise>(canaux)};

        Banc()
        {
            namespace ch = toolkit::platform_channels;
            canaux.setHandler(
                ch::secureStorage,
                [this](const QString &methode, const QVariant &arguments, toolkit::ChannelReply reponse) {
                    const QVariantMap a = arguments.toMap();
                    const QString cle = a.value(QStringLiteral("key")).toString();
                    if (methode == ch::method::read) {
                        // The reply is kept, not answered: the coroutine that asked stays
                        // suspended until the test takes the reply from the list and completes it.
                        lectures.append(reponse);
                    } else if (methode == ch::method::write) {
                        magasin.insert(cle, a.value(QStringLiteral("value")).toString());
                        reponse.success();
                    } else {
                        // Any method other than read and write is taken as a removal.
                        magasin.remove(cle);
                        reponse.success();
                    }
                },
                &proprietaire);
        }
    };

private slots:
    // Every request reads the token: each read gives it, not only the first.
    void lecturesSuccessives()
    {
        Banc banc;
        banc.magasin.insert(JetonStockageSecurise::cle, QStringLiteral("ancien"));
        Resultat<std::optional<QString>> premiere;
        // The coroutine uses the captures through the lambda object, so `lecture` has to stay a
        // named variable that outlives the task; a temporary called on the spot would be gone at
        // the first suspension.
        auto lecture = [&]() -> QCoro::Task<> { premiere.valeur = co_await banc.stockage.lire(); };
        auto tache = lecture();
        QTRY_COMPARE(banc.lectures.size(), 1);
        banc.lectures.takeFirst().success(QStringLiteral("ancien"));
        QTRY_VERIFY(tache.isReady());
        QCOMPARE(*premiere.valeur, std::optional<QString>(QStringLiteral("ancien")));
        // Nobody answers a read here, so a lire() that went back to the channel would never
        // finish.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(
                *attendre(banc.stockage.lire()).valeur, std::optional<QString>(QStringLiteral("ancien")));

        QVERIFY(attendre(banc.stockage.ecrire(QStringLiteral("nouveau"))).termine);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(
                *attendre(banc.stockage.lire()).valeur, std::optional<QString>(QStringLiteral("nouveau")));
        QVERIFY(banc.lectures.isEmpty());
    }

    // A sign-in or a sign-out made while the first read of the store runs is newer than what that
    // read gives back: the old token must not come back.
    void ecritureOuEffacementPendantLaLecture_data()
    {
        QTest::addColumn<bool>("effacer");
        QTest::newRow("write") << false;
        QTest::newRow("erase") << true;
    }
    // The order matters: the first read is pending, the change is made and completes, and only
    // then is the read answered with the old token.
    void ecritureOuEffacementPendantLaLecture()
    {
        QFETCH(bool, effacer);
        Banc banc;
        banc.magasin.insert(JetonStockageSecurise::cle, QStringLiteral("ancien"));

        Resultat<std::optional<QString>> premiere;
        auto lecture = [&]() -> QCoro::Task<> { premiere.valeur = co_await banc.stockage.lire(); };
        auto tache = lecture();
        QTRY_COMPARE(banc.lectures.size(), 1);

        const std::optional<QString> attendu
            = effacer ? std::nullopt : std::optional<QString>(QStringLiteral("nouveau"));
        if (effacer)
            QVERIFY(attendre(banc.stockage.effacer()).termine);
        else
            QVERIFY(attendre(banc.stockage.ecrire(QStringLiteral("nouveau"))).termine);

        // The answer arrives late and is out of date. The first caller must get the newer state,
        // "nouveau" or nothing, and not "ancien".
        banc.lectures.takeFirst().success(QStringLiteral("ancien"));
        QTRY_VERIFY(tache.isReady());
        QCOMPARE(*premiere.valeur, attendu);
        const auto ensuite = attendre(banc.stockage.lire());
        QVERIFY(ensuite.termine);
        // A later read has to agree, so the late answer must not have replaced the remembered
        // value either. After an erase, "no token" is itself a known state and needs no new read.
        QCOMPARE(*ensuite.valeur, attendu);
        QVERIFY(banc.lectures.isEmpty());
    }
};

QTEST_MAIN(TestJetonStockage)
#include "tst_jeton_stockage.moc"
