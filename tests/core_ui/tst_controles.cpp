/*
 * Exercises small interface controls with synthetic mouse, touch and key events and compares what
 * they report with fixed expected values. The date and hour pickers are started as QCoro tasks
 * inside a shown, themed window: the test presses their buttons first, then waits for the task and
 * reads its answer. Widgets are reached by object name, so those names are part of what is tested.
 * Signals are counted by spies created just before the gestures they watch, so set-up calls stay
 * out of the counts. Tests with a _data companion run once for each of its rows.
 */
#include "core/animation.h"
#include "core/theme.h"
#include "core/ui/bouton_flottant.h"
#include "core/ui/boutons_segmentes.h"
#include "core/ui/cadran_heure.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/champ_multiligne.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/groupe_puces.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/pointeur.h"
#include "core/ui/puce.h"
#include "core/ui/rafraichissement.h"
#include "core/ui/selecteur_date.h"
#include "core/ui/selecteur_heure.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Returns a shown window with the light theme installed. The caller owns it, and whatever is given
// it as parent dies with it, so it has to outlive the pointers the test keeps to its children.
std::unique_ptr<QWidget> fenetre(int largeur = 900, int hauteur = 800)
{
    // Static, so that the theme is still there when the window is returned and is shared by later
    // calls. It is built on the first call, when the application object already exists.
    static Theme theme(Luminosite::claire);
    auto f = std::make_unique<QWidget>();
    theme.installer(f.get());
    f->resize(largeur, hauteur);
    f->show();
    // A window that is not exposed in time gives only a warning: the test goes on and is judged by
    // its own checks.
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("fenêtre non exposée");
    return f;
}

// Searches all descendants by object name and by type together: a widget with the right name but
// another type is not found either. The result is then null, and the warning names the key in the
// log.
template <typename T> T *cle(QWidget *racine, const QString &nom)
{
    T *w = racine->findChild<T *>(nom);
    if (!w)
        qWarning("clé introuvable : %s", qPrintable(nom));
    return w;
}

// Asks for the Active group explicitly, so the colour compared does not depend on whether the
// window happens to be active during the run.
QColor couleurTexte(const QWidget *w)
{
    return w->palette().color(QPalette::Active, QPalette::WindowText);
}

// Object name of a day's button. The ISO form pads with zeros: 9 March 2024 gives
// "date_jour_2024-03-09".
QString jour(QDate d)
{
    return QStringLiteral("date_jour_") + d.toString(Qt::ISODate);
}

// The answer a refresh action waits for, given by the test.
class Reponse : public QObject {
    Q_OBJECT
signals:
    // Carries nothing: emitting it resumes the action suspended on it. An emission made before the
    // action waits would be lost, so tests start the refresh first.
    void arrivee();
};

} // namespace

// Has no fields: each test builds the widgets it needs and lets them go at its end. QTest finds
// the tests through the private slots, and pairs a test with its rows by the _data suffix.
class TstControles : public QObject {
    Q_OBJECT
private slots:
    void date_data();
    void date();
    void dateBornesDeNavigation();
    void dateEnFrancaisLundiDabord();
    void dateAuClavierResteDansLesBornes();
    void heureSaisie();
    void heureAuCadran();
    void heureAnnulee();
    void puces_data();
    void puces();
    void segments();
    void interrupteur();
    void fluxRetourALaLigne();
    void libelleElide();
    void pointeurGestes();
    void pointeurToucherNeGlissePas();
    void rafraichissementUnSeulALaFois();
    void rafraichissementParTraction();
    void rafraichissementSurvitALaListe();
    void boutonFlottantAncre();
    void champsRefusEtFocus_data();
    void champsRefusEtFocus();
    void multiligneSuitSonTexte();
};

// Each row gives the first date, both bounds, the object names to press in order, and the date
// returned. The column names must match the QFETCH calls in date().
void TstControles::date_data()
{
    QTest::addColumn<QDate>("initiale");
    QTest::addColumn<QDate>("premiere");
    QTest::addColumn<QDate>("derniere");
    QTest::addColumn<QStringList>("clics");
    QTest::addColumn<QDate>("attendue"); // invalid: none

    // The bounds lie in two neighbouring months, so the rows can meet a refused day in the month
    // first shown as well as one reached through navigation.
    const QDate d15(2024, 3, 15), d10(2024, 3, 10), a05(2024, 4, 5);
    QTest::newRow("valider l'initiale") << d15 << d10 << a05 << QStringList{"date_valider"} << d15;
    QTest::newRow("choisir un jour") << d15 << d10 << a05
                                     << QStringList{jour(QDate(2024, 3, 20)), "date_valider"}
                                     << QDate(2024, 3, 20);
    // The press on 9 March falls on a disabled day and changes nothing, so validating still
    // returns the 15th.
    QTest::newRow("un jour avant la borne ne se choisit pas")
        << d15 << d10 << a05 << QStringList{jour(QDate(2024, 3, 9)), "date_valider"} << d15;
    // Bounds are inclusive: 10 March is the first permitted day and is returned as chosen.
    QTest::newRow("les bornes se choisissent")
        << d15 << d10 << a05 << QStringList{jour(d10), "date_valider"} << d10;
    // Changing the month shown does not change the date chosen: after the refused press on 6
    // April, the answer is still 15 March.
    QTest::newRow("un jour apres la borne ne se choisit pas")
        << d15 << d10 << a05 << QStringList{"date_mois_suivant", jour(QDate(2024, 4, 6)), "date_valider"}
        << d15;
    QTest::newRow("mois suivant") << d15 << d10 << a05
                                  << QStringList{"date_mois_suivant", jour(a05), "date_valider"} << a05;
    // A starting date outside the range is moved to the nearest bound: 1 June 2019 becomes 1
    // January 2020, even if nothing else is pressed.
    QTest::newRow("initiale avant les bornes") << QDate(2019, 6, 1) << QDate(2020, 1, 1) << QDate(2027, 1, 1)
                                               << QStringList{"date_valider"} << QDate(2020, 1, 1);
    QTest::newRow("initiale apres les bornes") << QDate(2031, 6, 1) << QDate(2020, 1, 1) << QDate(2027, 1, 1)
                                               << QStringList{"date_valider"} << QDate(2027, 1, 1);
    // A day is chosen before cancelling, to check that the choice is dropped and no date comes
    // back.
    QTest::newRow("annuler") << d15 << d10 << a05 << QStringList{jour(QDate(2024, 3, 20)), "date_annuler"}
                             << QDate();
}

