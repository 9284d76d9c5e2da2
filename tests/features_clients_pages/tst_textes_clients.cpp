/*
 * Checks the French texts and one layout rule of the client pages: the summary of visits, the
 * split between appointments to come and history, the expiry of a package, the width of the side
 * column and the words of a search. Each slot ending in _data fills a table, and the slot of the
 * same name runs once per row. Functions that depend on the present receive it as an argument, so
 * the expected dates hold on whatever day the tests run.
 */
#include "features/clients/domain/textes_clients.h"

#include <QTest>

#include <ctime>

// QTest handles the cells of a table by metatype, so these types are declared at global scope,
// before addColumn and QFETCH name them. The declaration of RendezVousClient also serves the QList
// of them in resume_data.
Q_DECLARE_METATYPE(std::optional<QDate>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(RendezVousClient)

namespace {

// The present for the tests on appointments. It is fixed in UTC, so the zone set later in
// initTestCase does not move it; in Paris it reads 15:00.
const QDateTime maintenant(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC);

// The start is counted in minutes from maintenant, negative for the past: -60 gives 13:00 UTC on
// the same day.
RendezVousClient rdv(int id, qint64 minutes, StatutRendezVous statut)
{
    RendezVousClient r;
    r.id = id;
    r.debut = maintenant.addSecs(minutes * 60);
    r.statut = statut;
    return r;
}

// estExpire is not worked out from the date, so a row about an expired package must pass both.
// Noon UTC is 13:00 or 14:00 in Paris, which keeps the local day equal to the one asked for.
ForfaitClient forfait(std::optional<QDate> expire, bool estExpire = false)
{
    ForfaitClient f;
    f.id = 1;
    f.nom = QStringLiteral("Forfait visage 5 séances");
    if (expire)
        f.expireLe = QDateTime(*expire, QTime(12, 0), Qt::UTC);
    f.estExpire = estExpire;
    return f;
}

} // namespace

class TstTextesClients : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Qt Test runs this slot before the others. tzset makes the C library read the new TZ, so
        // that local dates follow Paris whatever the zone of the machine.
        qputenv("TZ", "Europe/Paris");
        tzset();
    }

    void resume_data()
    {
        QTest::addColumn<QList<RendezVousClient>>("rendezVous");
        QTest::addColumn<QString>("attendu");
        const qint64 jour = 24 * 60;
        QTest::newRow("aucune visite") << QList<RendezVousClient>{rdv(1, -jour, StatutRendezVous::absent)}
                                       << "Aucune visite";
        QTest::newRow("une visite") << QList<RendezVousClient>{rdv(1, -30 * jour, StatutRendezVous::effectue)}
                                    << "1 visite · dernière le 8 février 2026";
        // The latest visit whatever the order; the earliest booked appointment to come.
        QTest::newRow("plusieurs")
            << QList<RendezVousClient>{rdv(1, -30 * jour, StatutRendezVous::effectue),
                   rdv(2, -2 * jour, StatutRendezVous::effectue), rdv(3, -60 * jour, StatutRendezVous::effectue),
                   rdv(4, 9 * jour, StatutRendezVous::reserve), rdv(5, 3 * jour, StatutRendezVous::reserve)}
            << "3 visites · dernière le 8 mars 2026 · prochain rendez-vous le 13 mars 2026";
        // A cancelled one to come, and one booked that starts now, are no next appointment.
        QTest::newRow("annulé et maintenant")
            << QList<RendezVousClient>{rdv(1, 3 * jour, StatutRendezVous::annule), rdv(2, 0, StatutRendezVous::reserve)}
            << "Aucune visite";
    }
    void resume()
    {
        QFETCH(QList<RendezVousClient>, rendezVous);
        QFETCH(QString, attendu);
        Client c;
        c.rendezVous.assign(rendezVous.begin(), rendezVous.end());
        QCOMPARE(resumeVisites(c, maintenant), attendu);
    }

    void repartition()
    {
        // The input is not sorted: 3 starts in two hours and 4 in one minute, so 4 has to move
        // ahead of it. 5 was missed, yet still belongs to history.
        const std::vector<RendezVousClient> tous
            = {rdv(1, -60, StatutRendezVous::effectue), rdv(2, 0, StatutRendezVous::reserve),
                rdv(3, 120, StatutRendezVous::reserve), rdv(4, 1, StatutRendezVous::reserve),
                rdv(5, -600, StatutRendezVous::absent)};
        const RendezVousRepartis r = repartirRendezVous(tous, maintenant);
        QList<int> aVenir;
        QList<int> historique;
        for (const RendezVousClient &x : r.aVenir)
            aVenir.append(x.id);
        for (const RendezVousClient &x : r.historique)
            historique.append(x.id);
        // Earliest first to come; latest first in history, where one starting exactly now goes.
        QCOMPARE(aVenir, (QList<int>{4, 3}));
        QCOMPARE(historique, (QList<int>{2, 1, 5}));
    }

    void expiration_data()
    {
        QTest::addColumn<QDate>("aujourdhui");
        QTest::addColumn<std::optional<QDate>>("expire");
        QTest::addColumn<bool>("estExpire");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("ton");
        const QDate jour(2026, 5, 4);
        using T = ExpirationForfait::Ton;
        QTest::newRow("sans limite") << jour << std::optional<QDate>() << false << "Sans limite de durée" << int(T::normal);
        QTest::newRow("aujourd'hui") << jour << std::optional(jour) << false << "Expire aujourd'hui" << int(T::bientot);
        QTest::newRow("demain") << jour << std::optional(jour.addDays(1)) << false
                                << "Expire dans 1 jour, le 5 mai 2026" << int(T::bientot);
        QTest::newRow("dans 30 jours") << jour << std::optional(jour.addDays(30)) << false
                                       << "Expire dans 30 jours, le 3 juin 2026" << int(T::bientot);
        // Day 30 is the last one counted down: 4 May plus 30 days is 3 June, still bientot, while
        // 4 June, one day later, only gives the date with a normal tone.
        QTest::newRow("dans 31 jours") << jour << std::optional(jour.addDays(31)) << false
                                       << "Valable jusqu'au 4 juin 2026" << int(T::normal);
        QTest::newRow("expiré") << jour << std::optional(jour.addDays(-3)) << true << "Expiré depuis le 1 mai 2026"
                                << int(T::expire);
        // Across the change to summer time (29 March): still 30 calendar days, not 29.
        QTest::newRow("passage à l'heure d'été") << QDate(2026, 3, 1) << std::optional(QDate(2026, 3, 31)) << false
                                                 << "Expire dans 30 jours, le 31 mars 2026" << int(T::bientot);
    }
    void expiration()
    {
        QFETCH(QDate, aujourdhui);
        QFETCH(std::optional<QDate>, expire);
        QFETCH(bool, estExpire);
        QFETCH(QString, texte);
        QFETCH(int, ton);
        const ExpirationForfait e = expirationForfait(forfait(expire, estExpire), aujourdhui);
        QCOMPARE(e.texte, texte);
        QCOMPARE(int(e.ton), ton);
    }

    void colonneLaterale_data()
    {
        QTest::addColumn<int>("corps");
        QTest::addColumn<int>("attendu");
        // The other three widths are two fifths of the body, as 960 * 2 / 5 = 384. Here that would
        // give 304, but 320 is expected: the column has a lower bound.
        QTest::newRow("760") << 760 << 320;
        QTest::newRow("900") << 900 << 360;
        QTest::newRow("1000") << 1000 << 400;
        QTest::newRow("960") << 960 << 384;
    }
    void colonneLaterale()
    {
        QFETCH(int, corps);
        QFETCH(int, attendu);
        QCOMPARE(largeurColonneLaterale(corps), attendu);
    }

    void mots_data()
    {
        QTest::addColumn<std::optional<QString>>("recherche");
        QTest::addColumn<QStringList>("mots");
        // Spaces at the ends or doubled between words must not produce empty words.
        QTest::newRow("trois mots") << std::optional<QString>(QStringLiteral(" Anne  Marie Dupont "))
                                    << QStringList{"Anne", "Marie", "Dupont"};
        QTest::newRow("un mot") << std::optional<QString>(QStringLiteral("Zoé")) << QStringList{"Zoé"};
        QTest::newRow("blanc") << std::optional<QString>(QStringLiteral("   ")) << QStringList{};
        QTest::newRow("absent") << std::optional<QString>() << QStringList{};
    }
    void mots()
    {
        QFETCH(std::optional<QString>, recherche);
        QFETCH(QStringList, mots);
        QCOMPARE(motsRecherche(recherche), mots);
    }
};

QTEST_GUILESS_MAIN(TstTextesClients)
#include "tst_textes_clients.moc"
