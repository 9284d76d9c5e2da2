#pragma once

#include "core/couleurs_agenda.h"

#include <QAbstractButton>
#include <QCoroTask>

#include <functional>
#include <optional>

namespace toolkit {
class ProviderContainer;
}

// The wording of an agenda colour ("Sauge").
QString libelleCouleurAgenda(CouleurAgenda couleur);

// One row of the colour panel: the swatch of the colour shown (the chosen one, else the automatic
// one), the title, the detail and the colour's wording. With `onChoisir`, a tap opens the menu of
// the automatic colour and the ten colours; without it the row is read-only.
class LigneCouleur : public QAbstractButton {
    Q_OBJECT
public:
    using Choix = std::function<void(std::optional<CouleurAgenda>)>;

    LigneCouleur(const QString &cle, const QString &titre, const QString &detail,
        std::optional<CouleurAgenda> couleur, CouleurAgenda automatique, Choix onChoisir,
        QWidget *parent = nullptr);

    QString sousTitre() const { return m_sousTitre; }
    bool modifiable() const { return static_cast<bool>(m_onChoisir); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ouvrirMenu();

    std::optional<CouleurAgenda> m_couleur;
    CouleurAgenda m_automatique;
    Choix m_onChoisir;
    QString m_sousTitre;
};

// "Couleurs de l'agenda": admins choose the colour of each practitioner and active service, which
// holds for the whole institute; other users read them. Completes when the panel closes.
QCoro::Task<> ouvrirCouleursAgenda(QWidget *contexte, toolkit::ProviderContainer &conteneur);
