#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class QDateTime;

// Texts shown to users for the application's raw values, and back, in its single locale fr_FR.
// Money is a number of cents. None of these functions throws.

// 123456 -> "1 234,56 €": U+202F between thousands, a comma, two decimals, U+00A0 before "€";
// a negative amount gets a leading hyphen-minus (-500 -> "-5,00 €").
QString formaterPrix(qint64 centimes);

// The local calendar date of the instant: "5 mars 2025". An invalid date-time gives an empty text.
QString formaterDate(const QDateTime &instant);

// The local date and time of the instant: "mer. 5 mars 2025 à 14:05". Invalid: an empty text.
QString formaterDateHeure(const QDateTime &instant);

// For an instant whose local time the clocks show twice that day (the hour repeated when they go
// back): "été" for the first showing, "hiver" for the second; none on any other.
std::optional<QString> saisonHeureRepetee(const QDateTime &instant);

// The local time of the instant as assistive technologies read it: "14:05", and in the hour the
// clocks repeat, which of the two: "02:30 (heure d'été)".
QString heureLue(const QDateTime &instant);

// "45 min" below one hour (negative values included), "1 h", "2 h 05".
QString formaterDuree(int minutes);

// "+33612345678" -> "06 12 34 56 78"; any text other than "+33" and nine characters comes back unchanged.
QString formaterTelephone(const QString &numero);

// The typed amount in cents ("1 234,56 €" -> 123456), or none when the text is not a plain
// non-negative amount with at most two decimals, or is above 99 999 999,99 €.
std::optional<qint64> lireMontant(const QString &texte);

// The amount as an input field shows it: "12,50", "1234,50", "-12,50" (no grouping, no symbol).
QString montantPourSaisie(qint64 centimes);

// Lower case with French accents folded ("Élève Œuvre" -> "eleve oeuvre"), for search comparisons.
QString normaliser(const QString &texte);

// "a", "a ou b", "a, b ou c"; an empty list gives an empty text.
QString listerPrestations(const QStringList &noms);

// The first character of the first name then of the last name (an empty part gives nothing),
// upper-cased. A character outside the basic plane counts whole.
QString initiales(const QString &prenom, const QString &nom);
