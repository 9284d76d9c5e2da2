#pragma once

#include "core/ui/carte.h"
#include "features/chiffre_affaires/domain/ligne_chiffre_affaires.h"

#include <vector>

// A breakdown of the period's revenue under its key: one entry per line, in the order received,
// each with a bar measured against `reference` (empty when the reference is 0, never past full).
class CarteRepartition : public Carte {
    Q_OBJECT
public:
    CarteRepartition(const QString &cle, const QString &titre, const QString &sousTitre,
        const std::vector<LigneChiffreAffaires> &lignes, qint64 reference, QWidget *parent = nullptr);

    // The filled part of a line's bar.
    static double part(qint64 montant, qint64 reference);
};

// The three breakdowns: by item, by payment method, by practitioner. From 760 px of width two
// top-aligned columns (the items on the left, the other two on the right), else one under the other.
class Repartitions : public QWidget {
    Q_OBJECT
public:
    Repartitions(QWidget *article, QWidget *mode, QWidget *praticien, QWidget *parent = nullptr);

    static constexpr int largeurDeuxColonnes = 760;
    bool deuxColonnes() const { return m_deuxColonnes; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void disposer(bool deuxColonnes);

    QWidget *m_article;
    QWidget *m_mode;
    QWidget *m_praticien;
    bool m_deuxColonnes = false;
    bool m_dispose = false;
};
