// The agenda's hot paths, each with the floor it is measured against in the same iterations:
// reading an answer of 2,000 appointments (against a bare parse of the same text), reading the
// agenda provider's value of 2,716 appointments (against the same provider kind holding a bare
// pointer), and deciding the day columns of a week with TZ unset (against TZ set to the same zone).

#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/domain/rendez_vous.h"
#include "features/rendez_vous/domain/vue_agenda.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider_container.h"

#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>

#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

namespace bj = boost::json;

// An envelope {"data": [...]} as the back end answers a period, with the optional parts present on
// some appointments only, as in a real week.
std::string reponseAgenda(int nombre)
{
    std::string s = R"({"data":[)";
    for (int i = 0; i < nombre; ++i) {
        if (i > 0)
            s += ',';
        // The remainders keep every date valid: days run from 1 to 28 and hours from 8 to 17. For
        // i = 30 the appointment starts on 3 March at 08:00 UTC and ends at 08:45.
        const int jour = 1 + i % 28;
        const int heure = 8 + i % 10;
        // The formatted text takes 27 characters and its terminator, within the 32 bytes.
        char debut[32];
        char fin[32];
        std::snprintf(debut, sizeof debut, "2025-03-%02dT%02d:00:00.000000Z", jour, heure);
        std::snprintf(fin, sizeof fin, "2025-03-%02dT%02d:45:00.000000Z", jour, heure);
        // Each optional part follows its own period, so their combinations vary. For i = 0 the
        // phone, the practitioner and the remark are null but there is a package; for i = 1 it is
        // the reverse.
        s += R"({"id":)" + std::to_string(1000 + i) + R"(,"debut":")" + debut + R"(","fin":")" + fin
            + R"(","statut":")" + (i % 7 == 0 ? "effectue" : "reserve")
            + R"(","statut_libelle":"Réservé","client":{"id":)" + std::to_string(i % 300)
            + R"(,"nom":"Morel","prenom":"Camille","telephone":)"
            + (i % 3 == 0 ? "null" : R"("+33612345678")") + R"(},"prestation":{"id":)"
            + std::to_string(i % 25)
            + R"(,"nom":"Soin du visage éclat","couleur_agenda":"sauge"},"praticien":)"
            + (i % 5 == 0 ? std::string("null")
                          : R"({"id":)" + std::to_string(i % 6)
                        + R"(,"nom":"Roux","prenom":"Inès","couleur_agenda":"prune"})")
            + R"(,"forfait":)"
            + (i % 4 == 0
                    ? std::string(R"({"id":3,"nom":"Cure 5","seances_incluses":5,"seances_restantes":2})")
                    : std::string("null"))
            + R"(,"prix_base":6500,"remise_pourcentage":0,"prix_final":6500,"montant_encaisse":0,"reste_a_payer":6500,)"
              R"("remarque":)"
            + (i % 2 == 0 ? "null" : R"("Peau sensible, pas d'huiles essentielles")")
            + R"(,"reserve_en_ligne":false})";
    }
    s += "]}";
    return s;
}

const std::string &texte()
{
    // Built at the first call and kept. The benchmarks fetch it before their loop, so its making
    // is never timed.
    static const std::string t = reponseAgenda(2000);
    return t;
}

// The floor for the two readings below: the same text parsed into a JSON tree, with no appointment
// built from it.
void analyseSeule(benchmark::State &state)
{
    const std::string &t = texte();
    for (auto _ : state) {
        bj::value v = bj::parse(t);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(t.size()));
}

void lectureDesRendezVous(benchmark::State &state)
{
    const std::string &t = texte();
    for (auto _ : state) {
        const bj::value v = bj::parse(t);
        const bj::array &data = v.as_object().at("data").as_array();
        std::vector<RendezVous> rendezVous;
        rendezVous.reserve(data.size());
        // The elements refer into v, which must live until the loop is over.
        for (const bj::value &element : data)
            rendezVous.push_back(RendezVous::fromJson(element.as_object()));
        benchmark::DoNotOptimize(rendezVous);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(t.size()));
}

// The same through the strict reader of the toolkit, as the repository reads an answer.
void lectureParLecteurDeListe(benchmark::State &state)
{
    namespace tj = toolkit::json;
    const std::string &t = texte();
    for (auto _ : state) {
        // Parsing through the toolkit instead of calling Boost directly is part of what is
        // compared with lectureDesRendezVous.
        const bj::value v = tj::parse(t);
        std::vector<RendezVous> rendezVous
            = tj::list<RendezVous>(tj::requiredArray(tj::objectRef(v), "data"), &RendezVous::fromJson);
        benchmark::DoNotOptimize(rendezVous);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(t.size()));
}

