// The revenue page in each unit, wide and narrow, over figures made up from the period asked for;
// the month with a bar of its chart hovered, and a period where nothing was cashed.

#include "planches.h"

#include "core/routeur.h"
#include "core/theme.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"
#include "features/chiffre_affaires/data/encaissements_controleur.h"
#include "features/chiffre_affaires/presentation/chiffre_affaires_page.h"

#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Owns the clock and the container of what it shows; its content goes first.
class Porteur : public QWidget {
public:
    // The router has a single route, "/", giving an empty widget, so that a page reading the
    // router provider finds one. It is set in the constructor, before a page can be added.
    Porteur(int largeur, int hauteur)
    {
        setFixedSize(largeur, hauteur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        toolkit::router::RouteTable table;
        table.add(
            toolkit::router::Route::page(QStringLiteral("/"), [](const auto &) { return new QWidget; }));
        conteneur->overrideWithValue(
            routerProvider, std::make_shared<toolkit::router::Router>(std::move(table)));
    }
    ~Porteur() override
    {
        // The base class would delete the children only after this class's members are gone.
        // Deleting them here lets the pages go while the container they were given still exists.
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    // Stands at Friday 14 March 2025, 16:20, so the periods do not depend on the day the sheets
    // are drawn. Declared before the container, which keeps its address, the clock is destroyed
    // after it.
    toolkit::FakeClock horloge{QDateTime(QDate(2025, 3, 14), QTime(16, 20))};
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>(
        toolkit::ProviderContainer::Options{.clock = &horloge});

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

LigneChiffreAffaires ligne(const char *libelle, qint64 montant, int nombre, bool forfait = false)
{
    return {QString::fromUtf8(libelle), montant, nombre, forfait};
}

// A day's takings, varied but fixed: quieter on Mondays, nothing on Sundays.
qint64 recette(const QDate &jour)
{
    if (jour.dayOfWeek() == 7)
        return 0;
    // Gives 18000 to 59999 from the day and month alone. For Tuesday 11 March, 87109 + 314187 =
    // 401296, which leaves 23296 modulo 42000, so 41296. Monday 10 March gives 33377, cut to
    // 11125.
    const qint64 base = 18000 + (jour.day() * 7919 + jour.month() * 104729) % 42000;
    return jour.dayOfWeek() == 1 ? base / 3 : base;
}

BilanChiffreAffaires bilan(const Periode &p, bool vide)
{
    BilanChiffreAffaires b;
    // daysTo leaves out the last day, so a month of 31 days gives 30 and stays daily, while a year
    // gives 364 and is grouped by month.
    b.mensuel = p.du.daysTo(p.au) > 62;
    if (vide) {
        // The total and the number of payments keep their defaults; the chart still gets one point
        // per day, each at zero.
        b.totalPrecedent = 0;
        for (QDate j = p.du; j <= p.au; j = j.addDays(1))
            b.evolution.push_back({j, 0});
        return b;
    }
    for (QDate j = p.du; j <= p.au; j = j.addDays(1)) {
        const qint64 m = recette(j);
        // The days come in order, so comparing with the last point's month is enough to open a new
        // one. The point is dated the first of the month, the date by which the year's hover finds
        // its bar.
        if (b.mensuel && (b.evolution.empty() || b.evolution.back().date.month() != j.month()))
            b.evolution.push_back({QDate(j.year(), j.month(), 1), 0});
        if (b.mensuel)
            b.evolution.back().montant += m;
        else
            b.evolution.push_back({j, m});
        b.total += m;
        // Three payments for each day with takings. March 2025 has 26 such days, so 78 payments.
        b.nombrePaiements += m > 0 ? 3 : 0;
    }
    // Packages take a fifth of the total and one payment in twelve, at least one: 6 of 78.
    // Services get the rest by subtraction, so the two parts add up to the whole.
    b.forfaits = {b.total / 5, std::max(1, b.nombrePaiements / 12)};
    b.prestations = {b.total - b.forfaits.montant, b.nombrePaiements - b.forfaits.nombre};
    // Makes the period come out about 12 % above the previous one: 112000 against 100000.
    b.totalPrecedent = b.total * 100 / 112;
    const qint64 t = b.total;
    const qint64 s = b.prestations.montant;
    // The first four shares make 88 %, and the last line takes what remains; as each share is
    // rounded down, the sum can miss the total by a few units. The 20 % of the package line equals
    // the fifth given to packages above.
    b.parArticle = {ligne("Soin visage éclat", t * 30 / 100, 14),
        ligne("Massage aux pierres chaudes", t * 22 / 100, 9),
        ligne("Cure minceur 10 séances", t * 20 / 100, 2, true),
        ligne("Épilation jambes complètes", t * 16 / 100, 11),
        ligne("Beauté des mains", t - t * 88 / 100, 6)};
    b.parMode = {ligne("Carte bancaire", t * 62 / 100, 31), ligne("Espèces", t * 21 / 100, 12),
        ligne("Chèque", t * 9 / 100, 4), ligne("Carte cadeau", t - t * 92 / 100, 2)};
    // Shares of the services alone, not of the total, so the packages' takings are credited to
    // nobody here. The counts are fixed and do not follow the period.
    b.parPraticien = {ligne("Claire Dubois", s * 46 / 100, 19), ligne("Inès Moreau", s * 38 / 100, 15),
        ligne("Léa Fontaine", s - s * 84 / 100, 7)};
    return b;
}

// Payments made up for the period: twenty rows of a longer list.
class EncaissementsExemple : public EncaissementsControleur {
public:
    using EncaissementsControleur::EncaissementsControleur;

protected:
    // Each page gets the same twenty rows, and only the number asked for is passed back. The
    // totals fit together: 134 payments at 20 a page make 7 pages.
    QCoro::Task<PageEncaissements> chargerPage(toolkit::Ref &, int numero, bool) override
    {
        static const char *const clients[] = {"Camille Morel", "Sarah Lefèvre", "Julie Martin", "Emma Petit"};
        static const char *const libelles[] = {"Soin visage éclat", "Cure minceur 10 séances",
            "Massage aux pierres chaudes", "Beauté des mains"};
        static const char *const modes[] = {"Carte bancaire", "Espèces", "Chèque", "Carte bancaire"};
        std::vector<Encaissement> rangees;
        for (int i = 0; i < 20; ++i) {
            Encaissement e;
            e.id = 500 + i;
            e.montant = 4500 + (i * 2731) % 9000;
            e.modeLibelle = QString::fromUtf8(modes[i % 4]);
            // Goes back 90 minutes per row from 18:30 on the period's last day: the second row is
            // at 17:00, the twentieth at 14:00 the day before.
            e.payeLe = QDateTime(periode().au, QTime(18, 30)).addSecs(-i * 5400).toUTC();
            // True for rows 1, 5, 9, 13 and 17, the same ones that take the label "Cure minceur 10
            // séances" below. These rows get no appointment id.
            e.forfait = i % 4 == 1;
            e.libelle = QString::fromUtf8(libelles[i % 4]);
            if (!e.forfait)
                e.rendezVousId = 900 + i;
            // Rows 3, 8, 13 and 18 have no client, so the list also shows payments without a name;
            // 13 is a package as well.
            if (i % 5 != 3) {
                e.clientId = 40 + i;
                e.nomClient = QString::fromUtf8(clients[i % 4]);
            }
            rangees.push_back(e);
        }
        co_return PageEncaissements{std::move(rangees), numero, 7, 134};
    }
};

// The page on `vue`, shown at that width; `survol` points the mouse at the chart's bar of that day.
QWidget *page(char vue, int largeur, bool vide = false, QDate survol = {})
{
    auto *porteur = new Porteur(largeur, largeur < 720 ? 2300 : 1700);
    // A function rather than a fixed value, so the figures follow whichever period the page asks
    // for. It never suspends, so the captured flag and the period's reference are read while they
    // are still alive.
    porteur->conteneur->overrideWith(bilanChiffreAffairesProvider,
        [vide](toolkit::Ref &, const Periode &p) -> QCoro::Task<BilanChiffreAffaires> {
            co_return bilan(p, vide);
        });
    porteur->conteneur->overrideWith(
        encaissementsProvider, [](const Periode &p) { return std::make_shared<EncaissementsExemple>(p); });
    auto *ca = new ChiffreAffairesPage(*porteur->conteneur, porteur);
    porteur->layout()->addWidget(ca);
    switch (vue) {
    case 'j':
        ca->afficher(VueChiffreAffaires::jour);
        break;
    case 's':
        ca->afficher(VueChiffreAffaires::semaine);
        break;
    case 'a':
        ca->afficher(VueChiffreAffaires::annee);
        break;
    // 'm' ends here and keeps the view the page opens on.
    default:
        break;
    }
    // Passes a date and no view. 1 April 2025 lies after the clock's 14 March, in a month that has
    // not begun.
    if (vide)
        ca->afficher(std::nullopt, QDate(2025, 4, 1));
    // A default QDate is invalid and means no hover. Otherwise the event waits for the event loop;
    // with the carrier as context, the timer is dropped if the carrier goes first.
    if (survol.isValid())
        QTimer::singleShot(0, porteur, [porteur, survol] {
            // The name ends with the ISO date, as in "ca_barre_2025-03-11". In the year's view the
            // date must be the first of a month, or no bar is found and nothing is hovered.
            if (QWidget *barre
                = porteur->findChild<QWidget *>(QStringLiteral("ca_barre_") + survol.toString(Qt::ISODate))) {
                QEnterEvent entree(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
                QCoreApplication::sendEvent(barre, &entree);
            }
        });
    return porteur;
}

} // namespace

static std::vector<Planche> planchesChiffreAffaires()
{
    return {
        {QStringLiteral("60-ca-mois-survol"),
            [](Theme &) { return page('m', 1280, false, QDate(2025, 3, 11)); }},
        {QStringLiteral("61-ca-mois-etroit"), [](Theme &) { return page('m', 600); }},
        {QStringLiteral("62-ca-semaine"), [](Theme &) { return page('s', 1280); }},
        {QStringLiteral("63-ca-semaine-etroit"), [](Theme &) { return page('s', 600); }},
        {QStringLiteral("64-ca-jour"), [](Theme &) { return page('j', 1280); }},
        {QStringLiteral("65-ca-jour-etroit"), [](Theme &) { return page('j', 600); }},
        {QStringLiteral("66-ca-annee-survol"),
            [](Theme &) { return page('a', 1280, false, QDate(2025, 2, 1)); }},
        {QStringLiteral("67-ca-annee-etroit"), [](Theme &) { return page('a', 600); }},
        {QStringLiteral("68-ca-vide"), [](Theme &) { return page('m', 1280, true); }},
        {QStringLiteral("69-ca-vide-etroit"), [](Theme &) { return page('m', 600, true); }},
    };
}

namespace {
const EnregistrementPlanches enregistrement(QStringLiteral("chiffre_affaires"), planchesChiffreAffaires);
}
