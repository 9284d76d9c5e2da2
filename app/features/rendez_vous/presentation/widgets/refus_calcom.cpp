/*
 * Turns a refusal code into a question and, if the user agrees, into the flag that overrides it.
 * One table drives everything: refus() finds the row, drapeauForcage and estRefusCalcom use its
 * flag, and passerOutreCalcom shows its wording and returns the flag for the caller to add.
 */
#include "features/rendez_vous/presentation/widgets/refus_calcom.h"

#include "core/api/api_exception.h"
#include "core/widgets/confirmer.h"

#include <array>

namespace {

struct Refus {
    const char *code;
    const char *drapeau;
    const char *titre;
    const char *question;
    const char *bouton;
};

const std::array<Refus, 3> kRefus = {{
    {"indisponible", "ignorer_indisponibilite", "Créneau indisponible", "Prendre ce rendez-vous quand même ?",
        "Réserver quand même"},
    {"creneau_refuse", "forcer", "Créneau non disponible sur Cal.com",
        "Le réserver quand même ? Il sera bloqué sur Cal.com, même s'il chevauche un autre rendez-vous.",
        "Réserver quand même"},
    {"calcom_injoignable", "sans_calcom", "Cal.com ne répond pas",
        "Enregistrer quand même ? Le créneau restera réservable en ligne : pensez à le bloquer sur Cal.com.",
        "Enregistrer sans Cal.com"},
}};

// Null for a missing or unknown code. The pointer goes into the constant table, so it stays valid
// across an await.
const Refus *refus(const std::optional<QString> &code)
{
    if (!code)
        return nullptr;
    for (const Refus &r : kRefus)
        if (*code == QLatin1String(r.code))
            return &r;
    return nullptr;
}

} // namespace

std::optional<QString> drapeauForcage(const std::optional<QString> &code)
{
    if (const Refus *r = refus(code))
        return QString::fromLatin1(r->drapeau);
    return std::nullopt;
}

bool estRefusCalcom(const ApiException &exception, const OptionsForcage &options)
{
    const std::optional<QString> drapeau = drapeauForcage(exception.code());
    // With "forcer" already in the options, a second "creneau_refuse" gives false and is not
    // offered again.
    return drapeau && !options.contains(*drapeau);
}

// The exception is taken by value because the coroutine may outlive the caller's own.
QCoro::Task<std::optional<OptionsForcage>> passerOutreCalcom(QWidget *contexte, ApiException exception)
{
    const Refus *r = refus(exception.code());
    if (!r)
        co_return std::nullopt;
    // Named before the await: g++ 12 destroys an aggregate temporary of a co_await twice.
    const OptionsConfirmer question{
        .message = exception.message() + QStringLiteral("\n\n") + QString::fromUtf8(r->question),
        .cle = QStringLiteral("rdv_passer_outre_calcom")};
    const bool oui
        = co_await confirmer(contexte, QString::fromUtf8(r->bouton), QString::fromUtf8(r->titre), question);
    if (!oui)
        co_return std::nullopt;
    co_return OptionsForcage{QString::fromLatin1(r->drapeau)};
}
