/*
 * Works out, for a given agenda view and date, which days are shown, which date a step forward or
 * back leads to and what title describes them. The periods include both their ends, and the title
 * of the list and week views is built from the same period as the one displayed.
 */
#include "features/rendez_vous/domain/vue_agenda.h"

#include "core/locale_francaise.h"

#include "toolkit/clock/local_time.h"

#include <QDateTime>
#include <QLocale>

namespace vue_agenda {

QString nom(VueAgenda vue)
{
    switch (vue) {
    case VueAgenda::liste:
        return QStringLiteral("liste");
    case VueAgenda::jour:
        return QStringLiteral("jour");
    case VueAgenda::semaine:
        return QStringLiteral("semaine");
    case VueAgenda::mois:
        return QStringLiteral("mois");
    }
    return {};
}

QString libelle(VueAgenda vue)
{
    switch (vue) {
    case VueAgenda::liste:
        return QStringLiteral("Liste");
    case VueAgenda::jour:
        return QStringLiteral("Jour");
    case VueAgenda::semaine:
        return QStringLiteral("Semaine");
    case VueAgenda::mois:
        return QStringLiteral("Mois");
    }
    return {};
}

} // namespace vue_agenda

namespace {

QString capitaliser(QString texte)
{
    if (!texte.isEmpty())
        texte[0] = texte[0].toUpper();
    return texte;
}

QDate premierDuMois(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

QDate ajouterJours(const QDate &date, int n)
{
    return date.addDays(n);
}

QDate lundiDeLaSemaine(const QDate &date)
{
    // Qt numbers Monday 1 and Sunday 7: a Monday moves by 0 and a Sunday by 1 - 7 = -6, to the
    // Monday before it.
    return ajouterJours(date, 1 - date.dayOfWeek());
}

Periode periodeAgenda(VueAgenda vue, const QDate &date)
{
    switch (vue) {
    case VueAgenda::liste:
        // Both ends count, so 13 days further makes 14 days, the same length as the step in
        // deplacerPeriode: successive lists neither overlap nor leave a gap.
        return {date, ajouterJours(date, 13)};
    case VueAgenda::jour:
        return {date, date};
    case VueAgenda::semaine: {
        const QDate lundi = lundiDeLaSemaine(date);
        return {lundi, ajouterJours(lundi, 6)};
    }
    case VueAgenda::mois: {
        const QDate premier = premierDuMois(date);
        const QDate dernier = ajouterJours(premier.addMonths(1), -1);
        // The month is widened to whole weeks. May 2024 runs from Wednesday the 1st to Friday the
        // 31st, so the period is Monday 29 April to Sunday 2 June.
        return {lundiDeLaSemaine(premier), ajouterJours(lundiDeLaSemaine(dernier), 6)};
    }
    }
    return {date, date};
}

QDate deplacerPeriode(VueAgenda vue, const QDate &date, int n)
{
    switch (vue) {
    case VueAgenda::liste:
        return ajouterJours(date, 14 * n);
    case VueAgenda::jour:
        return ajouterJours(date, n);
    case VueAgenda::semaine:
        return ajouterJours(date, 7 * n);
    case VueAgenda::mois:
        // Steps from the first of the month because addMonths shortens a day that does not exist:
        // 31 January plus one month would give the end of February. Here it gives 1 February.
        return premierDuMois(date).addMonths(n);
    }
    return date;
}

QString libellePeriode(VueAgenda vue, const QDate &date)
{
    const QLocale &fr = localeFrancaise();
    switch (vue) {
    case VueAgenda::jour:
        return capitaliser(fr.toString(date, QStringLiteral("dddd d MMMM yyyy")));
    case VueAgenda::mois:
        return capitaliser(fr.toString(date, QStringLiteral("MMMM yyyy")));
    case VueAgenda::liste:
    case VueAgenda::semaine:
        break;
    }
    const Periode p = periodeAgenda(vue, date);
    // The start carries its year only when the period crosses into another one, as in the week
    // from 29 December 2025 to 4 January 2026.
    const QString debut = fr.toString(
        p.du, p.du.year() == p.au.year() ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy"));
    return debut + QStringLiteral(" – ") + fr.toString(p.au, QStringLiteral("d MMM yyyy"));
}

bool contientJour(const Periode &periode, const QDate &jour)
{
    return jour >= periode.du && jour <= periode.au;
}

bool contientJour(const Periode &periode, const QDateTime &instant)
{
    return contientJour(periode, toolkit::localDay(instant));
}
