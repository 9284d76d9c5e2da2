#pragma once

namespace standin {

class Store;
struct Indisponibilite;
struct Institut;

// Mirrors an unavailability into the booking-service calendars of the people concerned and sets its
// state: only whole days can be blocked there, and a person without a calendar there fails.
class MiroirCalcom {
public:
    static void synchroniser(Store &store, Institut &institut, Indisponibilite &indisponibilite);
};

} // namespace standin
