#pragma once

#include "../http/http_response.h"

#include <QJsonObject>

#include <optional>

namespace standin {

class Api;
class Contexte;
class Store;
struct Institut;
struct RendezVous;
struct Utilisateur;

// Appointments, the team and the free slots of the booking service.
//
// Refusals that the staff may override, reproducible with the sample data:
// - "indisponible": the appointment falls in a closing, or in an absence of its practitioner
//   (override: `ignorer_indisponibilite`);
// - "creneau_refuse": the service is booked online and the slot is outside the opening hours
//   (Monday to Saturday, 9:00 to 19:00) or overlaps another appointment of the same practitioner
//   (override: `forcer`);
// - "calcom_injoignable": the service is booked online through an event type whose calendar does
//   not answer, or the booking service is switched off by the control endpoint (override: `sans_calcom`).
class AgendaEndpoints {
public:
    static void installer(Api &api);

    static QJsonObject rendezVousJson(Store &store, const Institut &institut, const RendezVous &rendezVous);
    static QJsonObject membreJson(const Utilisateur &membre);

    static constexpr int ouverture = 9;
    static constexpr int fermeture = 19;

private:
    struct Options {
        bool forcer = false;
        bool sansCalcom = false;
        bool ignorerIndisponibilite = false;
    };

    static HttpResponse lister(Contexte &contexte);
    static HttpResponse obtenir(Contexte &contexte);
    static HttpResponse creer(Contexte &contexte);
    static HttpResponse modifier(Contexte &contexte);
    static HttpResponse encaisser(Contexte &contexte);
    static HttpResponse equipe(Contexte &contexte);
    static HttpResponse creneaux(Contexte &contexte);

    static std::optional<HttpResponse> refus(
        Contexte &contexte, const RendezVous &candidat, bool creneau, bool calcom, const Options &options);
    static qint64 prixApresRemise(qint64 prix, int remise);
};

} // namespace standin
