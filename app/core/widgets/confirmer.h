#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

struct OptionsConfirmer {
    std::optional<QString> message;
    // Empty: the dialog only tells, its one button closes it (Escape presses it; a click outside
    // does nothing).
    QString libelleRetour = QStringLiteral("Retour");
    // The confirm button in the error colours.
    bool destructif = false;
    // Key (objectName) of the confirm button; "confirmer_valider" when empty.
    QString cle;
};

// Asks a yes-or-no question in a modal dialog over `contexte`'s window and completes with true only
// when the confirm button was pressed; "Retour", a click outside and Escape answer false. Await it
// from a coroutine (or chain it with QCoro::connect); no nested event loop runs. After the await,
// check that the calling screen still exists before touching it.
//   if (!co_await confirmer(this, "Supprimer", "Supprimer ce client ?", {.destructif = true})) co_return;
QCoro::Task<bool> confirmer(
    QWidget *contexte, QString libelleAction, QString titre, OptionsConfirmer options = {});
