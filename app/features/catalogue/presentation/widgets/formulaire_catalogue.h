#pragma once

#include "core/routeur.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class Interrupteur;
class Libelle;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// What the forms of a service and of a package share.
namespace formulaire_catalogue {

// The whole number written in `texte`, blanks around it allowed.
std::optional<int> lireEntier(const QString &texte);

// Lays `formulaire` out as a scrolling column at most 600 px wide, centred at the top with 16 px of
// padding, and answers the column's layout (16 px between fields); the fields' parent is
// `parentWidget()` of that layout. `nom` names the scrolling area for assistive technologies.
QVBoxLayout *colonne(QWidget *formulaire, const QString &nom);

// A switch under the key `cle`, its label `titre` and the text under it.
QHBoxLayout *ligneInterrupteur(const QString &cle, const QString &titre, Libelle *texte,
    Interrupteur *interrupteur, QWidget *parent);

// The filled save button at the bottom of the form.
QPushButton *boutonEnregistrer(const QString &cle, const QString &texte, QWidget *parent);

// The centred text shown in place of the form when its id names nothing.
QWidget *introuvable(const QString &texte);

// Back to the catalogue: the page that pushed the form, or the catalogue's location.
void retourCatalogue(toolkit::ProviderContainer &conteneur);

// Creates (no id) or changes the item, then reloads `provider` and, while `page` stands, closes
// the form.
template <class Depot, class Donnees, class Provider>
QCoro::Task<> envoyer(std::shared_ptr<Depot> depot, std::optional<int> id, Donnees donnees,
    toolkit::WeakContainer conteneur, const Provider *provider, QPointer<QWidget> page)
{
    if (id)
        co_await depot->modifier(*id, donnees);
    else
        co_await depot->creer(donnees);
    conteneur->invalidate(*provider);
    if (page)
        retourCatalogue(*conteneur);
}

} // namespace formulaire_catalogue
