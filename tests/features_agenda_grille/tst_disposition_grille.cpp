// The arithmetic of the time grid, checked on the rectangles the body paints.

#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/bloc_rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/disposition_grille.h"

#include <QTest>

#include <cmath>

namespace {

// An ordinary week in Paris, with no clock change, so local hours and pixel offsets correspond one
// to one.
const QDate kLundi(2025, 3, 10);

// "HH:mm" on the day, or "+HH:mm" on the next day, in local time.
QDateTime heure(const QString &texte, const QDate &jour = kLundi)
{
    // The sign selects the day and is cut off before parsing: "+01:00" on kLundi is 01:00 on
    // Tuesday 11 March. The result is in local time and so depends on the zone set in
    // initTestCase(), which Qt Test runs before the data functions.
    const bool lendemain = texte.startsWith(QLatin1Char('+'));
    const QTime t = QTime::fromString(lendemain ? texte.mid(1) : texte, QStringLiteral("HH:mm"));
    return QDateTime(lendemain ? jour.addDays(1) : jour, t);
}

// Instants are stored in UTC while the rows are written in local time; the layout has to convert
// back to place them.
RendezVous rdv(int id, const QString &debut, const QString &fin)
{
    RendezVous r;
    r.id = id;
    r.debut = heure(debut).toUTC();
    r.fin = heure(fin).toUTC();
    return r;
}

// "1 10:00 11:00; 2 ..." -> appointments.
std::vector<RendezVous> lire(const QString &texte)
{
    std::vector<RendezVous> liste;
    // Skipping empty parts makes "" an empty list, and the trim drops the space after each
    // semicolon. A piece needs its three fields, as they are read by index. The order of the text
    // is kept, which lets rows supply appointments out of order.
    for (const QString &morceau : texte.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = morceau.trimmed().split(QLatin1Char(' '));
        liste.push_back(rdv(p.at(0).toInt(), p.at(1), p.at(2)));
    }
    return liste;
}

// One decimal is enough for thirds of a column: 131.333 becomes "131.3", while whole values print
// without a decimal, as "63".
QString nombre(double v)
{
    return QString::number(std::round(v * 10) / 10);
}

QString rectangle(const QRectF &z)
{
    return nombre(z.left()) + QLatin1Char(',') + nombre(z.top()) + QLatin1Char(',') + nombre(z.width())
        + QLatin1Char(',') + nombre(z.height());
}

// The reason follows from the type, and an absence alone names a practitioner, number 3. The
// filter rows of indisponibilites_data() depend on that number.
Indisponibilite indisponibilite(TypeIndisponibilite type, const QDateTime &debut, const QDateTime &fin)
{
    Indisponibilite i;
    i.id = 7;
    i.type = type;
    i.motif = type == TypeIndisponibilite::fermeture ? MotifIndisponibilite::jourFerie : MotifIndisponibilite::conges;
    i.debut = debut;
    i.fin = fin;
    if (type == TypeIndisponibilite::absence)
        i.praticiens.push_back({std::nullopt, 3, QStringLiteral("Moreau"), QStringLiteral("Inès")});
    return i;
}

} // namespace

// Needed for the filter to travel in a QVariant as a test data column. It must stand at global
// scope, before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(FiltrePraticien)

class TstDispositionGrille : public QObject {
    Q_OBJECT

private slots:
    // Expected hours are Paris hours, so the zone is fixed before any row is built or instant
    // converted.
    void initTestCase() { qputenv("TZ", "Europe/Paris"); }

    void plage_data()
    {
        QTest::addColumn<QString>("rendezVous");
        QTest::addColumn<int>("premiere");
        QTest::addColumn<int>("derniere");
        // With no appointment the range is 8 to 20; the other rows show that appointments widen it
        // and don't shrink it.
        QTest::newRow("aucun") << "" << 8 << 20;
        QTest::newRow("avant 8 h") << "1 07:30 08:15" << 7 << 20;
        // An end past the hour takes in the whole hour, so 20:10 gives 21, whereas an end at
        // exactly 20:00 leaves the range alone.
        QTest::newRow("fin 20:10") << "1 19:00 20:10" << 8 << 21;
        QTest::newRow("fin 20:00") << "1 19:00 20:00" << 8 << 20;
        // An end on the next day reads as 01:00, but the range stops at 24 instead of wrapping
        // round.
        QTest::newRow("fin le lendemain") << "1 23:00 +01:00" << 8 << 24;
    }
    void plage()
    {
        QFETCH(QString, rendezVous);
        QFETCH(int, premiere);
        QFETCH(int, derniere);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(grille::plage(lire(rendezVous)), (grille::Plage{premiere, derniere}));
    }

