/*
 * Checks that font licences come out one at a time, in a fixed order, and that the registry can
 * give them again. Two tests hand licencesPolices a spy reader that serves made-up texts and
 * records the paths it is asked for. The last goes through the registry and reads the embedded
 * texts.
 */
#include "core/licences_polices.h"

#include <QTest>

#include <stdexcept>

namespace {

// Serves the three licence paths from memory and records every read.
struct LecteurEspion {
    QStringList lus;
    QString illisible;

    // The reader captures this, so the spy must outlive the sequence that uses it.
    LecteurTexte lecteur()
    {
        return [this](const QString &chemin) -> std::optional<QString> {
            lus << chemin;
            if (chemin == illisible)
                return std::nullopt;
            return "texte de " + chemin.section('/', -1);
        };
    }
};

} // namespace

class TstLicencesPolices : public QObject {
    Q_OBJECT

private slots:
    void litChaqueTexteQuandLaSequenceLAtteint()
    {
        LecteurEspion espion;
        auto sequence = licencesPolices(espion.lecteur());
        QVERIFY(espion.lus.isEmpty());

        // begin() runs the sequence up to its first entry, hence one read so far and none before.
        auto it = sequence.begin();
        QCOMPARE(espion.lus, QStringList{":/assets/fonts/OFL-Inter.txt"});
        QCOMPARE((*it).paquets, QStringList{"Inter"});
        QCOMPARE((*it).texte, "texte de OFL-Inter.txt");

        ++it;
        QCOMPARE(espion.lus.size(), 2);
        QCOMPARE((*it).paquets, QStringList{"Fraunces"});
        QCOMPARE((*it).texte, "texte de OFL-Fraunces.txt");

        ++it;
        QCOMPARE(espion.lus.last(), ":/assets/fonts/LICENSE-Phosphor.txt");
        QCOMPARE((*it).paquets, QStringList{"Phosphor Icons"});
        QCOMPARE((*it).texte, "texte de LICENSE-Phosphor.txt");

        ++it;
        QVERIFY(it == sequence.end());
        QCOMPARE(espion.lus.size(), 3);
    }

    void unTexteIllisibleFaitEchouerLaSequence()
    {
        LecteurEspion espion;
        espion.illisible = ":/assets/fonts/OFL-Fraunces.txt";
        auto sequence = licencesPolices(espion.lecteur());
        auto it = sequence.begin();
        QCOMPARE((*it).paquets, QStringList{"Inter"});
        // The reader returns nullopt for the second path, and the sequence turns that into an
        // exception as it advances; the third path is not read.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, ++it);
        QCOMPARE(espion.lus.size(), 2);
    }

    void leRegistreDonneLesTextesEmbarquesAChaqueLecture()
    {
        enregistrerLicencesPolices();
        // Registering twice must leave a single collector.
        enregistrerLicencesPolices();
        const auto collecteurs = collecteursLicences();
        QCOMPARE(collecteurs.size(), size_t(1));

        // Calling the collector starts a new sequence; the second pass shows that the first did
        // not use it up.
        for (int lecture = 0; lecture < 2; ++lecture) {
            QStringList familles;
            QStringList debuts;
            for (const EntreeLicence &entree : collecteurs.front()()) {
                familles << entree.paquets;
                debuts << entree.texte.left(200);
            }
            QCOMPARE(familles, (QStringList{"Inter", "Fraunces", "Phosphor Icons"}));
            QVERIFY(debuts[0].contains("The Inter Project Authors"));
            QVERIFY(debuts[1].contains("The Fraunces Project Authors"));
            QVERIFY(debuts[2].contains("MIT License"));
        }
    }
};

QTEST_GUILESS_MAIN(TstLicencesPolices)
#include "tst_licences_polices.moc"
