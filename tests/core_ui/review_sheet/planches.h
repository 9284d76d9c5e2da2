#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;
class Theme;

// One sheet of the review: a name (the PNG's) and a builder that fills a page. A sheet whose
// builder answers a window renders that window with what it opened over it.
struct Planche {
    QString nom;
    std::function<QWidget *(Theme &theme)> construire;
};

std::vector<Planche> planches();
std::vector<Planche> planchesRendezVous();