    // One day 400 px wide after the 48 px rail: each block's left, top, width and height.
    void blocs_data()
    {
        // The numbers follow from 64 px an hour, counted from the range's first hour. For 10:00 to
        // 11:00 in a range starting at 8, the top is 2 × 64 = 128 and the height 64 less a 1 px
        // gap. Across, the block loses 1 px on each side: left 48 + 1, width 400 - 2.
        QTest::addColumn<QString>("rendezVous");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("bouts qui se touchent")
            << "1 10:00 11:00; 2 11:00 12:00" << QStringList{"1 49,128,398,63", "2 49,192,398,63"};
        // The first and third merely touch, so two sub-columns of 200 px are enough. The third
        // doesn't overlap the first but keeps half the width, since the second links them into one
        // group.
        QTest::newRow("chaîne, la troisième reprend la première sous-colonne")
            << "1 10:00 11:00; 2 10:30 11:30; 3 11:00 12:00"
            << QStringList{"1 49,128,198,63", "2 249,160,198,63", "3 49,192,198,63"};
        // At 11:00 both earlier blocks have ended, so a new group begins and gets the full width.
        // The input starts with the latest appointment, yet the blocks come out by start time.
        QTest::newRow("groupe puis bloc qui le touche")
            << "3 11:00 12:00; 1 10:00 11:00; 2 10:30 11:00"
            << QStringList{"1 49,128,198,63", "2 249,160,198,31", "3 49,192,398,63"};
        // Between equal starts the longer one comes first and takes the left sub-column, whatever
        // the order of the input.
        QTest::newRow("même début, la plus longue d'abord")
            << "1 10:00 10:30; 2 10:00 12:00" << QStringList{"2 49,128,198,127", "1 249,128,198,31"};
        // The first lasts long enough to link all the others, which take turns in the second
        // sub-column. The fourth keeps half the width even after 12:00, when nothing stands beside
        // it.
        QTest::newRow("longue chaîne sur deux sous-colonnes")
            << "1 09:00 12:00; 2 09:30 10:00; 3 10:00 10:30; 4 11:00 13:00"
            << QStringList{"1 49,64,198,191", "2 249,96,198,31", "3 249,128,198,31", "4 249,192,198,127"};
        // Each sub-column is 400 / 3 = 133.3 px, less 2 px for the sides. The third block's left
        // is 48 + 266.7 + 1 = 315.7.
        QTest::newRow("trois à la fois")
            << "1 09:00 10:00; 2 09:00 10:00; 3 09:30 11:00"
            << QStringList{"1 49,64,131.3,63", "2 182.3,64,131.3,63", "3 315.7,96,131.3,95"};
        // Five minutes would be 5.3 px high; the block is raised to 18 px.
        QTest::newRow("5 minutes : hauteur minimale") << "1 10:00 10:05" << QStringList{"1 49,128,398,18"};
        // The short block reaches below the next one's top: side by side though the instants do
        // not overlap.
        QTest::newRow("5 minutes puis la suite")
            << "1 10:00 10:05; 2 10:05 10:30" << QStringList{"1 49,128,198,18", "2 249,133.3,198,25.7"};
        // Full width; a block at its minimum height stops 1 px above the one under it.
        QTest::newRow("quarts d'heure bout à bout")
            << "1 16:00 16:15; 2 16:15 16:30" << QStringList{"1 49,512,398,15", "2 49,528,398,18"};
        // The first block would be 18 px high, from 384 to 402, but the third starts at 400 in the
        // same sub-column, so it is cut to 15. The third has nothing below it and takes the full
        // 18, though a quarter of an hour is 16 px.
        QTest::newRow("5 minutes, sa sous-colonne reprise au quart suivant")
            << "1 14:00 14:05; 2 14:05 14:30; 3 14:15 14:30"
            << QStringList{"1 49,384,198,15", "2 249,389.3,198,25.7", "3 49,400,198,18"};
        // The range then ends at 24; the block runs to the bottom and is not on the next day.
        QTest::newRow("après minuit") << "1 23:00 +01:00" << QStringList{"1 49,960,398,63"};
    }
    void blocs()
    {
        QFETCH(QString, rendezVous);
        QFETCH(QStringList, attendus);
        // Blocks refer to their appointment through a pointer, so the list is held in a variable
        // for as long as they are read.
        const std::vector<RendezVous> liste = lire(rendezVous);
        // The width of 848 is the 48 px rail and two days of 400 px. The second day is there for
        // the last check below.
        const grille::DispositionGrille d
            = grille::disposerGrille({kLundi, kLundi.addDays(1)}, liste, {}, FiltrePraticien::tous(), 848);
        QStringList obtenus;
        for (const grille::BlocPlace &b : d.colonnes.at(0).blocs)
            obtenus << QString::number(b.rendezVous->id) + QLatin1Char(' ') + rectangle(b.zone);
        QCOMPARE(obtenus, attendus);
        // Nothing may land on the following day, even when the appointment ends after midnight.
        QVERIFY(d.colonnes.at(1).blocs.empty());
    }