void TstControles::date()
{
    QFETCH(QDate, initiale);
    QFETCH(QDate, premiere);
    QFETCH(QDate, derniere);
    QFETCH(QStringList, clics);
    QFETCH(QDate, attendue);
    auto f = fenetre();
    // The task runs up to its first wait as soon as it is called, so the picker's buttons can be
    // looked up without waiting.
    auto tache = choisirDate(f.get(), initiale, premiere, derniere);
    for (const QString &c : clics) {
        // Looked up at its turn and not beforehand, since a name can belong to a month that an
        // earlier press brings up.
        auto *b = cle<QAbstractButton>(f.get(), c);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // Waits with a time limit first, so a picker that never answers fails here instead of blocking
    // in waitFor.
    QTRY_VERIFY(tache.isReady());
    const std::optional<QDate> r = QCoro::waitFor(tache);
    // No answer is turned into an invalid date, which is what the cancelling row holds in its
    // column.
    QCOMPARE(r.value_or(QDate()), attendue);
}

// Works on the picker itself, without a window: click() and the enabled states need nothing on
// screen.
void TstControles::dateBornesDeNavigation()
{
    SelecteurDate s(QDate(2024, 3, 15), QDate(2024, 3, 10), QDate(2024, 4, 5));
    auto *precedent = cle<QToolButton>(&s, QStringLiteral("date_mois_precedent"));
    auto *suivant = cle<QToolButton>(&s, QStringLiteral("date_mois_suivant"));
    // February has no day from 10 March on, so there is no earlier month to go to.
    QVERIFY(!precedent->isEnabled());
    QVERIFY(suivant->isEnabled());
    QVERIFY(!cle<QAbstractButton>(&s, jour(QDate(2024, 3, 9)))->isEnabled());
    QVERIFY(cle<QAbstractButton>(&s, jour(QDate(2024, 3, 10)))->isEnabled());
    suivant->click();
    // The month shown is given as its first day.
    QCOMPARE(s.mois(), QDate(2024, 4, 1));
    QVERIFY(!suivant->isEnabled());
    QVERIFY(!cle<QAbstractButton>(&s, jour(QDate(2024, 4, 6)))->isEnabled());
    // Asking for a month outside the range stays on the last one.
    s.afficherMois(QDate(2024, 9, 1));
    QCOMPARE(s.mois(), QDate(2024, 4, 1));
    // A refused choice returns false and leaves the date alone, although the picker is showing
    // April at this point.
    QVERIFY(!s.choisir(QDate(2024, 4, 6)));
    QCOMPARE(s.date(), QDate(2024, 3, 15));
}

void TstControles::dateEnFrancaisLundiDabord()
{
    auto f = fenetre();
    // Declared after its parent window, so it is destroyed first and takes itself off the parent's
    // list. The other way round, the window would delete an object that lives on the stack.
    SelecteurDate s(QDate(2024, 3, 15), QDate(2024, 1, 1), QDate(2024, 12, 31), f.get());
    s.show();
    QCOMPARE(cle<QLabel>(&s, QStringLiteral("date_mois"))->text(), QStringLiteral("Mars 2024"));
    QCOMPARE(cle<QLabel>(&s, QStringLiteral("date_titre"))->text(), QStringLiteral("Ven. 15 mars"));
    // 1 March 2024 is a Friday: fifth column; Monday 4 March opens the second row.
    const int x1 = cle<QWidget>(&s, jour(QDate(2024, 3, 1)))->x();
    const int x4 = cle<QWidget>(&s, jour(QDate(2024, 3, 4)))->x();
    // Monday 4 and Tuesday 5 March are neighbours, so x5 - x4 is the width of one column.
    const int x5 = cle<QWidget>(&s, jour(QDate(2024, 3, 5)))->x();
    // Starts above any real position, so the loop ends with the left edge of the leftmost day in
    // the month.
    int gauche = INT_MAX;
    for (int j = 1; j <= 31; ++j)
        gauche = std::min(gauche, cle<QWidget>(&s, jour(QDate(2024, 3, j)))->x());
    QCOMPARE(x4, gauche);
    // Friday is four columns after Monday. With columns 40 px wide and Monday at 0, the 1st has to
    // be at 160.
    QCOMPARE(x1, x4 + 4 * (x5 - x4));
}

// A key that would leave the range is ignored, not shortened to the bound. From the 10th, Left
// would give the 9th; from the 17th, Down would give the 24th, past the 20th, and PageDown would
// land in April: the date stays put each time.
void TstControles::dateAuClavierResteDansLesBornes()
{
    SelecteurDate s(QDate(2024, 3, 11), QDate(2024, 3, 10), QDate(2024, 3, 20));
    QTest::keyClick(&s, Qt::Key_Left);
    QCOMPARE(s.date(), QDate(2024, 3, 10));
    QTest::keyClick(&s, Qt::Key_Left);
    QCOMPARE(s.date(), QDate(2024, 3, 10));
    QTest::keyClick(&s, Qt::Key_Down);
    QCOMPARE(s.date(), QDate(2024, 3, 17));
    QTest::keyClick(&s, Qt::Key_Down);
    QCOMPARE(s.date(), QDate(2024, 3, 17));
    QTest::keyClick(&s, Qt::Key_PageDown);
    QCOMPARE(s.date(), QDate(2024, 3, 17));
}

void TstControles::heureSaisie()
{
    auto f = fenetre();
    auto tache = choisirHeure(f.get(), QTime(14, 30));
    auto *heures = cle<QLineEdit>(f.get(), QStringLiteral("heure_heures"));
    auto *minutes = cle<QLineEdit>(f.get(), QStringLiteral("heure_minutes"));
    QCOMPARE(heures->text(), QStringLiteral("14"));
    QCOMPARE(minutes->text(), QStringLiteral("30"));
    // Selects the old digits so that the typed ones replace them.
    heures->selectAll();
    QTest::keyClicks(heures, QStringLiteral("09"));
    minutes->setFocus();
    minutes->selectAll();
    // A single digit is a full answer: "5" is read as five minutes past.
    QTest::keyClicks(minutes, QStringLiteral("5"));
    // 24 is no hour: the box refuses the second digit.
    heures->selectAll();
    QTest::keyClicks(heures, QStringLiteral("24"));
    QCOMPARE(heures->text(), QStringLiteral("2"));
    heures->selectAll();
    // Types the hour again after the refused 24, because the box still holds "2" and that would be
    // the hour validated. The answer is then 09 and 5, that is 9:05.
    QTest::keyClicks(heures, QStringLiteral("09"));
    QTest::mouseClick(cle<QPushButton>(f.get(), QStringLiteral("heure_valider")), Qt::LeftButton);
    QTRY_VERIFY(tache.isReady());
    QCOMPARE(QCoro::waitFor(tache), std::optional<QTime>(QTime(9, 5)));
}

void TstControles::heureAuCadran()
{
    auto f = fenetre();
    auto tache = choisirHeure(f.get(), QTime(8, 0));
    auto *selecteur = cle<SelecteurHeure>(f.get(), QStringLiteral("selecteur_heure"));
    auto *cadran = cle<CadranHeure>(f.get(), QStringLiteral("heure_cadran"));
    // The dial begins with the hours; the first press below counts as an hour for that reason.
    QVERIFY(!selecteur->surLesMinutes());
    // Inner ring for the afternoon, outer ring for the morning.
    QCOMPARE(cadran->valeurEn(cadran->position(17)), 17);
    // Going from a value to its point and back must give the same value. Hours twelve apart, such
    // as 5 and 17 or 0 and 12, are the pairs that could be confused.
    QCOMPARE(cadran->valeurEn(cadran->position(5)), 5);
    QCOMPARE(cadran->valeurEn(cadran->position(0)), 0);
    QCOMPARE(cadran->valeurEn(cadran->position(12)), 12);
    // One press does two things: it sets the hour, leaving the minutes at 0, and turns the dial to
    // the minutes.
    QTest::mouseClick(cadran, Qt::LeftButton, {}, cadran->position(17).toPoint());
    QCOMPARE(selecteur->heure(), QTime(17, 0));
    QVERIFY(selecteur->surLesMinutes());
    // The position is asked for after the dial has turned, since 45 has a place only among the
    // minutes.
    QTest::mouseClick(cadran, Qt::LeftButton, {}, cadran->position(45).toPoint());
    QCOMPARE(cle<QLineEdit>(f.get(), QStringLiteral("heure_minutes"))->text(), QStringLiteral("45"));
    QTest::mouseClick(cle<QPushButton>(f.get(), QStringLiteral("heure_valider")), Qt::LeftButton);
    QTRY_VERIFY(tache.isReady());
    QCOMPARE(QCoro::waitFor(tache), std::optional<QTime>(QTime(17, 45)));
}

void TstControles::heureAnnulee()
{
    auto f = fenetre();
    auto tache = choisirHeure(f.get(), QTime(8, 0));
    QTest::mouseClick(cle<QPushButton>(f.get(), QStringLiteral("heure_annuler")), Qt::LeftButton);
    QTRY_VERIFY(tache.isReady());
    // Cancelling gives no time at all, not the 8:00 the picker was opened with.
    QCOMPARE(QCoro::waitFor(tache), std::nullopt);
}

// Each row gives the group's two settings, the chips pressed in order and the values selected at
// the end.
void TstControles::puces_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<bool>("obligatoire");
    QTest::addColumn<QStringList>("clics");
    QTest::addColumn<QStringList>("valeurs");
    // Values come in the order the chips were added, not pressed: email then sms gives sms, email.
    QTest::newRow("filtres dans l'ordre des puces")
        << true << false << QStringList{"filtre_email", "filtre_sms"} << QStringList{"sms", "email"};
    QTest::newRow("filtre decoche") << true << false
                                    << QStringList{"filtre_sms", "filtre_email", "filtre_sms"}
                                    << QStringList{"email"};
    QTest::newRow("choix unique") << false << false << QStringList{"filtre_sms", "filtre_email"}
                                  << QStringList{"email"};
    // Without the obligation, pressing the only chosen chip again empties the selection; the next
    // row shows the same presses with it.
    QTest::newRow("choix retire") << false << false << QStringList{"filtre_sms", "filtre_sms"}
                                  << QStringList{};
    QTest::newRow("choix obligatoire")
        << false << true << QStringList{"filtre_sms", "filtre_sms"} << QStringList{"sms"};
}

