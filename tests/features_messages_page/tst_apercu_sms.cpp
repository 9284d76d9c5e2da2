/*
 * Types a text into the card of the day-before reminder and compares the preview, the cost line
 * and the warning with the expected row. The rows stay close to the limits of SMS encoding, where
 * one character changes the number of messages: 160 for the GSM alphabet, 70 for Unicode, and less
 * per part once the text is split.
 */
#include "core/animation.h"
#include "core/ui/apercu_sms.h"
#include "features/messages/presentation/widgets/carte_type_message.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <optional>

// The SMS preview of a kind's card: the text filled with the sample values as it is typed, and
// what it costs.
class TstApercuSms : public QObject {
    Q_OBJECT
private slots:
    // Switched off once, before the first card is built, so the checks that follow typing directly
    // do not depend on a running transition.
    void initTestCase() { Animation::setDesactivees(true); }
    void apercu_data();
    void apercu();
};

void TstApercuSms::apercu_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("institut"); // empty: no institute
    QTest::addColumn<QString>("rendu"); // empty: as typed
    QTest::addColumn<QString>("cout");
    QTest::addColumn<bool>("plusieurs");

    const QString note = QStringLiteral(" · accents spéciaux ou emoji : 70 caractères par SMS");
    // The count applies to the filled text, "Camille Morel" with 13 characters, and not to the 14
    // typed.
    QTest::newRow("variables remplies")
        << QStringLiteral("{prenom} {nom}") << QStringLiteral("Les Tilleuls")
        << QStringLiteral("Camille Morel") << QStringLiteral("1 SMS · 13 caractères") << false;
    // 160 is the last length that fits one message; the next row adds one character and needs two.
    QTest::newRow("160 GSM") << QString(160, u'a') << QString() << QString()
                             << QStringLiteral("1 SMS · 160 caractères") << false;
    QTest::newRow("161 GSM") << QString(161, u'a') << QString() << QString()
                             << QStringLiteral("2 SMS · 161 caractères") << true;
    // Both signs belong to the GSM extension table and take two places: 157 + 2 + 2 = 161, one
    // over the limit, although 159 characters were typed.
    QTest::newRow("€ et ^ comptent double") << QString(157, u'a') + QStringLiteral("€^") << QString()
                                            << QString() << QStringLiteral("2 SMS · 161 caractères") << true;
    // The lower-case ç is not in the GSM alphabet, so the whole text turns to Unicode: 1 + 69 = 70
    // just fits, and the note is added to the cost.
    QTest::newRow("ç : Unicode, 70 par SMS")
        << QStringLiteral("ç") + QString(69, u'a') << QString() << QString()
        << QStringLiteral("1 SMS · 70 caractères") + note << false;
    // The emoji takes two UTF-16 units, so 69 + 2 = 71. Past 70 the text is split into parts of
    // 67, which makes two messages.
    QTest::newRow("emoji : Unicode, 67 au-delà de 70")
        << QString(69, u'a') + QStringLiteral("\U0001F600") << QString() << QString()
        << QStringLiteral("2 SMS · 71 caractères") + note << true;
    // An empty text costs 0 messages, not 1.
    QTest::newRow("vide") << QString() << QString() << QString() << QStringLiteral("0 SMS · 0 caractères")
                          << false;
    // The braces kept are of the extension table: two each.
    QTest::newRow("variable inconnue gardée") << QStringLiteral("Code {code_promo}") << QString() << QString()
                                              << QStringLiteral("1 SMS · 19 caractères") << false;
    QTest::newRow("institut nommé") << QStringLiteral("{institut}") << QStringLiteral("Les Tilleuls")
                                    << QStringLiteral("Les Tilleuls")
                                    << QStringLiteral("1 SMS · 12 caractères") << false;
    QTest::newRow("sans institut") << QStringLiteral("{institut}, {adresse}") << QString()
                                   << QStringLiteral("Votre institut, 5 allée des Tilleuls, 35000 Rennes")
                                   << QStringLiteral("1 SMS · 50 caractères") << false;
}

void TstApercuSms::apercu()
{
    QFETCH(QString, texte);
    QFETCH(QString, institut);
    QFETCH(QString, rendu);
    QFETCH(QString, cout);
    QFETCH(bool, plusieurs);
    // The card starts with empty texts and the SMS channel on; the text comes later, so the
    // preview has to follow an edit, not the initial values.
    CarteTypeMessage carte(TypeMessage::rappelVeille,
        ReglageTypeMessage{.email = false, .sms = true, .sujet = {}, .emailTexte = {}, .smsTexte = {}}, {});
    // A test column of strings cannot hold an absent value, so an empty cell is turned into
    // std::nullopt here.
    carte.setNomInstitut(institut.isEmpty() ? std::nullopt : std::optional<QString>(institut));
    // The fields are found by object name, which contains the message kind; a card of another kind
    // would not have this one.
    carte.findChild<QPlainTextEdit *>(QStringLiteral("messages_rappel_veille_sms_texte"))
        ->setPlainText(texte);
    auto *apercu = carte.findChild<ApercuSms *>();
    QVERIFY(apercu);
    QCOMPARE(apercu->texte(), rendu.isEmpty() ? texte : rendu);
    QCOMPARE(carte.findChild<QLabel *>(QStringLiteral("messages_rappel_veille_cout"))->text(), cout);
    QCOMPARE(apercu->plusieursSms(), plusieurs);
    // The warning style: semi-bold above one SMS.
    QCOMPARE(carte.findChild<QLabel *>(QStringLiteral("messages_rappel_veille_cout"))->font().weight()
            >= QFont::DemiBold,
        plusieurs);
}

// Widgets are created, so the full GUI application is needed.
QTEST_MAIN(TstApercuSms)
#include "tst_apercu_sms.moc"
