/*
 * Runs timed progress callbacks on Qt animations, subject to one process-wide setting. The setting
 * holds two switches, and actives() needs both to be clear. lancer() and boucle() ask it once, at
 * the start; a later change only emits change().
 */
#include "core/animation.h"

#include "core/apparence_systeme.h"

#include <QGuiApplication>
#include <QVariantAnimation>

Animation::Animation()
{
    // Read once, at the first use of the setting: that use must come after the QGuiApplication
    // exists, or the platform's name is still empty.
    m_desactivees = QGuiApplication::platformName() == QLatin1String("offscreen");
}

Animation &Animation::reglage()
{
    static Animation *instance = new Animation;
    return *instance;
}

bool Animation::actives()
{
    const Animation &a = reglage();
    return !a.m_reduire && !a.m_desactivees;
}

void Animation::setReduireMouvement(bool reduire)
{
    Animation &a = reglage();
    if (a.m_reduire == reduire)
        return;
    a.m_reduire = reduire;
    // Sent when this switch changes even if actives() does not, as when animations are already
    // switched off.
    emit a.change();
}

void Animation::setDesactivees(bool desactivees)
{
    Animation &a = reglage();
    if (a.m_desactivees == desactivees)
        return;
    a.m_desactivees = desactivees;
    emit a.change();
}

void Animation::suivre(const ApparenceSysteme *apparence)
{
    if (!apparence)
        return;
    setReduireMouvement(apparence->reduireMouvement());
    connect(apparence, &ApparenceSysteme::changee, &reglage(),
        [apparence] { setReduireMouvement(apparence->reduireMouvement()); });
}

QVariantAnimation *Animation::lancer(QObject *proprietaire, std::chrono::milliseconds duree,
    QEasingCurve courbe, std::function<void(double)> pas, std::function<void()> fin)
{
    if (!actives() || duree.count() <= 0) {
        if (pas)
            pas(1.0);
        if (fin)
            fin();
        return nullptr;
    }
    auto *animation = new QVariantAnimation(proprietaire);
    animation->setDuration(int(duree.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(courbe);
    if (pas)
        QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
            [pas](const QVariant &v) { pas(v.toDouble()); });
    if (fin)
        QObject::connect(animation, &QVariantAnimation::finished, animation, fin);
    // The object deletes itself at the end, so a kept pointer needs a QPointer; stopped early or
    // destroyed with its owner, it never calls fin.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

QVariantAnimation *Animation::boucle(
    QObject *proprietaire, std::chrono::milliseconds periode, std::function<void(double)> pas)
{
    if (!actives() || periode.count() <= 0)
        return nullptr;
    auto *animation = new QVariantAnimation(proprietaire);
    animation->setDuration(int(periode.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setLoopCount(-1);
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
        [pas](const QVariant &v) { pas(v.toDouble()); });
    // Unlike in lancer(), a stopped loop does not delete itself; it lives until its owner goes or
    // the caller deletes it.
    animation->start();
    return animation;
}