    // The sub-columns of one day, from each appointment's start and length in minutes; a start
    // ending in "Z" is in UTC (the night the clocks go back, where local times repeat).
    void placerRendezVous_data()
    {
        // An expected "2 1/2" is appointment 2 in sub-column 1, counted from 0, of a group two
        // sub-columns wide.
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<QString>("rendezVous");
        QTest::addColumn<QStringList>("attendus");
        QTest::newRow("60 minutes qui se touchent")
            << kLundi << "1 10:00 60; 2 11:00 60" << QStringList{"1 0/1", "2 0/1"};
        // A quarter of an hour is exactly what a block holds at least, so appointments of 15
        // minutes end to end stay in one sub-column.
        QTest::newRow("15 minutes, puis bout à bout")
            << kLundi << "1 16:00 15; 2 16:15 15; 3 16:30 60" << QStringList{"1 0/1", "2 0/1", "3 0/1"};
        // Given out of order, they are placed and returned by start time.
        QTest::newRow("trois de 15 minutes à la suite")
            << kLundi << "3 09:30 15; 1 09:00 15; 2 09:15 15" << QStringList{"1 0/1", "2 0/1", "3 0/1"};
        // Under a quarter of an hour, the block still holds its first line's quarter.
        QTest::newRow("5 minutes puis 14:05")
            << kLundi << "1 14:00 5; 2 14:05 25" << QStringList{"1 0/2", "2 1/2"};
        // The five-minute block holds its place until 14:15, and a start at that very minute is no
        // longer in its way.
        QTest::newRow("5 minutes puis le quart suivant")
            << kLundi << "1 14:00 5; 2 14:15 15" << QStringList{"1 0/1", "2 0/1"};
        // Ending at 16:16 against a start at 16:15 is a real overlap, and one minute of it is
        // enough to split the width.
        QTest::newRow("chevauchement d'une minute")
            << kLundi << "1 16:00 16; 2 16:15 15" << QStringList{"1 0/2", "2 1/2"};
        QTest::newRow("chaîne, la troisième reprend la première sous-colonne")
            << kLundi << "1 10:00 60; 2 10:30 60; 3 11:00 60" << QStringList{"1 0/2", "2 1/2", "3 0/2"};
        // The third starts as the pair ends, so it opens a group of its own and goes back to a
        // single sub-column.
        QTest::newRow("même quart d'heure")
            << kLundi << "1 16:00 15; 2 16:00 15; 3 16:15 15" << QStringList{"1 0/2", "2 1/2", "3 0/1"};
        // 02:30 summer time, 02:30 winter time an hour later, 02:45 summer time: same wall clock.
        QTest::newRow("heure répétée") << QDate(2027, 10, 31) << "1 00:30Z 15; 2 01:30Z 15; 3 00:45Z 15"
                                       << QStringList{"1 0/2", "2 1/2", "3 0/1"};
    }
    void placerRendezVous()
    {
        QFETCH(QDate, jour);
        QFETCH(QString, rendezVous);
        QFETCH(QStringList, attendus);
        std::vector<RendezVous> liste;
        for (const QString &morceau : rendezVous.split(QLatin1Char(';'))) {
            const QStringList p = morceau.trimmed().split(QLatin1Char(' '));
            const bool utc = p.at(1).endsWith(QLatin1Char('Z'));
            RendezVous r;
            r.id = p.at(0).toInt();
            // Taking five characters drops the "Z" before parsing. The flag then decides how the
            // time is read, and both kinds end up in UTC.
            r.debut = QDateTime(jour, QTime::fromString(p.at(1).left(5), QStringLiteral("HH:mm")),
                utc ? Qt::UTC : Qt::LocalTime)
                          .toUTC();
            // The end is computed from a length because a written local end would be ambiguous in
            // the repeated hour.
            r.fin = r.debut.addSecs(p.at(2).toInt() * 60);
            liste.push_back(r);
        }
        // The range comes from the whole list first, as every extent is then measured within it.
        const grille::Plage p = grille::plage(liste);
        std::vector<grille::Etendue> etendues;
        for (const RendezVous &r : liste)
            etendues.push_back(grille::etendue(r, jour, p));
        QStringList obtenus;
        for (const grille::Placement &pl : grille::placerRendezVous(etendues))
            obtenus << QStringLiteral("%1 %2/%3").arg(pl.rendezVous->id).arg(pl.colonne).arg(pl.colonnes);
        QCOMPARE(obtenus, attendus);
    }

