#pragma once

#include <QAbstractButton>

class QPainter;

// A button whose content is laid out by its own layout: as tall as that content needs at the width
// it is given (wrapped texts get all their lines), with the hover state and the pointing cursor.
class BoutonDispose : public QAbstractButton {
    Q_OBJECT
public:
    explicit BoutonDispose(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;
};

// A BoutonDispose drawn as a card inset by 16 px at the sides and 4 above and below, so that cards
// stacked in a list stand apart: rounded corners, border and surface, the state veil and the focus
// ring over them.
// Only the card's surface answers the mouse.
class BoutonCarte : public BoutonDispose {
    Q_OBJECT
public:
    explicit BoutonCarte(QWidget *parent = nullptr);

    static constexpr int margeH = 16;
    static constexpr int margeV = 4;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QRectF surface() const;
};

// Paints the card of `bouton` on `zone`: rounded corners, border and surface, the veil of its state
// (pressed, hovered) over them, and a ring in the accent colour while it has the keyboard's focus.
void dessinerCarte(QPainter &p, const QAbstractButton *bouton, const QRectF &zone);
