#pragma once

#include "core/api/page_liste.h"
#include "features/chiffre_affaires/domain/encaissement.h"

// One page of the payments of a period, or every page loaded so far merged into one; `total`
// counts the payments of the period.
using PageEncaissements = PageListe<Encaissement>;
