/*
 * Checks where a variable is inserted when its chip is pressed: the focused field of the group,
 * else the last one used, else the end of the e-mail text. Groupe builds a real window and uses
 * simulated clicks, because the outcome depends on focus moving from a field to the chip. Each row
 * of insertion() prepares a fresh group, then the test compares the three texts, the caret and the
 * absence of a selection.
 */
#include "core/ui/cible_variables.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// The group as the forms build it: e-mail text, subject, SMS text, filled as loaded, and a chip
// that takes the focus when pressed, as a mouse press gives it.
struct Groupe {
    // The widgets below are created without a parent; the layout gives them to this window, which
    // deletes them. It is declared first and so destroyed last, after cible, whose fields
    // therefore still exist when it goes.
    QWidget fenetre;
    QPlainTextEdit *email = new QPlainTextEdit;
    QLineEdit *sujet = new QLineEdit;
    QPlainTextEdit *sms = new QPlainTextEdit;
    QPushButton *puce = new QPushButton(QStringLiteral("{prenom}"));
    QLineEdit *autre = new QLineEdit;
    // Must be declared after the three fields, since members are initialised in declaration order.
    // The order of the list matches the numbers of the champ column: 0 e-mail, 1 subject, 2 SMS.
    CibleVariables cible{{email, sujet, sms}};

    Groupe()
    {
        auto *colonne = new QVBoxLayout(&fenetre);
        for (QWidget *w : std::initializer_list<QWidget *>{email, sujet, sms, puce, autre})
            colonne->addWidget(w);
        // setPlainText leaves the caret at the start, so an insertion at the end of an untouched
        // e-mail text comes from the target's own rule and not from the caret.
        email->setPlainText(QStringLiteral("Bonjour,"));
        sujet->setText(QStringLiteral("Votre rendez-vous demain"));
        sms->setPlainText(QStringLiteral("A demain chez nous"));
        // As the forms' text areas: Tab moves on.
        email->setTabChangesFocus(true);
        sms->setTabChangesFocus(true);
        // The chip must accept focus by click, otherwise the field would keep it and the rows
        // would not test the memory of the last field.
        puce->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(puce, &QPushButton::clicked, [this] { cible.inserer(QStringLiteral("{prenom}")); });
        fenetre.show();
        fenetre.activateWindow();
        // A widget reports focus only in an active window, so this wait has to come before the
        // first click.
        if (!QTest::qWaitForWindowActive(&fenetre))
            qWarning("window not active");
    }

    void cliquer(QWidget *champ)
    {
        // A text area receives mouse events on its viewport, so a click sent to the widget itself
        // would not place the caret; a line edit takes the click directly.
        auto *zone = qobject_cast<QPlainTextEdit *>(champ);
        QTest::mouseClick(zone ? zone->viewport() : champ, Qt::LeftButton, {}, QPoint(4, 6));
    }
    void taper() { QTest::mouseClick(puce, Qt::LeftButton); }
};

using Preparation = std::function<void(Groupe &)>;

} // namespace

Q_DECLARE_METATYPE(Preparation)

class TstCibleVariables : public QObject {
    Q_OBJECT
private slots:
    void insertion_data();
    void insertion();
    void leFocusNeBougePas();
};

