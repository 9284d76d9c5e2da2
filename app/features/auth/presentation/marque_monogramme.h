#pragma once

#include <QWidget>

// The brand monogram in a square of side `taille`: the image "assets/logo/belvane-monogramme.png"
// when the application carries it, else the initial "B" in Fraunces on the accent colour.
class MarqueMonogramme : public QWidget {
    Q_OBJECT
public:
    explicit MarqueMonogramme(double taille, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_taille;
};
