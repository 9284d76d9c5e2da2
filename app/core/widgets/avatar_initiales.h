#pragma once

#include "core/couleurs_belvane.h"

#include <QWidget>

#include <utility>

// A round avatar with initials, its tint chosen by the seed: the same seed, the same tint.
class AvatarInitiales : public QWidget {
    Q_OBJECT
public:
    AvatarInitiales(
        const QString &initiales, const QString &graine, double taille, QWidget *parent = nullptr);

    // The fill and text roles for a seed: sum of its UTF-16 code units modulo 6.
    static std::pair<RoleCouleur, RoleCouleur> teinte(const QString &graine);
    // Serif face from a diameter of 64, sans face below.
    static QFont police(double taille);

    QString initiales() const { return m_initiales; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_initiales;
    QString m_graine;
    double m_taille;
};
