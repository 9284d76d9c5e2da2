#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class QShortcut;
class QWidget;

// The desktop stand-in for pull-to-refresh on a list: F5 and Ctrl+R (Cmd+R on macOS), and the
// pull itself where it can happen (a touchpad scrolling on past the top, or a mouse drag down while
// the list is at its top). The screen keeps its data on show while `rafraichir` runs; an indicator
// turns at the top of the list until it ends, and a new request meanwhile is ignored.
class Rafraichissement : public QObject {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<>()>;

    Rafraichissement(QAbstractScrollArea *zone, Action rafraichir);

    static constexpr int seuil = 80; // pull distance that triggers, logical pixels

    bool enCours() const { return m_enCours; }
    // Starts a refresh unless one runs.
    void lancer();

signals:
    void termine();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    QCoro::Task<> executer();
    void tirer(double distance);
    void relacher();
    bool enHaut() const;

    QPointer<QAbstractScrollArea> m_zone;
    QPointer<QWidget> m_vue; // the list's viewport, whose input is watched
    Action m_rafraichir;
    QWidget *m_indicateur;
    bool m_enCours = false;
    double m_tire = 0;
    bool m_pressee = false;
    double m_departY = 0;
};
