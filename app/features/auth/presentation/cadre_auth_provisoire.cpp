/*
 * Builds a centred, scrollable form column with its title, optional subtitle and content, and
 * checks e-mail text for the forms. The widget tree is made once in the constructor and nothing
 * rearranges it later.
 */
#include "features/auth/presentation/cadre_auth_provisoire.h"

#include "core/ui/libelle.h"

#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

CadreAuthProvisoire::CadreAuthProvisoire(
    const QString &titre, const std::optional<QString> &sousTitre, QWidget *contenu, QWidget *parent)
    : QWidget(parent)
{
    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    auto *zone = new QScrollArea(this);
    zone->setFrameShape(QFrame::NoFrame);
    zone->setWidgetResizable(true);
    zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zone->viewport()->setAutoFillBackground(false);
    racine->addWidget(zone);

    // No parent yet: setWidget hands it to the scroll area, once its layout is filled.
    auto *surface = new QWidget;
    surface->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(surface);
    centre->setContentsMargins(24, 24, 24, 24);
    auto *colonneWidget = new QWidget(surface);
    colonneWidget->setMaximumWidth(400);
    auto *colonne = new QVBoxLayout(colonneWidget);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto *libelleTitre = new Libelle(titre, StyleTexte::headlineSmall, nullptr, colonneWidget);
    libelleTitre->setObjectName(QStringLiteral("cadre_auth_titre"));
    libelleTitre->setWordWrap(true);
    colonne->addWidget(libelleTitre);
    if (sousTitre) {
        colonne->addSpacing(8);
        auto *libelle
            = new Libelle(*sousTitre, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, colonneWidget);
        libelle->setObjectName(QStringLiteral("cadre_auth_sous_titre"));
        libelle->setWordWrap(true);
        colonne->addWidget(libelle);
    }
    colonne->addSpacing(24);
    // A null content leaves the title block alone.
    if (contenu)
        colonne->addWidget(contenu);
    centre->addStretch(1);
    // The column takes nearly all the width up to 400 px, then the stretches share the rest: a 648
    // px surface has 600 inside its margins, leaving 100 on each side.
    centre->addWidget(colonneWidget, 100, Qt::AlignVCenter);
    centre->addStretch(1);
    zone->setWidget(surface);
}

std::optional<QString> validerEmailProvisoire(const QString &valeur)
{
    const QString texte = valeur.trimmed();
    if (texte.isEmpty())
        return QStringLiteral("L'email est obligatoire.");
    static const QRegularExpression motif(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!motif.match(texte).hasMatch())
        return QStringLiteral("Cette adresse email n'est pas valide.");
    return std::nullopt;
}
