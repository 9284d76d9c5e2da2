// Reading an agenda answer of 2,000 appointments into records, against a bare parse of the same text.

#include "features/rendez_vous/domain/rendez_vous.h"
#include "toolkit/json/json.h"

#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>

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
        const int jour = 1 + i % 28;
        const int heure = 8 + i % 10;
        char debut[32];
        char fin[32];
        std::snprintf(debut, sizeof debut, "2025-03-%02dT%02d:00:00.000000Z", jour, heure);
        std::snprintf(fin, sizeof fin, "2025-03-%02dT%02d:45:00.000000Z", jour, heure);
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
    static const std::string t = reponseAgenda(2000);
    return t;
}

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
        const bj::value v = tj::parse(t);
        std::vector<RendezVous> rendezVous
            = tj::list<RendezVous>(tj::requiredArray(tj::objectRef(v), "data"), &RendezVous::fromJson);
        benchmark::DoNotOptimize(rendezVous);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(t.size()));
}

} // namespace

BENCHMARK(analyseSeule)->Unit(benchmark::kMillisecond);
BENCHMARK(lectureDesRendezVous)->Unit(benchmark::kMillisecond);
BENCHMARK(lectureParLecteurDeListe)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
