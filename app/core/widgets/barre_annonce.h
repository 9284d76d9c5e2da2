#pragma once

#include "core/widgets/annoncer.h"

#include <QPointer>
#include <QWidget>

class QTimer;
class ZoneDefilement;

// One announcement: a floating bar on the surface colour, the tone's glyph in a tinted circle,
// the message and, with an action, the button "Annuler". Dragged down or sideways it goes.
class BarreAnnonce : public QWidget {
    Q_OBJECT
public:
    BarreAnnonce(QWidget *fenetre, const QString &message, OptionsAnnonce options);
    ~BarreAnnonce() override;

    TonAnnonce ton() const { return m_ton; }
    QString message() const;
    // The timer that closes it; none for a bar with an action, which stays.
    QTimer *minuterie() const { return m_minuterie; }
    bool persistante() const { return m_minuterie == nullptr; }
    bool sortante() const { return m_sortie; }

    // What the announcement is about: when the bar would cover its bottom, the area scrolling it
    // brings it above the bar while the bar stands.
    void setContexte(QWidget *contexte) { m_contexte = contexte; }
    // Where the bar stands once in (window coordinates, without its shadow).
    QRect zoneAuRepos() const;

    void entrer();
    // Plays the exit, then deletes the bar.
    void sortir();
    void placer();

signals:
    void partie();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void appliquerProgression(double t);
    void degager();
    void rendreLaPlace();

    TonAnnonce m_ton;
    QTimer *m_minuterie = nullptr;
    bool m_sortie = false;
    double m_progression = 0;
    QPointF m_depart;
    QPointF m_glisse;
    bool m_enGlisse = false;
    QPointer<QWidget> m_contexte;
    QPointer<ZoneDefilement> m_zoneDegagee;
};