void TstControles::puces()
{
    QFETCH(bool, multiple);
    QFETCH(bool, obligatoire);
    QFETCH(QStringList, clics);
    QFETCH(QStringList, valeurs);
    GroupePuces groupe(multiple ? GroupePuces::Mode::multiple : GroupePuces::Mode::unique);
    groupe.setObligatoire(obligatoire);
    for (const char *v : {"sms", "email", "courrier"})
        groupe.ajouter(QString::fromLatin1(v), QString::fromLatin1(v).toUpper(),
            QStringLiteral("filtre_") + QString::fromLatin1(v));
    groupe.show();
    // Created after the chips are added, so that it counts only what the presses cause.
    QSignalSpy change(&groupe, &GroupePuces::change);
    for (const QString &c : clics)
        QTest::mouseClick(cle<Puce>(&groupe, c), Qt::LeftButton);
    QCOMPARE(groupe.valeurs(), valeurs);
    // Each press emits once, even when one choice replaces another. The exception is the mandatory
    // row: its second press is refused, so two presses give one signal.
    QCOMPARE(change.count(), clics.size() - (obligatoire ? 1 : 0));
    // The signal's argument is the whole selection after the press, not only the chip that
    // changed.
    QCOMPARE(change.constLast().constFirst().toStringList(),
        valeurs.isEmpty() && obligatoire ? QStringList{"sms"} : valeurs);
    QCOMPARE(cle<Puce>(&groupe, QStringLiteral("filtre_sms"))->filtre(), multiple);
    // An outside label keeps its "&" as a character: no mnemonic, shown as written.
    Puce *puce = groupe.ajouter(QStringLiteral("x"), QStringLiteral("Dupont & fils"));
    QCOMPARE(puce->libelle(), QStringLiteral("Dupont & fils"));
    // Qt buttons read a single "&" as the mark of a mnemonic, so the button's text holds it
    // doubled while libelle() gives back the original.
    QCOMPARE(puce->text(), QStringLiteral("Dupont && fils"));
    QVERIFY(puce->sizeHint().width() > puce->fontMetrics().horizontalAdvance(puce->libelle()));
}

