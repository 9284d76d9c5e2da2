#pragma once

#include "core/api/page_liste.h"
#include "features/clients/domain/client.h"

// One page of the client list, or every page loaded so far merged into one; `total` counts the
// clients matching the search.
using PageClients = PageListe<Client>;
