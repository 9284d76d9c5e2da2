#pragma once

#include <QtGlobal>

namespace standin {

class Store;
struct Institut;

// The sample institute "Institut Les Tilleuls" with its staff, catalogue, a few hundred clients, a
// year of appointments and payments around the current week, unavailabilities, messages, campaigns
// and its link with the booking service. The same seed gives the same data for the same day.
class DonneesExemple {
public:
    static void remplir(Store &store, quint32 graine);
    // Defaults of an institute created by sign-up: messages off, nothing set up.
    static void preparerInstitutVierge(Institut &institut);
};

} // namespace standin
