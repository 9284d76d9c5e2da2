// The appointment card of the list: what it says of the amount and the service, where a tap
// leads, and the swipe that marks a booked appointment done.

#include "features_rendez_vous_presentation/banc_actions.h"

#include "core/animation.h"
#include "core/plateforme/canaux_provider.h"
#include "host_support/fake_platform.h"

#include "toolkit/channels/channel_registry.h"
#include "core/formatage.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/pastille.h"
#include "features/rendez_vous/presentation/widgets/carte_rendez_vous.h"

#include <QVBoxLayout>

#include <cmath>

using banc::Banc;

namespace {

// The appointment bench, with the platform channels that the colour mode's preference reads.
struct BancCarte {
    // Members are built from top to bottom, so the registry must come before the platform, which
    // takes it in its constructor. Destruction runs the other way: the bench goes first, while the
    // registry whose address its container was given still exists.
    toolkit::ChannelRegistry canaux;
    test_support::FakePlatform plateforme{canaux};
    Banc b;
    // The override must be in place before a card is built from the container, which is why it
    // sits in the constructor. It hands over the address of a member, so a copied or moved bench
    // would keep pointing at the first one's registry.
    BancCarte() { b.conteneur->overrideWithValue(canauxProvider, &canaux); }
};

// The window is the card's parent and deletes it, so callers must not. Call this once per bench:
// QWidget refuses a second layout while one is installed.
CarteRendezVous *poser(Banc &b, const RendezVous &r)
{
    auto *carte = new CarteRendezVous(*b.conteneur, r, b.fenetre.get());
    b.fenetre->setLayout(new QVBoxLayout);
    b.fenetre->layout()->addWidget(carte);
    // The expanding spacer takes the spare height, so the card isn't stretched to fill the window.
    // The layout owns it.
    b.fenetre->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    carte->show();
    Banc::attendreTour();
    return carte;
}

// The amount element's words: a pill's label, a plain text, or nothing.
QString montant(Banc &b, int id)
{
    // An absent element gives a null pointer, which both casts pass through, so the result is an
    // empty string and equals the "" of the data rows. The prefix tells a pill from a plain label
    // carrying the same words.
    QWidget *w = b.trouver(QStringLiteral("montant_rendez_vous_%1").arg(id));
    if (auto *p = qobject_cast<Pastille *>(w))
        return QStringLiteral("pastille ") + p->libelle();
    if (auto *l = qobject_cast<QLabel *>(w))
        return QStringLiteral("texte ") + l->text();
    return {};
}

} // namespace

class TstCarteRendezVous : public QObject {
    Q_OBJECT

private slots:
    // With animations off, the card's return after a swipe can be checked after one turn of the
    // event loop.
    void initTestCase() { Animation::setDesactivees(true); }

    void contenu_data()
    {
        // Column names and types must match the QFETCH lines of contenu() exactly, hence the casts
        // to qint64 and int in the rows.
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("commence");
        QTest::addColumn<qint64>("reste");
        QTest::addColumn<int>("forfait"); // sessions left, -1 for none, 0 without counts
        QTest::addColumn<bool>("praticien");
        QTest::addColumn<QString>("montant");
        QTest::addColumn<QString>("service");

        // The expected price goes through the application's own formatter, so the rows check the
        // choice of element and wording, not how a price is written.
        const QString du = formaterPrix(4500);
        QTest::newRow("réservé, à venir") << int(StatutRendezVous::reserve) << false << qint64(4500) << -1 << true
                                          << "texte " + du << "Massage relaxant · avec Inès";
        QTest::newRow("réservé, commencé") << int(StatutRendezVous::reserve) << true << qint64(4500) << -1 << false
                                           << "pastille À encaisser " + du << "Massage relaxant";
        // A done appointment asks for payment even though its start is still a day away; a booked
        // one has to have begun.
        QTest::newRow("effectué, à venir") << int(StatutRendezVous::effectue) << false << qint64(4500) << -1 << false
                                           << "pastille À encaisser " + du << "Massage relaxant";
        QTest::newRow("effectué, réglé") << int(StatutRendezVous::effectue) << true << qint64(0) << -1 << false
                                         << "pastille Réglé" << "Massage relaxant";
        // A cancelled appointment shows no amount element at all, even with 4500 left to pay.
        QTest::newRow("annulé avec un reste") << int(StatutRendezVous::annule) << true << qint64(4500) << -1
                                              << false << "" << "Massage relaxant";
        // The package takes precedence over both the cancellation and the balance: 3 sessions left
        // of 10 read "3/10".
        QTest::newRow("forfait annulé") << int(StatutRendezVous::annule) << true << qint64(4500) << 3 << false
                                        << "pastille Forfait 3/10" << "Massage relaxant";
        QTest::newRow("forfait sans compte") << int(StatutRendezVous::reserve) << true << qint64(0) << 0 << false
                                             << "pastille Forfait" << "Massage relaxant";
    }

