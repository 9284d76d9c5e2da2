#pragma once

#include "core/couleurs_belvane.h"
#include "core/ui/bouton_dispose.h"
#include "features/campagnes/domain/campagne.h"

#include <functional>

// The 6 px bar of a campaign's progress, rounded, on the variant surface.
class BarreProgressionCampagne : public QWidget {
    Q_OBJECT
public:
    BarreProgressionCampagne(double valeur, RoleCouleur couleur, QWidget *parent = nullptr);

    double valeur() const { return m_valeur; }
    RoleCouleur couleur() const { return m_couleur; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_valeur;
    RoleCouleur m_couleur;
};

// A campaign of the list (key "campagne_<id>"): a card whose whole surface opens it, with its
// channel badge, name, channels and state line, its state pill and, once it has recipients and is
// no longer a draft, its progress bar.
class CarteCampagne : public BoutonDispose {
    Q_OBJECT
public:
    CarteCampagne(const Campagne &campagne, std::function<void()> ouvrir, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QRectF surface() const;
};
