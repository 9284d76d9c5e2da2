/*
 * Maps each kind of period of the revenue report to its key, its label, its date range, its title
 * and the date that steps to a neighbour. The functions are pure: each switches on the kind, keeps
 * no state and can be called in any order. The page holds one kind and one reference date, and
 * derives the shown period from that pair again whenever it needs it.
 */
#include "features/chiffre_affaires/domain/vue_chiffre_affaires.h"

#include "features/rendez_vous/domain/vue_agenda.h"

namespace vue_chiffre_affaires {

QString nom(VueChiffreAffaires vue)
{
    switch (vue) {
    case VueChiffreAffaires::jour:
        return QStringLiteral("jour");
    case VueChiffreAffaires::semaine:
        return QStringLiteral("semaine");
    case VueChiffreAffaires::mois:
        return QStringLiteral("mois");
    case VueChiffreAffaires::annee:
        return QStringLiteral("annee");
    }
    // Reached only by a value outside the enumerators. With no default label, a compiler can warn
    // here when a new kind is added and not handled.
    return {};
}

QString libelle(VueChiffreAffaires vue)
{
    switch (vue) {
    case VueChiffreAffaires::jour:
        return QStringLiteral("Jour");
    case VueChiffreAffaires::semaine:
        return QStringLiteral("Semaine");
    case VueChiffreAffaires::mois:
        return QStringLiteral("Mois");
    case VueChiffreAffaires::annee:
        return QStringLiteral("Année");
    }
    return {};
}

} // namespace vue_chiffre_affaires

Periode periodeChiffreAffaires(VueChiffreAffaires vue, const QDate &date)
{
    switch (vue) {
    case VueChiffreAffaires::jour:
        return {date, date};
    case VueChiffreAffaires::semaine: {
        const QDate lundi = lundiDeLaSemaine(date);
        // Both ends belong to the period, so a week is Monday plus 6: Wednesday 15 May 2024 gives
        // 13 to 19 May.
        return {lundi, ajouterJours(lundi, 6)};
    }
    case VueChiffreAffaires::mois: {
        const QDate premier(date.year(), date.month(), 1);
        // The day before the next month's first gives the right length for any month: February
        // 2024 goes to 1 March, then back to the 29th.
        return {premier, ajouterJours(premier.addMonths(1), -1)};
    }
    case VueChiffreAffaires::annee:
        return {QDate(date.year(), 1, 1), QDate(date.year(), 12, 31)};
    }
    return {date, date};
}

QString libellePeriodeChiffreAffaires(VueChiffreAffaires vue, const QDate &date)
{
    // Day, week and month read as the agenda's titles of the same periods.
    switch (vue) {
    case VueChiffreAffaires::jour:
        return libellePeriode(VueAgenda::jour, date);
    case VueChiffreAffaires::semaine:
        return libellePeriode(VueAgenda::semaine, date);
    case VueChiffreAffaires::mois:
        return libellePeriode(VueAgenda::mois, date);
    case VueChiffreAffaires::annee:
        return QString::number(date.year());
    }
    return {};
}

QDate deplacerPeriodeChiffreAffaires(VueChiffreAffaires vue, const QDate &date, int n)
{
    switch (vue) {
    case VueChiffreAffaires::jour:
        return ajouterJours(date, n);
    case VueChiffreAffaires::semaine:
        return ajouterJours(date, 7 * n);
    case VueChiffreAffaires::mois:
        // Leaving from the 1st avoids the clamping of addMonths: 31 January plus one month would
        // land on the last day of February, and coming back would not return to the 31st.
        return QDate(date.year(), date.month(), 1).addMonths(n);
    case VueChiffreAffaires::annee:
        return QDate(date.year() + n, 1, 1);
    }
    return date;
}