    void contenu()
    {
        QFETCH(int, statut);
        QFETCH(bool, commence);
        QFETCH(qint64, reste);
        QFETCH(int, forfait);
        QFETCH(bool, praticien);
        QFETCH(QString, montant);
        QFETCH(QString, service);

        BancCarte banc;
        Banc &b = banc.b;
        RendezVous r = banc::rendezVous(12, StatutRendezVous(statut));
        // Begun means ten minutes ago and upcoming means in one day, both far enough from now that
        // a slow run can't change the case.
        r.debut = QDateTime::currentDateTimeUtc().addSecs(commence ? -600 : 86400);
        // The begun appointment still has fifty minutes to run, so it is the start, not the end,
        // that turns the amount into a pill.
        r.fin = r.debut.addSecs(3600);
        r.resteAPayer = reste;
        // -1 leaves the package unset, 0 sets one with neither count, and 3 sets one with a total
        // of 10 and 3 left.
        if (forfait >= 0)
            r.forfait = RendezVous::Forfait{3, QStringLiteral("Visage"),
                forfait > 0 ? std::optional<int>(10) : std::nullopt,
                forfait > 0 ? std::optional<int>(forfait) : std::nullopt};
        if (praticien)
            r.praticien = MembreEquipe{2, QStringLiteral("Moreau"), QStringLiteral("Inès"), {}};
        CarteRendezVous *carte = poser(b, r);
        // The global qualifier is needed: QFETCH declared a local string named montant that hides
        // the function.
        QCOMPARE(::montant(b, 12), montant);
        QCOMPARE(b.trouver<LibelleElide>(QStringLiteral("service_rendez_vous_12"))->texte(), service);
        QCOMPARE(carte->glissable(), StatutRendezVous(statut) == StatutRendezVous::reserve);
        // The swipe's widget must exist exactly when the card says it can be swiped.
        QCOMPARE(b.trouver(QStringLiteral("glisser_rendez_vous_12")) != nullptr, carte->glissable());
    }

    // In the hour the clocks repeat, two cards that read 02:30 say which is which (under their times,
    // and to assistive technologies); any other time says nothing more.
    void heureRepetee_data()
    {
        // Starts are given in UTC because 02:30 local time on that Sunday names two instants:
        // 00:30 UTC at +2 and 01:30 UTC at +1.
        QTest::addColumn<QDateTime>("debut");
        QTest::addColumn<QString>("horaire");
        QTest::newRow("jour ordinaire")
            << QDateTime(QDate(2027, 10, 30), QTime(8, 0), Qt::UTC) << "samedi 30 octobre, 10:00 à 10:45";
        // 45 minutes after 00:30 UTC is 01:15 UTC, already winter time, so the end reads 02:15,
        // earlier than the start.
        QTest::newRow("02:30, la première")
            << QDateTime(QDate(2027, 10, 31), QTime(0, 30), Qt::UTC) << "dimanche 31 octobre, 02:30 (heure d'été) à 02:15";
        QTest::newRow("02:30, la seconde")
            << QDateTime(QDate(2027, 10, 31), QTime(1, 30), Qt::UTC) << "dimanche 31 octobre, 02:30 (heure d'hiver) à 03:15";
    }
    void heureRepetee()
    {
        QFETCH(QDateTime, debut);
        QFETCH(QString, horaire);
        // The expected times are Paris times, so the zone is set before the card formats them. It
        // stays set for the rest of the process.
        qputenv("TZ", "Europe/Paris");
        BancCarte c;
        RendezVous r = banc::rendezVous(7);
        r.debut = debut;
        r.fin = debut.addSecs(45 * 60);
        poser(c.b, r);
        QWidget *surface = c.b.trouver(QStringLiteral("rendez_vous_7"));
        QVERIFY(surface);
        QCOMPARE(surface->accessibleName(), r.clientNomComplet() + QStringLiteral(", ") + horaire);
    }

