/*
 * Runs table-driven Qt Test checks on the rules behind the appointment form: which package pays,
 * which closure or absence warns, how typed text is read, which services are listed and how the
 * summary is worded. For the paired slots, Qt Test calls the _data slot first to fill the rows,
 * then the slot of the same name once per row, where QFETCH reads the columns by name and type.
 * The two helpers build packages and unavailabilities around 14 May 2024, the day the checks ask
 * about. Wall-clock values depend on the time zone set before the first row is built.
 */
#include "features/rendez_vous/domain/regles_formulaire.h"

#include "toolkit/clock/local_time.h"

#include <QTest>

namespace rf = regles_formulaire;

namespace {

// Builds a package holding one service line, for service 1 unless told otherwise. An expiry day is
// stored as the UTC instant of 23:30 local time that day, so in Paris 14 May 2024 becomes 21:30
// UTC. Without a day, expireLe keeps its default value.
ForfaitClient forfait(int id, const QString &nom, QDateTime achete, std::optional<QDate> expire, int restantes,
    int prestation = 1)
{
    ForfaitClient f;
    f.id = id;
    f.nom = nom;
    f.acheteLe = achete;
    if (expire)
        f.expireLe = QDateTime(*expire, QTime(23, 30)).toUTC();
    f.seancesIncluses = 5;
    f.seancesRestantes = restantes;
    f.prestations = {{QStringLiteral("Soin"), prestation}};
    return f;
}

// Builds an unavailability between two local times on 14 May 2024, the day used by
// indisponibilite(); another day there would make the rows meaningless. An empty practitioner list
// is what the closure rows pass. The names are filler, since the rows tell practitioners apart by
// id.
Indisponibilite bloquante(TypeIndisponibilite type, QTime de, QTime a, std::vector<int> praticiens = {})
{
    Indisponibilite i;
    i.type = type;
    i.debut = QDateTime(QDate(2024, 5, 14), de);
    i.fin = QDateTime(QDate(2024, 5, 14), a);
    for (int id : praticiens)
        i.praticiens.push_back({std::nullopt, id, QStringLiteral("Moreau"), QStringLiteral("Inès")});
    return i;
}

} // namespace

