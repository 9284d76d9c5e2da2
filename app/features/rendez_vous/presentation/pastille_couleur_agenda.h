#pragma once

#include "core/couleurs_agenda.h"

#include <QWidget>

// A round swatch of an agenda colour: its fill with a 2 px edge, and an optional short text (an
// initial) in its text colour.
class PastilleCouleurAgenda : public QWidget {
    Q_OBJECT
public:
    PastilleCouleurAgenda(
        CouleurAgenda couleur, double taille, const QString &texte = {}, QWidget *parent = nullptr);

    CouleurAgenda couleur() const { return m_couleur; }
    // The text's size: 0.45 of the diameter.
    double tailleTexte() const { return m_taille * 0.45; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CouleurAgenda m_couleur;
    double m_taille;
    QString m_texte;
};
