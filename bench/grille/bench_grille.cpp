// The time grid of a week: laying out and painting 1,000 appointments, measured in the same
// iterations against its floor, a bare QPainter pass that draws the same rounded rectangles and
// their two text lines into an image of the same size; and against a week of 100 appointments,
// to show that nothing grows faster than the appointments (targets: ratio_plancher <= 2,
// ratio_100 <= 12).

#include "core/plateforme/canaux_provider.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "features/rendez_vous/presentation/widgets/disposition_grille.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include "host_support/fake_platform.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/providers/provider_container.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <memory>

namespace {

const QDate kLundi(2025, 3, 10);

// Deals the appointments out day by day, each round starting 25 minutes later and wrapping after
// 11 hours, so starts fall between 8:00 and 18:55. For i = 200: day 200 % 7 = 4, a Friday; round
// 28 gives 700 % 660 = 40 minutes, so 8:40. With 1,000 appointments a day holds about 143, hence
// many overlaps.
std::vector<RendezVous> semaine(int nombre)
{
    std::vector<RendezVous> liste;
    liste.reserve(size_t(nombre));
    for (int i = 0; i < nombre; ++i) {
        RendezVous r;
        r.id = 1000 + i;
        const QDate jour = kLundi.addDays(i % 7);
        const int minutes = 8 * 60 + ((i / 7) * 25) % (11 * 60);
        r.debut = QDateTime(jour, QTime(minutes / 60, minutes % 60)).toUTC();
        // Lengths cycle through 30, 45, 60 and 75 minutes; the latest possible end is 20:10, so no
        // appointment runs past midnight.
        r.fin = r.debut.addSecs((30 + 15 * (i % 4)) * 60);
        r.statut = i % 9 == 0 ? StatutRendezVous::effectue : StatutRendezVous::reserve;
        r.statutLibelle = QStringLiteral("Réservé");
        r.clientPrenom = QStringLiteral("Camille");
        r.clientNom = QStringLiteral("Morel");
        r.prestationNom = QStringLiteral("Soin du visage éclat");
        r.praticien = MembreEquipe{i % 6, QStringLiteral("Roux"), QStringLiteral("Inès"), std::nullopt};
        r.resteAPayer = i % 5 == 0 ? 6500 : 0;
        liste.push_back(std::move(r));
    }
    return liste;
}

std::vector<QDate> jours()
{
    std::vector<QDate> j;
    for (int i = 0; i < 7; ++i)
        j.push_back(kLundi.addDays(i));
    return j;
}

// A week's grid shown in a themed window, ready to be laid out and painted again.
struct Semaine {
    explicit Semaine(int nombre)
        : rendezVous(semaine(nombre))
    {
        // Set before the grid is built on this container, so that a read of the provider finds
        // this registry from the start.
        conteneur.overrideWithValue(canauxProvider, &canaux);
        fenetre.resize(1280, 900);
        theme.installer(&fenetre);
        grille = new GrilleHoraire(conteneur, {.jours = jours(), .rendezVous = rendezVous}, &fenetre);
        grille->resize(1280, 900);
        fenetre.show();
        // Handles the events that showing the window has queued, so that the body has its laid-out
        // size when the image takes it on the next line.
        QCoreApplication::processEvents();
        image = QImage(grille->corps()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    // Lays the week out from its data and paints the whole body.
    void passe()
    {
        // Handing the entries over again on each pass puts the layout work inside the measured
        // time, not just the painting.
        grille->setEntrees({.jours = jours(), .rendezVous = rendezVous});
        image.fill(Qt::white);
        grille->corps()->render(&image);
    }

    std::vector<RendezVous> rendezVous;
    toolkit::ChannelRegistry canaux;
    // Built on the registry, so it must stay declared after it.
    test_support::FakePlatform plateforme{canaux};
    toolkit::ProviderContainer conteneur;
    Theme theme{Luminosite::claire};
    // Members are destroyed in reverse order: the window goes before the theme, the container and
    // the registry, and takes the grid, its child, with it while those still exist.
    QWidget fenetre;
    GrilleHoraire *grille = nullptr;
    QImage image;
};

// The same rectangles and texts, drawn with nothing else.
struct Plancher {
    // The week must already be shown, since its image size and body width are read here. The
    // layout is computed once, outside the timed passes, and gives the same block rectangles to
    // draw as the grid's own layout function finds for that width.
    explicit Plancher(const Semaine &s)
        : image(s.image.size(), QImage::Format_ARGB32_Premultiplied)
    {
        const grille::DispositionGrille d = grille::disposerGrille(
            jours(), s.rendezVous, {}, FiltrePraticien::tous(), s.grille->corps()->width());
        for (const grille::ColonnePlacee &c : d.colonnes)
            for (const grille::BlocPlace &b : c.blocs)
                blocs.push_back({b.zone, b.rendezVous->clientPrenom, b.rendezVous->prestationNom});
    }

    // Only drawing is left here. The painter closes on leaving the function, so its whole life
    // falls within the time measured by the caller.
    void passe()
    {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(police);
        for (const Bloc &b : blocs) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF6, 0xE2, 0xD7));
            p.drawRoundedRect(b.zone, 6, 6);
            p.setPen(QColor(0x5A, 0x24, 0x10));
            // drawText at a point takes the baseline, so the two lines sit 14 and 30 pixels below
            // the top of the block, with no wrapping or clipping to it.
            p.drawText(b.zone.topLeft() + QPointF(6, 14), b.premiere);
            p.drawText(b.zone.topLeft() + QPointF(6, 30), b.seconde);
        }
    }

    // Holds its own strings, so that a pass needs neither the layout nor the appointments it came
    // from.
    struct Bloc {
        QRectF zone;
        QString premiere;
        QString seconde;
    };
    std::vector<Bloc> blocs;
    QFont police = typographie::police(StyleTexte::labelSmall);
    QImage image;
};

using Horloge = std::chrono::steady_clock;

// Four clock readings bound three back-to-back passes, so a slow spell of the machine tends to
// weigh on all of them. The windows and the floor's layout are prepared before the loop and stay
// out of the totals.
void semaineDeMilleRendezVous(benchmark::State &state)
{
    Semaine mille(1000);
    Semaine cent(100);
    Plancher plancher(mille);
    Horloge::duration tMille{}, tCent{}, tPlancher{};
    for (auto _ : state) {
        const auto a = Horloge::now();
        mille.passe();
        const auto b = Horloge::now();
        plancher.passe();
        const auto c = Horloge::now();
        cent.passe();
        const auto d = Horloge::now();
        tMille += b - a;
        tPlancher += c - b;
        tCent += d - c;
    }
    // Mean per iteration; called only after the loop, when the iteration count is final.
    const auto ms = [&](Horloge::duration t) {
        return std::chrono::duration<double, std::milli>(t).count() / double(state.iterations());
    };
    state.counters["grille_1000_ms"] = ms(tMille);
    state.counters["plancher_ms"] = ms(tPlancher);
    state.counters["grille_100_ms"] = ms(tCent);
    state.counters["ratio_plancher"] = double(tMille.count()) / double(tPlancher.count());
    // Ten times the appointments at a cost strictly proportional to them gives 10; fixed costs
    // common to both weeks pull the figure lower, and faster-than-linear work pushes it higher.
    state.counters["ratio_100"] = double(tMille.count()) / double(tCent.count());
}

} // namespace

BENCHMARK(semaineDeMilleRendezVous)->Unit(benchmark::kMillisecond);
