#pragma once

#include "core/couleurs_belvane.h"
#include "features/institut/domain/etats_reglages.h"

#include "core/ui/bouton_dispose.h"

#include <optional>

class Libelle;
class Pastille;

// One entry of the settings hub: its glyph in a 40 px tinted circle, the title and the description,
// then the status pill when there is one and a caret. The whole row is the button.
class LigneReglage : public BoutonDispose {
    Q_OBJECT
public:
    LigneReglage(const QString &cle, char32_t glyphe, const QString &titre, const QString &detail,
        QWidget *parent = nullptr);

    // The pill's key is the row's followed by "_etat".
    void setEtat(const std::optional<EtatEntree> &etat);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Pastille *m_pastille;
    QString m_detail;
};

// A thin rule in the border colour between the rows of a card, starting `retrait` pixels in.
class SeparateurLignes : public QWidget {
    Q_OBJECT
public:
    explicit SeparateurLignes(int retrait = 72, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_retrait;
};

// The glyph on a 40 px circle of `fond`, drawn in `trait`.
QWidget *rondIcone(char32_t glyphe, RoleCouleur fond, RoleCouleur trait, QWidget *parent = nullptr);
