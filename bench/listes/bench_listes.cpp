// The client list shown page by page, as the user scrolls: a page of 25 rows added after a hundred
// pages, against the same page added after the first one, in the same iterations: laid out and
// painted. Each page's rows are laid out once; those above them are not laid out again (target:
// ratio <= 1.5).

#include "core/theme.h"
#include "features/clients/presentation/widgets/liste_clients.h"

#include "toolkit/providers/provider_container.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <memory>

namespace {

constexpr int kParPage = 25;
constexpr int kPages = 400;

PageClients page(int numero)
{
    std::vector<Client> clients;
    for (int i = 0; i < kParPage; ++i) {
        Client c;
        c.id = (numero - 1) * kParPage + i + 1;
        c.prenom = QStringLiteral("Camille");
        c.nom = QStringLiteral("Morel %1").arg(c.id);
        c.email = QStringLiteral("camille.morel%1@exemple.fr").arg(c.id);
        c.telephone = QStringLiteral("06 12 34 56 78");
        clients.push_back(std::move(c));
    }
    return PageClients{std::move(clients), numero, kPages, kPages * kParPage};
}

// A list shown in a themed window, its pages up to `pages` laid out.
struct Liste {
    explicit Liste(int pages)
    {
        fenetre.resize(1280, 900);
        theme.installer(&fenetre);
        liste = new ListeClients(
            conteneur, QString(), [](const QString &) {}, &fenetre);
        liste->resize(1280, 900);
        fenetre.show();
        for (int numero = 1; numero <= pages; ++numero)
            ajouter(numero);
    }

    // Shows one more page: laid out and painted, as the next turn of the event loop would.
    void ajouter(int numero)
    {
        tenue = numero == 1 ? page(1) : tenue.suivie(page(numero));
        liste->afficher(tenue);
        QCoreApplication::sendPostedEvents();
    }

    toolkit::ProviderContainer conteneur;
    Theme theme{Luminosite::claire};
    QWidget fenetre;
    ListeClients *liste = nullptr;
    PageClients tenue;
};

void centiemePage(benchmark::State &state)
{
    using Horloge = std::chrono::steady_clock;
    Liste longue(100);
    int suivante = 101;
    Horloge::duration tempsDeuxieme{};
    Horloge::duration tempsCentieme{};
    for (auto _ : state) {
        if (suivante > kPages) {
            state.SkipWithError("more iterations than pages");
            break;
        }
        Liste courte(1);
        const auto debut = Horloge::now();
        courte.ajouter(2);
        const auto milieu = Horloge::now();
        longue.ajouter(suivante++);
        const auto fin = Horloge::now();
        tempsDeuxieme += milieu - debut;
        tempsCentieme += fin - milieu;
    }
    const double n = double(state.iterations());
    state.counters["deuxieme_ms"] = std::chrono::duration<double, std::milli>(tempsDeuxieme).count() / n;
    state.counters["centieme_ms"] = std::chrono::duration<double, std::milli>(tempsCentieme).count() / n;
    state.counters["ratio"] = double(tempsCentieme.count()) / double(tempsDeuxieme.count());
}

} // namespace

BENCHMARK(centiemePage)->Unit(benchmark::kMillisecond)->Iterations(100);
