#pragma once

class QVBoxLayout;

// A list grown page by page puts each page's rows in a block of their own, added to `liste` (the
// list's column): the list then lays out one item per page, and the blocks already shown keep their
// size, so the hundredth page costs what the first did rather than a pass over every row above it.
// Returns the block's column, where the page's rows go.
QVBoxLayout *ajouterBlocLignes(QVBoxLayout *liste);
