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

// Every sheet: the kit's own, then each feature's in the order of their names.
std::vector<Planche> planches();

// A feature's sheets join the review from their own file:
//     static const EnregistrementPlanches enregistrement(QStringLiteral("rendez_vous"), planchesRendezVous);
struct EnregistrementPlanches {
    EnregistrementPlanches(QString famille, std::vector<Planche> (*construire)());
};
