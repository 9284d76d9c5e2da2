#pragma once

#include <QWidget>

// The theme's card: the surface colour, radius 20 and a hairline edge. By default 6 px of room
// above and below it, as cards stack in lists; `sansMarge` for tiles laid out in grids.
class Carte : public QWidget {
    Q_OBJECT
public:
    explicit Carte(QWidget *parent = nullptr, bool sansMarge = false);

    // The rectangle the card paints (its widget rectangle less the outer margin).
    QRect surface() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_marge;
};