using Horloge = std::chrono::steady_clock;

// Mean time in milliseconds, where fois is the number of operations timed: 50 ms over 10
// operations gives 5. It must not be zero.
double millisecondes(Horloge::duration d, double fois)
{
    return std::chrono::duration<double, std::milli>(d).count() / fois;
}

// The tree is local, so its release counts in the time of whoever measures this call.
std::vector<RendezVous> lireAgenda(const std::string &t)
{
    namespace tj = toolkit::json;
    const bj::value v = tj::parse(t);
    return tj::list<RendezVous>(tj::requiredArray(tj::objectRef(v), "data"), &RendezVous::fromJson);
}

// The reading as the repository does it, paired with the bare parse of the same text.
void ratioLecture(benchmark::State &state)
{
    const std::string &t = texte();
    Horloge::duration lecture{};
    Horloge::duration analyse{};
    // Both halves run in each iteration, so a slowdown of the machine tends to weigh on both and
    // to disturb the ratio less than two separate runs would.
    for (auto _ : state) {
        const auto debut = Horloge::now();
        benchmark::DoNotOptimize(bj::parse(t));
        const auto milieu = Horloge::now();
        // This half includes a parse of its own. A ratio of 3 thus means that the whole reading
        // costs three bare parses, not three on top of one.
        benchmark::DoNotOptimize(lireAgenda(t));
        const auto fin = Horloge::now();
        analyse += milieu - debut;
        lecture += fin - milieu;
    }
    const double n = double(state.iterations());
    state.counters["analyse_ms"] = millisecondes(analyse, n);
    state.counters["lecture_ms"] = millisecondes(lecture, n);
    // Ratio of the summed times, not a mean of the ratios of each iteration, so one odd iteration
    // weighs only by its duration.
    state.counters["ratio"] = double(lecture.count()) / double(analyse.count());
}

const std::vector<RendezVous> &agendaDuMois()
{
    // 2,716 appointments over 28 days make exactly 97 a day. The list is static, so references and
    // pointers to it stay valid for the whole run.
    static const std::vector<RendezVous> liste = lireAgenda(reponseAgenda(2716));
    return liste;
}

// The same kind of provider as the agenda's, whose value is a bare pointer to the same list.
const toolkit::AsyncFamily<const std::vector<RendezVous> *, Periode> pointeurAgendaProvider(
    [](toolkit::Ref &, const Periode &) -> QCoro::Task<const std::vector<RendezVous> *> { co_return nullptr; });

void lectureFournisseur(benchmark::State &state)
{
    // A single read is short beside the cost of reading the clock, so 256 are timed together.
    constexpr int parMesure = 256;
    const std::vector<RendezVous> &liste = agendaDuMois();
    toolkit::ProviderContainer conteneur;
    conteneur.overrideWithValue(agendaProvider, liste);
    // Replaces the provider's own builder, which yields a null pointer; the second loop below
    // dereferences the value.
    conteneur.overrideWithValue(pointeurAgendaProvider, &liste);
    const Periode mois{QDate(2025, 3, 1), QDate(2025, 3, 31)};
    // Watched, as by the agenda screen: nothing is disposed between the reads.
    const auto rien = [](const auto &) {};
    const auto ecranAgenda = conteneur.listen(agendaProvider(mois), rien);
    const auto ecranPointeur = conteneur.listen(pointeurAgendaProvider(mois), rien);
    // Checked before timing, since the figures would mean nothing if the override didn't deliver
    // the full list.
    if (conteneur.read(agendaProvider(mois)).value().size() != liste.size()) {
        state.SkipWithError("the provider holds no value");
        return;
    }
    Horloge::duration valeur{};
    Horloge::duration pointeur{};
    for (auto _ : state) {
        const auto debut = Horloge::now();
        for (int i = 0; i < parMesure; ++i) {
            const auto etat = conteneur.read(agendaProvider(mois));
            benchmark::DoNotOptimize(etat.value().size());
        }
        const auto milieu = Horloge::now();
        for (int i = 0; i < parMesure; ++i) {
            const auto etat = conteneur.read(pointeurAgendaProvider(mois));
            benchmark::DoNotOptimize(etat.value()->size());
        }
        const auto fin = Horloge::now();
        valeur += milieu - debut;
        pointeur += fin - milieu;
    }
    // Counts reads, not iterations: 10 iterations make 2,560 reads. The factor 1000 below turns
    // milliseconds into microseconds.
    const double n = double(state.iterations()) * parMesure;
    state.counters["valeur_us"] = millisecondes(valeur, n) * 1000;
    state.counters["pointeur_us"] = millisecondes(pointeur, n) * 1000;
    state.counters["ratio"] = double(valeur.count()) / double(pointeur.count());
}

