#pragma once

// JSON in tests: texts parsed once, bodies compared as parsed values (the order of an object's
// keys does not matter, 1 and 1.0 differ).
//
//     QCOMPARE_JSON(serveur.derniere().json, R"({"nom": "Zoë", "remarque": null})");

#include <boost/json/value.hpp>

#include <optional>
#include <string_view>

// Parses a JSON text written in a test; a text that is not JSON is fatal.
boost::json::value json(std::string_view texte);

// Reports a QtTest failure naming both values when they differ; returns whether they are equal.
bool comparerJson(const std::optional<boost::json::value> &actuel, std::string_view attendu,
    const char *fichier, int ligne);

#define QCOMPARE_JSON(actuel, attendu)                                                                       \
    do {                                                                                                     \
        if (!comparerJson((actuel), (attendu), __FILE__, __LINE__))                                          \
            return;                                                                                          \
    } while (false)
