#pragma once

#include <QAbstractButton>

// One path offered by the sign-up page: a card whose whole surface is tappable, with its glyph in
// a rounded square, a title, a description and a chevron.
class CarteChoix : public QAbstractButton {
    Q_OBJECT
public:
    CarteChoix(const QString &cle, char32_t glyphe, const QString &titre, const QString &description,
        QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
