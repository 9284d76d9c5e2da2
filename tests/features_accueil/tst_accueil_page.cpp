/*
 * Checks the home page through the widgets a user meets: its timeline, summary, alerts, revenue
 * tiles, taps, menu, keyboard focus and refresh. A test builds one Accueil per session, which
 * signs in with a role on a bench holding a scripted server and a settable clock, then scripts
 * answers or overrides providers, opens the page and looks widgets up by object name. Scripting
 * comes before opening, because the page starts reading as soon as it is built; an answer changed
 * afterwards only matters to a later request. Answers arrive through the event loop, so checks
 * poll until a widget or text appears, and a short fixed pause stands in where nothing is expected
 * to change.
 */
#include "core/animation.h"
#include "core/bouton_compte.h"
#include "core/formatage.h"
#include "core/raccourcis/outils_cadre.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/pastille_statut.h"
#include "core/widgets/tendance.h"
#include "core/widgets/touche.h"
#include "features/accueil/presentation/accueil_page.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"
#include "features/institut/data/institut_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/sms/data/sms_repository.h"
#include "support/arbre_accessible.h"
#include "support/banc_application.h"

#include "toolkit/clock/day_watch.h"

#include <QApplication>
#include <QCoroSignal>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

using banc::Banc;

namespace {

const QDate kJour(2024, 5, 3); // the bench's clock: 10:30 that day

// Turns a local time of the test day into UTC text, so the page has to convert it back to show
// local hours. With a zone two hours ahead of UTC, 10:00 is sent as "2024-05-03T08:00:00Z".
QByteArray instant(QTime heure)
{
    return QDateTime(kJour, heure).toUTC().toString(Qt::ISODate).toUtf8();
}

// One appointment of the day as the back end sends it.
QByteArray rdv(
    int id, QTime debut, QTime fin, const char *statut, qint64 reste, const char *telephone = nullptr)
{
    // Amounts are whole cents: a reste of 3000 is 30 €. The price fields stay constant whatever
    // the reste, so tests steer what is owed through "reste_a_payer" alone. A null telephone
    // leaves the key out of the client object altogether rather than sending an empty one.
    return QByteArray(R"({"id": )") + QByteArray::number(id) + R"(, "debut": ")" + instant(debut)
        + R"(", "fin": ")" + instant(fin) + R"(", "statut": ")" + statut + R"(", "statut_libelle": ")"
        + statut + R"(", "client": {"id": 1, "prenom": "Camille", "nom": "Morel")"
        + (telephone ? QByteArray(R"(, "telephone": ")") + telephone + "\"" : QByteArray())
        + R"(}, "prestation": {"id": 2, "nom": "Soin visage"}, "praticien": {"id": 3, "prenom": "Léa", "nom": "R"},)"
        + R"( "prix_base": 5000, "remise_pourcentage": 0, "prix_final": 5000, "montant_encaisse": 0, "reste_a_payer": )"
        + QByteArray::number(reste) + "}";
}

QByteArray liste(const QList<QByteArray> &elements)
{
    // An empty list gives {"data": []}, a valid answer with nothing in it, which the page must
    // tell apart from a failed one.
    return "{\"data\": [" + elements.join(", ") + "]}";
}

// The page alone in a window of that width, over the scripted server.
struct Accueil {
    // Default answers for the page's secondary reads: no unavailability, no message, and a 404 for
    // revenue, SMS and Cal.com. The agenda route is not set here, so a test that depends on the
    // day's appointments scripts it itself before opening the page.
    explicit Accueil(Role role)
        : banc(banc::connecte(role))
    {
        banc.serveur.repondre("GET", "/api/v1/indisponibilites", 200, liste({}));
        banc.serveur.repondre("GET", "/api/v1/chiffre-affaires", 404, {});
        banc.serveur.repondre("GET", "/api/v1/sms", 404, {});
        banc.serveur.repondre("GET", "/api/v1/calcom", 404, {});
        banc.serveur.repondre("GET", "/api/v1/messages", 200, liste({}));
    }

    // Shows the page without the application's frame around it, so the page gets the window's
    // whole width. The layout hands the page to the window, which owns it from then on; calling
    // this again would destroy the former window and its page.
    AccueilPage *ouvrir(int largeur = 1300)
    {
        fenetre = std::make_unique<QWidget>();
        auto *disposition = new QVBoxLayout(fenetre.get());
        // Without this the style's default margins would take part of the width, and the tests
        // that reason on exact widths would be off by that much.
        disposition->setContentsMargins(0, 0, 0, 0);
        page = new AccueilPage(*banc.conteneur);
        disposition->addWidget(page);
        fenetre->resize(largeur, 900);
        fenetre->show();
        static_cast<void>(QTest::qWaitForWindowExposed(fenetre.get()));
        return page;
    }

    // The whole application in a window of that width, at "/".
    void application(int largeur)
    {
        fenetre = banc.fenetre(largeur, 900);
        // The router builds the page in its own time, so the wait below looks for it again at each
        // poll and stores it in the page member on the way. If it never comes, page stays null and
        // the test fails at its next lookup.
        banc.routeur()->go(QStringLiteral("/"));
        static_cast<void>(
            QTest::qWaitFor([&] { return (page = fenetre->findChild<AccueilPage *>()) != nullptr; }, 30000));
    }