// Tests each appointment against seven one-day periods, as a week view does for its columns: 7 ×
// 2,716 = 19,012 tests for the full list. The sum lets the caller check that two runs agree. With
// 97 appointments a day it is 679, as long as the zone's offset leaves each start on its UTC day.
int colonnesDeLaSemaine(const std::vector<RendezVous> &liste, const QDate &lundi)
{
    int places = 0;
    for (int j = 0; j < 7; ++j) {
        const QDate jour = lundi.addDays(j);
        const Periode colonne{jour, jour};
        for (const RendezVous &r : liste)
            places += contientJour(colonne, r.debut) ? 1 : 0;
    }
    return places;
}

// The zone that /etc/localtime names, so that both runs convert into the same zone.
QByteArray zoneDuSysteme()
{
    // For /usr/share/zoneinfo/Europe/Paris, the marker is found at 11 and the 9 characters of
    // "zoneinfo/" are skipped, which leaves Europe/Paris. If the path isn't a link, or its target
    // lacks the marker, the zone falls back to UTC.
    const QString cible = QFileInfo(QStringLiteral("/etc/localtime")).symLinkTarget();
    const qsizetype i = cible.indexOf(QStringLiteral("zoneinfo/"));
    return i < 0 ? QByteArray("UTC") : cible.mid(i + 9).toUtf8();
}

void colonnesSemaineSansTz(benchmark::State &state)
{
    const std::vector<RendezVous> &liste = agendaDuMois();
    const QDate lundi(2025, 3, 10);
    const QByteArray zone = zoneDuSysteme();
    const QByteArray tzAvant = qgetenv("TZ");
    // Kept apart from the value, because qgetenv gives an empty array both for an unset variable
    // and for an empty one.
    const bool avaitTz = qEnvironmentVariableIsSet("TZ");
    Horloge::duration sans{};
    Horloge::duration avec{};
    for (auto _ : state) {
        // The environment changes and the tzset calls that make the C library take them in stay
        // outside the timed spans; this is why a third clock reading, reprise, follows the switch.
        setenv("TZ", zone.constData(), 1);
        tzset();
        const auto debut = Horloge::now();
        const int placesAvec = colonnesDeLaSemaine(liste, lundi);
        const auto milieu = Horloge::now();
        unsetenv("TZ");
        tzset();
        const auto reprise = Horloge::now();
        const int placesSans = colonnesDeLaSemaine(liste, lundi);
        const auto fin = Horloge::now();
        // The two times are comparable only if both runs place the same appointments.
        if (placesAvec != placesSans)
            state.SkipWithError("the columns differ with TZ unset");
        benchmark::DoNotOptimize(placesSans);
        avec += milieu - debut;
        sans += fin - reprise;
    }
    // Each iteration ends with TZ unset, so only a variable that was set before needs putting
    // back. The last tzset then applies whichever state results.
    if (avaitTz)
        setenv("TZ", tzAvant.constData(), 1);
    tzset();
    const double n = double(state.iterations());
    state.counters["tz_defini_ms"] = millisecondes(avec, n);
    state.counters["tz_absent_ms"] = millisecondes(sans, n);
    // Above 1, deciding the columns costs more with TZ unset than with it set.
    state.counters["ratio"] = double(sans.count()) / double(avec.count());
}

} // namespace

BENCHMARK(analyseSeule)->Unit(benchmark::kMillisecond);
BENCHMARK(lectureDesRendezVous)->Unit(benchmark::kMillisecond);
BENCHMARK(lectureParLecteurDeListe)->Unit(benchmark::kMillisecond);
BENCHMARK(ratioLecture)->Unit(benchmark::kMillisecond);
// The unit applies to the reported time of an iteration, which here covers 512 reads; the counters
// carry their own unit in their names.
BENCHMARK(lectureFournisseur)->Unit(benchmark::kMicrosecond);
BENCHMARK(colonnesSemaineSansTz)->Unit(benchmark::kMillisecond);

// Written out rather than taken from the benchmark library so that a QCoreApplication exists while
// the benchmarks run.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the options it knows; anything left over ends the run with code 1
    // before any measure.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
