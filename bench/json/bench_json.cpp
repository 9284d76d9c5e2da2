// Strict reading of a list of 5,000 records, as a repository reads a `data` list, against a bare
// Boost.JSON parse of the same text. The "ratio" counter is strict time / parse time.

#include "core/api/enveloppe.h"
#include "core/api/reponse_http.h"
#include "toolkit/json/json.h"

#include <benchmark/benchmark.h>

#include <boost/json/parse.hpp>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>
#include <string>

namespace {

namespace bj = boost::json;
namespace tj = toolkit::json;

// The closing `meta` of the generated text repeats this number as a literal, so the two must
// change together.
constexpr int nombreFiches = 5000;

// A client record of average shape: required keys, optional ones present or null, a day, an instant.
struct Fiche {
    int id = 0;
    QString nom;
    QString prenom;
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QDate> naissance;
    QDateTime creeLe;
    QString remarque;
    bool smsMarketing = false;
    bool emailMarketing = false;
    int rendezVous = 0;
    double solde = 0;
};

// The two-argument optional keeps an absence visible as an empty std::optional, while the
// three-argument one yields a plain value with the given default. The keys must match those
// written by texteListe.
Fiche lireFiche(const bj::object &o)
{
    Fiche f;
    f.id = tj::required<int>(o, "id");
    f.nom = tj::required<QString>(o, "nom");
    f.prenom = tj::required<QString>(o, "prenom");
    f.email = tj::optional<QString>(o, "email");
    f.telephone = tj::optional<QString>(o, "telephone");
    f.naissance = tj::optional<QDate>(o, "date_naissance");
    f.creeLe = tj::required<QDateTime>(o, "created_at");
    f.remarque = tj::optional<QString>(o, "remarque", QString());
    f.smsMarketing = tj::optional<bool>(o, "sms_marketing", false);
    f.emailMarketing = tj::optional<bool>(o, "email_marketing", false);
    f.rendezVous = tj::optional<int>(o, "nombre_rendez_vous", 0);
    f.solde = tj::optional<double>(o, "solde", 0.0);
    return f;
}

// Varies the records by remainders so that both branches of the optional fields are read: the
// e-mail is null for one in three, the birth date for one in two, the remark for four in five.
// Record 10 has all three; record 3 has none of them.
std::string texteListe()
{
    std::string texte = R"({"data": [)";
    for (int i = 0; i < nombreFiches; ++i) {
        // The comma goes before each record but the first, since strict JSON refuses a trailing
        // one.
        if (i > 0)
            texte += ',';
        const std::string n = std::to_string(i);
        texte += R"({"id": )" + n + R"(, "nom": "Martin-)" + n + R"(", "prenom": "Zoë", )";
        texte += i % 3 == 0 ? R"("email": null, )" : R"("email": "zoe.martin)" + n + R"(@exemple.fr", )";
        texte += R"("telephone": "+33 6 12 34 56 78", )";
        texte += i % 2 == 0 ? R"("date_naissance": "1990-04-12", )" : R"("date_naissance": null, )";
        texte += R"("created_at": "2026-03-29T08:30:00.000000Z", )";
        texte += i % 5 == 0 ? R"("remarque": "Peau sensible, préfère le matin.", )" : R"("remarque": null, )";
        texte += R"("sms_marketing": true, "email_marketing": false, "nombre_rendez_vous": )"
            + std::to_string(i % 40);
        texte += R"(, "solde": 35.5})";
    }
    texte += R"(], "meta": {"current_page": 1, "last_page": 1, "total": 5000}})";
    return texte;
}

// Built on the first call and kept until the program ends, so the benchmarks share one identical
// text. They call it before their loop, which keeps its construction out of the timings.
const std::string &texte()
{
    static const std::string t = texteListe();
    return t;
}

// Parses, wraps the result as a 200 answer, then converts each element of `data` with lireFiche.
// The parsed tree is released on return, so freeing it is part of what the callers time.
std::vector<Fiche> lectureStricte(const std::string &t)
{
    const ReponseHttp reponse{200, tj::parse(std::string_view(t))};
    return enveloppe::lireListeData<Fiche>(reponse, lireFiche);
}

void BM_LectureStricte(benchmark::State &state)
{
    const std::string &t = texte();
    // The returned list is a temporary, destroyed within the iteration: the time covers freeing
    // the records too.
    for (auto _ : state)
        benchmark::DoNotOptimize(lectureStricte(t));
    // Totals over the whole run, from which the library derives bytes and records per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * nombreFiches);
}

void BM_AnalyseSeule(benchmark::State &state)
{
    const std::string &t = texte();
    // As in the strict reading, the tree is freed within the iteration, which keeps the two
    // comparable.
    for (auto _ : state)
        benchmark::DoNotOptimize(bj::parse(t));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * nombreFiches);
}

// Both readings in each iteration, timed apart, so that the ratio comes from the same conditions.
void BM_Ratio(benchmark::State &state)
{
    using Horloge = std::chrono::steady_clock;
    const std::string &t = texte();
    Horloge::duration stricte{};
    Horloge::duration analyse{};
    for (auto _ : state) {
        const auto debut = Horloge::now();
        benchmark::DoNotOptimize(bj::parse(t));
        // One reading ends the parse and starts the strict read, so nothing falls between the two
        // intervals.
        const auto milieu = Horloge::now();
        benchmark::DoNotOptimize(lectureStricte(t));
        const auto fin = Horloge::now();
        analyse += milieu - debut;
        stricte += fin - milieu;
    }
    // The strict time contains a parse of its own, so 1.5 means that reading records takes half as
    // long again as the bare parse. The guard avoids dividing by zero when the clock saw no time
    // pass.
    state.counters["ratio"] = analyse.count() > 0 ? double(stricte.count()) / double(analyse.count()) : 0.0;
}

} // namespace

BENCHMARK(BM_LectureStricte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalyseSeule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond);

// Supplies main() without creating a Qt application object, so the code measured here must keep to
// Qt types that do not need one, such as strings and dates.
BENCHMARK_MAIN();