    // Gives the first visible widget under that object name. Null means either absent or hidden,
    // so a test for null proves only that the user doesn't see it. The type can be narrowed, as
    // texte() does to reach a QLabel.
    template <class W = QWidget> W *trouver(const QString &cle) const
    {
        // A page just replaced may still wait for its deletion, hidden.
        for (W *w : fenetre->findChildren<W *>(cle))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // An absent label and an empty one both give an empty string. Waiting loops can therefore call
    // this before the page is ready, and horloge() uses the empty string to mean that no next
    // appointment is shown.
    QString texte(const QString &cle) const
    {
        auto *l = trouver<QLabel>(cle);
        return l ? l->text() : QString();
    }
    // The value shown by an indicator tile.
    QString valeurTuile(const QString &cle) const
    {
        // Goes through the tile first because the tiles share the name "tuile_valeur" for their
        // value. A missing tile gives an empty string, like texte().
        auto *tuile = trouver(cle);
        auto *l = tuile ? tuile->findChild<QLabel *>(QStringLiteral("tuile_valeur")) : nullptr;
        return l ? l->text() : QString();
    }
    // Polls trouver() while the event loop runs, which is also what lets the scripted answers
    // reach the page. It returns as soon as the widget is visible, so the long limit costs time
    // only on failure.
    bool attendre(const QString &cle) const
    {
        // Generous: a busy machine can take seconds to answer and lay the page out.
        return QTest::qWaitFor([&] { return trouver(cle) != nullptr; }, 30000);
    }
    // The keys of the timeline's rows and marker, top to bottom.
    QStringList frise() const
    {
        QList<QWidget *> lignes;
        // The final digit tells a row such as "accueil_rdv_4" from the widgets inside it, such as
        // "accueil_rdv_nom", which share the prefix. back() needs a non-empty name, which the
        // prefix test before it guarantees.
        for (QWidget *w : fenetre->findChildren<QWidget *>())
            if (w->objectName().startsWith(QLatin1String("accueil_rdv_")) && w->objectName().back().isDigit())
                lignes << w;
            else if (w->objectName() == QLatin1String("accueil_maintenant"))
                lignes << w;
        // findChildren() follows the widget tree, not the screen, so the order comes from the
        // positions. Global coordinates make them comparable even between widgets with different
        // parents.
        std::sort(lignes.begin(), lignes.end(), [](QWidget *a, QWidget *b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        QStringList cles;
        for (QWidget *w : lignes)
            cles << w->objectName();
        return cles;
    }

    // Declared before the window on purpose of order: members are destroyed in reverse, so the
    // window and its page go first, while the bench they read from still exists.
    Banc banc;
    std::unique_ptr<QWidget> fenetre;
    // Not owned: the window deletes it. It is set by ouvrir() or application() and is null before
    // them.
    AccueilPage *page = nullptr;
};

// Holds an answer back until ouvrir().
class Porte : public QObject {
    Q_OBJECT
public:
    bool fermee = true;
    // The flag drops before the signal goes out, so code resumed by the signal that calls passer()
    // again goes straight through instead of waiting for a second opening.
    void ouvrir()
    {
        fermee = false;
        emit ouverte();
    }
    // Returns at once when the gate is already open. Without that test, a coroutine arriving after
    // ouvrir() would wait for a signal that has already been sent, and would never resume.
    QCoro::Task<> passer()
    {
        if (fermee)
            co_await qCoro(this, &Porte::ouverte);
    }
signals:
    void ouverte();
};

} // namespace

// Qt Test runs each private slot as a test, and a slot named with "_data" fills the table of rows
// for the slot it is named after. Tests build their own Accueil, so scripted answers, clock and
// window never carry over from one row to the next.
class TstAccueilPage : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. With animations off, a check of visibility or position
    // made just after a change reads the final state and not a step of a transition.
    void initTestCase() { Animation::setDesactivees(true); }
    // A narrow window stays as narrow as it is: the page never asks for more width than it has.
    void fenetreEtroite()
    {
        Accueil a(Role::admin);
        a.ouvrir(420);
        QTRY_VERIFY(a.trouver(QStringLiteral("accueil_colonnes")));
        // Lets pending layout requests run before the width is read. A top-level window grows to
        // its layout's minimum size at that moment, so a page needing 500 px would turn the 420 px
        // window into a 500 px one.
        QCoreApplication::processEvents();
        QCOMPARE(a.fenetre->width(), 420);
        // Checks the cause as well as the effect: the hint is what would push the window wider.
        QVERIFY(a.page->minimumSizeHint().width() <= 420);
    }

    // Only an admin's home reads the month's revenue: a practitioner is refused it.
    void revenuDeLAdminSeulement()
    {
        for (const Role role : {Role::praticien, Role::admin}) {
            Accueil a(role);
            a.ouvrir();
            QTRY_VERIFY(a.trouver(QStringLiteral("accueil_colonnes")));
            if (role == Role::admin) {
                // The scripted answer is a 404, which doesn't matter here: the server records the
                // request itself, and that is what is counted.
                QTRY_VERIFY(!a.banc.serveur.requetes("GET", "/api/v1/chiffre-affaires").isEmpty());
            } else {
                // An absent request can't be waited for, so the page gets a fixed time in which it
                // could have sent one.
                QTest::qWait(50);
                QVERIFY(a.banc.serveur.requetes("GET", "/api/v1/chiffre-affaires").isEmpty());
            }
        }
    }

    // Seen at 10:30: a done appointment owing money, a cancelled one, one under way, one to come.
    void journee()
    {
        Accueil a(Role::praticien);
        // Sent out of order, 14:00 first, so the timeline's order below has to come from the page
        // sorting by start time.
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200,
            liste({rdv(4, QTime(14, 0), QTime(15, 0), "reserve", 0),
                rdv(1, QTime(9, 0), QTime(10, 0), "effectue", 3000),
                rdv(2, QTime(9, 30), QTime(10, 0), "annule", 5000),
                rdv(3, QTime(10, 0), QTime(11, 0), "reserve", 0, "0612345678")}));
        a.ouvrir();
        QVERIFY(a.attendre(QStringLiteral("accueil_rdv_4")));
        // Four appointments less the cancelled one make 3. Only the done one, owing 3000, is to be
        // cashed: the cancelled one's 5000 doesn't count.
        QCOMPARE(a.texte(QStringLiteral("accueil_resume")),
            QStringLiteral("3 rendez-vous aujourd'hui · 1 à encaisser"));
        QCOMPARE(a.texte(QStringLiteral("accueil_bonjour")), QStringLiteral("Bonjour Inès"));
        // The marker stands between starts: after the 10:00 row, already begun at 10:30, and
        // before the 14:00 one.
        QCOMPARE(a.frise(),
            QStringList(
                {"accueil_rdv_1", "accueil_rdv_2", "accueil_rdv_3", "accueil_maintenant", "accueil_rdv_4"}));
        // The one under way is next; the call button shows since the client has a number.
        QCOMPARE(a.texte(QStringLiteral("accueil_a_suivre_echeance")), QStringLiteral("À SUIVRE · EN COURS"));
        QVERIFY(a.trouver(QStringLiteral("accueil_a_suivre_appeler")));
        // The cancelled row is struck through and shows its status, not an amount to cash.
        QWidget *annule = a.trouver(QStringLiteral("accueil_rdv_2"));
        QVERIFY(annule->findChild<QWidget *>(QStringLiteral("accueil_rdv_nom"))->font().strikeOut());
        QVERIFY(annule->findChild<PastilleStatut *>());
        auto *encaisser = a.trouver(QStringLiteral("accueil_rdv_1"))->findChild<Pastille *>();
        // Only the start is compared, since the amount that follows depends on the price
        // formatting, which isn't the subject here.
        QVERIFY(encaisser->libelle().startsWith(QStringLiteral("À encaisser ")));
        // A practitioner sees no alert nor revenue, and no campaign action.
        QVERIFY(!a.trouver(QStringLiteral("accueil_chiffre_affaires")));
        QVERIFY(a.trouver(QStringLiteral("accueil_nouveau_rdv")));
        QVERIFY(!a.trouver(QStringLiteral("accueil_campagnes")));
    }

