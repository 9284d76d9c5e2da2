#pragma once

#include "core/couleurs_belvane.h"
#include "core/icones.h"

#include <QWidget>

// A glyph of the icon fonts in a colour role, optionally on a filled circle.
class IconeGlyphe : public QWidget {
    Q_OBJECT
public:
    IconeGlyphe(char32_t code, double taille, RoleCouleur couleur = &CouleursBelvane::texteDoux,
        QWidget *parent = nullptr);
    // A duotone icon: both glyphs, the fill at 25 % opacity.
    IconeGlyphe(IconeDuotone icone, double taille, RoleCouleur couleur, QWidget *parent = nullptr);

    char32_t code() const { return m_code; }
    void setCode(char32_t code, StyleIcone style = StyleIcone::regulier);
    void setCouleur(RoleCouleur couleur);
    void setCouleurFixe(const QColor &couleur);
    // A circle of `diametre` filled with `fond` behind the glyph.
    void setFond(RoleCouleur fond, double diametre);
    // Moves the glyph inside its box, to sit it on a line of text.
    void setDecalage(QPointF decalage);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_code = 0;
    IconeDuotone m_duotone{0, 0};
    StyleIcone m_style = StyleIcone::regulier;
    double m_taille;
    RoleCouleur m_couleur;
    QColor m_fixe;
    RoleCouleur m_fond = nullptr;
    double m_diametre = 0;
    QPointF m_decalage;
};
