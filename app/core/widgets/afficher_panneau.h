#pragma once

#include <QCoroTask>

#include <any>
#include <functional>
#include <optional>

class QWidget;

// Builds the content of a panel; `contexte` is the panel's own surface, the parent to give.
using ConstructeurPanneau = std::function<QWidget *(QWidget *contexte)>;

// Shows a modal panel over `contexte`'s window: a dialog at most 480 wide (padding 24) when the
// window is 720 logical pixels wide or more, a bottom sheet below that. Completes with the value
// the content closed it with (fermerPanneau), or none when it was dismissed. Await it; no nested
// event loop runs.
QCoro::Task<std::optional<std::any>> afficherPanneauValeur(QWidget *contexte, ConstructeurPanneau construire);

template <typename T>
QCoro::Task<std::optional<T>> afficherPanneau(QWidget *contexte, ConstructeurPanneau construire)
{
    const std::optional<std::any> valeur = co_await afficherPanneauValeur(contexte, std::move(construire));
    if (valeur)
        if (const T *v = std::any_cast<T>(&*valeur))
            co_return *v;
    co_return std::nullopt;
}

// Closes the panel that holds `dansLePanneau` with a value.
void fermerPanneauValeur(QWidget *dansLePanneau, std::any valeur);
template <typename T> void fermerPanneau(QWidget *dansLePanneau, T valeur)
{
    fermerPanneauValeur(dansLePanneau, std::any(std::move(valeur)));
}

// Closes the panel without a value.
void rejeterPanneau(QWidget *dansLePanneau);

// Whether the user may dismiss the panel (false while a write runs).
void setPanneauFermable(QWidget *dansLePanneau, bool fermable);
