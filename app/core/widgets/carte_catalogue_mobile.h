#pragma once

#include "core/ui/bouton_dispose.h"

#include <QString>
#include <QStringList>

#include <functional>

class Libelle;
class Pastille;

// The fields of a CarteCatalogueMobile, in the order the card shows them.
struct ChampsCarteCatalogue {
    // The leading visual, typically the item's colour swatch.
    QWidget *vignette = nullptr;
    QString titre;
    QStringList lignes;
    // False for an archived item: the title turns grey.
    bool actif = true;
    std::function<void()> onTap;
    std::function<void()> onSupprimer;
    // Key of the delete button.
    QString cleSupprimer;
    // Placed first, such as the drag handle of a ListeOrdonnable.
    QWidget *poignee = nullptr;
    // A pill on the last row, before the delete button.
    Pastille *pastille = nullptr;
};

// The row of a service or a package in the catalogue lists on narrow windows: a card whose whole
// surface opens the item, with its swatch, name, a few lines of detail, an optional pill and a
// delete button. Texts are plain.
class CarteCatalogueMobile : public BoutonCarte {
    Q_OBJECT
public:
    explicit CarteCatalogueMobile(ChampsCarteCatalogue champs, QWidget *parent = nullptr);

private:
    std::function<void()> m_onTap;
    std::function<void()> m_onSupprimer;
};
