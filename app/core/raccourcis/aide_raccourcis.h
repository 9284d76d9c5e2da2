#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// One row of the shortcut help: what it does and its key caps.
struct LigneAide {
    QString action;
    QStringList touches;
};

// A titled group of rows of the shortcut help.
struct SectionAide {
    QString titre;
    QList<LigneAide> lignes;
};

// Every shortcut of the application, by section, as the help lists them.
const QList<SectionAide> &tableAideRaccourcis();

// Opens the shortcut help over `contexte`'s window (key "aide_raccourcis"); completes when it
// closes ("Fermer", a click outside or Escape). Its list takes the keyboard: arrows, Page Up and
// Down, Home and End scroll it.
QCoro::Task<> afficherAideRaccourcis(QWidget *contexte);