    // The night the clocks go back: 02:30 summer time (Claire), 02:45 summer time (Léa) and 02:30
    // winter time (Inès) are drawn at the same place although an hour apart: three side by side.
    // A block whose end reads earlier than its start takes its length from its duration.
    void heureRepetee()
    {
        // On this date Paris goes from 03:00 summer time back to 02:00 winter time, at 01:00 UTC.
        const QDate automne(2027, 10, 31);
        // 45 minutes from an instant of that night, in UTC.
        const auto rdvUtc = [&](int id, int h, int m) {
            RendezVous r;
            r.id = id;
            r.debut = QDateTime(automne, QTime(h, m), Qt::UTC);
            r.fin = r.debut.addSecs(45 * 60);
            return r;
        };
        // In UTC the starts run 1, 2, 3, but on the wall clock they read 02:30, 02:45 and 02:30.
        // The expected order below, 1, 3, 2, is that of the clock.
        const std::vector<RendezVous> liste{rdvUtc(1, 0, 30), rdvUtc(2, 0, 45), rdvUtc(3, 1, 30)};
        const grille::DispositionGrille d
            = grille::disposerGrille({automne}, liste, {}, FiltrePraticien::tous(), 448);
        // The earliest start reads 02:30, so the range opens at 2 and the tops below are counted
        // from there.
        QCOMPARE(d.plage, (grille::Plage{2, 20}));
        QStringList obtenus;
        for (const grille::BlocPlace &b : d.colonnes.at(0).blocs)
            obtenus << QString::number(b.rendezVous->id) + QLatin1Char(' ') + rectangle(b.zone);
        // 02:30 is half an hour below the range's start, so 32 px, and 02:45 is 48. Each height is
        // 45 minutes, 48 px less the 1 px gap, including the first block's, whose end reads 02:15.
        QCOMPARE(obtenus, (QStringList{"1 49,32,131.3,47", "3 182.3,32,131.3,47", "2 315.7,48,131.3,47"}));
    }