class TstReglesFormulaire : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the _data slots, so every local QDateTime built by the rows is
    // read in Paris time. The clock-change rows of resume_data() rely on it: in another zone those
    // nights may have no change at all.
    void initTestCase() { qputenv("TZ", "Europe/Paris"); }

    // The oldest purchase among the packages still usable on the appointment's day.
    void forfaitApplicable_data()
    {
        QTest::addColumn<std::vector<ForfaitClient>>("forfaits");
        QTest::addColumn<QString>("attendu");
        const QDate jour(2024, 5, 14);
        const QDateTime mars(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
        const QDateTime avril(QDate(2024, 4, 1), QTime(10, 0), Qt::UTC);
        // The recent package comes first in the list, so taking the first usable one would give
        // "Récent:3" and fail: the purchase date decides, not the position.
        QTest::newRow("le plus ancien d'abord") << std::vector{forfait(1, "Récent", avril, {}, 3),
            forfait(2, "Ancien", mars, {}, 2)} << "Ancien:2";
        // These two rows fix the limit of validity: a package expiring on the evening of the
        // appointment's day still serves, one that expired the evening before does not.
        QTest::newRow("expire le jour même") << std::vector{forfait(1, "Jour", mars, jour, 1)} << "Jour:1";
        QTest::newRow("expiré la veille") << std::vector{forfait(1, "Veille", mars, jour.addDays(-1), 1)} << "";
        QTest::newRow("plus de séance") << std::vector{forfait(1, "Vide", mars, {}, 0)} << "";
        // The package has four sessions left but covers service 9, while the check asks for
        // service 1.
        QTest::newRow("autre prestation") << std::vector{forfait(1, "Autre", mars, {}, 4, 9)} << "";
        // Usability is tested before age: the older package expired three days earlier, so the
        // newer one is chosen although it was bought a month later.
        QTest::newRow("le plus ancien ne sert plus")
            << std::vector{forfait(1, "Vieux", mars, jour.addDays(-3), 2), forfait(2, "Bon", avril, {}, 5)}
            << "Bon:5";
    }
    void forfaitApplicable()
    {
        QFETCH(std::vector<ForfaitClient>, forfaits);
        QFETCH(QString, attendu);
        const auto f = rf::forfaitApplicable(forfaits, 1, QDate(2024, 5, 14));
        // Name and remaining sessions are joined into one string, such as "Ancien:2", so that one
        // comparison checks which package was picked and that its count came through unchanged. No
        // package gives an empty QString.
        QCOMPARE(f ? f->nom + QLatin1Char(':') + QString::number(f->seancesRestantes) : QString(), attendu);
    }

    void indisponibilite_data()
    {
        QTest::addColumn<std::vector<Indisponibilite>>("liste");
        QTest::addColumn<int>("praticien"); // 0: none
        QTest::addColumn<bool>("avertit");
        using T = TypeIndisponibilite;
        // The appointment under test runs from 10:00 to 11:00, so this absence of practitioner 2
        // covers it fully. The three rows using it differ only in who is assigned.
        const auto absence = bloquante(T::absence, QTime(9, 0), QTime(12, 0), {2});
        QTest::newRow("absence d'un autre") << std::vector{absence} << 1 << false;
        QTest::newRow("absence du praticien") << std::vector{absence} << 2 << true;
        // With nobody assigned, an absence concerns no one and gives no warning, whereas the
        // closure in the next row warns even without a practitioner.
        QTest::newRow("non attribué") << std::vector{absence} << 0 << false;
        QTest::newRow("fermeture") << std::vector{bloquante(T::fermeture, QTime(0, 0), QTime(23, 59))} << 0
                                   << true;
        // Touching is not overlapping: an absence ending at 10:00 leaves a 10:00 appointment free,
        // and in the next row a closure starting at 11:00 leaves one ending at 11:00 free.
        // Comparing with "or equal" would break both rows.
        QTest::newRow("fin au début du rendez-vous")
            << std::vector{bloquante(T::absence, QTime(8, 0), QTime(10, 0), {2})} << 2 << false;
        QTest::newRow("début à la fin du rendez-vous")
            << std::vector{bloquante(T::fermeture, QTime(11, 0), QTime(12, 0))} << 0 << false;
    }
    void indisponibilite()
    {
        QFETCH(std::vector<Indisponibilite>, liste);
        QFETCH(int, praticien);
        QFETCH(bool, avertit);
        const QDateTime debut(QDate(2024, 5, 14), QTime(10, 0));
        // A practitioner of 0 in the table becomes nullopt, because the rule takes an optional id
        // and 0 is just this table's mark for nobody.
        const Indisponibilite *i = rf::indisponibiliteApplicable(liste, debut, debut.addSecs(3600),
            praticien ? std::optional(praticien) : std::nullopt);
        QCOMPARE(i != nullptr, avertit);
    }

    void remise_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("valeur"); // -1: refused
        QTest::newRow("vide") << "" << -1;
        QTest::newRow("101") << "101" << -1;
        QTest::newRow("-1") << "-1" << -1;
        // A discount is a whole number, so the decimal comma is refused rather than rounded to 12
        // or 13.
        QTest::newRow("décimal") << "12,5" << -1;
        // Spaces around the number are ignored. The two rows after this one show that both ends of
        // the range, 0 and 100, are accepted, while 101 above is refused.
        QTest::newRow("espaces") << " 15 " << 15;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("100") << "100" << 100;
    }
    void remise()
    {
        QFETCH(QString, texte);
        QFETCH(int, valeur);
        QCOMPARE(rf::lireRemise(texte).value_or(-1), valeur);
    }

    void preRemplir_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QStringList>("attendu"); // prénom, nom, téléphone ("-" when left alone)
        QTest::newRow("prénom nom") << "Marie Dupont" << QStringList{"Marie", "Dupont", "-"};
        // The first word becomes the first name and all the others the last name, with runs of
        // spaces reduced to one: "  Anne  de  Lattre " gives "Anne" and "de Lattre".
        QTest::newRow("trois mots") << "  Anne  de  Lattre " << QStringList{"Anne", "de Lattre", "-"};
        QTest::newRow("mobile") << "0612345678" << QStringList{"-", "-", "0612345678"};
        QTest::newRow("international") << "+33612345678" << QStringList{"-", "-", "+33612345678"};
        // Digits separated by spaces are not taken as a phone number here: they are split like a
        // name, "06" then "12 34 56 78". The unspaced form two rows above fills the phone field.
        QTest::newRow("mobile espacé") << "06 12 34 56 78" << QStringList{"06", "12 34 56 78", "-"};
        // Five digits are too few for a phone number, so the text falls back to the first name,
        // and with a single word the last name is left alone.
        QTest::newRow("cinq chiffres") << "12345" << QStringList{"12345", "-", "-"};
        QTest::newRow("espaces seuls") << "   " << QStringList{"-", "-", "-"};
    }
    void preRemplir()
    {
        QFETCH(QString, saisie);
        QFETCH(QStringList, attendu);
        const rf::PreRemplissage p = rf::preRemplir(saisie);
        const QString tiret = QStringLiteral("-");
        // A field the rule leaves unset is nullopt and shows as a dash, which keeps it distinct
        // from a field set to an empty text.
        QCOMPARE((QStringList{p.prenom.value_or(tiret), p.nom.value_or(tiret), p.telephone.value_or(tiret)}), attendu);
    }

    void filtrer_data()
    {
        QTest::addColumn<QString>("filtre");
        QTest::addColumn<QList<int>>("ids");
        // A filter made of spaces counts as no filter and keeps the whole catalogue, in its order.
        QTest::newRow("vide") << "  " << QList<int>{1, 2, 3};
        QTest::newRow("sans accents ni capitales") << "eclat" << QList<int>{1};
        // The filter also looks in the category, ignoring case: neither "Massage" nor "Gommage"
        // contains the word, yet both are kept.
        QTest::newRow("catégorie") << "CORPS" << QList<int>{2, 3};
        QTest::newRow("aucune") << "manucure" << QList<int>{};
    }
    void filtrer()
    {
        QFETCH(QString, filtre);
        QFETCH(QList<int>, ids);
        std::vector<Prestation> catalogue(3);
        catalogue[0] = {.id = 1, .nom = QStringLiteral("Soin Éclat"), .categorie = QStringLiteral("Visage")};
        catalogue[1] = {.id = 2, .nom = QStringLiteral("Massage"), .categorie = QStringLiteral("Corps")};
        catalogue[2] = {.id = 3, .nom = QStringLiteral("Gommage"), .categorie = QStringLiteral("Corps")};
        QList<int> obtenus;
        for (const Prestation &p : rf::filtrerPrestations(catalogue, filtre))
            obtenus << p.id;
        QCOMPARE(obtenus, ids);
    }

    // Inactive services are left out, except the one whose id is passed in: 2 and 3 are both
    // inactive, but 3 is the one asked for and stays, giving 1 and 3.
    void proposees()
    {
        std::vector<Prestation> catalogue(3);
        catalogue[0] = {.id = 1, .nom = QStringLiteral("A")};
        catalogue[1] = {.id = 2, .nom = QStringLiteral("B"), .isActive = false};
        catalogue[2] = {.id = 3, .nom = QStringLiteral("C"), .isActive = false};
        QList<int> ids;
        for (const Prestation &p : rf::prestationsProposees(catalogue, 3))
            ids << p.id;
        QCOMPARE(ids, (QList<int>{1, 3}));
    }

    // The end is the start's instant plus the duration, read on the clock: on the nights the clocks
    // change it is not the start's time plus the duration; a start the clocks skip has no end.
    void resume_data()
    {
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<QTime>("heure");
        QTest::addColumn<bool>("prestation");
        QTest::addColumn<bool>("surForfait");
        QTest::addColumn<QString>("attendu");
        const QDate mai(2024, 5, 14);
        QTest::newRow("sans prestation") << mai << QTime(9, 5) << false << false << "mar. 14 mai · 09:05";
        QTest::newRow("payant") << mai << QTime(9, 5) << true << false
                                << "mar. 14 mai · 09:05–10:20 · Soin éclat · 55,00\u00a0€";
        QTest::newRow("sur forfait") << mai << QTime(9, 5) << true << true
                                     << "mar. 14 mai · 09:05–10:20 · Soin éclat · sur forfait";
        // On 28 March 2027 Paris clocks jump from 02:00 to 03:00. From 01:30, 30 minutes reach the
        // jump and the other 45 run on from 03:00, hence 03:45 and not 02:45.
        QTest::newRow("à cheval sur l'heure sautée") << QDate(2027, 3,
            28) << QTime(1, 30) << true << false << "dim. 28 mars · 01:30–03:45 · Soin éclat · 55,00\u00a0€";
        QTest::newRow("heure sautée") << QDate(2027, 3, 28) << QTime(2, 30) << true << false
                                      << "dim. 28 mars · 02:30 · Soin éclat · 55,00\u00a0€";
        // On 31 October 2027 the hour from 02:00 to 03:00 occurs twice. Starting at the first
        // 02:30, 30 minutes lead to the step back to 02:00 and 45 more to the second 02:45. Taking
        // the second 02:30 would give 03:45.
        QTest::newRow("heure répétée, la première") << QDate(2027, 10,
            31) << QTime(2, 30) << true << false << "dim. 31 oct. · 02:30–02:45 · Soin éclat · 55,00\u00a0€";
    }
    void resume()
    {
        QFETCH(QDate, jour);
        QFETCH(QTime, heure);
        QFETCH(bool, prestation);
        QFETCH(bool, surForfait);
        QFETCH(QString, attendu);
        const Prestation p{.id = 1, .nom = QStringLiteral("Soin éclat"), .dureeMinutes = 75, .prix = 5500};
        // The day and time as typed are passed along with the instant computed from them, so the
        // start can still be shown when the clocks skip it and no end can be worked out.
        QCOMPARE(rf::resume(
                     jour, heure, toolkit::localInstant(jour, heure), prestation ? &p : nullptr, surForfait),
            attendu);
    }

    // With the package in use, the sentence gives the sessions left before this appointment,
    // singular for 1 and plural for 3. Otherwise it states the price to pay, even though sessions
    // remain.
    void sousTitreForfait()
    {
        const Prestation p{.id = 1, .nom = QStringLiteral("Soin"), .prix = 5500};
        QCOMPARE(rf::sousTitreForfait({QStringLiteral("F"), 1}, true, &p),
            QStringLiteral("1 séance restante avant ce rendez-vous."));
        QCOMPARE(rf::sousTitreForfait({QStringLiteral("F"), 3}, true, &p),
            QStringLiteral("3 séances restantes avant ce rendez-vous."));
        QCOMPARE(rf::sousTitreForfait({QStringLiteral("F"), 3}, false, &p),
            QStringLiteral("Le rendez-vous sera payant (55,00\u00a0€)."));
    }
};

// A guiless main creates a QCoreApplication, so these tests need no display; a check that builds a
// widget could not go here. The .moc include below is needed because the Q_OBJECT class is defined
// in a .cpp file.
QTEST_GUILESS_MAIN(TstReglesFormulaire)
#include "tst_regles_formulaire.moc"
