// The time grid driven with the pointer: taps, hover, the now line, the block's menu, and the drag
// that moves a booked appointment through the appointment actions (confirmation, request, refusal);
// its blocks, closings and absences reached by the keyboard and by assistive technologies, and the
// keyboard kept in the grid when what had it goes; the text of short bands.

#include "features_rendez_vous_presentation/banc_actions.h"
#include "support/arbre_accessible.h"

#include "core/animation.h"
#include "core/plateforme/canaux_provider.h"
#include "core/ui/pointeur.h"
#include "features/rendez_vous/presentation/widgets/bloc_rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include "host_support/fake_platform.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/clock/local_time.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using banc::Banc;
using banc::Reponse;

namespace {

const QDate kLundi(2025, 3, 10);

RendezVous rdv(int id, const QDate &jour, const QTime &debut, int minutes,
    StatutRendezVous statut = StatutRendezVous::reserve)
{
    RendezVous r = banc::rendezVous(id, statut);
    r.debut = QDateTime(jour, debut).toUTC();
    r.fin = r.debut.addSecs(minutes * 60);
    return r;
}

std::vector<QDate> semaine()
{
    std::vector<QDate> jours;
    for (int i = 0; i < 7; ++i)
        jours.push_back(kLundi.addDays(i));
    return jours;
}

GrilleHoraire *montrer(Banc &b, GrilleHoraire::Entrees entrees)
{
    // The colour mode is read from the device's preferences.
    struct Plateforme {
        toolkit::ChannelRegistry canaux;
        test_support::FakePlatform faux{canaux};
    };
    static Plateforme plateforme;
    b.conteneur->overrideWithValue(canauxProvider, &plateforme.canaux);
    auto *g = new GrilleHoraire(*b.conteneur, std::move(entrees), b.fenetre.get());
    auto *disposition = new QVBoxLayout(b.fenetre.get());
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(g);
    g->show();
    Banc::attendreTour();
    return g;
}

void souris(QWidget *cible, QEvent::Type type, QPointF position, Qt::MouseButton bouton = Qt::LeftButton,
    Qt::MouseButtons boutons = Qt::LeftButton)
{
    QMouseEvent e(type, position, cible->mapToGlobal(position), bouton, boutons, Qt::NoModifier);
    QApplication::sendEvent(cible, &e);
}

// Presses at `depart`, drags to `arrivee` (body coordinates) and lets go unless `lacher` is false.
void glisser(GrilleHoraire *g, QPointF depart, QPointF arrivee, bool lacher = true)
{
    QWidget *corps = g->corps();
    souris(corps, QEvent::MouseButtonPress, depart);
    souris(corps, QEvent::MouseMove, depart + QPointF(0, 12), Qt::NoButton);
    souris(corps, QEvent::MouseMove, arrivee, Qt::NoButton);
    if (lacher)
        souris(corps, QEvent::MouseButtonRelease, arrivee, Qt::LeftButton, Qt::NoButton);
    Banc::attendreTour();
}

// A closing of the institute over `minutes` from 12:00 on `jour`.
Indisponibilite fermeture(const QDate &jour, int minutes, MotifIndisponibilite motif)
{
    Indisponibilite i;
    i.id = 5;
    i.type = TypeIndisponibilite::fermeture;
    i.motif = motif;
    i.journeeEntiere = false;
    i.debut = QDateTime(jour, QTime(12, 0));
    i.fin = i.debut.addSecs(minutes * 60);
    i.dateDebut = i.dateFin = jour;
    return i;
}

// An unavailability of `jour` from `debut` to `fin` (the next midnight by default), absent names
// making it an absence.
Indisponibilite indisponibilite(int id, MotifIndisponibilite motif, const QDate &jour,
    QTime debut = QTime(0, 0), std::optional<QDateTime> fin = std::nullopt, const QStringList &absents = {})
{
    Indisponibilite i;
    i.id = id;
    i.type = absents.isEmpty() ? TypeIndisponibilite::fermeture : TypeIndisponibilite::absence;
    i.motif = motif;
    i.debut = QDateTime(jour, debut);
    i.fin = fin.value_or(QDateTime(jour.addDays(1), QTime(0, 0)));
    i.journeeEntiere = i.debut.time() == QTime(0, 0) && i.fin.time() == QTime(0, 0);
    i.dateDebut = jour;
    i.dateFin = i.fin.addSecs(-1).date();
    for (const QString &prenom : absents)
        i.praticiens.push_back({std::nullopt, int(i.praticiens.size()) + 1, QStringLiteral("Nom"), prenom});
    return i;
}

// A week whose Monday holds a strip of two absences (Claire all day, Inès and Léa in the
// afternoon), a closing at noon between two appointments, and whose Wednesday and Thursday morning
// are closed, an appointment on the Thursday afternoon.
GrilleHoraire::Entrees semaineFermee()
{
    const QDate jeudi = kLundi.addDays(3);
    return {.jours = semaine(),
        .rendezVous = {rdv(1, kLundi, QTime(14, 0), 60),
            rdv(2, kLundi, QTime(10, 0), 30, StatutRendezVous::effectue), rdv(3, jeudi, QTime(15, 0), 60)},
        .indisponibilites = {indisponibilite(8, MotifIndisponibilite::conges, kLundi, QTime(0, 0),
                                 std::nullopt, {QStringLiteral("Claire")}),
            indisponibilite(9, MotifIndisponibilite::formation, kLundi, QTime(14, 0),
                QDateTime(kLundi, QTime(16, 0)), {QStringLiteral("Inès"), QStringLiteral("Léa")}),
            indisponibilite(
                5, MotifIndisponibilite::autre, kLundi, QTime(12, 0), QDateTime(kLundi, QTime(13, 30))),
            indisponibilite(7, MotifIndisponibilite::fermetureExceptionnelle, kLundi.addDays(2), QTime(0, 0),
                QDateTime(jeudi, QTime(14, 0)))},
        .enteteJour = [](const QDate &) {}};
}

// The key of the widget that has the keyboard and the name assistive technologies give it.
QString focusEtNom()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return {};
    return w->objectName() + QStringLiteral(" | ")
        + QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

QPointF hautDe(const GrilleHoraire *g, const QString &cle, double dy = 10)
{
    const QRectF z = g->element(cle)->zone;
    return {z.center().x(), z.top() + dy};
}

} // namespace