void TstControles::segments()
{
    BoutonsSegmentes unique(false, false);
    for (const char *v : {"jour", "semaine", "mois"})
        unique.ajouter(
            QString::fromLatin1(v), QString::fromLatin1(v), QStringLiteral("vue_") + QString::fromLatin1(v));
    // Set before the spy exists, so this choice is not among the changes counted below.
    unique.setValeur(QStringLiteral("semaine"));
    unique.show();
    QSignalSpy change(&unique, &BoutonsSegmentes::change);
    QTest::mouseClick(cle<QAbstractButton>(&unique, QStringLiteral("vue_mois")), Qt::LeftButton);
    QCOMPARE(unique.valeur(), QStringLiteral("mois"));
    // Pressing the chosen segment keeps it chosen: exactly one stays selected.
    QTest::mouseClick(cle<QAbstractButton>(&unique, QStringLiteral("vue_mois")), Qt::LeftButton);
    QCOMPARE(unique.valeurs(), QStringList{QStringLiteral("mois")});
    // Two presses, one change: the second found the segment already chosen.
    QCOMPARE(change.count(), 1);

    BoutonsSegmentes plusieurs(true);
    plusieurs.ajouter(QStringLiteral("sms"), QStringLiteral("SMS"));
    // Added without a third argument, the segments are found below under their value, "sms" and
    // "email".
    plusieurs.ajouter(QStringLiteral("email"), QStringLiteral("E-mail"));
    plusieurs.show();
    QTest::mouseClick(cle<QAbstractButton>(&plusieurs, QStringLiteral("email")), Qt::LeftButton);
    QTest::mouseClick(cle<QAbstractButton>(&plusieurs, QStringLiteral("sms")), Qt::LeftButton);
    // Pressed as email then sms, but listed in the order they were added.
    QCOMPARE(plusieurs.valeurs(), (QStringList{QStringLiteral("sms"), QStringLiteral("email")}));
    QTest::mouseClick(cle<QAbstractButton>(&plusieurs, QStringLiteral("sms")), Qt::LeftButton);
    QCOMPARE(plusieurs.valeurs(), QStringList{QStringLiteral("email")});
}

