#pragma once

#include "core/ui/bouton_dispose.h"

// One path offered by the sign-up page: a card whose whole surface is tappable, with its glyph in
// a rounded square, a title, a description and a chevron.
class CarteChoix : public BoutonDispose {
    Q_OBJECT
public:
    CarteChoix(const QString &cle, char32_t glyphe, const QString &titre, const QString &description,
        QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
