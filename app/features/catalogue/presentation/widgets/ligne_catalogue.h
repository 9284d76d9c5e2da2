#pragma once

#include "core/couleurs_belvane.h"

#include "core/ui/bouton_dispose.h"

#include <QString>
#include <QStringList>

#include <functional>

class Pastille;

// What a row of the catalogue lists shows, in both layouts.
struct ChampsRangeeCatalogue {
    QString cle;
    char32_t glyphe = 0;
    // The circle's colours for an active item (archived ones take the neutral colours).
    RoleCouleur fond = &CouleursBelvane::accentFond;
    RoleCouleur texte = &CouleursBelvane::accentTexte;
    QString titre;
    QStringList lignes;
    bool actif = true;
    // Placed first; none for an archived item.
    QWidget *poignee = nullptr;
    Pastille *pastille = nullptr;
    // Around the pill on wide windows only.
    QString infobullePastille;
    std::function<void()> onTap;
    std::function<void()> onSupprimer;
    QString cleSupprimer;
};

// The row of a service or a package: from 720 logical pixels a card holding one list row (handle,
// circle, texts, pill, delete button, chevron), below that a CarteCatalogueMobile. The whole row
// opens the item; the delete button deletes it.
QWidget *rangeeCatalogue(QWidget *parent, ChampsRangeeCatalogue champs, bool large);

// The wide layout.
class LigneCatalogue : public BoutonCarte {
    Q_OBJECT
public:
    LigneCatalogue(ChampsRangeeCatalogue champs, QWidget *parent = nullptr);
};
