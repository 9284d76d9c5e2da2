#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Values of template variables by name, in order.
using ValeursVariables = QList<QPair<QString, QString>>;

// Fills every "{name}" (lower-case ASCII letters and underscores) that `valeurs` names with its value,
// inserted as is and never scanned again; any other text, unknown variables included, stays as written.
QString rendreTexte(const QString &modele, const ValeursVariables &valeurs);

// The sample values with which every template preview is rendered.
const ValeursVariables &valeursExemple();

// The sample values plus "institut": the institute's name, or "Votre institut" without one.
ValeursVariables valeursApercu(const std::optional<QString> &nomInstitut);
