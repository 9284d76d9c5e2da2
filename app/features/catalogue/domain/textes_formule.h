#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The wording of a package's validity: "sans limite de durée" without one, else "valable 1 an",
// "valable 2 ans", "valable 6 mois" (whole months of 30 days), "valable 45 jours".
QString decrireValidite(std::optional<int> jours);

// The saving of a price against a value at single prices, in whole percent rounded half away from
// zero: 0 unless the price is below the value, never above 100.
int pourcentageEconomie(qint64 valeur, qint64 prix);

// The discount pill's text: "−14 %", with the minus sign U+2212 and a space before "%".
QString texteRemise(int pourcentage);

// What the sessions of a package cost one by one: at the cheapest and at the dearest of the chosen
// services' prices, in cents, saturated at the bounds of 64-bit cents.
struct ValeurALUnite {
    qint64 basse = 0;
    qint64 haute = 0;
};

// From the typed number of sessions and the prices of the chosen services; none unless the
// sessions are a whole number above 0 and at least one price is given.
std::optional<ValeurALUnite> valeurALUnite(const QString &seances, const QList<qint64> &prix);

// "À l'unité : de 350,00 € à 450,00 € selon les soins choisis.", "À l'unité : 350,00 €, soit 50,00 €
// d'économie (14 %).", or "À l'unité : 350,00 €." when no typed price is below the value.
QString decrireValeur(const ValeurALUnite &valeur, std::optional<qint64> prix);
