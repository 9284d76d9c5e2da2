#pragma once

class QString;
class QWidget;

// The parts of a guided set-up page made of numbered step cards.
namespace page_etapes {

// The page's body: `colonne` at most `largeurMax` wide, centred at the top of a vertical scroll
// area named `nom` for assistive technologies.
QWidget *corps(QWidget *colonne, const QString &nom, int largeurMax = 760);

// What the page shows while its data first loads: a progress circle, centred.
QWidget *chargement();

} // namespace page_etapes
