#pragma once

#include <QWidget>

class QPainter;

// The brand monogram in a square of side `taille`, drawn as the image asset shows it.
class Monogramme : public QWidget {
    Q_OBJECT
public:
    explicit Monogramme(double taille, QWidget *parent = nullptr);

    // The drawing the asset was rendered from.
    static void dessiner(QPainter &p, const QRectF &carre);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_taille;
};
