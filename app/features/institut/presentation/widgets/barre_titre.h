#pragma once

#include <QString>

class QWidget;

namespace toolkit {
class ProviderContainer;
}

// The app bar of the settings pages: the title, after a back button (key `cleRetour`) when given
// one. Back pops the page, or goes to the hub when nothing is below it.
QWidget *barreTitre(
    const QString &titre, toolkit::ProviderContainer *conteneur = nullptr, const QString &cleRetour = {});
