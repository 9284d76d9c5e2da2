/*
 * Shared pieces for the catalogue's forms: reading whole numbers, laying out a scrolling column,
 * building a switch row, a save button and a not-found text, and leaving the form. The functions
 * keep no state; those that build widgets or layouts return them for the caller to fill or place.
 */
#include "features/catalogue/presentation/widgets/formulaire_catalogue.h"

#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace formulaire_catalogue {

// Surrounding spaces are ignored: " 45 " gives 45. An empty text, "45 min", "4,5" or a number too
// large for an int gives nothing. Negative numbers pass, so range checks belong to the caller.
std::optional<int> lireEntier(const QString &texte)
{
    bool ok = false;
    const int n = texte.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QVBoxLayout *colonne(QWidget *formulaire, const QString &nom)
{
    auto *exterieur = new QVBoxLayout(formulaire);
    exterieur->setContentsMargins(0, 0, 0, 0);
    auto *zone = new QScrollArea(formulaire);
    zone->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the width of the scroll area, so the form reflows instead of
    // keeping its initial size.
    zone->setWidgetResizable(true);
    zone->setAccessibleName(nom);
    zone->viewport()->setAutoFillBackground(false);
    exterieur->addWidget(zone);
    auto *contenu = new QWidget;
    contenu->setAutoFillBackground(false);
    zone->setWidget(contenu);
    auto *page = new QVBoxLayout(contenu);
    page->setContentsMargins(16, 16, 16, 16);
    auto *corps = new QWidget(contenu);
    page->addLayout(centrer(corps, 600));
    // Takes the spare height, which keeps a short form at the top of the page.
    page->addStretch(1);
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(16);
    // This is the innermost layout, the one that receives the fields; the outer ones only handle
    // scrolling, margins and centring.
    return colonne;
}

// The returned row has no parent layout yet, so the caller must add it to one. The title is a
// separate label, hence its reuse as the switch's accessible name.
QHBoxLayout *ligneInterrupteur(
    const QString &cle, const QString &titre, Libelle *texte, Interrupteur *interrupteur, QWidget *parent)
{
    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(16);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(new Libelle(titre, StyleTexte::bodyLarge, nullptr, parent));
    texte->setWordWrap(true);
    textes->addWidget(texte);
    ligne->addLayout(textes, 1);
    interrupteur->setObjectName(cle);
    interrupteur->setAccessibleName(titre);
    ligne->addWidget(interrupteur, 0, Qt::AlignVCenter);
    return ligne;
}

QPushButton *boutonEnregistrer(const QString &cle, const QString &texte, QWidget *parent)
{
    QPushButton *bouton = boutons::plein(texte, parent);
    bouton->setObjectName(cle);
    bouton->setMinimumHeight(48);
    return bouton;
}

QWidget *introuvable(const QString &texte)
{
    auto *l = new Libelle(texte, StyleTexte::bodyLarge, &CouleursBelvane::texteDoux);
    l->setObjectName(QStringLiteral("formulaire_introuvable"));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void retourCatalogue(toolkit::ProviderContainer &conteneur)
{
    const std::shared_ptr<toolkit::router::Router> routeur = conteneur.read(routerProvider);
    // A form opened directly by its path may have no page beneath it; going to the catalogue then
    // replaces the step back.
    if (routeur->canPop())
        routeur->pop();
    else
        routeur->go(QStringLiteral("/catalogue"));
}

} // namespace formulaire_catalogue
