#pragma once

#include "features/rendez_vous/domain/indisponibilite.h"

#include <QAbstractButton>

#include <functional>

// One closing or absence as a flat card in the unavailability colours: its title and reason, its
// period and note. Tappable when `onOuvrir` is given, inert otherwise.
class CarteIndisponibilite : public QAbstractButton {
    Q_OBJECT
public:
    CarteIndisponibilite(
        Indisponibilite indisponibilite, std::function<void()> onOuvrir = {}, QWidget *parent = nullptr);

    const Indisponibilite &indisponibilite() const { return m_indisponibilite; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Indisponibilite m_indisponibilite;
    bool m_active;
};
