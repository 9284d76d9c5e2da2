#pragma once

#include "core/couleurs_agenda.h"

#include <boost/json/object.hpp>

#include <optional>
#include <vector>

// Bodies that several repositories send alike.

// A new order of a catalogue: {"ids": [...]}, the ids as given.
boost::json::object corpsIds(const std::vector<int> &ids);

// {"couleur_agenda": <wire name>}, or null to return to the automatic colour.
boost::json::object corpsCouleurAgenda(std::optional<CouleurAgenda> couleur);
