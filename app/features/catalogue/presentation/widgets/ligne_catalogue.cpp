/*
 * Builds one row of a catalogue list from a single set of fields, in a wide or a narrow layout.
 * The factory function makes the choice: wide gives a button laid out horizontally in its
 * constructor, narrow hands the same fields to a mobile card. Both draw the item's circle through
 * the same helper, so an archived item turns neutral in either one. The tap and delete callbacks
 * travel inside the fields and end up held by the widget that was built.
 */
#include "features/catalogue/presentation/widgets/ligne_catalogue.h"

#include "core/glyphes.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/carte_catalogue_mobile.h"
#include "core/widgets/pastille.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

IconeGlyphe *vignette(const ChampsRangeeCatalogue &champs, QWidget *parent)
{
    // The glyph and the circle behind it test `actif` separately; both must switch together, or an
    // archived item would show a neutral glyph on a coloured circle.
    auto *icone = new IconeGlyphe(
        champs.glyphe, 20, champs.actif ? champs.texte : &CouleursBelvane::neutreTexte, parent);
    icone->setFond(champs.actif ? champs.fond : &CouleursBelvane::neutreFond, 40);
    icone->setFixedSize(40, 40);
    // The circle sits on top of the row: without this it would be the mouse target in its area
    // instead of the widget beneath.
    icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icone;
}

} // namespace

QWidget *rangeeCatalogue(QWidget *parent, ChampsRangeeCatalogue champs, bool large)
{
    if (large)
        return new LigneCatalogue(std::move(champs), parent);
    const QString cle = champs.cle;
    // The two callbacks are moved out of `champs`, while the other fields are copied.
    // `infobullePastille` is not passed on, which is why the pill has its tooltip in the wide
    // layout only.
    auto *carte = new CarteCatalogueMobile(
        ChampsCarteCatalogue{
            .vignette = vignette(champs, nullptr),
            .titre = champs.titre,
            .lignes = champs.lignes,
            .actif = champs.actif,
            .onTap = std::move(champs.onTap),
            .onSupprimer = std::move(champs.onSupprimer),
            .cleSupprimer = champs.cleSupprimer,
            .poignee = champs.poignee,
            .pastille = champs.pastille,
        },
        parent);
    // Both layouts carry the row's key as object name, so a lookup by name works at any width.
    carte->setObjectName(cle);
    return carte;
}

LigneCatalogue::LigneCatalogue(ChampsRangeeCatalogue champs, QWidget *parent)
    : BoutonCarte(parent)
{
    accessibilite::activerParClic(this);
    setObjectName(champs.cle);
    setAccessibleName(champs.titre);
    // The callback is copied into the connection because `champs` ends with the constructor. An
    // empty std::function throws when called, hence the test.
    connect(this, &QAbstractButton::clicked, this, [tap = champs.onTap] {
        if (tap)
            tap();
    });

    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(margeH + 12, margeV + 12, margeH + 12, margeV + 12);
    // No uniform spacing: each gap is added along with its widget, so a row without a handle or a
    // pill leaves no hole in its place.
    ligne->setSpacing(0);
    if (champs.poignee) {
        ligne->addWidget(champs.poignee, 0, Qt::AlignVCenter);
        ligne->addSpacing(4);
    }
    ligne->addWidget(vignette(champs, this), 0, Qt::AlignVCenter);
    ligne->addSpacing(16);

    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(2);
    auto *titre = new Libelle(
        champs.titre, StyleTexte::bodyLarge, champs.actif ? nullptr : &CouleursBelvane::texteDoux, this);
    // Keeps the size that the bodyLarge style defines and overrides only the value after it with
    // 600.
    titre->setStyleTexte(StyleTexte::bodyLarge, typographie::definition(StyleTexte::bodyLarge).taille, 600);
    titre->setObjectName(QStringLiteral("rangee_catalogue_titre"));
    titre->setWordWrap(true);
    titre->setAttribute(Qt::WA_TransparentForMouseEvents);
    colonne->addWidget(titre);
    // The lines share one label, joined by line breaks: two entries give two lines of text, an
    // empty list gives an empty label.
    auto *sousTitre = new Libelle(
        champs.lignes.join(QLatin1Char('\n')), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    sousTitre->setObjectName(QStringLiteral("rangee_catalogue_sous_titre"));
    sousTitre->setWordWrap(true);
    sousTitre->setAttribute(Qt::WA_TransparentForMouseEvents);
    colonne->addWidget(sousTitre);
    // The texts are the only stretching item: they take the spare width and keep the pill, the bin
    // and the chevron at the right edge.
    ligne->addLayout(colonne, 1);
    ligne->addSpacing(12);

    if (champs.pastille) {
        champs.pastille->setParent(this);
        if (!champs.infobullePastille.isEmpty())
            texte_brut::setInfobulle(champs.pastille, champs.infobullePastille);
        ligne->addWidget(champs.pastille, 0, Qt::AlignVCenter);
        ligne->addSpacing(8);
    }
    QToolButton *supprimer = boutons::icone(glyphes::corbeille, QStringLiteral("Supprimer"), this);
    // Among the rows' bins, the one that says what it deletes.
    supprimer->setAccessibleName(QStringLiteral("Supprimer « %1 »").arg(champs.titre));
    supprimer->setObjectName(champs.cleSupprimer);
    // Unlike the circle, the texts and the chevron, the bin keeps its mouse events, so a click on
    // it runs this callback and not the row's.
    connect(supprimer, &QToolButton::clicked, this, [supprimer = std::move(champs.onSupprimer)] {
        if (supprimer)
            supprimer();
    });
    ligne->addWidget(supprimer, 0, Qt::AlignVCenter);
    ligne->addSpacing(4);
    auto *chevron = new IconeGlyphe(glyphes::chevronDroit, 18, &CouleursBelvane::texteFaible, this);
    chevron->setObjectName(QStringLiteral("rangee_catalogue_chevron"));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->addWidget(chevron, 0, Qt::AlignVCenter);
}