void TstControles::interrupteur()
{
    Interrupteur i;
    i.show();
    QSignalSpy bascule(&i, &QAbstractButton::toggled);
    QTest::mouseClick(&i, Qt::LeftButton);
    QVERIFY(i.isChecked());
    // Read straight after the press, without waiting: the position must already have reached its
    // end, 1.0 when on and 0.0 when off.
    QCOMPARE(i.position(), 1.0);
    QTest::keyClick(&i, Qt::Key_Space);
    QVERIFY(!i.isChecked());
    QCOMPARE(i.position(), 0.0);
    QCOMPARE(bascule.count(), 2);
}

// Three items of 100 by 30, with 8 px between neighbours and 6 px between rows. The host is never
// shown: the layout is asked for its heights and given a rectangle directly.
void TstControles::fluxRetourALaLigne()
{
    QWidget hote;
    auto *flux = new DispositionFlux(&hote, 8, 6);
    QList<QWidget *> items;
    for (int i = 0; i < 3; ++i) {
        auto *w = new QWidget;
        w->setFixedSize(100, 30);
        flux->addWidget(w);
        items.append(w);
    }
    // 3 * 100 + 2 * 8 = 316 is the smallest width that holds all three on one row.
    QCOMPARE(flux->heightForWidth(316), 30);
    // One pixel less sends the third item to a second row: 30 + 6 + 30 = 66.
    QCOMPARE(flux->heightForWidth(315), 30 + 6 + 30);
    QCOMPARE(flux->heightForWidth(100), 3 * 30 + 2 * 6);
    flux->setAlignementLignes(Qt::AlignRight);
    // In 250 px two items fit, as they take 100 + 8 + 100 = 208. Aligned right, that row starts at
    // 42 and its second item at 150.
    flux->setGeometry(QRect(0, 0, 250, 66));
    // Two on the first row, aligned to the end; the third alone, at the end too.
    QCOMPARE(items[0]->geometry(), QRect(250 - 208, 0, 100, 30));
    QCOMPARE(items[1]->geometry(), QRect(250 - 100, 0, 100, 30));
    // The third item is 36 px down: one row of 30 and the gap of 6.
    QCOMPARE(items[2]->geometry(), QRect(150, 36, 100, 30));
}

void TstControles::libelleElide()
{
    // Contains tags on purpose: the label has to treat them as characters, in its text as in its
    // tooltip.
    const QString texte = QStringLiteral("<b>Un texte bien trop long pour la place</b>");
    LibelleElide l(texte);
    l.resize(l.sizeHint());
    l.show();
    QCOMPARE(l.texteAffiche(), texte);
    // While everything fits there is no tooltip, since it would only repeat the label.
    QVERIFY(l.toolTip().isEmpty());
    l.resize(80, l.height());
    // U+2026 is the ellipsis character, one character long.
    QVERIFY(l.texteAffiche().endsWith(QChar(0x2026)));
    QVERIFY(l.texteAffiche().size() < texte.size());
    // The full text as a tooltip, escaped so it shows as written.
    QVERIFY(l.toolTip().contains(QStringLiteral("&lt;b&gt;")));
}