    // A failed reload keeps the timeline; a failure without a value says so.
    void echecs()
    {
        Accueil a(Role::admin);
        // The very first read fails, so there is no earlier day to keep: the message takes the
        // timeline's place.
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 404, R"({"message": "Introuvable"})");
        a.ouvrir();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return a.texte(QStringLiteral("accueil_journee_message"))
                    == QStringLiteral("Impossible de charger l'agenda du jour.");
            },
            5000));
        // The summary has no failure wording of its own: without a loaded day it reads the same as
        // an empty day.
        QCOMPARE(a.texte(QStringLiteral("accueil_resume")), QStringLiteral("Aucun rendez-vous aujourd'hui"));

        // A second, separate session whose first read succeeds, so that the failure comes on top
        // of a day already shown.
        Accueil b(Role::admin);
        b.banc.serveur.repondre(
            "GET", "/api/v1/rendez-vous", 200, liste({rdv(7, QTime(11, 0), QTime(12, 0), "reserve", 0)}));
        b.ouvrir();
        QVERIFY(b.attendre(QStringLiteral("accueil_rdv_7")));
        // Replaces the answer once the first one is on screen, so only the reload meets the 404.
        b.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 404, R"({"message": "Introuvable"})");
        // Counted before rafraichir(), so that the wait below recognises the reload's own request
        // and isn't satisfied by the first one.
        const qsizetype avant = b.banc.serveur.requetes("GET", "/api/v1/rendez-vous").size();
        b.page->rafraichir();
        QVERIFY(QTest::qWaitFor(
            [&] { return b.banc.serveur.requetes("GET", "/api/v1/rendez-vous").size() > avant; }, 3000));
        // The request being recorded doesn't mean its answer has reached the page. Without this
        // pause the checks could pass on content the failure hasn't touched yet.
        QTest::qWait(100);
        QVERIFY(b.trouver(QStringLiteral("accueil_rdv_7")));
        QVERIFY(b.trouver(QStringLiteral("accueil_a_suivre")));
        QVERIFY(!b.trouver(QStringLiteral("accueil_journee_message")));
    }

    // The day seen at several times by an admin and a practitioner: 11:00 to 12:00 owing 30 €,
    // 12:00 cancelled owing 50 €, 14:00 to 15:00 paid.
    void horloge_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QTime>("heure");
        QTest::addColumn<QByteArray>("statut"); // of the 11:00 appointment
        QTest::addColumn<QString>("echeance"); // empty: no next appointment
        QTest::addColumn<QStringList>("frise");
        QTest::addColumn<QString>("resume");
        // By start time: 11:00 is number 1, 12:00 number 3, 14:00 number 2. The marker appears
        // only between two rows, so it is left out both before the first start and after the last
        // one.
        const QStringList sansMarqueur{"accueil_rdv_1", "accueil_rdv_3", "accueil_rdv_2"};
        const QStringList marqueur{"accueil_rdv_1", "accueil_maintenant", "accueil_rdv_3", "accueil_rdv_2"};
        const QString deux = QStringLiteral("2 rendez-vous aujourd'hui");
        // The 11:00 appointment owes money in every row, yet it counts as to be cashed only once
        // it has begun: the four rows before 11:00 expect the plain summary.
        const QString deuxDontUn = deux + QStringLiteral(" · 1 à encaisser");
        // A started minute counts as a whole one: 30 seconds left read "1 MIN", never "0 MIN".
        QTest::newRow("30 s avant") << false << QTime(10, 59, 30) << QByteArray("reserve")
                                    << "À SUIVRE · DANS 1 MIN" << sansMarqueur << deux;
        // The same rounding up gives 60 for 59 min 59 s, and it stays in minutes: the hour form
        // isn't used at 60.
        QTest::newRow("59 min 59 s avant") << true << QTime(10, 0, 1) << QByteArray("reserve")
                                           << "À SUIVRE · DANS 60 MIN" << sansMarqueur << deux;
        // Past the hour the minutes take two digits: 65 minutes are 1 h and 5 min, written "1 H
        // 05". A whole number of hours drops them, as in the next row.
        QTest::newRow("65 min avant") << false << QTime(9, 55) << QByteArray("reserve")
                                      << "À SUIVRE · DANS 1 H 05" << sansMarqueur << deux;
        QTest::newRow("2 h avant") << true << QTime(9, 0) << QByteArray("reserve") << "À SUIVRE · DANS 2 H"
                                   << sansMarqueur << deux;
        QTest::newRow("commencé") << true << QTime(11, 30) << QByteArray("reserve") << "À SUIVRE · EN COURS"
                                  << marqueur << deuxDontUn;
        // Same time as the row before, but the 11:00 appointment is marked done. It is no longer
        // next even though its slot runs until 12:00, the cancelled 12:00 one is skipped, and
        // 14:00 is 2 h 30 away.
        QTest::newRow("fait") << false << QTime(11, 30) << QByteArray("effectue") << "À SUIVRE · DANS 2 H 30"
                              << marqueur << deuxDontUn;
        QTest::newRow("tous commencés") << true << QTime(14, 30) << QByteArray("reserve")
                                        << "À SUIVRE · EN COURS" << sansMarqueur << deuxDontUn;
        // At 15:30 the last slot is over, so nothing is next, although both appointments still
        // have the status "reserve". The unpaid 11:00 one remains to be cashed.
        QTest::newRow("tous finis") << false << QTime(15, 30) << QByteArray("reserve") << QString()
                                    << sansMarqueur << deuxDontUn;
    }
    void horloge()
    {
        QFETCH(bool, admin);
        QFETCH(QTime, heure);
        QFETCH(QByteArray, statut);
        QFETCH(QString, echeance);
        QFETCH(QStringList, frise);
        QFETCH(QString, resume);
        Accueil a(admin ? Role::admin : Role::praticien);
        // Set before the page opens, so that its first build already uses the row's time rather
        // than the bench's 10:30.
        a.banc.horloge.setNow(QDateTime(kJour, heure));
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200,
            liste({rdv(2, QTime(14, 0), QTime(15, 0), "reserve", 0),
                rdv(3, QTime(12, 0), QTime(13, 0), "annule", 5000),
                rdv(1, QTime(11, 0), QTime(12, 0), statut.constData(), 3000)}));
        a.ouvrir();
        QVERIFY(a.attendre(QStringLiteral("accueil_rdv_2")));
        QCOMPARE(a.frise(), frise);
        QCOMPARE(a.texte(QStringLiteral("accueil_resume")), resume);
        QCOMPARE(a.texte(QStringLiteral("accueil_a_suivre_echeance")), echeance);
        // The marker's label carries the time in hours and minutes, "11:30" in the two rows that
        // expect it.
        if (frise.contains(QStringLiteral("accueil_maintenant")))
            QVERIFY(a.trouver(QStringLiteral("accueil_maintenant"))->findChild<QLabel *>()->text()
                == heure.toString(QStringLiteral("HH:mm")));
        // The cancelled row is struck through, whatever the time.
        QVERIFY(a.trouver(QStringLiteral("accueil_rdv_3"))
                    ->findChild<QWidget *>(QStringLiteral("accueil_rdv_nom"))
                    ->font()
                    .strikeOut());
        // The admin's to-cash tile counts what the summary counts; a practitioner has none.
        const bool aEncaisser = resume.contains(QStringLiteral("à encaisser"));
        // An empty value is what valeurTuile() gives for a tile that isn't there, so this covers
        // three cases: the admin's "1 soin", the admin with nothing to cash, and the practitioner.
        QCOMPARE(a.valeurTuile(QStringLiteral("accueil_a_encaisser")),
            admin && aEncaisser ? QStringLiteral("1 soin") : QString());
        QCOMPARE(a.trouver(QStringLiteral("accueil_chiffre_affaires")) != nullptr, admin);
    }

    // The alerts from what their providers hold; the gateway state is read only once configured.
    void alertes_data()
    {
        QTest::addColumn<bool>("configuree");
        QTest::addColumn<bool>("joignable");
        QTest::addColumn<QString>("erreurEtat");
        QTest::addColumn<QString>("erreurCalcom");
        // One failed message each: x minutes since its creation, y since its sending attempt (-1: none).
        QTest::addColumn<QList<QPoint>>("echecs");
        QTest::addColumn<QStringList>("attendu"); // "title | message", top to bottom
        // Ages are given in minutes, so a day is 1440 of them and the limits can be tested to the
        // minute.
        const int jour = 24 * 60;
        const QString pasPartis = QStringLiteral("Confirmations ou rappels qui ne sont pas partis.");
        QTest::newRow("passerelle injoignable")
            << true << false << QString() << QString() << QList<QPoint>{}
            << QStringList{"Passerelle SMS injoignable | Vérifiez que le téléphone de l'institut est allumé "
                           "et connecté."};
        QTest::newRow("passerelle injoignable, sa raison")
            << true << false << "Délai dépassé" << QString() << QList<QPoint>{}
            << QStringList{"Passerelle SMS injoignable | Délai dépassé"};
        QTest::newRow("passerelle joignable")
            << true << true << QString() << QString() << QList<QPoint>{} << QStringList{};
        // The state says unreachable, but nothing is configured: no alert may show, and alertes()
        // checks that the state wasn't even read.
        QTest::newRow("passerelle non configurée")
            << false << false << QString() << QString() << QList<QPoint>{} << QStringList{};
        QTest::newRow("Cal.com") << false << true << QString() << "Clé refusée" << QList<QPoint>{}
                                 << QStringList{"Synchronisation Cal.com en erreur | Clé refusée"};
        // The sending attempt decides the message's age when there is one: created 8 days ago it
        // would be out of the week, tried 6 days ago it is in.
        QTest::newRow("créé il y a 8 j, tenté il y a 6 j")
            << false << true << QString() << QString() << QList<QPoint>{{8 * jour, 6 * jour}}
            << QStringList{"1 message non envoyé cette semaine | " + pasPartis};
        // Without an attempt the creation date decides, and one minute beyond seven days is enough
        // to drop the message.
        QTest::newRow("créé il y a 7 j 1 min, jamais tenté")
            << false << true << QString() << QString() << QList<QPoint>{{7 * jour + 1, -1}} << QStringList{};
        // All three alerts at once, which fixes their order. Of the four messages, those of an
        // hour, one day (its attempt) and six days ago count; the last, tried eight days ago,
        // doesn't, hence 3.
        QTest::newRow("tout ensemble")
            << true << false << QString() << "Clé refusée"
            << QList<QPoint>{{60, -1}, {2 * jour, jour}, {6 * jour, -1}, {9 * jour, 8 * jour}}
            << QStringList{"Passerelle SMS injoignable | Vérifiez que le téléphone de l'institut est allumé "
                           "et connecté.",
                   "Synchronisation Cal.com en erreur | Clé refusée",
                   "3 messages non envoyés cette semaine | " + pasPartis};
    }
    void alertes()
    {
        QFETCH(bool, configuree);
        QFETCH(bool, joignable);
        QFETCH(QString, erreurEtat);
        QFETCH(QString, erreurCalcom);
        QFETCH(QList<QPoint>, echecs);
        QFETCH(QStringList, attendu);
        Accueil a(Role::admin);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste({}));
        ConfigurationPasserelle passerelle;
        passerelle.configuree = configuree;
        // Overridden directly instead of going through the 404 scripted for SMS, so the page gets
        // a usable configuration. Overrides are in place before ouvrir(), so the page's first read
        // finds them.
        a.banc.conteneur->overrideWithValue(configurationPasserelleProvider, passerelle);
        EtatPasserelle etat;
        etat.joignable = joignable;
        // Left unset for an empty column, in which case the alert falls back to its general advice
        // about the phone.
        if (!erreurEtat.isEmpty())
            etat.erreur = erreurEtat;
        int etatLu = 0;
        // A function rather than a plain value, so that reads can be counted. The counter is
        // captured by address because the test reads it afterwards, while the state is copied in.
        a.banc.conteneur->overrideWith(
            etatPasserelleProvider, [lu = &etatLu, etat](toolkit::Ref &) -> QCoro::Task<EtatPasserelle> {
                ++*lu;
                co_return etat;
            });
        ConfigurationCalcom calcom;
        if (!erreurCalcom.isEmpty())
            calcom.erreurSynchronisation = erreurCalcom;
        a.banc.conteneur->overrideWithValue(configurationCalcomProvider, calcom);
        // Ages are taken from the bench's clock, not the machine's, so they are exact: 7 days and
        // 1 minute is 10081 minutes, or 604860 seconds back.
        const QDateTime maintenant = a.banc.horloge.now();
        std::vector<MessageClient> messages;
        for (const QPoint &m : echecs) {
            MessageClient message;
            message.id = int(messages.size()) + 1;
            message.creeLe = maintenant.addSecs(-60 * m.x());
            // Only a negative y means no attempt, so envoyeLe stays unset. A zero would be an
            // attempt made right now.
            if (m.y() >= 0)
                message.envoyeLe = maintenant.addSecs(-60 * m.y());
            messages.push_back(message);
        }
        a.banc.conteneur->overrideWithValue(journalMessagesProvider, messages);
        a.ouvrir();
        // The empty day's message shows that the agenda has arrived, which makes it a handy sign
        // that the page is built.
        QVERIFY(QTest::qWaitFor(
            [&] { return a.texte(QStringLiteral("accueil_journee_message")).startsWith("Aucun"); }));
        // The alerts come from other providers than the agenda. Several rows expect no banner,
        // which would pass too early without leaving them time to appear.
        QTest::qWait(50);

        QList<BandeauMessage *> bandeaux
            = a.trouver(QStringLiteral("accueil_alertes"))->findChildren<BandeauMessage *>();
        // The expected list is top to bottom, while findChildren() gives tree order, so the
        // banners are sorted by position. Their y values are comparable as long as they share a
        // parent.
        std::sort(bandeaux.begin(), bandeaux.end(), [](QWidget *x, QWidget *y) { return x->y() < y->y(); });
        QStringList vus;
        for (BandeauMessage *b : bandeaux) {
            QVERIFY(b->isVisible());
            vus << b->findChild<QLabel *>(QStringLiteral("bandeau_titre"))->text() + QStringLiteral(" | ")
                    + b->message();
        }
        // Comparing whole lists also catches a banner too many, not just a missing or misplaced
        // one.
        QCOMPARE(vus, attendu);
        QCOMPARE(etatLu > 0, configuree);
        // The actions stay at their place below when no alert applies.
        QVERIFY(a.trouver(QStringLiteral("accueil_chiffre_affaires"))->isVisible());
    }

    // The gateway state comes last, when the user may already be going through the page: the page
    // is built again only when it shows an alert, and the controls stay otherwise.
    void etatPasserelleTardif_data()
    {
        QTest::addColumn<bool>("joignable");
        QTest::newRow("joignable") << true;
        QTest::newRow("injoignable") << false;
    }
    void etatPasserelleTardif()
    {
        QFETCH(bool, joignable);
        // Declared before the page's session, so it is destroyed after it: the provider's
        // coroutine waits on the gate through a plain pointer.
        Porte porte;
        Accueil a(Role::admin);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste({}));
        ConfigurationPasserelle passerelle;
        passerelle.configuree = true;
        a.banc.conteneur->overrideWithValue(configurationPasserelleProvider, passerelle);
        EtatPasserelle etat;
        etat.joignable = joignable;
        int etatLu = 0;
        a.banc.conteneur->overrideWith(etatPasserelleProvider,
            [p = &porte, lu = &etatLu, etat](toolkit::Ref &) -> QCoro::Task<EtatPasserelle> {
                // Holds the answer until the test opens the gate. The count rises only after that,
                // so it tells that the state has been delivered, not merely asked for.
                co_await p->passer();
                ++*lu;
                co_return etat;
            });
        a.ouvrir();
        QVERIFY(QTest::qWaitFor(
            [&] { return a.texte(QStringLiteral("accueil_journee_message")).startsWith("Aucun"); }));
        QTest::qWait(50);
        // A QPointer turns null when its widget is deleted. That lets the test follow this very
        // button and tell whether the page was rebuilt, where looking it up by name would find its
        // replacement.
        QPointer<QWidget> voir = a.trouver(QStringLiteral("accueil_voir_agenda"));
        QVERIFY(voir && !a.trouver(QStringLiteral("accueil_alerte_passerelle")));
        porte.ouvrir();
        QTRY_COMPARE(etatLu, 1);
        if (!joignable) {
            QTRY_VERIFY(a.trouver(QStringLiteral("accueil_alerte_passerelle")));
            // A rebuilt page may delete the old button or leave it hidden until its deletion, so
            // either one proves the rebuild.
            QTRY_VERIFY(!voir || !voir->isVisible());
            return;
        }
        // Nothing should change when the gateway answers well, so there is nothing to wait for:
        // the pause gives an unwanted rebuild time to happen before the same button is checked.
        QTest::qWait(100);
        QVERIFY(voir && voir->isVisible());
        QVERIFY(!a.trouver(QStringLiteral("accueil_alerte_passerelle")));
    }

    // The month's revenue against the previous month, and "…" while there is no bilan.
    void indicateurs_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("precedent");
        QTest::addColumn<bool>("echec");
        QTest::addColumn<QString>("tendance"); // empty: no pill
        QTest::addColumn<bool>("positive");
        QTest::addColumn<QString>("pied");
        const QString vs = QStringLiteral("vs le mois dernier");
        // The change is relative to the previous month: (125000 - 100000) / 100000 gives +25 %.
        // Amounts are in cents.
        QTest::newRow("+25 %") << qint64(125000) << qint64(100000) << false << "+25 %" << true << vs;
        QTest::newRow("−25 %") << qint64(75000) << qint64(100000) << false << "\u221225 %" << false << vs;
        // 0.4 % rounds to 0, but the sign still comes from the exact difference: 100400 is above
        // 100000, so "+0 %" and positive. The next row is its mirror, with the real minus sign
        // U+2212 and not a hyphen.
        QTest::newRow("+0,4 %") << qint64(100400) << qint64(100000) << false << "+0 %" << true << vs;
        QTest::newRow("−0,4 %") << qint64(99600) << qint64(100000) << false << "\u22120 %" << false << vs;
        // No percentage can be drawn from a previous month of 0, so there is no pill and the
        // footer changes its wording. The "positive" column isn't read in that case.
        QTest::newRow("mois précédent vide")
            << qint64(5000) << qint64(0) << false << QString() << true << "encaissé ce mois-ci";
        QTest::newRow("échec") << qint64(0) << qint64(0) << true << QString() << true
                               << "encaissé ce mois-ci";
    }
    void indicateurs()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, precedent);
        QFETCH(bool, echec);
        QFETCH(QString, tendance);
        QFETCH(bool, positive);
        QFETCH(QString, pied);
        Accueil a(Role::admin);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste({}));
        std::vector<Periode> demandees;
        a.banc.conteneur->overrideWith(bilanChiffreAffairesProvider,
            [d = &demandees, total, precedent, echec](
                toolkit::Ref &, const Periode &p) -> QCoro::Task<BilanChiffreAffaires> {
                d->push_back(p);
                // Thrown inside the coroutine, the exception becomes the failure of the provider,
                // which the page must show as "…" rather than as 0 €.
                if (echec)
                    throw std::runtime_error("hors service");
                BilanChiffreAffaires b;
                b.total = total;
                b.totalPrecedent = precedent;
                // Two days with different amounts: the day's tile must pick the entry dated today,
                // 12000, and not the first one or the month's total.
                b.evolution = {{kJour.addDays(-1), 9900}, {kJour, 12000}};
                co_return b;
            });
        a.ouvrir();
        QVERIFY(QTest::qWaitFor(
            [&] { return a.texte(QStringLiteral("accueil_journee_message")).startsWith("Aucun"); }));
        QTest::qWait(50);
        // The page asks for the whole calendar month, up to the 31st, although the clock stands at
        // the 3rd.
        QCOMPARE(demandees.front(), (Periode{QDate(2024, 5, 1), QDate(2024, 5, 31)}));
        QCOMPARE(a.valeurTuile(QStringLiteral("accueil_tuile_jour")),
            echec ? QStringLiteral("…") : formaterPrix(12000));
        QCOMPARE(a.valeurTuile(QStringLiteral("accueil_tuile_mois")),
            echec ? QStringLiteral("…") : formaterPrix(total));
        QCOMPARE(a.trouver(QStringLiteral("accueil_tuile_mois"))
                     ->findChild<LibelleElide *>(QStringLiteral("tuile_libelle"))
                     ->texte(),
            QStringLiteral("Mai"));
        auto *pill = a.trouver<Tendance>(QStringLiteral("accueil_tendance"));
        // No pill and an empty expectation compare equal, so this one line covers both the rows
        // with a trend and those without.
        QCOMPARE(pill ? pill->accessibleName() : QString(), tendance);
        if (pill)
            QCOMPARE(pill->positive(), positive);
        QWidget *libellePied = a.trouver(QStringLiteral("accueil_mois_pied"));
        QVERIFY(libellePied);
        // The footer may be a plain label or an eliding one. Both are accepted under the same key,
        // as only the text matters.
        auto *l = qobject_cast<QLabel *>(libellePied);
        QCOMPARE(l ? l->text() : qobject_cast<LibelleElide *>(libellePied)->texte(), pied);
    }

    // A screen reader that listens while the home page is built meets its pills, its trend and its
    // key caps as texts that say what they show, and nothing inside the page that it would announce
    // as a window.
    void textesSansFenetre()
    {
        // Created before the application, so that it is already listening while the widgets are
        // built; a reader arriving later would miss what is announced during construction.
        arbre::LecteurDesLaConstruction lecteur;
        Accueil a(Role::admin);
        a.banc.serveur.repondre(
            "GET", "/api/v1/rendez-vous", 200, liste({rdv(1, QTime(9, 0), QTime(10, 0), "effectue", 3800)}));
        a.banc.conteneur->overrideWith(bilanChiffreAffairesProvider,
            [](toolkit::Ref &, const Periode &) -> QCoro::Task<BilanChiffreAffaires> {
                BilanChiffreAffaires b;
                // 53000 against 100000 is a drop of 47 %, the text looked for at the end of the
                // test.
                b.total = 53000;
                b.totalPrecedent = 100000;
                co_return b;
            });
        // The whole application is needed here, because the zone examined belongs to the frame
        // around the page. At 1300 px the key caps are shown too, which "Ctrl+N" relies on.
        a.application(1300);
        QVERIFY(a.attendre(QStringLiteral("accueil_rdv_1")));
        QVERIFY(a.attendre(QStringLiteral("accueil_tendance")));
        QWidget *zone = a.trouver(QStringLiteral("cadre_navigation_page"));
        QVERIFY(zone);
        QStringList fenetres;
        QStringList textes;
        for (QAccessibleInterface *i : arbre::montres(arbre::interfaceDe(zone))) {
            // Both roles are gathered with class and object name, so a failure names the widget at
            // fault instead of only giving a count.
            if (i->role() == QAccessible::Window || i->role() == QAccessible::Border)
                fenetres << QString::fromLatin1(i->object()->metaObject()->className()) + QLatin1Char(' ')
                        + i->object()->objectName();
            if (i->role() == QAccessible::StaticText)
                textes << i->text(QAccessible::Name);
        }
        QVERIFY2(fenetres.isEmpty(), qPrintable(fenetres.join(QStringLiteral(", "))));
        // One text for each kind: an amount pill, the trend and a key cap. The set is searched
        // rather than compared, since the page holds many other texts.
        for (const QString &texte : {QStringLiteral("À encaisser ") + formaterPrix(3800),
                 QStringLiteral("\u221247 %"), QStringLiteral("Ctrl+N")})
            QVERIFY2(textes.contains(texte), qPrintable(texte));
    }

    // Five appointments to cash: "5 soins", three lines shown.
    void aEncaisser()
    {
        Accueil a(Role::admin);
        QList<QByteArray> rendezVous;
        // Starts run from 8:10 to 8:50 in steps of ten minutes and the last ends at 9:50, so all
        // are over at 10:30. Amounts grow from 1000 to 5000 cents, which makes each line
        // recognisable.
        for (int i = 1; i <= 5; ++i)
            rendezVous << rdv(
                i, QTime(8, 0).addSecs(i * 600), QTime(9, 0).addSecs(i * 600), "effectue", 1000 * i);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste(rendezVous));
        a.ouvrir();
        QVERIFY(a.attendre(QStringLiteral("accueil_a_encaisser")));
        QCOMPARE(a.valeurTuile(QStringLiteral("accueil_a_encaisser")), QStringLiteral("5 soins"));
        // The label holds one line per appointment. The tile still says 5 while the list stops at
        // three, beginning with the earliest appointment, the one owing 1000.
        const QStringList lignes
            = a.texte(QStringLiteral("accueil_a_encaisser_lignes")).split(QLatin1Char('\n'));
        QCOMPARE(lignes.size(), 3);
        QCOMPARE(lignes.front(), QStringLiteral("Camille Morel · ") + formaterPrix(1000));
        QCOMPARE(a.texte(QStringLiteral("accueil_resume")),
            QStringLiteral("5 rendez-vous aujourd'hui · 5 à encaisser"));
    }

    // Where each tap leads: the appointment and the creation screens are pushed (closing them
    // comes back home), the sections and the alerts' screens replace the home page.
    void navigation_data()
    {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("lieu");
        QTest::addColumn<bool>("empile");
        QTest::newRow("ligne") << "accueil_rdv_5"
                               << "/agenda/5" << true;
        QTest::newRow("à suivre") << "accueil_a_suivre_ouvrir"
                                  << "/agenda/5" << true;
        // The day shown goes along in the address, so the creation screen opens on the bench's
        // date.
        QTest::newRow("nouveau rendez-vous") << "accueil_nouveau_rdv"
                                             << "/agenda/nouveau?jour=2024-05-03" << true;
        QTest::newRow("nouveau client") << "accueil_nouveau_client"
                                        << "/clients/nouveau" << true;
        QTest::newRow("campagnes") << "accueil_campagnes"
                                   << "/campagnes" << false;
        QTest::newRow("chiffre d'affaires") << "accueil_chiffre_affaires"
                                            << "/chiffre-affaires" << false;
        QTest::newRow("voir l'agenda") << "accueil_voir_agenda"
                                       << "/agenda" << false;
        QTest::newRow("alerte Cal.com") << "accueil_alerte_calcom"
                                        << "/reglages/calcom" << false;
    }
    void navigation()
    {
        QFETCH(QString, cle);
        QFETCH(QString, lieu);
        QFETCH(bool, empile);
        Accueil a(Role::admin);
        a.banc.serveur.repondre(
            "GET", "/api/v1/rendez-vous", 200, liste({rdv(5, QTime(11, 0), QTime(12, 0), "reserve", 0)}));
        ConfigurationCalcom calcom;
        // Set for every row, not just the alert's own, so that all the clicks happen on the same
        // page content.
        calcom.erreurSynchronisation = QStringLiteral("Clé refusée");
        a.banc.conteneur->overrideWithValue(configurationCalcomProvider, calcom);
        a.application(1400);
        QVERIFY(a.attendre(QStringLiteral("accueil_rdv_5")));
        // Both the row and the alert are awaited before the target is looked up: an answer
        // arriving later could rebuild the page and leave the test holding a widget about to be
        // deleted.
        QVERIFY(a.attendre(QStringLiteral("accueil_alerte_calcom")));
        QWidget *cible = a.trouver(cle);
        // The key names the banner, but the tap belongs to the button inside it.
        if (cle == QLatin1String("accueil_alerte_calcom"))
            cible = cible->findChild<QPushButton *>();
        QVERIFY(cible && cible->isVisible());
        QTest::mouseClick(cible, Qt::LeftButton, {}, QPoint(20, cible->height() / 2));
        QTRY_COMPARE(a.banc.routeur()->location(), lieu);
        // A pushed screen leaves the home page in the router's stack, a replacing one removes it.
        // The page is searched both as an entry itself and inside one, so the check doesn't depend
        // on how it is wrapped.
        const QList<QWidget *> pages = a.banc.routeur()->pages();
        QCOMPARE(
            std::any_of(pages.begin(), pages.end(),
                [](QWidget *p) { return p->findChild<AccueilPage *>() || qobject_cast<AccueilPage *>(p); }),
            empile);
        if (empile) {
            // Closing a pushed screen must come back to "/", which holds only because the home
            // page was kept below.
            a.banc.routeur()->pop();
            QTRY_COMPARE(a.banc.routeur()->location(), QStringLiteral("/"));
        }
    }

    // A right click opens the appointment's menu, and so does a long press.
    void menuDuRendezVous()
    {
        Accueil a(Role::praticien);
        a.banc.serveur.repondre(
            "GET", "/api/v1/rendez-vous", 200, liste({rdv(5, QTime(11, 0), QTime(12, 0), "reserve", 0)}));
        a.ouvrir();
        QVERIFY(a.attendre(QStringLiteral("accueil_rdv_5")));
        QWidget *ligne = a.trouver(QStringLiteral("accueil_rdv_5"));
        // Remembered to prove at the end that neither gesture was also taken as a tap on the row,
        // which would have opened the appointment.
        const QString lieu = a.banc.routeur()->location();
        // Looks for a visible menu only, since one that was closed may still exist among the
        // page's children for a while.
        auto menu = [&]() -> QMenu * {
            for (QMenu *m : a.page->findChildren<QMenu *>(QStringLiteral("menu_rendez_vous")))
                if (m->isVisible())
                    return m;
            return nullptr;
        };
        QTest::mouseClick(ligne, Qt::RightButton, {}, QPoint(30, 10));
        QTRY_VERIFY(menu());
        // The first menu has to be gone before the long press, or the loop below would take it for
        // the menu it is waiting for.
        menu()->close();
        QTRY_VERIFY(!menu());
        // A later answer may rebuild the day's rows while the button is held, which ends that press:
        // press the row shown until its menu opens.
        const bool ouvert = QTest::qWaitFor(
            [&] {
                // Looked up again at each attempt, because the previous row may have been
                // replaced. Returning false when there is none simply leads to another attempt.
                QPointer<QWidget> l = a.trouver(QStringLiteral("accueil_rdv_5"));
                if (!l)
                    return false;
                QTest::mousePress(l, Qt::LeftButton, {}, QPoint(30, 10));
                // Holds the button until the menu opens, or until the row is deleted or hidden, in
                // which case this press can no longer succeed and the outer wait starts a new one.
                static_cast<void>(QTest::qWaitFor([&] { return menu() || !l || !l->isVisible(); }, 30000));
                // The release goes out only if the row still exists. It must happen even when the
                // menu has opened, so that the button isn't left pressed.
                if (l)
                    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(30, 10));
                return menu() != nullptr;
            },
            60000);
        QVERIFY(ouvert);
        menu()->close();
        // Neither opened the appointment.
        QCOMPARE(a.banc.routeur()->location(), lieu);
    }

    // By the window's width: the home app bar below 720 px (its account menu opens there), the
    // key caps from 720 px, two columns once the body leaves 1000 px beside the navigation.
    void largeurs_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<bool>("barre");
        QTest::addColumn<bool>("touches");
        QTest::addColumn<bool>("deuxColonnes");
        QTest::newRow("600") << 600 << true << false << false;
        // The window is wider than 1000 px, but the navigation rail takes its share and leaves the
        // body below that, so the page keeps a single column.
        QTest::newRow("1100, le rail à côté") << 1100 << false << true << false;
        QTest::newRow("1400") << 1400 << false << true << true;
    }
    void largeurs()
    {
        QFETCH(int, largeur);
        QFETCH(bool, barre);
        QFETCH(bool, touches);
        QFETCH(bool, deuxColonnes);
        Accueil a(Role::admin);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste({}));
        a.application(largeur);
        QVERIFY(a.attendre(QStringLiteral("accueil_actions_rapides")));
        QTRY_COMPARE(a.trouver(QStringLiteral("accueil_barre")) != nullptr, barre);
        QWidget *actions = a.trouver(QStringLiteral("accueil_actions_rapides"));
        QWidget *journee = a.trouver(QStringLiteral("accueil_journee"));
        // The two blocks may sit in different containers, so their positions are brought to the
        // window's coordinates before being compared.
        const QPoint pa = actions->mapTo(a.fenetre.get(), QPoint());
        const QPoint pj = journee->mapTo(a.fenetre.get(), QPoint());
        // Two columns means that the actions start beyond the right edge of the day's block.
        // Stacked in one column, they share the same horizontal space and this is false.
        QCOMPARE(pa.x() > pj.x() + journee->width(), deuxColonnes);
        QCOMPARE(actions->findChildren<Touche *>().size(), touches ? 3 : 0);
        // The two counts go together: with key caps, three of them and a single
        // "accueil_action_suite"; without, no cap and four of those.
        QCOMPARE(
            actions->findChildren<QWidget *>(QStringLiteral("accueil_action_suite")).size(), touches ? 1 : 4);
        // The rest concerns the home app bar, which only the 600 px row has.
        if (!barre)
            return;
        QWidget *b = a.trouver(QStringLiteral("accueil_barre"));
        QVERIFY(b->findChild<QWidget *>(QStringLiteral("bouton_rechercher")));
        QCOMPARE(b->findChild<LibelleElide *>()->texte(), QStringLiteral("Institut Les Tilleuls"));
        auto *compte = b->findChild<BoutonCompte *>();
        QVERIFY(compte && compte->isVisible() && !compte->etendu());
        QTest::mouseClick(compte, Qt::LeftButton);
        // The menu object must exist as soon as the click returns, while its display may take a
        // turn of the event loop, hence the wait that follows.
        QVERIFY(compte->menu());
        QTRY_VERIFY(compte->menu()->isVisible());
        compte->menu()->close();
    }

    // "Vendre un forfait" opens the palette in its sale mode, for a practitioner as well.
    void vendreUnForfait()
    {
        Accueil a(Role::praticien);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste({}));
        // Records each call with the widget it came from and the mode asked for. The lambda gets
        // its address, as the list has to be read once the click is done.
        std::vector<std::pair<QWidget *, bool>> appels;
        auto *journal = &appels;
        // The page stands alone here, with no frame to provide the palette, so the test supplies
        // the opening function and only notes how it is called.
        a.banc.conteneur->overrideWithValue(outilsCadreProvider,
            OutilsCadre{.ouvrirPalette = [journal](QWidget *contexte, bool vente) -> QCoro::Task<> {
                journal->emplace_back(contexte, vente);
                co_return;
            }});
        a.ouvrir(600);
        QVERIFY(a.attendre(QStringLiteral("accueil_vendre_forfait")));
        QTest::mouseClick(a.trouver(QStringLiteral("accueil_vendre_forfait")), Qt::LeftButton);
        QTRY_COMPARE(appels.size(), size_t(1));
        // The flag is the sale mode: the same function called with false would open the ordinary
        // palette.
        QVERIFY(appels.front().second);
        QVERIFY(appels.front().first && appels.front().first->window() == a.fenetre.get());
    }

    // A page left open moves to the new day on its own: at midnight, and after the machine wakes
    // (the clock jumps while the timers stood still), within a check.
    void apresMinuit_data()
    {
        QTest::addColumn<bool>("reveil");
        QTest::newRow("minuit") << false;
        QTest::newRow("réveil le lendemain") << true;
    }
    void apresMinuit()
    {
        QFETCH(bool, reveil);
        Accueil a(Role::praticien);
        // One minute before midnight, and before the page opens, so that it is first built for the
        // 3rd.
        a.banc.horloge.setNow(QDateTime(kJour, QTime(23, 59)));
        // The evening's appointment on its day, none the next.
        a.banc.serveur.repondreAvec("GET", "/api/v1/rendez-vous", [](const ServeurHttpTest::Requete &r) {
            const bool veille = r.parametre(QStringLiteral("du")) == QStringLiteral("2024-05-03");
            return ServeurHttpTest::Reponse{.statut = 200,
                .corps = liste(
                    veille ? QList{rdv(7, QTime(22, 0), QTime(23, 0), "effectue", 0)} : QList<QByteArray>{})};
        });
        a.ouvrir();
        QVERIFY(a.attendre(QStringLiteral("accueil_rdv_7")));
        QCOMPARE(a.texte(QStringLiteral("accueil_date")), QStringLiteral("VENDREDI 3 MAI"));
        if (reveil) {
            // The jump changes the time without the timers having run, so nothing tells the page
            // yet. Advancing by one check period lets the day watch notice that the date is
            // different.
            a.banc.horloge.jump(QDateTime(kJour.addDays(1), QTime(7, 45)));
            a.banc.horloge.advance(toolkit::DayWatch::checkPeriod);
        } else {
            // Stops at 23:59:59 to show that the page doesn't change early. The last second brings
            // midnight exactly, when the date has to move.
            a.banc.horloge.advance(std::chrono::seconds(59));
            QCOMPARE(a.texte(QStringLiteral("accueil_date")), QStringLiteral("VENDREDI 3 MAI"));
            a.banc.horloge.advance(std::chrono::seconds(1));
        }
        // Read with no wait: the date follows the clock at once, while the day's appointments need
        // a new answer and are polled for below.
        QCOMPARE(a.texte(QStringLiteral("accueil_date")), QStringLiteral("SAMEDI 4 MAI"));
        QVERIFY(QTest::qWaitFor([&] {
            return a.texte(QStringLiteral("accueil_journee_message"))
                == QStringLiteral("Aucun rendez-vous aujourd'hui.");
        }));
        QCOMPARE(a.texte(QStringLiteral("accueil_resume")), QStringLiteral("Aucun rendez-vous aujourd'hui"));
        // The last request covers a single day, with the same date at both ends.
        const auto derniere = a.banc.serveur.requetes("GET", "/api/v1/rendez-vous").constLast();
        QCOMPARE(derniere.parametres,
            (QList<std::pair<QString, QString>>{{"du", "2024-05-04"}, {"au", "2024-05-04"}}));
    }

    // Built again under the keyboard (the day read again, the window narrowed past the two columns),
    // the page hands it straight to the control under the same key in the new content: nothing
    // else has it in between (the frame around the page is nameless, the rail is not the page).
    void clavierReconstruit_data()
    {
        QTest::addColumn<bool>("retrecir");
        QTest::newRow("journée relue") << false;
        QTest::newRow("fenêtre rétrécie") << true;
    }
    void clavierReconstruit()
    {
        QFETCH(bool, retrecir);
        Accueil a(Role::admin);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste({}));
        a.ouvrir(1400);
        // Qt reports a focus widget only for the active window, so without activation the focus
        // checks below would have nothing to look at.
        a.fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.fenetre.get()));
        QVERIFY(QTest::qWaitFor(
            [&] { return a.texte(QStringLiteral("accueil_journee_message")).startsWith("Aucun"); }));
        QPointer<QWidget> avant = a.trouver(QStringLiteral("accueil_voir_agenda"));
        QVERIFY(avant);
        avant->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), avant.data());
        QStringList passages;
        // Only serves as the connection's context: it is destroyed before the list declared above
        // it, which ends the connection while the captured reference is still valid.
        QObject temoin;
        connect(qApp, &QApplication::focusChanged, &temoin, [&passages](QWidget *, QWidget *nouveau) {
            // A null widget means that nothing has the focus for a moment, and is ignored. A
            // nameless widget is recorded as an empty string, which still counts as an intruder at
            // the end.
            if (nouveau)
                passages << nouveau->objectName();
        });
        // From 1400 to 900 px the page falls back to one column, which rebuilds it without any new
        // answer. F5 does it through the agenda being read again.
        if (retrecir)
            a.fenetre->resize(900, 900);
        else
            QTest::keyClick(avant, Qt::Key_F5);
        QTRY_VERIFY(!avant || !avant->isVisible());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && focus->isVisible() && a.page->isAncestorOf(focus));
        QCOMPARE(focus->objectName(), QStringLiteral("accueil_voir_agenda"));
        // At least one passage must be recorded, or the check on intruders would succeed merely
        // because no focus change was seen. Once the expected key is removed, what remains is what
        // held the focus in between.
        QVERIFY(!passages.isEmpty());
        passages.removeAll(QStringLiteral("accueil_voir_agenda"));
        QVERIFY2(passages.isEmpty(), qPrintable(passages.join(u' ')));
    }

    // F5 and Ctrl+R ask the day's agenda, unavailabilities and revenue again, nothing of the alerts.
    void rafraichir_data()
    {
        // Both are stored as plain integers in the table and cast back to the Qt types when the
        // key is sent.
        QTest::addColumn<int>("touche");
        QTest::addColumn<int>("modificateurs");
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier);
    }
    void rafraichir()
    {
        QFETCH(int, touche);
        QFETCH(int, modificateurs);
        Accueil a(Role::admin);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste({}));
        a.ouvrir();
        QVERIFY(QTest::qWaitFor(
            [&] { return a.texte(QStringLiteral("accueil_journee_message")).startsWith("Aucun"); }));
        // Lets the requests of the first build all go out before they are counted, so that a late
        // one isn't taken for an effect of the key.
        QTest::qWait(100);
        QMap<QString, qsizetype> avant;
        const QStringList chemins{"/api/v1/rendez-vous", "/api/v1/indisponibilites",
            "/api/v1/chiffre-affaires", "/api/v1/sms", "/api/v1/calcom", "/api/v1/messages"};
        for (const QString &c : chemins)
            avant[c] = a.banc.serveur.requetes("GET", c).size();
        // The key is sent to the scrolling area inside the page, so the shortcut must work from
        // where the focus ordinarily is and not only on the page widget itself.
        a.trouver(QStringLiteral("accueil_defilement"))->setFocus();
        QTest::keyClick(a.trouver(QStringLiteral("accueil_defilement")), Qt::Key(touche),
            Qt::KeyboardModifiers(modificateurs));
        // Wanted requests are recognised by a count above the one noted before the key, since the
        // server keeps those of the first build as well.
        QVERIFY(QTest::qWaitFor([&] {
            return a.banc.serveur.requetes("GET", "/api/v1/chiffre-affaires").size()
                > avant["/api/v1/chiffre-affaires"];
        }));
        for (const QString &c : QStringList{"/api/v1/rendez-vous", "/api/v1/indisponibilites"})
            QTRY_VERIFY2(a.banc.serveur.requetes("GET", c).size() > avant[c], qPrintable(c));
        // Leaves time for an unwanted request to appear before checking that the alerts' routes
        // were asked nothing more.
        QTest::qWait(100);
        for (const QString &c : QStringList{"/api/v1/sms", "/api/v1/calcom", "/api/v1/messages"})
            QVERIFY2(a.banc.serveur.requetes("GET", c).size() == avant[c], qPrintable(c));
    }
};

// Supplies main() with a QApplication, which widgets require. The include after it is needed
// because classes with Q_OBJECT are declared in this source file, so their generated code has to
// be compiled with it.
QTEST_MAIN(TstAccueilPage)
#include "tst_accueil_page.moc"
