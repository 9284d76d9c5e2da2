#pragma once

#include <QCoroTask>

class QWidget;
namespace toolkit {
class ProviderContainer;
}

// Opens the account-deletion panel over `contexte`'s window (a dialog on wide windows, a bottom
// sheet on narrow ones) and waits for it. Once the account is deleted it announces "Votre compte a
// été supprimé." on that window, which still stands when the frame that opened the panel has gone
// with the session.
QCoro::Task<> ouvrirSuppressionCompte(QWidget *contexte, toolkit::ProviderContainer &conteneur);
