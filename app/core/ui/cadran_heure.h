#pragma once

#include <QWidget>

// The dial of the time picker: hours on two rings or minutes, a hand to the value.
class CadranHeure : public QWidget {
    Q_OBJECT
public:
    explicit CadranHeure(QWidget *parent = nullptr);

    void setMode(bool minutes);
    void setValeur(int valeur);
    int valeur() const { return m_valeur; }

    // The value under a point of the dial.
    int valeurEn(QPointF point) const;
    // Where a value sits on the dial.
    QPointF position(int valeur) const;

    QSize sizeHint() const override;

signals:
    void choisie(int valeur, bool fini);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_minutes = false;
    int m_valeur = 0;
};
