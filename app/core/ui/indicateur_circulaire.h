#pragma once

#include <QWidget>

// A small circular progress indicator in the accent colour: an arc that turns while animations are
// on, and stands still otherwise.
class IndicateurCirculaire : public QWidget {
    Q_OBJECT
public:
    explicit IndicateurCirculaire(int diametre = 32, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int m_diametre;
    double m_phase = 0;
    bool m_lance = false;
};

// A page's loading state: the indicator (36 px) in the middle of the space it is given.
QWidget *chargementCentre();
