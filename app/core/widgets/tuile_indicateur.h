#pragma once

#include "core/ui/carte.h"

// An indicator on a card without outer margin: the glyph and the label in the muted colour, the
// value large in the display face (amber when `attention`), then the footer.
class TuileIndicateur : public Carte {
    Q_OBJECT
public:
    TuileIndicateur(const QString &libelle, const QString &valeur, char32_t icone, QWidget *pied = nullptr,
        bool attention = false, QWidget *parent = nullptr);

    void setValeur(const QString &valeur);
};
