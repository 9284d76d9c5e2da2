/*
 * Assembles a clickable catalogue card: an optional handle and thumbnail at the side, then a
 * column with the title, the text lines and a bottom row holding an optional badge and the delete
 * button. The card is itself a button, so a tap on it and a click on its bin reach two separate
 * callbacks, both stored at construction and tested when used.
 */
#include "core/widgets/carte_catalogue_mobile.h"

#include "core/glyphes.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/libelle.h"
#include "core/widgets/pastille.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

// `champs` is taken by value and only its two callbacks are moved out, so its other fields remain
// usable in the body.
CarteCatalogueMobile::CarteCatalogueMobile(ChampsCarteCatalogue champs, QWidget *parent)
    : BoutonCarte(parent)
    , m_onTap(std::move(champs.onTap))
    , m_onSupprimer(std::move(champs.onSupprimer))
{
    accessibilite::activerParClic(this);
    setAccessibleName(champs.titre);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });

    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(margeH + 12, margeV + 12, margeH + 8, margeV + 8);
    ligne->setSpacing(0);
    // Adding the supplied widgets to the layout makes them children of the card, which then owns
    // them.
    if (champs.poignee)
        ligne->addWidget(champs.poignee, 0, Qt::AlignTop);
    if (champs.vignette)
        ligne->addWidget(champs.vignette, 0, Qt::AlignTop);
    ligne->addSpacing(12);

    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(0);
    const DefinitionTexte &titre = typographie::definition(StyleTexte::titleMedium);
    // Only an inactive entry names a colour role for its title; an active one passes null, as the
    // text lines do.
    auto *libelleTitre = new Libelle(
        champs.titre, StyleTexte::titleMedium, champs.actif ? nullptr : &CouleursBelvane::texteDoux, this);
    libelleTitre->setStyleTexte(StyleTexte::titleMedium, titre.taille, 600);
    libelleTitre->setObjectName(QStringLiteral("carte_catalogue_titre"));
    libelleTitre->setWordWrap(true);
    // The labels cover much of the card; letting the mouse through them makes a press on the text
    // count as a press on the card.
    libelleTitre->setAttribute(Qt::WA_TransparentForMouseEvents);
    colonne->addWidget(libelleTitre);
    for (const QString &texte : std::as_const(champs.lignes)) {
        colonne->addSpacing(2);
        auto *l = new Libelle(texte, StyleTexte::bodyMedium, nullptr, this);
        l->setObjectName(QStringLiteral("carte_catalogue_ligne"));
        l->setWordWrap(true);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        colonne->addWidget(l);
    }
    colonne->addSpacing(4);
    auto *bas = new QHBoxLayout;
    bas->setSpacing(0);
    if (champs.pastille)
        bas->addWidget(champs.pastille, 0, Qt::AlignVCenter);
    // The stretch keeps the bin at the end of the row, with or without a badge.
    bas->addStretch(1);
    QToolButton *supprimer = boutons::icone(glyphes::corbeille, QStringLiteral("Supprimer"), this);
    // Among the rows' bins, the one that says what it deletes.
    supprimer->setAccessibleName(QStringLiteral("Supprimer « %1 »").arg(champs.titre));
    supprimer->setObjectName(champs.cleSupprimer);
    supprimer->setIconSize(QSize(20, 20));
    supprimer->setFixedSize(32, 32);
    // The bin handles its own mouse presses, so deleting does not also trigger the card's tap.
    connect(supprimer, &QToolButton::clicked, this, [this] {
        if (m_onSupprimer)
            m_onSupprimer();
    });
    bas->addWidget(supprimer, 0, Qt::AlignVCenter);
    colonne->addLayout(bas);
    ligne->addLayout(colonne, 1);
}