class TstGrilleHoraire : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Paris");
        Animation::setDesactivees(true);
    }

    // The start moves by whole quarters from where the block was grabbed, within the range; the
    // move is confirmed with both starts and sent once; a drop where it started sends nothing.
    void deplacer_data()
    {
        QTest::addColumn<double>("dy");
        QTest::addColumn<QString>("apercu");
        QTest::addColumn<QString>("envoye");
        QTest::newRow("2 h 30 plus bas") << 160.0 << "12:30 – 13:30 · Camille Morel" << "2025-03-10T11:30:00.000Z";
        QTest::newRow("arrondi au quart supérieur") << 170.0 << "12:45 – 13:45 · Camille Morel"
                                                    << "2025-03-10T11:45:00.000Z";
        QTest::newRow("arrondi au quart inférieur") << 150.0 << "12:15 – 13:15 · Camille Morel"
                                                    << "2025-03-10T11:15:00.000Z";
        QTest::newRow("pas après 19:00") << 2000.0 << "19:00 – 20:00 · Camille Morel" << "2025-03-10T18:00:00.000Z";
        QTest::newRow("pas avant 08:00") << -600.0 << "08:00 – 09:00 · Camille Morel" << "2025-03-10T07:00:00.000Z";
        QTest::newRow("lâché où il était") << 4.0 << "" << "";
    }
    void deplacer()
    {
        QFETCH(double, dy);
        QFETCH(QString, apercu);
        QFETCH(QString, envoye);
        Banc b;
        GrilleHoraire *g = montrer(b, {.jours = {kLundi}, .rendezVous = {rdv(12, kLundi, QTime(10, 0), 60)}});
        const QPointF depart = hautDe(g, QStringLiteral("bloc_rendez_vous_12"));
        glisser(g, depart, depart + QPointF(0, dy), false);
        const auto element = g->element(QStringLiteral("grille_apercu_deplacement"));
        QCOMPARE(element ? element->texte : QString(), apercu);
        souris(g->corps(), QEvent::MouseButtonRelease, depart + QPointF(0, dy), Qt::LeftButton, Qt::NoButton);
        Banc::attendreTour();
        QVERIFY(!g->element(QStringLiteral("grille_apercu_deplacement")));
        if (envoye.isEmpty()) {
            QCOMPARE(b.messageDialogue(), QString());
            QVERIFY(b.depot->ecritures.isEmpty());
            return;
        }
        const QString heure = apercu.left(5);
        QCOMPARE(b.messageDialogue(),
            QStringLiteral("Camille Morel · Massage relaxant\nDu lun. 10 mars 2025 à 10:00\nau lun. 10 mars 2025 à ")
                + heure);
        QVERIFY(b.depot->ecritures.isEmpty());
        QVERIFY(b.presser(QStringLiteral("rdv_confirmer_deplacement")));
        QVERIFY(QTest::qWaitFor([&] { return !b.depot->ecritures.isEmpty(); }, 2000));
        QCOMPARE(b.depot->ecritures, QStringList{QStringLiteral("PATCH 12 {\"debut\":\"%1\"}").arg(envoye)});
    }

    // On the days the clocks change, the drop reads the time under the pointer as every block is
    // placed (a grid from 01:00): what the preview shows is what is sent; a time the clocks skip is
    // refused and sends nothing; a block of the repeated hour dropped where it was stays as it is.
    void deplacerLesJoursDeChangement_data()
    {
        QTest::addColumn<QDateTime>("debut"); // of the dragged hour-long block
        QTest::addColumn<double>("dy");
        QTest::addColumn<QString>("apercu");
        QTest::addColumn<QString>("envoye");
        const QDate printemps(2027, 3, 28), automne(2027, 10, 31);
        const auto utc
            = [](const QDate &jour, int h, int m) { return QDateTime(jour, QTime(h, m), Qt::UTC); };
        QTest::newRow("printemps, 10:00 une ligne plus bas")
            << utc(printemps, 8, 0) << 64.0 << "11:00 – 12:00 · Camille Morel"
            << "2027-03-28T09:00:00.000Z";
        QTest::newRow("printemps, 01:30 sur la ligne de 03:30")
            << utc(printemps, 0, 30) << 128.0 << "03:30 – 04:30 · Camille Morel"
            << "2027-03-28T01:30:00.000Z";
        QTest::newRow("printemps, 01:30 sur 02:30, qui n'existe pas")
            << utc(printemps, 0, 30) << 64.0
            << "02:30 · Cette heure n'existe pas ce jour-là (changement d'heure)."
            << "";
        QTest::newRow("automne, 10:00 une ligne plus haut")
            << utc(automne, 9, 0) << -64.0 << "09:00 – 10:00 · Camille Morel"
            << "2027-10-31T08:00:00.000Z";
        QTest::newRow("automne, 10:00 une ligne plus bas")
            << utc(automne, 9, 0) << 64.0 << "11:00 – 12:00 · Camille Morel"
            << "2027-10-31T10:00:00.000Z";
        QTest::newRow("automne, 01:30 sur 02:30, la première")
            << utc(automne.addDays(-1), 23, 30) << 64.0 << "02:30 – 02:30 · Camille Morel"
            << "2027-10-31T00:30:00.000Z";
        QTest::newRow("automne, 02:30 d'hiver lâché où il était") << utc(automne, 1, 30) << 4.0 << ""
                                                                  << "";
    }
    void deplacerLesJoursDeChangement()
    {
        QFETCH(QDateTime, debut);
        QFETCH(double, dy);
        QFETCH(QString, apercu);
        QFETCH(QString, envoye);
        const QDate jour = toolkit::localDay(debut);
        RendezVous r = banc::rendezVous(12, StatutRendezVous::reserve);
        r.debut = debut;
        r.fin = debut.addSecs(3600);
        // The grid starts at 01:00.
        RendezVous tot = rdv(13, jour, QTime(1, 0), 15, StatutRendezVous::effectue);
        Banc b;
        GrilleHoraire *g = montrer(b, {.jours = {jour}, .rendezVous = {tot, r}});
        const QPointF depart = hautDe(g, QStringLiteral("bloc_rendez_vous_12"));
        glisser(g, depart, depart + QPointF(0, dy), false);
        const auto element = g->element(QStringLiteral("grille_apercu_deplacement"));
        QCOMPARE(element ? element->texte : QString(), apercu);
        souris(g->corps(), QEvent::MouseButtonRelease, depart + QPointF(0, dy), Qt::LeftButton, Qt::NoButton);
        Banc::attendreTour();
        if (envoye.isEmpty()) {
            QCOMPARE(b.messageDialogue(), QString());
            QVERIFY(b.depot->ecritures.isEmpty());
            if (!apercu.isEmpty())
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        return b.texteAnnonce()
                            == QStringLiteral("Cette heure n'existe pas ce jour-là (changement d'heure).");
                    },
                    2000));
            return;
        }
        QVERIFY(b.messageDialogue().endsWith(QStringLiteral(" à ") + apercu.left(5)));
        QVERIFY(b.presser(QStringLiteral("rdv_confirmer_deplacement")));
        QVERIFY(QTest::qWaitFor([&] { return !b.depot->ecritures.isEmpty(); }, 2000));
        QCOMPARE(b.depot->ecritures, QStringList{QStringLiteral("PATCH 12 {\"debut\":\"%1\"}").arg(envoye)});
    }

    // Refused by Cal.com, the move is offered the override and sent again with its flag, without
    // a second confirmation.
    void refusOuvrePassage()
    {
        Banc b;
        b.depot->reponses.push_back(Reponse{banc::refus(409, QStringLiteral("creneau_refuse"))});
        GrilleHoraire *g = montrer(b, {.jours = {kLundi}, .rendezVous = {rdv(12, kLundi, QTime(10, 0), 60)}});
        const QPointF depart = hautDe(g, QStringLiteral("bloc_rendez_vous_12"));
        glisser(g, depart, depart + QPointF(0, 64));
        QVERIFY(b.presser(QStringLiteral("rdv_confirmer_deplacement")));
        QVERIFY(QTest::qWaitFor([&] { return b.bouton(QStringLiteral("rdv_passer_outre_calcom")); }, 2000));
        QVERIFY(b.presser(QStringLiteral("rdv_passer_outre_calcom")));
        QVERIFY(QTest::qWaitFor([&] { return b.depot->ecritures.size() == 2; }, 2000));
        QCOMPARE(b.depot->ecritures.at(1),
            QStringLiteral("PATCH 12 {\"debut\":\"2025-03-10T10:00:00.000Z\",\"forcer\":true}"));
        QVERIFY(QTest::qWaitFor([&] { return b.texteAnnonce().startsWith(QStringLiteral("Rendez-vous déplacé")); }, 2000));
    }

    // In the week, the column under the pointer gives the day; the compact preview shows the time.
    void deplacerAUnAutreJour()
    {
        Banc b(1100, 800);
        std::vector<QDateTime> recus;
        GrilleHoraire *g = montrer(b,
            {.jours = semaine(),
                .rendezVous = {rdv(12, kLundi, QTime(10, 0), 60)},
                .deplacer = [&recus](RendezVous, QDateTime debut) -> QCoro::Task<> {
                    recus.push_back(debut);
                    co_return;
                }});
        const QPointF depart = hautDe(g, QStringLiteral("bloc_rendez_vous_12"));
        const QRectF mercredi = g->element(QStringLiteral("grille_colonne_2025-03-12"))->zone;
        glisser(g, depart, QPointF(mercredi.center().x(), depart.y() + 64), false);
        const auto apercu = g->element(QStringLiteral("grille_apercu_deplacement"));
        QVERIFY(apercu);
        QCOMPARE(apercu->texte, QStringLiteral("11:00"));
        QCOMPARE(apercu->zone.left(), mercredi.left() + 1);
        // The block left behind is drawn faded; it is still where it was.
        QVERIFY(g->element(QStringLiteral("bloc_rendez_vous_12")));
        souris(g->corps(), QEvent::MouseButtonRelease, QPointF(mercredi.center().x(), depart.y() + 64),
            Qt::LeftButton, Qt::NoButton);
        QCOMPARE(recus, std::vector<QDateTime>{QDateTime(kLundi.addDays(2), QTime(11, 0))});
    }

    void echapAbandonne()
    {
        Banc b;
        GrilleHoraire *g = montrer(b, {.jours = {kLundi}, .rendezVous = {rdv(12, kLundi, QTime(10, 0), 60)}});
        const QPointF depart = hautDe(g, QStringLiteral("bloc_rendez_vous_12"));
        glisser(g, depart, depart + QPointF(0, 128), false);
        QVERIFY(g->element(QStringLiteral("grille_apercu_deplacement")));
        QTest::keyClick(g->corps(), Qt::Key_Escape);
        QVERIFY(!g->element(QStringLiteral("grille_apercu_deplacement")));
        souris(g->corps(), QEvent::MouseButtonRelease, depart + QPointF(0, 128), Qt::LeftButton, Qt::NoButton);
        Banc::attendreTour();
        QCOMPARE(b.messageDialogue(), QString());
        QVERIFY(b.depot->ecritures.isEmpty());
    }

    void seulsLesReservesSeDeplacent_data()
    {
        QTest::addColumn<int>("statut");
        QTest::newRow("effectué") << int(StatutRendezVous::effectue);
        QTest::newRow("annulé") << int(StatutRendezVous::annule);
        QTest::newRow("absent") << int(StatutRendezVous::absent);
    }
    void seulsLesReservesSeDeplacent()
    {
        QFETCH(int, statut);
        Banc b;
        GrilleHoraire *g = montrer(b,
            {.jours = {kLundi}, .rendezVous = {rdv(12, kLundi, QTime(10, 0), 60, StatutRendezVous(statut))}});
        const QPointF depart = hautDe(g, QStringLiteral("bloc_rendez_vous_12"));
        glisser(g, depart, depart + QPointF(0, 128), false);
        QVERIFY(!g->element(QStringLiteral("grille_apercu_deplacement")));
        souris(g->corps(), QEvent::MouseButtonRelease, depart + QPointF(0, 128), Qt::LeftButton, Qt::NoButton);
        Banc::attendreTour();
        QCOMPARE(b.messageDialogue(), QString());
    }

    // A tap on a block opens it; on a free quarter, the form at that quarter (or the page's own
    // action); hovering a free quarter offers it, in full in the day view, the time in the week.
    void tapsEtSurvol()
    {
        Banc b;
        std::vector<QDateTime> creneaux;
        GrilleHoraire *g = montrer(b, {.jours = {kLundi}, .rendezVous = {rdv(12, kLundi, QTime(14, 0), 60)}});
        const QRectF colonne = g->element(QStringLiteral("grille_colonne_2025-03-10"))->zone;
        const QPointF quart(colonne.center().x(), 64 * 2.5 + 3);
        souris(g->corps(), QEvent::MouseMove, quart, Qt::NoButton, Qt::NoButton);
        const auto survol = g->element(QStringLiteral("grille_survol"));
        QVERIFY(survol);
        QCOMPARE(survol->texte, QStringLiteral("+ 10:30  Nouveau rendez-vous"));
        QCOMPARE(survol->zone, QRectF(colonne.left() + 1, 160, colonne.width() - 2, 16));
        // Not over a block.
        souris(g->corps(), QEvent::MouseMove, hautDe(g, QStringLiteral("bloc_rendez_vous_12")), Qt::NoButton,
            Qt::NoButton);
        QVERIFY(!g->element(QStringLiteral("grille_survol")));

        QTest::mouseClick(g->corps(), Qt::LeftButton, {}, quart.toPoint());
        Banc::attendreTour();
        QCOMPARE(b.routeur->location(), QStringLiteral("/agenda/nouveau?jour=2025-03-10&heure=10:30"));
        QTest::mouseClick(g->corps(), Qt::LeftButton, {}, hautDe(g, QStringLiteral("bloc_rendez_vous_12")).toPoint());
        Banc::attendreTour();
        QCOMPARE(b.routeur->location(), QStringLiteral("/agenda/12"));

        Banc s(1100, 800);
        std::vector<QDate> entetes;
        GrilleHoraire *gs = montrer(s,
            {.jours = semaine(),
                .creneauLibre = [&creneaux](const QDateTime &debut) { creneaux.push_back(debut); },
                .enteteJour = [&entetes](const QDate &jour) { entetes.push_back(jour); }});
        const QRectF mardi = gs->element(QStringLiteral("grille_colonne_2025-03-11"))->zone;
        const QPointF quartMardi(mardi.center().x(), 6 * 64 + 20);
        souris(gs->corps(), QEvent::MouseMove, quartMardi, Qt::NoButton, Qt::NoButton);
        QCOMPARE(gs->element(QStringLiteral("grille_survol"))->texte, QStringLiteral("14:15"));
        QTest::mouseClick(gs->corps(), Qt::LeftButton, {}, quartMardi.toPoint());
        QCOMPARE(creneaux, std::vector<QDateTime>{QDateTime(kLundi.addDays(1), QTime(14, 15))});
        QTest::mouseClick(s.trouver<QWidget>(QStringLiteral("grille_jour_2025-03-13")), Qt::LeftButton);
        QCOMPARE(entetes, std::vector<QDate>{kLundi.addDays(3)});
    }

    // Each block of the week is an object of its own for assistive technologies (time, client,
    // service, status; Press opens it) and for the keyboard: Tab reaches the blocks day after day
    // and by start, Up and Down go back and on, Enter opens one. A reload keeps the keyboard on the
    // same appointment and puts a new block in its place in the order.
    void blocsAuClavier()
    {
        Banc b(1100, 800);
        b.fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.fenetre.get()));
        GrilleHoraire::Entrees entrees{.jours = semaine(),
            .rendezVous = {rdv(3, kLundi.addDays(2), QTime(9, 0), 60), rdv(1, kLundi, QTime(14, 0), 60),
                rdv(2, kLundi, QTime(10, 0), 30, StatutRendezVous::effectue)}};
        entrees.rendezVous[0].clientPrenom = QStringLiteral("Léa");
        GrilleHoraire *g = montrer(b, entrees);
        QWidget *bloc = g->corps()->findChild<QWidget *>(QStringLiteral("bloc_rendez_vous_2"));
        QVERIFY(bloc);
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(bloc);
        QCOMPARE(
            i->text(QAccessible::Name), QStringLiteral("10:00, Camille Morel, Massage relaxant, Effectué"));
        QCOMPARE(i->role(), QAccessible::Button);
        QVERIFY(!i->state().invisible);
        QVERIFY(g->element(QStringLiteral("bloc_rendez_vous_2"))
                    ->zone.contains(QRectF(bloc->geometry()).center()));
        bool dansLaGrille = false;
        for (QAccessibleInterface *p = i->parent(); p; p = p->parent())
            dansLaGrille = dansLaGrille || p->object() == g;
        QVERIFY(dansLaGrille);

        const auto suivant = [](Qt::Key touche) {
            QTest::keyClick(QApplication::focusWidget(), touche);
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        g->defilement()->setFocus(Qt::TabFocusReason);
        QCOMPARE(suivant(Qt::Key_Tab), QStringLiteral("bloc_rendez_vous_2"));
        QCOMPARE(suivant(Qt::Key_Tab), QStringLiteral("bloc_rendez_vous_1"));
        QCOMPARE(suivant(Qt::Key_Down), QStringLiteral("bloc_rendez_vous_3"));
        QCOMPARE(suivant(Qt::Key_Up), QStringLiteral("bloc_rendez_vous_1"));

        entrees.rendezVous.push_back(rdv(4, kLundi, QTime(8, 0), 30));
        g->setEntrees(entrees);
        Banc::attendreTour();
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("bloc_rendez_vous_1"));
        g->defilement()->setFocus(Qt::TabFocusReason);
        QCOMPARE(suivant(Qt::Key_Tab), QStringLiteral("bloc_rendez_vous_4"));
        QCOMPARE(suivant(Qt::Key_Tab), QStringLiteral("bloc_rendez_vous_2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Banc::attendreTour();
        QCOMPARE(b.routeur->location(), QStringLiteral("/agenda/2"));
        i = QAccessible::queryAccessibleInterface(
            g->corps()->findChild<QWidget *>(QStringLiteral("bloc_rendez_vous_3")));
        QCOMPARE(i->text(QAccessible::Name), QStringLiteral("09:00, Léa Morel, Massage relaxant, Réservé"));
        i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        Banc::attendreTour();
        QCOMPARE(b.routeur->location(), QStringLiteral("/agenda/3"));
    }

    // The night the clocks go back, Claire at 02:30 summer time, Léa at 02:45 summer time and Inès at
    // 02:30 winter time share the same pixels: each block says which 02:30 it is, in what it paints
    // and in its name. In the week, a block too narrow for its run puts its time on a line of its
    // own and the rest under it; a block with room, or too short for two lines, keeps one line.
    void heureRepetee_data()
    {
        QTest::addColumn<bool>("semaine");
        QTest::addColumn<QStringList>("textes");
        QTest::newRow("jour") << false
                              << QStringList{"1 02:30 été · Claire Morel\nMassage relaxant",
                                     "2 02:45 été · Léa Morel\nMassage relaxant",
                                     "3 02:30 hiver · Inès Morel\nMassage relaxant",
                                     "4 10:00 · Sarah Morel\nMassage relaxant",
                                     "5 09:00 · Emma Morel",
                                     "6 09:00 · Marguerite Morel\nMassage relaxant"};
        QTest::newRow("semaine") << true
                                 << QStringList{"1 02:30\nété Claire", "2 02:45\nété Léa",
                                        "3 02:30\nhiver Inès", "4 10:00 Sarah", "5 09:00 Emma",
                                        "6 09:00\nMarguerite"};
    }
    void heureRepetee()
    {
        QFETCH(bool, semaine);
        QFETCH(QStringList, textes);
        const QDate automne(2027, 10, 31);
        const auto a = [&](int id, const QDateTime &debut, int minutes, const char *prenom) {
            RendezVous r = banc::rendezVous(id);
            r.debut = debut.toUTC();
            r.fin = r.debut.addSecs(minutes * 60);
            r.clientPrenom = QString::fromUtf8(prenom);
            return r;
        };
        const auto utc = [&](int h, int m) { return QDateTime(automne, QTime(h, m), Qt::UTC); };
        GrilleHoraire::Entrees entrees{
            .rendezVous = {a(1, utc(0, 30), 45, "Claire"), a(2, utc(0, 45), 45, "Léa"),
                a(3, utc(1, 30), 45, "Inès"), a(4, QDateTime(automne, QTime(10, 0)), 60, "Sarah"),
                a(5, QDateTime(automne, QTime(9, 0)), 15, "Emma"),
                a(6, QDateTime(automne, QTime(9, 0)), 60, "Marguerite")}};
        for (int i = semaine ? -6 : 0; i <= 0; ++i)
            entrees.jours.push_back(automne.addDays(i));
        Banc b(1100, 800);
        GrilleHoraire *g = montrer(b, entrees);
        QStringList obtenus;
        for (const RendezVous &r : entrees.rendezVous) {
            const auto element = g->element(QStringLiteral("bloc_rendez_vous_%1").arg(r.id));
            obtenus << QString::number(r.id) + QLatin1Char(' ') + (element ? element->texte : QString());
        }
        QCOMPARE(obtenus, textes);
        const auto nom = [&](int id) {
            QWidget *bloc = g->corps()->findChild<QWidget *>(QStringLiteral("bloc_rendez_vous_%1").arg(id));
            return bloc ? QAccessible::queryAccessibleInterface(bloc)->text(QAccessible::Name) : QString();
        };
        QCOMPARE(nom(1), QStringLiteral("02:30 (heure d'été), Claire Morel, Massage relaxant, Réservé"));
        QCOMPARE(nom(3), QStringLiteral("02:30 (heure d'hiver), Inès Morel, Massage relaxant, Réservé"));
        QCOMPARE(nom(4), QStringLiteral("10:00, Sarah Morel, Massage relaxant, Réservé"));
    }

    // The closings and absences are objects of their own too (what they are and when; Press opens
    // them), with their day for the keyboard and for assistive technologies: Tab goes from a day's
    // header to its strip of absences, then to its bands and blocks from the top down, then to the
    // next day; a band over two days is on each. Enter, the Press action and the mouse open what
    // the mouse opens: the band's unavailability, the first of the strip's; the mouse leaves the
    // keyboard on what it opened, for when that closes.
    void indisponibilitesAuClavier()
    {
        Banc b(1100, 800);
        b.fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.fenetre.get()));
        QList<int> ouvertes;
        GrilleHoraire::Entrees entrees = semaineFermee();
        entrees.ouvrirIndisponibilite = [&ouvertes](const Indisponibilite &i) { ouvertes << i.id; };
        GrilleHoraire *g = montrer(b, entrees);

        const QStringList elements{
            QStringLiteral("grille_absences_2025-03-10 | Claire absent(e) · Congés, lundi 10 mars, toute la "
                           "journée ; Absents : Inès, Léa · Formation, de 14:00 à 16:00"),
            QStringLiteral("bloc_rendez_vous_2 | 10:00, Camille Morel, Massage relaxant, Effectué"),
            QStringLiteral(
                "grille_indisponibilite_5 | Institut fermé · Autre, lundi 10 mars, de 12:00 à 13:30"),
            QStringLiteral("bloc_rendez_vous_1 | 14:00, Camille Morel, Massage relaxant, Réservé"),
            QStringLiteral(
                "grille_indisponibilite_7 | Institut fermé · Fermeture exceptionnelle, mercredi 12 mars, "
                "toute la journée"),
            QStringLiteral(
                "grille_indisponibilite_7 | Institut fermé · Fermeture exceptionnelle, jeudi 13 mars, "
                "jusqu’à 14:00"),
            QStringLiteral("bloc_rendez_vous_3 | 15:00, Camille Morel, Massage relaxant, Réservé")};
        const auto entete = [](int jour, const char *nom) {
            return QStringLiteral("grille_jour_%1 | %2")
                .arg(kLundi.addDays(jour).toString(Qt::ISODate), QString::fromUtf8(nom));
        };
        const QStringList attendus{entete(0, "lundi 10 mars"), elements[0], elements[1], elements[2],
            elements[3], entete(1, "mardi 11 mars"), entete(2, "mercredi 12 mars"), elements[4],
            entete(3, "jeudi 13 mars"), elements[5], elements[6], entete(4, "vendredi 14 mars"),
            entete(5, "samedi 15 mars"), entete(6, "dimanche 16 mars")};

        // Read in that order, each with the actions of a button.
        QStringList lus;
        for (QAccessibleInterface *i : arbre::montres(arbre::interfaceDe(g->corps())))
            if (i->object() != g->corps()) {
                QVERIFY(arbre::agit(i));
                lus << i->object()->objectName() + QStringLiteral(" | ") + i->text(QAccessible::Name);
            }
        QCOMPARE(lus, elements);

        // Tab from the grid's scroll area, where a click leaves the keys; Enter on each closing.
        g->defilement()->setFocus(Qt::MouseFocusReason);
        QStringList arrets;
        for (qsizetype n = 0; n < attendus.size(); ++n) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            arrets << focusEtNom();
            const QString cle = QApplication::focusWidget()->objectName();
            if (cle.startsWith(QStringLiteral("grille_indisponibilite_"))
                || cle.startsWith(QStringLiteral("grille_absences_")))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(arrets, attendus);
        QCOMPARE(ouvertes, (QList<int>{8, 5, 7, 7}));

        ouvertes.clear();
        arbre::presser(
            arbre::interfaceDe(g->corps()->findChild<QWidget *>(QStringLiteral("grille_indisponibilite_5"))));
        QCOMPARE(ouvertes, QList<int>{5});
        ouvertes.clear();
        QTest::mouseClick(g->corps(), Qt::LeftButton, {},
            hautDe(g, QStringLiteral("grille_absences_2025-03-10"), 5).toPoint());
        QCOMPARE(ouvertes, QList<int>{8});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("grille_absences_2025-03-10"));
    }

    // When what has the keyboard leaves the grid (an unavailability deleted, an appointment moved
    // away), the keyboard goes to the day's next element, else to the day's header, else (the day
    // view has none) to the day's element before; never to the grid's scroll area.
    void focusApresDisparition_data()
    {
        QTest::addColumn<bool>("semaine");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("bande, l'élément suivant du jour") << true << "grille_indisponibilite_5"
                                                          << "bloc_rendez_vous_1";
        QTest::newRow("bandeau, l'élément suivant du jour") << true << "grille_absences_2025-03-10"
                                                            << "bloc_rendez_vous_2";
        QTest::newRow("dernier du jour, son entête") << true << "bloc_rendez_vous_1"
                                                     << "grille_jour_2025-03-10";
        QTest::newRow("dernier du jour sans entête, l'élément d'avant") << false << "bloc_rendez_vous_1"
                                                                        << "grille_indisponibilite_5";
    }
    void focusApresDisparition()
    {
        QFETCH(bool, semaine);
        QFETCH(QString, focus);
        QFETCH(QString, attendu);
        Banc b(1100, 800);
        b.fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.fenetre.get()));
        GrilleHoraire::Entrees entrees = semaineFermee();
        if (!semaine) {
            entrees.jours = {kLundi};
            entrees.enteteJour = nullptr;
        }
        GrilleHoraire *g = montrer(b, entrees);
        QWidget *element = g->corps()->findChild<QWidget *>(focus);
        QVERIFY(element);
        element->setFocus(Qt::TabFocusReason);

        // Without what had the keyboard.
        const auto garder = [&](auto &liste, auto &&garde) {
            liste.erase(std::remove_if(liste.begin(), liste.end(), [&](const auto &x) { return !garde(x); }),
                liste.end());
        };
        garder(entrees.rendezVous,
            [&](const RendezVous &r) { return focus != QStringLiteral("bloc_rendez_vous_%1").arg(r.id); });
        garder(entrees.indisponibilites, [&](const Indisponibilite &i) {
            return focus != QStringLiteral("grille_indisponibilite_%1").arg(i.id)
                && (focus != QStringLiteral("grille_absences_2025-03-10") || !i.touche(kLundi)
                    || i.type != TypeIndisponibilite::absence);
        });
        g->setEntrees(entrees);
        Banc::attendreTour();
        for (QWidget *w : g->corps()->findChildren<QWidget *>(focus))
            QVERIFY(!w->isVisible());
        QCOMPARE(
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), attendu);
        QVERIFY(QApplication::focusWidget()->isVisible());
    }

    // A band writes its text only in the lines it holds: a quarter-hour band shows its hatching
    // alone, the same whatever its text; half an hour holds one line.
    void texteDesBandes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("texte");
        QTest::newRow("un quart d'heure") << 15 << false;
        QTest::newRow("une demi-heure") << 30 << true;
    }
    void texteDesBandes()
    {
        QFETCH(int, minutes);
        QFETCH(bool, texte);
        const auto rendu = [&](MotifIndisponibilite motif) {
            Banc b;
            GrilleHoraire *g
                = montrer(b, {.jours = {kLundi}, .indisponibilites = {fermeture(kLundi, minutes, motif)}});
            const QRectF bande = g->element(QStringLiteral("grille_indisponibilite_5"))->zone;
            // The band and what lies under it, down to the next hour's line.
            return g->corps()
                ->grab(QRect(int(bande.left()), int(bande.top()), int(bande.width()), 40))
                .toImage();
        };
        QCOMPARE(rendu(MotifIndisponibilite::conges) != rendu(MotifIndisponibilite::formation), texte);
    }

    // A block draws each line whole or not at all, at every height a duration gives it, in the day
    // and in the week, wide or narrow: the letters of each line drawn, from its font's ascent to its
    // descent, lie inside the block, between its margins; a line that would be cut is left out, and
    // the others all show (the day's two lines from half an hour on; the week's run breaks in two
    // where it is too narrow and the block holds two lines).
    void lignesEntieres_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("semaine");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("lignes");
        for (const int largeur : {1440, 600})
            for (const bool semaine : {false, true})
                for (const int minutes : {10, 15, 20, 25, 30, 45, 60}) {
                    const bool deux = minutes >= 30 && (!semaine || largeur == 600);
                    QTest::addRow("%d min, %s, %d px", minutes, semaine ? "semaine" : "jour", largeur)
                        << minutes << semaine << largeur << (deux ? 2 : 1);
                }
    }
    void lignesEntieres()
    {
        QFETCH(int, minutes);
        QFETCH(bool, semaine);
        QFETCH(int, largeur);
        QFETCH(int, lignes);
        RendezVous r = rdv(1, kLundi, QTime(10, 0), minutes);
        r.clientPrenom = QStringLiteral("Marguerite");
        r.praticien = MembreEquipe{3, QStringLiteral("Moreau"), QStringLiteral("Inès"), std::nullopt};
        Banc b(largeur, 800);
        GrilleHoraire *g
            = montrer(b, {.jours = semaine ? ::semaine() : std::vector<QDate>{kLundi}, .rendezVous = {r}});
        const auto element = g->element(QStringLiteral("bloc_rendez_vous_1"));
        QVERIFY(element);
        const QRectF bloc = element->zone;
        const bloc_rendez_vous::Peintre peintre;
        const auto dessinees = peintre.disposer(bloc, bloc_rendez_vous::textes(r, semaine, true), semaine);
        QCOMPARE(int(dessinees.size()), lignes);
        QCOMPARE(int(element->texte.split(QLatin1Char('\n')).size()), lignes);
        for (const bloc_rendez_vous::LignePeinte &l : dessinees) {
            const QFontMetricsF &m = l.gras ? peintre.mesureGras : peintre.mesure;
            QVERIFY2(l.origine.y() - m.ascent() >= bloc.top() && l.origine.y() + m.descent() <= bloc.bottom(),
                qPrintable(l.texte));
            QVERIFY(l.origine.x() > bloc.left() && l.origine.x() + l.largeur < bloc.right());
            QVERIFY(!l.texte.isEmpty());
        }
    }

    // The line of the current time sits in today's column only, within the range, and follows the
    // clock every minute.
    void ligneMaintenant()
    {
        toolkit::FakeClock horloge(QDateTime(kLundi.addDays(1), QTime(10, 30)).toUTC());
        Banc b(1100, 800, &horloge);
        GrilleHoraire *g = montrer(b, {.jours = semaine()});
        const QRectF mardi = g->element(QStringLiteral("grille_colonne_2025-03-11"))->zone;
        auto ligne = g->element(QStringLiteral("grille_maintenant"));
        QVERIFY(ligne);
        QCOMPARE(ligne->zone.left(), mardi.left() - 4);
        QCOMPARE(ligne->zone.center().y(), 160.0);
        horloge.advance(std::chrono::seconds(60));
        QCOMPARE(g->element(QStringLiteral("grille_maintenant"))->zone.center().y(), 160.0 + 64.0 / 60);
        horloge.advance(std::chrono::minutes(10 * 60));
        QVERIFY(!g->element(QStringLiteral("grille_maintenant")));

        Banc autre(1100, 800, &horloge);
        horloge.setNow(QDateTime(kLundi.addDays(7), QTime(10, 30)).toUTC());
        QVERIFY(!montrer(autre, {.jours = semaine()})->element(QStringLiteral("grille_maintenant")));
    }

    // The context menu: a right click on any block; a long press on a booked one released where it
    // was pressed opens it too, a long press on another one at once.
    void menu_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("appuiLong");
        QTest::newRow("clic droit") << int(StatutRendezVous::effectue) << false;
        QTest::newRow("appui long, réservé") << int(StatutRendezVous::reserve) << true;
        QTest::newRow("appui long, effectué") << int(StatutRendezVous::effectue) << true;
    }
    void menu()
    {
        QFETCH(int, statut);
        QFETCH(bool, appuiLong);
        Banc b;
        GrilleHoraire *g = montrer(b,
            {.jours = {kLundi}, .rendezVous = {rdv(12, kLundi, QTime(10, 0), 60, StatutRendezVous(statut))}});
        g->corps()->findChild<Pointeur *>()->setDelaiAppuiLong(std::chrono::milliseconds(10));
        const QPointF point = hautDe(g, QStringLiteral("bloc_rendez_vous_12"));
        const auto menuOuvert = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
                    return m;
            return static_cast<QMenu *>(nullptr);
        };
        if (!appuiLong) {
            souris(g->corps(), QEvent::MouseButtonPress, point, Qt::RightButton, Qt::RightButton);
            souris(g->corps(), QEvent::MouseButtonRelease, point, Qt::RightButton, Qt::NoButton);
        } else {
            souris(g->corps(), QEvent::MouseButtonPress, point);
            QTest::qWait(40);
            if (StatutRendezVous(statut) == StatutRendezVous::reserve) {
                QVERIFY(!menuOuvert());
                souris(g->corps(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
            }
        }
        QVERIFY(QTest::qWaitFor([&] { return menuOuvert() != nullptr; }, 2000));
        QVERIFY(menuOuvert()->findChild<QObject *>(QStringLiteral("menu_rdv_ouvrir")));
        menuOuvert()->close();
        Banc::attendreTour();
        QVERIFY(b.depot->ecritures.isEmpty());
    }
};

QTEST_MAIN(TstGrilleHoraire)
#include "tst_grille_horaire.moc"
