#pragma once

#include "toolkit/router/route_table.h"

namespace toolkit {
class ProviderContainer;
}

// The appointment screens' routes, inside the navigation frame.
toolkit::router::RouteModule moduleRendezVous(toolkit::ProviderContainer &conteneur);
