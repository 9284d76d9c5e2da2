#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <chrono>

class QTimer;
class QWidget;

// Pointer gestures on a widget, in its coordinates: tap, secondary tap (right button), long press
// (held still 500 ms) and drags. Drags come from the mouse only; a touch that moves is not a drag.
// After a long press, the pointer is followed until it lifts (appuiLongMouvement, appuiLongFin).
// It watches the widget's events and lets them through.
class Pointeur : public QObject {
    Q_OBJECT
public:
    explicit Pointeur(QWidget *cible);

    static constexpr std::chrono::milliseconds delaiAppuiLong{500};
    // Tests shorten it; the default is the platform's usual half second.
    void setDelaiAppuiLong(std::chrono::milliseconds delai);

signals:
    void tape(QPointF position);
    void tapeSecondaire(QPointF position);
    void appuiLong(QPointF position);
    void appuiLongMouvement(QPointF position);
    void appuiLongFin(QPointF position);
    // The widget went away while held after a long press.
    void appuiLongAnnule();
    void glisserDebut(QPointF position);
    void glisserMouvement(QPointF position, QPointF depuisDebut);
    void glisserFin(QPointF position);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void annuler();

    QPointer<QWidget> m_cible;
    QTimer *m_minuterie;
    QPointF m_depart;
    QPointF m_dernier;
    bool m_appuye = false;
    bool m_souris = false;
    bool m_glisse = false;
    bool m_long = false;
};