    void indisponibilites_data()
    {
        // The type travels as an int and is cast back in the test, which saves registering the
        // enum as a metatype.
        QTest::addColumn<int>("type");
        QTest::addColumn<QDateTime>("debut");
        QTest::addColumn<QDateTime>("fin");
        QTest::addColumn<FiltrePraticien>("filtre");
        QTest::addColumn<QString>("attendu");
        const auto fermeture = int(TypeIndisponibilite::fermeture);
        const auto absence = int(TypeIndisponibilite::absence);
        // A band fills the column's full 400 px with none of the blocks' gaps: four hours below
        // 8:00 is 256, two hours are 128.
        QTest::newRow("fermeture 12 h - 14 h") << fermeture << heure("12:00") << heure("14:00")
                                               << FiltrePraticien::tous() << "bande 48,256,400,128";
        // Midnight to midnight is clipped to the range: 12 hours of 64 px make 768.
        QTest::newRow("fermeture toute la journée") << fermeture << heure("00:00") << heure("+00:00")
                                                    << FiltrePraticien::tous() << "bande 48,0,400,768";
        // The part before the day is cut off, so the band starts at the top and ends at 10:00, 2 ×
        // 64 px down.
        QTest::newRow("fermeture depuis la veille") << fermeture << heure("18:00", kLundi.addDays(-1))
                                                    << heure("10:00") << FiltrePraticien::tous()
                                                    << "bande 48,0,400,128";
        // A closure that ends before 8:00 draws nothing, and it doesn't widen the range as an
        // appointment would.
        QTest::newRow("fermeture avant la plage") << fermeture << heure("06:00") << heure("07:30")
                                                  << FiltrePraticien::tous() << "";
        // Without a filter on that person, the absence becomes a strip at the top of the day,
        // where its hours play no part in the rectangle.
        QTest::newRow("absence, tous les praticiens") << absence << heure("12:00") << heure("14:00")
                                                      << FiltrePraticien::tous()
                                                      << "bandeau 50,1,396,20 Inès absent(e)";
        // Filtered on the absent practitioner, the same absence blocks the hours like a closure
        // and gets the same rectangle.
        QTest::newRow("absence, filtre sur l'absente") << absence << heure("12:00") << heure("14:00")
                                                       << FiltrePraticien::praticien(3)
                                                       << "bande 48,256,400,128";
        // With someone else selected, the absence is still announced in the strip.
        QTest::newRow("absence, autre praticien") << absence << heure("12:00") << heure("14:00")
                                                  << FiltrePraticien::praticien(4)
                                                  << "bandeau 50,1,396,20 Inès absent(e)";
    }
    void indisponibilites()
    {
        QFETCH(int, type);
        QFETCH(QDateTime, debut);
        QFETCH(QDateTime, fin);
        QFETCH(FiltrePraticien, filtre);
        QFETCH(QString, attendu);
        // Unavailabilities are laid out with no appointment at all, so the range is the default 8
        // to 20 in all rows.
        const std::vector<Indisponibilite> liste{indisponibilite(TypeIndisponibilite(type), debut, fin)};
        const grille::DispositionGrille d = grille::disposerGrille({kLundi}, {}, liste, filtre, 448);
        const grille::ColonnePlacee &c = d.colonnes.at(0);
        QString obtenu;
        if (!c.bandes.empty())
            obtenu = QStringLiteral("bande ") + rectangle(c.bandes.front().zone);
        // The strip overwrites what the band wrote, so a column holding both would report the
        // strip alone. With neither, the text stays empty, as the closure before the range
        // expects.
        if (c.absences)
            obtenu = QStringLiteral("bandeau ") + rectangle(c.absences->zone) + QLatin1Char(' ')
                + c.absences->indisponibilites.front()->titre();
        QCOMPARE(obtenu, attendu);
    }

