#pragma once

#include "core/couleurs_belvane.h"
#include "core/typographie.h"

#include <QWidget>

// One line of plain text cut with an ellipsis when it does not fit; the full text then shows as
// its tooltip.
class LibelleElide : public QWidget {
    Q_OBJECT
public:
    explicit LibelleElide(const QString &texte = {}, StyleTexte style = StyleTexte::bodyMedium,
        RoleCouleur couleur = nullptr, QWidget *parent = nullptr);

    QString texte() const { return m_texte; }
    void setTexte(const QString &texte);
    void setCouleur(RoleCouleur couleur);
    void setStyleTexte(StyleTexte style, double taille = 0, int poids = 0);
    void setAlignement(Qt::Alignment alignement);
    void setBarre(bool barre);
    // The text as drawn now (with the ellipsis when cut).
    QString texteAffiche() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void majInfobulle();

    QString m_texte;
    StyleTexte m_style;
    RoleCouleur m_couleur;
    Qt::Alignment m_alignement = Qt::AlignLeft | Qt::AlignVCenter;
};
