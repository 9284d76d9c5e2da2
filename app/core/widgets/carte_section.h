#pragma once

#include "core/ui/carte.h"

// A card with a title row (title large, then the optional action) above its content.
class CarteSection : public Carte {
    Q_OBJECT
public:
    CarteSection(
        const QString &titre, QWidget *contenu, QWidget *action = nullptr, QWidget *parent = nullptr);
};