    void quarts_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("debut");
        // 64 × 2.5 = 160 px is two and a half hours below 8:00.
        QTest::newRow("2 h 30 sous la première heure") << 64 * 2.5 << "10:30";
        // A position above the grid is brought back to the first quarter.
        QTest::newRow("au-dessus") << -5.0 << "08:00";
        // Below the grid, the result is the last quarter that starts within the range, 19:45, and
        // not the closing hour, 20:00.
        QTest::newRow("sous la dernière heure") << 10000.0 << "19:45";
        // A tenth of a pixel short of 10:30 still belongs to the quarter before: positions round
        // down, not to the nearest.
        QTest::newRow("fin d'un quart") << 64 * 2.5 - 0.1 << "10:15";
    }
    void quarts()
    {
        QFETCH(double, y);
        QFETCH(QString, debut);
        const grille::Plage p;
        // The two functions are checked as a pair, from a height to a quarter and from the quarter
        // to a local time; both must be given the same range.
        QCOMPARE(grille::debutDuQuart(kLundi, grille::quartA(y, p), p), heure(debut));
    }

    void positionInitiale_data()
    {
        QTest::addColumn<QString>("rendezVous");
        QTest::addColumn<QDateTime>("maintenant");
        QTest::addColumn<double>("attendu");
        // Now is three days after the single day shown, so it doesn't count, and with no
        // appointment the view stays at the top.
        QTest::newRow("rien, aujourd'hui absent") << "" << heure("15:00", kLundi.addDays(3)) << 0.0;
        // The view opens one hour above the hour of interest, with the minutes dropped: 10:30
        // counts as 10, and (10 - 8 - 1) × 64 = 64.
        QTest::newRow("rien, aujourd'hui à 10:30") << "" << heure("10:30") << 64.0;
        // Now is on another day, so the appointment decides: (15 - 8 - 1) × 64 = 384.
        QTest::newRow("rendez-vous à 15 h, autre jour") << "1 15:00 16:00" << heure("09:00", kLundi.addDays(3))
                                                         << 384.0;
        // The earlier of the two wins: 13:10 counts as 13, giving (13 - 8 - 1) × 64 = 256.
        QTest::newRow("maintenant plus tôt que le rendez-vous") << "1 15:00 16:00" << heure("13:10") << 256.0;
        // One hour above 8:00 would be -64; the position stops at 0.
        QTest::newRow("jamais négatif") << "1 08:00 09:00" << heure("08:30") << 0.0;
    }
    void positionInitiale()
    {
        QFETCH(QString, rendezVous);
        QFETCH(QDateTime, maintenant);
        QFETCH(double, attendu);
        const std::vector<RendezVous> liste = lire(rendezVous);
        // The range is worked out from the same list, since the position is counted from its first
        // hour.
        QCOMPARE(grille::positionInitiale(liste, {kLundi}, maintenant.toUTC(), grille::plage(liste)), attendu);
    }

    // What the block says, by the grid's mode and the appointment's status.
    void textesBloc_data()
    {
        // The expected text is the optional check mark, the first line, a bar and the second line,
        // so an empty second line ends in "|".
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("modeStatut");
        QTest::addColumn<bool>("praticien");
        QTest::addColumn<QString>("attendu");
        const int reserve = int(StatutRendezVous::reserve), effectue = int(StatutRendezVous::effectue);
        QTest::newRow("jour") << reserve << false << true << true
                              << "10:00 · Camille Morel|Massage relaxant · Inès";
        QTest::newRow("jour, sans praticien") << reserve << false << true << false
                                              << "10:00 · Camille Morel|Massage relaxant";
        // The compact form keeps the client's first name alone, drops the dot, and leaves the
        // second line empty even with a practitioner set.
        QTest::newRow("semaine") << reserve << true << true << true << "10:00 Camille|";
        // In status mode a done appointment reads just like a booked one; the check mark appears
        // when that mode is off, as in the next row.
        QTest::newRow("effectué, mode statut") << effectue << true << true << true << "10:00 Camille|";
        QTest::newRow("effectué, autre mode") << effectue << true << false << true << "✓ 10:00 Camille|";
    }
    void textesBloc()
    {
        QFETCH(int, statut);
        QFETCH(bool, compact);
        QFETCH(bool, modeStatut);
        QFETCH(bool, praticien);
        QFETCH(QString, attendu);
        RendezVous r = rdv(1, QStringLiteral("10:00"), QStringLiteral("11:00"));
        r.statut = StatutRendezVous(statut);
        r.clientPrenom = QStringLiteral("Camille");
        r.clientNom = QStringLiteral("Morel");
        r.prestationNom = QStringLiteral("Massage relaxant");
        // The second line takes the practitioner's first name; the family name set here must not
        // appear.
        if (praticien)
            r.praticien = MembreEquipe{3, QStringLiteral("Moreau"), QStringLiteral("Inès"), std::nullopt};
        const bloc_rendez_vous::Textes t = bloc_rendez_vous::textes(r, compact, modeStatut);
        QCOMPARE((t.coche ? QStringLiteral("✓ ") : QString()) + t.premiere + QLatin1Char('|') + t.seconde, attendu);
    }

    // In the hour the clocks repeat, the block's time and its tooltip say which of the two it is.
    void texteDeLHeureRepetee_data()
    {
        // One column packs the first lines of both forms, normal then compact, separated by a bar.
        QTest::addColumn<QDateTime>("debut");
        QTest::addColumn<QString>("textes");
        QTest::addColumn<QString>("infobulle");
        const QDate automne(2027, 10, 31);
        // 00:30 UTC is 02:30 at +2, and an hour later, in the next row, the clock reads 02:30
        // again at +1. The season is what tells the two apart.
        QTest::newRow("été") << QDateTime(automne, QTime(0, 30), Qt::UTC)
                             << "02:30 été · Camille Morel|02:30 été Camille"
                             << "02:30 été · Camille Morel · Massage · Réservé\nGlisser pour déplacer";
        QTest::newRow("hiver") << QDateTime(automne, QTime(1, 30), Qt::UTC)
                               << "02:30 hiver · Camille Morel|02:30 hiver Camille"
                               << "02:30 hiver · Camille Morel · Massage · Réservé\nGlisser pour déplacer";
        // 02:00 UTC reads 03:00, a time that occurs once that night, so no season is added.
        QTest::newRow("après") << QDateTime(automne, QTime(2, 0), Qt::UTC)
                               << "03:00 · Camille Morel|03:00 Camille"
                               << "03:00 · Camille Morel · Massage · Réservé\nGlisser pour déplacer";
    }
    void texteDeLHeureRepetee()
    {
        QFETCH(QDateTime, debut);
        QFETCH(QString, textes);
        QFETCH(QString, infobulle);
        RendezVous r;
        r.id = 1;
        r.debut = debut;
        r.fin = debut.addSecs(45 * 60);
        r.statutLibelle = QStringLiteral("Réservé");
        r.clientPrenom = QStringLiteral("Camille");
        r.clientNom = QStringLiteral("Morel");
        r.prestationNom = QStringLiteral("Massage");
        // The second argument switches to the compact form, and both must carry the season.
        QCOMPARE(bloc_rendez_vous::textes(r, false, true).premiere + QLatin1Char('|')
                + bloc_rendez_vous::textes(r, true, true).premiere,
            textes);
        QCOMPARE(bloc_rendez_vous::infobulle(r), infobulle);
    }

    void pointEtInfobulle_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("forfait");
        QTest::addColumn<qint64>("reste");
        QTest::addColumn<bool>("point");
        QTest::addColumn<QString>("infobulle");
        // A booked appointment gets no dot, whatever it owes. It is also the one status here whose
        // tooltip offers to drag the block.
        QTest::newRow("réservé") << int(StatutRendezVous::reserve) << false << qint64(4500) << false
                                 << "10:00 · Camille Morel · Massage · Réservé\nGlisser pour déplacer";
        // The smallest possible balance is enough for the dot: there is no tolerance.
        QTest::newRow("effectué, 1 centime dû") << int(StatutRendezVous::effectue) << false << qint64(1) << true
                                                << "10:00 · Camille Morel · Massage · Effectué";
        // A package removes the dot, even with a balance left.
        QTest::newRow("effectué sur forfait") << int(StatutRendezVous::effectue) << true << qint64(1) << false
                                              << "10:00 · Camille Morel · Massage · Effectué";
        // A missed appointment still owes its price and keeps the dot, unlike a cancelled one with
        // the same balance in the next row.
        QTest::newRow("absent, dû") << int(StatutRendezVous::absent) << false << qint64(4500) << true
                                    << "10:00 · Camille Morel · Massage · Absent";
        QTest::newRow("annulé, dû") << int(StatutRendezVous::annule) << false << qint64(4500) << false
                                    << "10:00 · Camille Morel · Massage · Annulé";
        QTest::newRow("effectué, réglé") << int(StatutRendezVous::effectue) << false << qint64(0) << false
                                         << "10:00 · Camille Morel · Massage · Effectué";
    }
    void pointEtInfobulle()
    {
        QFETCH(int, statut);
        QFETCH(bool, forfait);
        QFETCH(qint64, reste);
        QFETCH(bool, point);
        QFETCH(QString, infobulle);
        RendezVous r = rdv(1, QStringLiteral("10:00"), QStringLiteral("11:00"));
        r.statut = StatutRendezVous(statut);
        // Indexed by the status's numeric value, so the order must follow the enum's. A reordered
        // or longer enum would pick a wrong label or read past the end.
        const char *libelles[] = {"Réservé", "Effectué", "Annulé", "Absent"};
        r.statutLibelle = QString::fromUtf8(libelles[statut]);
        r.clientPrenom = QStringLiteral("Camille");
        r.clientNom = QStringLiteral("Morel");
        r.prestationNom = QStringLiteral("Massage");
        if (forfait)
            r.forfait = RendezVous::Forfait{2, QStringLiteral("Cure"), 5, 2};
        r.resteAPayer = reste;
        QCOMPARE(bloc_rendez_vous::pointAEncaisser(r), point);
        QCOMPARE(bloc_rendez_vous::infobulle(r), infobulle);
    }
};

// Only a core application is created, which suffices for arithmetic and text; a test that builds a
// widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TstDispositionGrille)
#include "tst_disposition_grille.moc"
