// Reading the answers of the client list and of a year of payments into records, each against a
// bare Boost.JSON parse of the same text timed in the same iterations. The "ratio" counter is
// reading time / parse time; both include freeing what they built. And a campaign's target, alone.

#include "core/api/enveloppe.h"
#include "core/api/reponse_http.h"
#include "features/campagnes/domain/ciblage_campagne.h"
#include "features/chiffre_affaires/domain/page_encaissements.h"
#include "features/clients/domain/page_clients.h"
#include "toolkit/json/json.h"

#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

namespace bj = boost::json;
namespace tj = toolkit::json;

constexpr int nombreClients = 5000;
// About twenty payments a day, six days a week, for a year.
constexpr int nombreEncaissements = 6240;

std::string meta(int total, int page = 1, int dernierePage = 1)
{
    return R"(, "meta": {"current_page": )" + std::to_string(page) + R"(, "last_page": )"
        + std::to_string(dernierePage) + R"(, "per_page": )" + std::to_string(total) + R"(, "total": )"
        + std::to_string(total * dernierePage) + "}}";
}

// The client list as the back end sends a page of it.
std::string reponseClients(int nombre = nombreClients, int page = 1, int dernierePage = 1)
{
    std::string s = R"({"data": [)";
    for (int i = 0; i < nombre; ++i) {
        if (i > 0)
            s += ',';
        const std::string n = std::to_string(i);
        s += R"({"id": )" + n + R"(, "nom": "Martin-)" + n + R"(", "prenom": "Zoë", )";
        s += i % 3 == 0 ? R"("email": null, )" : R"("email": "zoe.martin)" + n + R"(@exemple.fr", )";
        s += R"("telephone": "+33 6 12 34 56 78", )";
        s += i % 5 == 0 ? R"("remarques": "Peau sensible, préfère le matin.", )" : R"("remarques": null, )";
        s += R"("consentement_email": true, "consentement_sms": false, )";
        s += i % 40 == 0 ? R"("sms_opt_out_at": "2025-02-01T09:00:00.000000Z"})"
                         : R"("sms_opt_out_at": null})";
    }
    return s + "]" + meta(nombre, page, dernierePage);
}

std::string reponseEncaissements()
{
    std::string s = R"({"data": [)";
    char instant[40];
    for (int i = 0; i < nombreEncaissements; ++i) {
        if (i > 0)
            s += ',';
        const int jour = i / 20;
        std::snprintf(instant, sizeof instant, "2025-%02d-%02dT%02d:%02d:00.000000Z", 1 + jour / 26,
            1 + jour % 26, 8 + i % 10, (i * 7) % 60);
        const bool forfait = i % 9 == 0;
        s += R"({"id": )" + std::to_string(i + 1) + R"(, "montant": )" + std::to_string(2500 + (i % 30) * 250)
            + R"(, "mode": "carte", "mode_libelle": "Carte bancaire", "paye_le": ")" + instant
            + R"(", "type": )" + (forfait ? R"("forfait")" : R"("prestation")") + R"(, "libelle": )"
            + (forfait ? R"("Cure minceur 10 séances")" : R"("Soin du visage éclat")")
            + R"(, "rendez_vous_id": )" + (forfait ? std::string("null") : std::to_string(1000 + i))
            + R"(, "client": )"
            + (i % 11 == 0
                    ? std::string("null")
                    : R"({"id": )" + std::to_string(i % 700) + R"(, "prenom": "Camille", "nom": "Morel"})")
            + "}";
    }
    return s + "]" + meta(nombreEncaissements);
}

PageClients lireClients(const std::string &texte)
{
    const ReponseHttp reponse{200, tj::parse(std::string_view(texte))};
    return PageClients::fromReponse(enveloppe::corpsObjet(reponse));
}

PageEncaissements lireEncaissements(const std::string &texte)
{
    const ReponseHttp reponse{200, tj::parse(std::string_view(texte))};
    return PageEncaissements::fromReponse(enveloppe::corpsObjet(reponse));
}

