// The command palette over 200 entries (its actions and destinations, and today's appointments),
// opened and then filtered by one keystroke, against its floor in the same iterations: a bare
// QListView over a QSortFilterProxyModel holding the same 200 texts, built, shown and filtered the
// same way. Both are painted into an image after each step. Target: ratio <= 2.

#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/surcouche_modale.h"
#include "features/auth/data/session_controleur.h"
#include "features/recherche/presentation/palette_commandes.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/domain/vue_agenda.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QVBoxLayout>

#include <chrono>

namespace {

using Horloge = std::chrono::steady_clock;

constexpr int kLargeur = 1280;
constexpr int kHauteur = 800;
constexpr int kEntrees = 200;
// With 18 fixed entries, journee() makes up the other 182. An action or destination added to the
// palette changes the total and trips the size check in palette() until this sum follows.
constexpr int kFixes = 5 + 13; // an admin's actions and destinations

// Answers with a fixed signed-in administrator and awaits nothing, so no server takes part. The
// role matters to the count: kFixes holds the entries an admin sees.
class SessionAdmin : public SessionControleur {
public:
    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override
    {
        Utilisateur u;
        u.id = 1;
        u.prenom = QStringLiteral("Claire");
        u.nom = QStringLiteral("Dubois");
        u.role = Role::admin;
        co_return u;
    }
};

// Start times step by 4 minutes from 08:00 local, so the last of the 182 begins 724 minutes later,
// at 20:04, and all stay within jour. QTime::addSecs wraps at midnight, which index 240 would
// reach.
std::vector<RendezVous> journee(const QDate &jour)
{
    static const char *prenoms[] = {"Camille", "Léa", "Manon", "Chloé", "Emma", "Inès", "Sarah", "Julie"};
    static const char *noms[]
        = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Morel"};
    static const char *prestations[] = {"Soin visage", "Massage relaxant", "Épilation jambes", "Manucure"};
    std::vector<RendezVous> liste;
    for (int i = 0; i < kEntrees - kFixes; ++i) {
        RendezVous r;
        r.id = i + 1;
        r.debut = QDateTime(jour, QTime(8, 0).addSecs(i * 4 * 60)).toUTC();
        r.fin = r.debut.addSecs(30 * 60);
        // The first name changes at every entry and the surname every 8, so 64 pairs pass before
        // one repeats: i = 9 gives Léa Bernard, i = 64 gives Camille Martin again.
        r.clientPrenom = QString::fromUtf8(prenoms[i % 8]);
        r.clientNom = QString::fromUtf8(noms[(i / 8) % 8]);
        r.prestationNom = QString::fromUtf8(prestations[i % 4]);
        liste.push_back(r);
    }
    return liste;
}

// The application's window: a themed widget whose container answers from memory.
struct Fenetre {
    Fenetre()
    {
        toolkit::router::RouteTable table;
        table.add(
            toolkit::router::Route::page(QStringLiteral("/"), [](const auto &) { return new QWidget; }));
        conteneur->overrideWithValue(
            routerProvider, std::make_shared<toolkit::router::Router>(std::move(table)));
        conteneur->overrideWith(sessionProvider, [] { return std::make_shared<SessionAdmin>(); });
        conteneur->overrideWith(
            agendaProvider, [](toolkit::Ref &, Periode p) -> QCoro::Task<std::vector<RendezVous>> {
                // Whatever the period asked for, the appointments fall on its first day.
                co_return journee(p.du);
            });
        theme.installer(&widget);
        widget.setAttribute(Qt::WA_DontShowOnScreen);
        widget.resize(kLargeur, kHauteur);
        widget.show();
    }
    ~Fenetre()
    {
        // The palette is handed a reference to the container, so the children go first. Only
        // direct children are listed: deleting one deletes its descendants, and a recursive list
        // would then hold dangling pointers.
        qDeleteAll(widget.findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    Theme theme;
    QWidget widget;
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>();
};

QStringList textes(const std::vector<EntreePalette> &entrees)
{
    QStringList t;
    for (const EntreePalette &e : entrees)
        t << e.libelle;
    return t;
}

void dessiner(QWidget &w, QImage &image)
{
    // The render flags leave out the window's own background, so without this fill the pixels of
    // the previous frame would show through.
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

void palette(benchmark::State &state)
{
    Fenetre fenetre;
    // The session and today's agenda are held, as in a running application.
    const toolkit::Subscription session = fenetre.conteneur->listen(sessionProvider, [](const auto &) {});
    const toolkit::Subscription agenda = fenetre.conteneur->listen(
        agendaProvider(periodeAgenda(VueAgenda::jour, QDate::currentDate())), [](const auto &) {});
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QImage image(kLargeur, kHauteur, QImage::Format_ARGB32_Premultiplied);

    // The floor's 200 texts are the palette's own.
    QStringList liste;
    {
        toolkit::launch([&] { return PaletteCommandes::ouvrir(&fenetre.widget, *fenetre.conteneur, false); });
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        auto *p = fenetre.widget.findChild<PaletteCommandes *>();
        liste = textes(p->entrees());
        SurcoucheModale::de(p)->rejeter();
        // processEvents() alone does not carry out deleteLater() here, as no event loop is
        // running, so the deferred deletions are sent by hand. A palette left behind could be the
        // one findChild() returns next time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Another count would set the ratio against a list of a different length, so the run stops
    // before any timing.
    if (liste.size() != kEntrees) {
        state.SkipWithError("the palette does not list 200 entries");
        return;
    }

    Horloge::duration ouverture{}, frappe{}, ouvertureNue{}, frappeNue{};
    for (auto _ : state) {
        auto t0 = Horloge::now();
        // The palette must exist by the time launch() returns: the pointer is looked up and used
        // without a turn of the event loop. t0 to t1 covers building and first paint, t1 to t2 the
        // keystroke and repaint; closing falls outside both.
        toolkit::launch([&] { return PaletteCommandes::ouvrir(&fenetre.widget, *fenetre.conteneur, false); });
        auto *p = fenetre.widget.findChild<PaletteCommandes *>();
        dessiner(fenetre.widget, image);
        auto t1 = Horloge::now();
        p->findChild<QLineEdit *>(QStringLiteral("palette_recherche"))->insert(QStringLiteral("m"));
        dessiner(fenetre.widget, image);
        auto t2 = Horloge::now();
        ouverture += t1 - t0;
        frappe += t2 - t1;
        SurcoucheModale::de(p)->rejeter();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        t0 = Horloge::now();
        auto *hote = new QWidget(&fenetre.widget);
        auto *colonne = new QVBoxLayout(hote);
        auto *champ = new QLineEdit(hote);
        auto *vue = new QListView(hote);
        auto *modele = new QStringListModel(liste, hote);
        auto *filtre = new QSortFilterProxyModel(hote);
        filtre->setFilterCaseSensitivity(Qt::CaseInsensitive);
        filtre->setSourceModel(modele);
        vue->setModel(filtre);
        vue->setCurrentIndex(filtre->index(0, 0));
        colonne->addWidget(champ);
        colonne->addWidget(vue);
        hote->setGeometry((kLargeur - 640) / 2, 100, 640, 560);
        hote->show();
        dessiner(fenetre.widget, image);
        t1 = Horloge::now();
        champ->insert(QStringLiteral("m"));
        // Nothing links this field to the filter, so its text is passed on by hand. The current
        // row is then set again because the filter may have removed the earlier one.
        filtre->setFilterFixedString(champ->text());
        vue->setCurrentIndex(filtre->index(0, 0));
        dessiner(fenetre.widget, image);
        t2 = Horloge::now();
        ouvertureNue += t1 - t0;
        frappeNue += t2 - t1;
        // The layout, views and models are all children of hote and go with it, leaving the window
        // empty for the next palette.
        delete hote;
        benchmark::DoNotOptimize(image.constBits());
    }
    const double n = double(state.iterations());
    const auto us
        = [n](Horloge::duration d) { return std::chrono::duration<double, std::micro>(d).count() / n; };
    state.counters["ouverture_us"] = us(ouverture);
    state.counters["frappe_us"] = us(frappe);
    state.counters["nu_ouverture_us"] = us(ouvertureNue);
    state.counters["nu_frappe_us"] = us(frappeNue);
    state.counters["ratio_ouverture"] = double(ouverture.count()) / double(ouvertureNue.count());
    state.counters["ratio_frappe"] = double(frappe.count()) / double(frappeNue.count());
    // Weighted by time spent, not the mean of the two ratios above: 3000 and 1000 us against 1500
    // and 1000 give 4000 / 2500 = 1.6, where the mean of 2 and 1 is 1.5.
    state.counters["ratio"]
        = double((ouverture + frappe).count()) / double((ouvertureNue + frappeNue).count());
}

} // namespace

BENCHMARK(palette)->Unit(benchmark::kMicrosecond);
