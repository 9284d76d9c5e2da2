#pragma once

#include <QString>

class QLayout;
class QScrollArea;
class QWidget;

// The pieces the choosers of the appointment form share.
namespace liste_choix {

// A borderless vertical scroll area around the rows of a chooser.
QScrollArea *zone(QWidget *contenu, const QString &cle, const QString &nomAccessible);

// Takes every item out of the layout; its widgets are hidden at once and deleted later.
void vider(QLayout *disposition);

} // namespace liste_choix