void TstCibleVariables::insertion_data()
{
    QTest::addColumn<Preparation>("preparer");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("sujet");
    QTest::addColumn<QString>("sms");
    // The field that received the text and its caret.
    QTest::addColumn<int>("champ");
    QTest::addColumn<int>("curseur");

    // "Bonjour," has 8 characters and "{prenom}" has 8, so the caret ends at 16.
    QTest::newRow("aucun champ touché : à la fin du texte de l'email")
        << Preparation([](Groupe &g) { g.taper(); }) << QStringLiteral("Bonjour,{prenom}")
        << QStringLiteral("Votre rendez-vous demain") << QStringLiteral("A demain chez nous") << 0 << 16;
    // The caret is set after the click, as the click places its own. From position 2 the 8
    // inserted characters bring it to 10.
    QTest::newRow("curseur au milieu du SMS") << Preparation([](Groupe &g) {
        g.cliquer(g.sms);
        QTextCursor c = g.sms->textCursor();
        c.setPosition(2);
        g.sms->setTextCursor(c);
        g.taper();
    }) << QStringLiteral("Bonjour,") << QStringLiteral("Votre rendez-vous demain")
                                              << QStringLiteral("A {prenom}demain chez nous") << 2 << 10;
    // The second insertion starts where the first one ended: 2 + 8 + 8 = 18.
    QTest::newRow("deux touches de suite") << Preparation([](Groupe &g) {
        g.cliquer(g.sms);
        QTextCursor c = g.sms->textCursor();
        c.setPosition(2);
        g.sms->setTextCursor(c);
        g.taper();
        g.taper();
    }) << QStringLiteral("Bonjour,") << QStringLiteral("Votre rendez-vous demain")
                                           << QStringLiteral("A {prenom}{prenom}demain chez nous") << 2 << 18;
    // The selection covers the 11 characters from position 6; they are replaced and the caret ends
    // at 6 + 8 = 14.
    QTest::newRow("sélection dans l'objet remplacée") << Preparation([](Groupe &g) {
        g.cliquer(g.sujet);
        g.sujet->setSelection(6, 11); // "rendez-vous"
        g.taper();
    }) << QStringLiteral("Bonjour,") << QStringLiteral("Votre {prenom} demain")
                                                      << QStringLiteral("A demain chez nous") << 1 << 14;
    QTest::newRow("l'objet garde la cible quand la puce prend le focus")
        << Preparation([](Groupe &g) {
               g.cliquer(g.sujet);
               g.sujet->setCursorPosition(0);
               g.taper();
           })
        << QStringLiteral("Bonjour,") << QStringLiteral("{prenom}Votre rendez-vous demain")
        << QStringLiteral("A demain chez nous") << 1 << 8;
    // Calls inserer directly, without the chip, so the subject still has the focus during the
    // insertion: 5 + 8 = 13.
    QTest::newRow("le champ qui a le focus l'emporte sur un précédent")
        << Preparation([](Groupe &g) {
               g.cliquer(g.sms);
               g.cliquer(g.sujet);
               g.sujet->setCursorPosition(5);
               g.cible.inserer(QStringLiteral("{prenom}"));
           })
        << QStringLiteral("Bonjour,") << QStringLiteral("Votre{prenom} rendez-vous demain")
        << QStringLiteral("A demain chez nous") << 1 << 13;
    QTest::newRow("champ vide") << Preparation([](Groupe &g) {
        g.sms->setPlainText(QString());
        g.cliquer(g.sms);
        g.taper();
    }) << QStringLiteral("Bonjour,")
                                << QStringLiteral("Votre rendez-vous demain") << QStringLiteral("{prenom}")
                                << 2 << 8;
    // Tab selects the whole line: that selection is Qt's, not the user's.
    QTest::newRow("objet atteint par Tab : à la fin, rien d'écrasé") << Preparation([](Groupe &g) {
        // The focus is moved by a real Tab key, because that is what makes the line edit select
        // its content. The subject has 24 characters, so an insertion at its end leaves the caret
        // at 32.
        g.email->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(g.email, Qt::Key_Tab);
        QVERIFY(g.sujet->hasFocus());
        QVERIFY(g.sujet->hasSelectedText());
        g.taper();
    }) << QStringLiteral("Bonjour,") << QStringLiteral("Votre rendez-vous demain{prenom}")
                                                                     << QStringLiteral("A demain chez nous")
                                                                     << 1 << 32;
    // The other field is not part of the group, so focusing it must not clear the remembered SMS
    // field: 18 + 8 = 26.
    QTest::newRow("le focus ailleurs garde le dernier champ du groupe")
        << Preparation([](Groupe &g) {
               g.cliquer(g.sms);
               QTextCursor c = g.sms->textCursor();
               c.movePosition(QTextCursor::End);
               g.sms->setTextCursor(c);
               g.cliquer(g.autre);
               g.taper();
           })
        << QStringLiteral("Bonjour,") << QStringLiteral("Votre rendez-vous demain")
        << QStringLiteral("A demain chez nous{prenom}") << 2 << 26;
}

void TstCibleVariables::insertion()
{
    QFETCH(Preparation, preparer);
    QFETCH(QString, email);
    QFETCH(QString, sujet);
    QFETCH(QString, sms);
    QFETCH(int, champ);
    QFETCH(int, curseur);
    Groupe g;
    preparer(g);
    // A QVERIFY that fails inside a preparation returns from that lambda alone, so the test has to
    // stop here by itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(g.email->toPlainText(), email);
    QCOMPARE(g.sujet->text(), sujet);
    QCOMPARE(g.sms->toPlainText(), sms);
    // Besides the caret, each branch checks that no selection is left, since the next key typed
    // would overwrite it.
    switch (champ) {
    case 0:
        QCOMPARE(g.email->textCursor().position(), curseur);
        QVERIFY(!g.email->textCursor().hasSelection());
        break;
    case 1:
        QCOMPARE(g.sujet->cursorPosition(), curseur);
        QVERIFY(!g.sujet->hasSelectedText());
        break;
    default:
        QCOMPARE(g.sms->textCursor().position(), curseur);
        QVERIFY(!g.sms->textCursor().hasSelection());
        break;
    }
}

void TstCibleVariables::leFocusNeBougePas()
{
    Groupe g;
    g.cliquer(g.sujet);
    g.taper();
    QVERIFY(g.puce->hasFocus());
    // The chip has the focus now, yet the subject is still the target, and inserer returns the
    // field it wrote to. The checks after it show that writing does not pull the focus back.
    QCOMPARE(g.cible.inserer(QStringLiteral("{nom}")), g.sujet);
    QVERIFY(g.puce->hasFocus());
    QVERIFY(!g.sujet->hasFocus());
}

QTEST_MAIN(TstCibleVariables)
#include "tst_cible_variables.moc"
