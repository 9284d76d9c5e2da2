#pragma once

#include "features/clients/domain/client.h"

#include <QDate>

class QWidget;

// The parts of a client's record that only show what they are given.
namespace sections_client {

// "Informations": the phone number and the e-mail, then the consents to offers (a STOP received
// by SMS withdraws the consent to SMS offers, and says when).
QWidget *coordonnees(const Client &client);

// One package: its state, the sessions left, the purchase and the expiry on the day `aujourdhui`.
QWidget *carteForfait(const ForfaitClient &forfait, const QDate &aujourdhui);

} // namespace sections_client
