#pragma once

#include "core/couleurs_belvane.h"

#include <QFont>
#include <QLabel>
#include <QPointer>

#include <functional>

class QVariantAnimation;

// An amount in cents that counts up to its value (600 ms, ease-out cubic) and, when the value
// changes, from the amount shown to the new one; shown at once when animations are off. Every
// frame shows the formatter's text of the current value rounded to the cent.
class MontantAnime : public QLabel {
    Q_OBJECT
public:
    using Formateur = std::function<QString(qint64 centimes)>;

    MontantAnime(qint64 montant, Formateur formater, const QFont &police, RoleCouleur couleur = nullptr,
        QWidget *parent = nullptr);

    qint64 montant() const { return m_montant; }
    qint64 affiche() const { return m_affiche; }
    void setMontant(qint64 montant);
    void setCouleur(RoleCouleur couleur);
    void setCouleurFixe(const QColor &couleur);

protected:
    void changeEvent(QEvent *event) override;

private:
    void animerVers(qint64 cible);
    void montrer(qint64 valeur);
    void appliquerCouleur();

    Formateur m_formater;
    qint64 m_montant;
    qint64 m_affiche = 0;
    RoleCouleur m_couleur;
    QColor m_fixe;
    QPointer<QVariantAnimation> m_animation;
    bool m_applique = false;
};