template <class Lire> void ratio(benchmark::State &state, const std::string &texte, Lire lire)
{
    using Horloge = std::chrono::steady_clock;
    Horloge::duration lecture{};
    Horloge::duration analyse{};
    for (auto _ : state) {
        const auto debut = Horloge::now();
        benchmark::DoNotOptimize(bj::parse(texte));
        const auto milieu = Horloge::now();
        benchmark::DoNotOptimize(lire(texte));
        const auto fin = Horloge::now();
        analyse += milieu - debut;
        lecture += fin - milieu;
    }
    const double n = double(state.iterations());
    state.counters["analyse_ms"] = std::chrono::duration<double, std::milli>(analyse).count() / n;
    state.counters["lecture_ms"] = std::chrono::duration<double, std::milli>(lecture).count() / n;
    state.counters["ratio"] = analyse.count() > 0 ? double(lecture.count()) / double(analyse.count()) : 0.0;
}

void clients(benchmark::State &state)
{
    static const std::string texte = reponseClients();
    if (lireClients(texte).items.size() != size_t(nombreClients))
        state.SkipWithError("the answer does not read");
    ratio(state, texte, lireClients);
}

void encaissementsDUneAnnee(benchmark::State &state)
{
    static const std::string texte = reponseEncaissements();
    if (lireEncaissements(texte).items.size() != size_t(nombreEncaissements))
        state.SkipWithError("the answer does not read");
    ratio(state, texte, lireEncaissements);
}

// One more page of the client list: its answer read and its rows appended to what the list holds,
// as the list's controller does, against the first page read alone, in the same iterations. The
// rows already held are never copied: the 200th page costs what the first did.
void deuxCentiemePage(benchmark::State &state)
{
    using Horloge = std::chrono::steady_clock;
    constexpr int parPage = 25;
    constexpr int pages = 250;
    static const std::string premiere = reponseClients(parPage, 1, pages);
    static const std::string deuxCentieme = reponseClients(parPage, 200, pages);
    PageClients liste = lireClients(premiere);
    for (int page = 2; page < 200; ++page)
        liste = liste.suivie(lireClients(reponseClients(parPage, page, pages)));
    if (liste.items.size() != size_t(199 * parPage) || liste.currentPage != 199)
        state.SkipWithError("the pages do not append");
    Horloge::duration tempsPremiere{};
    Horloge::duration tempsDeuxCentieme{};
    for (auto _ : state) {
        const auto debut = Horloge::now();
        PageClients seule = lireClients(premiere);
        benchmark::DoNotOptimize(seule);
        const auto milieu = Horloge::now();
        PageClients suite = liste.suivie(lireClients(deuxCentieme));
        benchmark::DoNotOptimize(suite);
        const auto fin = Horloge::now();
        tempsPremiere += milieu - debut;
        tempsDeuxCentieme += fin - milieu;
    }
    const double n = double(state.iterations());
    state.counters["premiere_us"] = std::chrono::duration<double, std::micro>(tempsPremiere).count() / n;
    state.counters["deux_centieme_us"]
        = std::chrono::duration<double, std::micro>(tempsDeuxCentieme).count() / n;
    state.counters["ratio"] = double(tempsDeuxCentieme.count()) / double(tempsPremiere.count());
}

// A campaign's target read from its JSON and changed by each of its copies, for a list of n service
// ids (a quarter of them repeated): the time per id must stay flat as n grows.
void ciblageCampagne(benchmark::State &state)
{
    const int n = int(state.range(0));
    boost::json::array ids;
    for (int i = 0; i < n; ++i)
        ids.emplace_back(i % 4 == 3 ? i - 1 : i);
    const boost::json::object json{{"prestations", ids}, {"forfait", nullptr}, {"inactifs_jours", 30}};
    for (auto _ : state) {
        const CiblageCampagne lu = CiblageCampagne::fromJson(json);
        benchmark::DoNotOptimize(lu.avecForfait(std::nullopt).avecInactifsJours(60));
    }
    state.SetComplexityN(n);
    state.counters["ns_par_id"]
        = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(ciblageCampagne)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(clients)->Unit(benchmark::kMillisecond);
BENCHMARK(encaissementsDUneAnnee)->Unit(benchmark::kMillisecond);
BENCHMARK(deuxCentiemePage)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
