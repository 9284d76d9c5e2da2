#pragma once

#include "core/couleurs_belvane.h"
#include "core/typographie.h"

#include <QLabel>

// A text of the type scale in a colour role of the tokens. Always plain text: outside text shows
// as written. It re-reads its colour when the theme changes.
class Libelle : public QLabel {
    Q_OBJECT
public:
    explicit Libelle(const QString &texte = {}, StyleTexte style = StyleTexte::bodyMedium,
        RoleCouleur couleur = nullptr, QWidget *parent = nullptr);

    // nullptr: the style's own colour.
    void setCouleur(RoleCouleur couleur);
    void setStyleTexte(StyleTexte style);
    void setStyleTexte(StyleTexte style, double taille, int poids = 0);
    // A colour outside the tokens (for instance text over a gradient).
    void setCouleurFixe(const QColor &couleur);
    void setBarre(bool barre);

protected:
    void changeEvent(QEvent *event) override;

private:
    void appliquerCouleur();

    StyleTexte m_style;
    RoleCouleur m_couleur;
    QColor m_fixe;
    bool m_applique = false;
};