void TstControles::pointeurGestes()
{
    QWidget cible;
    cible.resize(200, 200);
    cible.show();
    Pointeur pointeur(&cible);
    // With no delay, a long press is due on the first turn of the event loop. The plain clicks
    // below still count as taps, because press and release follow each other without such a turn.
    pointeur.setDelaiAppuiLong(std::chrono::milliseconds(0));
    QSignalSpy tape(&pointeur, &Pointeur::tape);
    QSignalSpy secondaire(&pointeur, &Pointeur::tapeSecondaire);
    QSignalSpy appuiLong(&pointeur, &Pointeur::appuiLong);
    QSignalSpy debut(&pointeur, &Pointeur::glisserDebut);
    QSignalSpy mouvement(&pointeur, &Pointeur::glisserMouvement);
    QSignalSpy fin(&pointeur, &Pointeur::glisserFin);

    QTest::mouseClick(&cible, Qt::LeftButton, {}, QPoint(20, 30));
    QCOMPARE(tape.count(), 1);
    // The tap's first argument is its position within the target.
    QCOMPARE(tape.constFirst().constFirst().toPointF(), QPointF(20, 30));
    QTest::mouseClick(&cible, Qt::RightButton, {}, QPoint(40, 50));
    QCOMPARE(secondaire.count(), 1);
    // The secondary tap has its own signal and is not counted as a tap too.
    QCOMPARE(tape.count(), 1);

    // Held still: a long press, and no tap on release.
    QTest::mousePress(&cible, Qt::LeftButton, {}, QPoint(60, 60));
    // The wait runs the event loop while the button is still down, which lets the long press
    // happen.
    QTRY_COMPARE(appuiLong.count(), 1);
    QTest::mouseRelease(&cible, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(tape.count(), 1);

    // A mouse drag.
    pointeur.setDelaiAppuiLong(Pointeur::delaiAppuiLong);
    // The normal delay has been put back just before, so that the drag is not taken for a long
    // press.
    QTest::mousePress(&cible, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&cible, QPoint(60, 10));
    QTest::mouseMove(&cible, QPoint(90, 20));
    QTest::mouseRelease(&cible, Qt::LeftButton, {}, QPoint(90, 20));
    QCOMPARE(debut.count(), 1);
    // The drag reports the point of the press, not the point where the movement became large
    // enough.
    QCOMPARE(debut.constFirst().constFirst().toPointF(), QPointF(10, 10));
    QVERIFY(mouvement.count() >= 2);
    // The second argument is the whole distance from the press: (90, 20) - (10, 10) = (80, 10).
    QCOMPARE(mouvement.constLast().at(1).toPointF(), QPointF(80, 10));
    QCOMPARE(fin.count(), 1);
    // A drag ends without a tap, and the long press count is still the one from the step before.
    QCOMPARE(tape.count(), 1);
    QCOMPARE(appuiLong.count(), 1);
}

void TstControles::pointeurToucherNeGlissePas()
{
    QWidget cible;
    cible.resize(200, 200);
    Pointeur pointeur(&cible);
    QSignalSpy tape(&pointeur, &Pointeur::tape);
    QSignalSpy debut(&pointeur, &Pointeur::glisserDebut);
    // The events below name this device as their source, so they arrive as mouse events that come
    // from a finger.
    QPointingDevice ecran(QStringLiteral("écran"), 4242, QInputDevice::DeviceType::TouchScreen,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
    // Delivers at once, so the counts can be read right after. The buttons are those still held
    // after the event, hence none for a release.
    auto envoyer = [&](QEvent::Type type, QPointF pos, Qt::MouseButtons boutons) {
        QMouseEvent e(type, pos, pos, pos, Qt::LeftButton, boutons, {}, &ecran);
        QCoreApplication::sendEvent(&cible, &e);
    };
    envoyer(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    envoyer(QEvent::MouseMove, QPointF(100, 10), Qt::LeftButton);
    envoyer(QEvent::MouseButtonRelease, QPointF(100, 10), Qt::NoButton);
    QCOMPARE(debut.count(), 0);
    // A finger that moved 90 px gives neither a drag nor a tap.
    QCOMPARE(tape.count(), 0);
    // A touch that stays within its tolerance is a tap.
    envoyer(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton);
    // A move of 4 px across and 2 px down is small enough to remain a tap.
    envoyer(QEvent::MouseMove, QPointF(14, 12), Qt::LeftButton);
    envoyer(QEvent::MouseButtonRelease, QPointF(14, 12), Qt::NoButton);
    QCOMPARE(tape.count(), 1);
}

void TstControles::rafraichissementUnSeulALaFois()
{
    auto f = fenetre();
    auto *liste = new QListWidget(f.get());
    liste->resize(300, 300);
    liste->show();
    Reponse reponse;
    int appels = 0;
    // Declared after the objects its action refers to, and after the window that owns the list, so
    // that it is destroyed before all of them.
    Rafraichissement rafraichir(liste, [&]() -> QCoro::Task<> {
        ++appels;
        // Holds the refresh under way until the test emits the answer, which makes the state in
        // between observable.
        co_await qCoro(&reponse, &Reponse::arrivee);
    });
    QSignalSpy termine(&rafraichir, &Rafraichissement::termine);
    // Sent to the window, not to the list: the keys work from outside the list itself.
    QTest::keyClick(f.get(), Qt::Key_F5);
    QCOMPARE(appels, 1);
    QVERIFY(rafraichir.enCours());
    QVERIFY(
        liste->viewport()->findChild<QWidget *>(QStringLiteral("rafraichissement_indicateur"))->isVisible());
    QTest::keyClick(f.get(), Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(f.get(), Qt::Key_F5);
    // Requests made during a refresh are dropped, not queued: after the answer, the count reaches
    // 2 only through the new key press.
    QCOMPARE(appels, 1);
    emit reponse.arrivee();
    // The action resumes on a later turn of the loop, so the end has to be waited for.
    QTRY_COMPARE(termine.count(), 1);
    QVERIFY(!rafraichir.enCours());
    QVERIFY(
        !liste->viewport()->findChild<QWidget *>(QStringLiteral("rafraichissement_indicateur"))->isVisible());
    QTest::keyClick(f.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(appels, 2);
    emit reponse.arrivee();
    // Lets the second action finish before the objects it refers to go out of scope.
    QTRY_COMPARE(termine.count(), 2);
}

void TstControles::rafraichissementParTraction()
{
    auto f = fenetre();
    auto *liste = new QListWidget(f.get());
    // Enough rows to overflow the 300 px list: the last part of the test needs somewhere to scroll
    // to.
    for (int i = 0; i < 100; ++i)
        liste->addItem(QStringLiteral("Client %1").arg(i));
    liste->resize(300, 300);
    liste->show();
    int appels = 0;
    Rafraichissement rafraichir(liste, [&]() -> QCoro::Task<> {
        ++appels;
        co_return;
    });
    QWidget *zone = liste->viewport();
    // Moves down in steps of 20 px, as a hand would, instead of jumping. For 60 the moves are at
    // 20, 40, 60 and 80; for 240 they go down to 260, still inside the list.
    auto tirer = [&](int distance) {
        QTest::mousePress(zone, Qt::LeftButton, {}, QPoint(100, 20));
        for (int y = 20; y <= 20 + distance; y += 20)
            QTest::mouseMove(zone, QPoint(100, y));
        QTest::mouseRelease(zone, Qt::LeftButton, {}, QPoint(100, 20 + distance));
    };
    tirer(60); // not far enough
    QCOMPARE(appels, 0);
    tirer(240);
    QTRY_COMPARE(appels, 1);
    // Away from the top of the list, a drag down is not a pull.
    liste->verticalScrollBar()->setValue(liste->verticalScrollBar()->maximum());
    tirer(240);
    // Gives the loop a turn, so that a refresh started late would be counted before the
    // comparison.
    QTest::qWait(0);
    QCOMPARE(appels, 1);
}

namespace {
// Counts its live copies: the capture of an action must not die while the action runs.
struct Sonde {
    static inline int vivantes = 0;
    // Written by the action after its wait, without going through its captures.
    static inline int vivantesApres = -1;
    // Tells the test that the action got past its wait, which the count alone could not show.
    static inline bool fini = false;
    Sonde() { ++vivantes; }
    // Copies count as well. Declaring this constructor also removes the implicit move, so moving
    // the closure makes a counted copy and the destructor's subtraction stays balanced.
    Sonde(const Sonde &) { ++vivantes; }
    ~Sonde() { --vivantes; }
};
} // namespace

void TstControles::rafraichissementSurvitALaListe()
{
    auto f = fenetre();
    auto *liste = new QListWidget(f.get());
    liste->show();
    Reponse reponse;
    // The probe is captured by value and lives in the closure. The coroutine reaches its captures
    // through that closure, so the closure must last until the action ends. The object itself is
    // on the heap, since the list will delete it.
    auto *rafraichir = new Rafraichissement(liste, [sonde = Sonde(), &reponse]() -> QCoro::Task<> {
        co_await qCoro(&reponse, &Reponse::arrivee);
        // The list is gone by now; what the action captured must still stand.
        Sonde::vivantesApres = Sonde::vivantes;
        Sonde::fini = true;
    });
    // Becomes null when the object is destroyed, which shows below that deleting the list took the
    // refresh with it.
    QPointer<Rafraichissement> garde(rafraichir);
    rafraichir->lancer();
    QVERIFY(rafraichir->enCours());
    // The action is suspended at this moment: its owner disappears in the middle of the wait.
    delete liste;
    QVERIFY(!garde);
    // Resumes an action whose refresh object no longer exists.
    emit reponse.arrivee();
    QTRY_VERIFY(Sonde::fini);
    QVERIFY(Sonde::vivantesApres >= 1);
    // Once the action has ended, no copy is left: what kept the closure alive has let it go.
    QCOMPARE(Sonde::vivantes, 0);
}

void TstControles::boutonFlottantAncre()
{
    QWidget zone;
    zone.resize(400, 300);
    auto *fab = new BoutonFlottant(0xE3D4, QStringLiteral("Nouveau client"));
    fab->setObjectName(QStringLiteral("clients_nouveau"));
    fab->ancrer(&zone);
    zone.show();
    QSignalSpy clic(fab, &QAbstractButton::clicked);
    auto verifier = [&] {
        // The surface (without the shadow's room) sits 16 px from the corner.
        const QRect surface = fab->geometry().adjusted(8, 8, -8, -8);
        // QRect::right() is the last pixel inside, hence the extra 1: in a zone 400 px wide it is
        // 383.
        QCOMPARE(surface.right(), zone.width() - 16 - 1);
        QCOMPARE(surface.bottom(), zone.height() - 16 - 1);
        QCOMPARE(surface.height(), 56);
    };
    verifier();
    // The button has to follow its zone without a new call to ancrer(): the right edge moves to
    // 583 and the bottom to 483.
    zone.resize(600, 500);
    verifier();
    QTest::mouseClick(fab, Qt::LeftButton, {}, QPoint(2, 2)); // the shadow takes no click
    QCOMPARE(clic.count(), 0);
    // With no position given the press falls on the centre, which belongs to the surface.
    QTest::mouseClick(fab, Qt::LeftButton);
    QCOMPARE(clic.count(), 1);
}

void TstControles::champsRefusEtFocus_data()
{
    QTest::addColumn<bool>("multiligne");
    QTest::newRow("une ligne") << false;
    QTest::newRow("plusieurs lignes") << true;
}

// One-line and multi-line fields show a refusal and the focus alike: the message replaces the help,
// the label and the input's edge take the error colour, and the label the accent colour on focus.
void TstControles::champsRefusEtFocus()
{
    QFETCH(bool, multiligne);
    auto f = fenetre(500, 400);
    auto *colonne = new QVBoxLayout(f.get());
    // A second place for the focus, needed at the end to take it away from the field under test.
    auto *autre = new QLineEdit(f.get());
    colonne->addWidget(autre);
    // The rest of the test knows the field only through the base class. The cast gives both
    // branches a common type, which the conditional operator requires.
    ChampSaisie *champ = multiligne
        ? static_cast<ChampSaisie *>(new ChampMultiligne(QStringLiteral("notes"), QStringLiteral("Notes")))
        : new ChampFormulaire(QStringLiteral("notes"), QStringLiteral("Notes"));
    colonne->addWidget(champ);
    colonne->addStretch(1);
    champ->setAide(QStringLiteral("Visible par le personnel."));
    // A layout shows widgets added to a visible window on a later turn of the loop, so their
    // visibility cannot be read at once.
    QTRY_VERIFY(champ->isVisible());

    // The field's name goes to its input; the whole field is found under the same name with
    // "_champ".
    auto *saisie = cle<QWidget>(f.get(), QStringLiteral("notes"));
    QVERIFY(saisie);
    QCOMPARE(f->findChild<QWidget *>(QStringLiteral("notes_champ")), champ);
    QCOMPARE(saisie->accessibleName(), QStringLiteral("Notes"));
    auto *aide = cle<QWidget>(champ, QStringLiteral("champ_aide"));
    auto *message = cle<QWidget>(champ, QStringLiteral("champ_erreur"));
    // Taken before the field has the focus or an error, as the reference for the later
    // comparisons.
    const QColor neutre = couleurTexte(champ->libelle());
    QVERIFY(aide->isVisible());
    QVERIFY(!message->isVisible());

    saisie->setFocus();
    QTRY_VERIFY(saisie->hasFocus());
    QVERIFY(couleurTexte(champ->libelle()) != neutre);

    champ->setErreur(QStringLiteral("Ce champ est obligatoire."));
    QVERIFY(message->isVisible());
    QVERIFY(!aide->isVisible());
    QVERIFY(saisie->property("erreur").toBool());
    // The input still has the focus here, so the error colour wins over the accent colour.
    QCOMPARE(couleurTexte(champ->libelle()), couleurTexte(message));

    champ->setErreur(std::nullopt);
    // Clearing the error is not enough to get the neutral colour back: the label keeps the accent
    // colour as long as the input has the focus.
    autre->setFocus();
    QTRY_VERIFY(!saisie->hasFocus());
    QVERIFY(!saisie->property("erreur").toBool());
    QVERIFY(aide->isVisible());
    QCOMPARE(couleurTexte(champ->libelle()), neutre);
}

// The area shows its text without scrolling up to its largest number of lines, wrapped lines
// included, and grows again when a narrower width wraps more; past that it scrolls; what passes
// the limit is cut off and counted.
void TstControles::multiligneSuitSonTexte()
{
    auto f = fenetre(600, 800);
    auto *colonne = new QVBoxLayout(f.get());
    auto *champ = new ChampMultiligne(QStringLiteral("notes"), QStringLiteral("Notes"));
    // Between two and five lines high, whatever the text.
    champ->setLignes(2, 5);
    colonne->addWidget(champ);
    colonne->addStretch(1);
    auto *saisie = champ->saisie();
    QTRY_VERIFY(saisie->isVisible());
    // The empty area already has its smallest height, which the later heights are compared with.
    const int vide = saisie->height();

    // One, two and five lines all stay within the limit of five. A scroll bar whose maximum is 0
    // has nothing to scroll.
    for (const QString &texte : {QStringLiteral("Peau sensible."), QStringLiteral("Peau sensible.\nSans parfum."),
             QStringLiteral("Un\ndeux\ntrois\nquatre\ncinq")}) {
        champ->setTexte(texte);
        QTRY_COMPARE(saisie->verticalScrollBar()->maximum(), 0);
    }
    QVERIFY(saisie->height() > vide);

    const QString phrase = QStringLiteral("Allergie aux huiles essentielles, tester sur une petite zone. ");
    champ->setTexte(phrase.repeated(3));
    QTRY_VERIFY(saisie->height() > vide);
    const int large = saisie->height();
    f->resize(300, 800);
    // The text has not changed: narrowing the window alone wraps it on more lines and must make
    // the area taller.
    QTRY_VERIFY(saisie->height() > large);

    champ->setTexte(phrase.repeated(8));
    QTRY_VERIFY(saisie->verticalScrollBar()->maximum() > 0);
    const int plafond = saisie->height();
    champ->setTexte(phrase.repeated(16));
    // Twice the text gives the same height, so the limit has been reached and the rest is left to
    // scrolling.
    QCOMPARE(saisie->height(), plafond);

    // The limit applies to text already present: the phrase has 62 characters, so 16 of them make
    // 992, cut to 200.
    champ->setCompteur(200);
    QCOMPARE(champ->texte().size(), 200);
    QCOMPARE(cle<QLabel>(champ, QStringLiteral("champ_compteur"))->text(), QStringLiteral("200/200"));
}

// Creates the application before running the tests, as widgets need one. The moc file is included
// after it because classes with Q_OBJECT are defined in this .cpp.
QTEST_MAIN(TstControles)
#include "tst_controles.moc"
