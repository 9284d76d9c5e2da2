#pragma once

#include <QCoroTask>
#include <QStringList>

#include <optional>

class ApiException;
class QWidget;

// The override flags the user accepted, in the order accepted; each travels as `<flag>: true`.
using OptionsForcage = QStringList;

// The flag that overrides a refusal with that code: "ignorer_indisponibilite" for "indisponible",
// "forcer" for "creneau_refuse", "sans_calcom" for "calcom_injoignable"; none for any other code.
std::optional<QString> drapeauForcage(const std::optional<QString> &code);

// Whether the user may override this refusal: one of the three codes, whose flag `options` does
// not hold yet (each kind is offered once per user action).
bool estRefusCalcom(const ApiException &exception, const OptionsForcage &options);

// Explains the refusal (the back end's message, a blank line, the question) and asks whether to go
// ahead. Completes with the flag to add when the user confirms; none for "Retour", a dismissal or a
// code that cannot be overridden (then nothing is shown).
QCoro::Task<std::optional<OptionsForcage>> passerOutreCalcom(QWidget *contexte, ApiException exception);
