#pragma once

#include "features/chiffre_affaires/domain/bilan_chiffre_affaires.h"

#include <QWidget>

class IconeGlyphe;
class Libelle;
class MontantAnime;
class QLabel;

// The total of the period on the dawn gradient: "ENCAISSÉ", the amount counting up (key
// "ca_total"), the number of payments and the comparison with the previous period (key
// "ca_comparaison", its accessible name the whole sentence).
class CarteTotal : public QWidget {
    Q_OBJECT
public:
    CarteTotal(const BilanChiffreAffaires &bilan, const QString &libellePrecedent, QWidget *parent = nullptr);

    // New figures of the same period: the amount counts from the one shown.
    void setBilan(const BilanChiffreAffaires &bilan);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_libellePrecedent;
    MontantAnime *m_total;
    Libelle *m_nombre;
    QWidget *m_comparaison;
    IconeGlyphe *m_badge;
    QLabel *m_texte;
};
