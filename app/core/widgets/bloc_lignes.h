#pragma once

class QVBoxLayout;

// A list grown page by page puts each page's rows in a block of their own, added to `liste` (the
// list's column): the list then lays out one item per page, and the blocks already shown keep their
// size, so the hundredth page costs what the first did rather than a pass over every row above it.
// Returns the block's column, where the page's rows go.
QVBoxLayout *ajouterBlocLignes(QVBoxLayout *liste);

class QWidget;

// Shows or hides a list's "Afficher plus" (`suite`). Hidden while it has the keyboard (the last
// page read), it first hands the keyboard to `suivante`, the first row that page brought, where
// reading goes on: Qt would hand it to whatever follows the list (the navigation rail).
void montrerSuite(QWidget *suite, bool visible, QWidget *suivante);