    // Dragged less than 0.35 of its width it springs back and sends nothing; past it, it marks the
    // appointment done and still slides back.
    void glisser_data()
    {
        // The drag's length is a fraction of the card's width, so the rows hold whatever width the
        // layout gives.
        QTest::addColumn<double>("part");
        QTest::addColumn<QStringList>("ecritures");
        QTest::newRow("court") << 0.3 << QStringList();
        QTest::newRow("au-delà du seuil") << 0.5 << QStringList{R"(PATCH 12 {"statut":"effectue"})"};
    }

    void glisser()
    {
        QFETCH(double, part);
        QFETCH(QStringList, ecritures);
        BancCarte banc;
        Banc &b = banc.b;
        CarteRendezVous *carte = poser(b, banc::rendezVous(12));
        QWidget *surface = b.trouver(QStringLiteral("rendez_vous_12"));
        QVERIFY(surface);
        // Positions in the card: the surface moves under the pointer.
        const QPoint depart(20, carte->height() / 2);
        QTest::mousePress(surface, Qt::LeftButton, {}, surface->mapFrom(carte, depart));
        // The drag goes in ten equal steps, and mapFrom is called anew at each one since the
        // surface has shifted since the last. For a 400 px card and 0.5, the pointer advances 20
        // px a step.
        for (int pas = 1; pas <= 10; ++pas)
            QTest::mouseMove(surface, surface->mapFrom(carte, depart + QPoint(int(carte->width() * part * pas / 10), 0)));
        // Checked while the button is still down: the card follows the pointer, within 3 px to
        // absorb the truncation to whole pixels.
        QVERIFY(std::abs(carte->decalage() - carte->width() * part) < 3);
        QTest::mouseRelease(
            surface, Qt::LeftButton, {}, surface->mapFrom(carte, depart + QPoint(int(carte->width() * part), 0)));
        Banc::attendreTour();
        QCOMPARE(carte->decalage(), 0.0);
        // The write may arrive later, so it is awaited for up to a second. When none is expected
        // the result is ignored, and the comparison below decides and shows the difference.
        QVERIFY(QTest::qWaitFor([&] { return b.depot->ecritures == ecritures; }, 1000) || ecritures.isEmpty());
        QCOMPARE(b.depot->ecritures, ecritures);
        // Letting go after a drag must not count as a tap and open the appointment.
        QVERIFY(b.routeur->location() != QStringLiteral("/agenda/12"));
    }

    // A press and release at the same point opens the appointment's page, the counterpart of the
    // last check in glisser().
    void tape()
    {
        BancCarte banc;
        Banc &b = banc.b;
        poser(b, banc::rendezVous(12));
        QTest::mouseClick(b.trouver(QStringLiteral("rendez_vous_12")), Qt::LeftButton);
        QCOMPARE(b.routeur->location(), QStringLiteral("/agenda/12"));
    }
};

// Real widgets are built here, so the full application object is needed. The moc include follows
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TstCarteRendezVous)
#include "tst_carte_rendez_vous.moc"
