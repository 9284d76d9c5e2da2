#pragma once

#include "features/chiffre_affaires/domain/bilan_chiffre_affaires.h"
#include "features/chiffre_affaires/domain/vue_chiffre_affaires.h"

#include <QDate>
#include <QWidget>

#include <functional>

class CarteTotal;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The report of one loaded period (key "ca_contenu"): the total, the two tiles, then either the
// empty state (key "ca_vide") or the chart (not for a day), the three breakdowns and the payments.
class ContenuChiffreAffaires : public QWidget {
    Q_OBJECT
public:
    struct Parametres {
        Periode periode;
        VueChiffreAffaires vue = VueChiffreAffaires::mois;
        QString libellePrecedent;
        // The day the chart highlights.
        QDate aujourdhui;
        // A tap on a bar of the chart.
        std::function<void(QDate)> onPoint;
    };

    ContenuChiffreAffaires(toolkit::ProviderContainer &conteneur, const BilanChiffreAffaires &bilan,
        Parametres parametres, QWidget *parent = nullptr);

    // New figures of the same period; the payments list stays as it is.
    void setBilan(const BilanChiffreAffaires &bilan);

private:
    QWidget *tuiles(const BilanChiffreAffaires &bilan);
    QWidget *detail(const BilanChiffreAffaires &bilan);

    toolkit::ProviderContainer &m_conteneur;
    Parametres m_parametres;
    QVBoxLayout *m_colonne;
    CarteTotal *m_total;
    QWidget *m_tuiles;
    QWidget *m_detail;
    QWidget *m_encaissements = nullptr;
};
