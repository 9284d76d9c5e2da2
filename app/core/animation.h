#pragma once

#include <QEasingCurve>
#include <QObject>

#include <chrono>
#include <functional>

class ApparenceSysteme;
class QVariantAnimation;

// The one animation helper. Every animation of the shared components runs through it, so that the
// platform's reduce-motion setting (and the switch that tests turn off) is honoured in one place.
class Animation : public QObject {
    Q_OBJECT
public:
    // The process-wide setting; its signal `change` tells components to start or stop.
    static Animation &reglage();

    // False when the platform asks to reduce motion or animations are switched off. Off by default
    // on the offscreen platform, where tests and the review sheet run.
    static bool actives();
    static void setReduireMouvement(bool reduire);
    static void setDesactivees(bool desactivees);
    // Takes the reduce-motion setting from the desktop now and whenever it changes.
    static void suivre(const ApparenceSysteme *apparence);

    // Calls `pas` with the eased progress (0 to 1) on every frame for `duree`, then `fin`. When
    // animations are off, `pas(1)` and `fin()` run at once and nothing is returned. The animation
    // belongs to `proprietaire` and stops with it.
    static QVariantAnimation *lancer(QObject *proprietaire, std::chrono::milliseconds duree,
        QEasingCurve courbe, std::function<void(double)> pas, std::function<void()> fin = {});

    // A repeating animation (progress 0 to 1, linear, over `periode`) for components that pulse.
    // Nothing runs, and nothing is returned, when animations are off: the caller keeps its rest
    // state. It follows no later change of the setting; components listen to `change`.
    static QVariantAnimation *boucle(
        QObject *proprietaire, std::chrono::milliseconds periode, std::function<void(double)> pas);

signals:
    void change();

private:
    Animation();
    bool m_reduire = false;
    bool m_desactivees = false;
};
