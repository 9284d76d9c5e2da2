/*
 * Builds a card as a vertical stack: a row with the glyph and the label, the value below it, then
 * an optional footer and a stretch that keeps it all at the top. The constructor names the value
 * label and setValeur finds it again by that name, so no pointer to it is stored.
 */
#include "core/widgets/tuile_indicateur.h"

#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TuileIndicateur::TuileIndicateur(const QString &libelle, const QString &valeur, char32_t icone, QWidget *pied,
    bool attention, QWidget *parent)
    : Carte(parent, true)
{
    setObjectName(QStringLiteral("tuile_indicateur"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(0);

    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(6);
    rangee->addWidget(new IconeGlyphe(icone, 16, &CouleursBelvane::texteDoux, this), 0, Qt::AlignVCenter);
    auto *nom = new LibelleElide(libelle, StyleTexte::labelLarge, &CouleursBelvane::texteDoux, this);
    nom->setObjectName(QStringLiteral("tuile_libelle"));
    nom->setStyleTexte(StyleTexte::labelLarge, 13);
    rangee->addWidget(nom, 1);
    colonne->addLayout(rangee);
    colonne->addSpacing(4);

    auto *chiffre = new Libelle(valeur, StyleTexte::headlineSmall,
        attention ? &CouleursBelvane::ambre : &CouleursBelvane::textePrincipal, this);
    chiffre->setObjectName(QStringLiteral("tuile_valeur"));
    chiffre->setStyleTexte(StyleTexte::headlineSmall, 28);
    chiffre->setMinimumHeight(36);
    colonne->addWidget(chiffre);

    if (pied) {
        // The card becomes the owner of the footer. WA_SetFont marks a font the caller set
        // explicitly, and such a font is kept.
        pied->setParent(this);
        // The footer's default text is body small.
        if (!pied->testAttribute(Qt::WA_SetFont))
            pied->setFont(typographie::police(StyleTexte::bodySmall));
        colonne->addWidget(pied);
    }
    colonne->addStretch(1);
}

void TuileIndicateur::setValeur(const QString &valeur)
{
    // The name must stay the one given in the constructor; without a match the call changes
    // nothing.
    if (auto *chiffre = findChild<Libelle *>(QStringLiteral("tuile_valeur")))
        chiffre->setText(valeur);
}
