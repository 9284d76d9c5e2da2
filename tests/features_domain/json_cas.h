#pragma once

// Helpers shared by the tests of the records: build a JSON object from text, change one key of it
// (dotted path into nested objects), and compare a body with its expected text key by key, in order.

#include "toolkit/json/json.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <boost/json/serialize.hpp>

namespace json_cas {

namespace bj = boost::json;

inline bj::object objet(const char *texte)
{
    return toolkit::json::as<bj::object>(toolkit::json::parse(std::string_view(texte)));
}

// Sets the key at `chemin` ("client.nom") to the JSON `valeur`, or removes it when `valeur` is null.
inline bj::object modifie(bj::object base, const QString &chemin, const char *valeur)
{
    const QStringList parties = chemin.split(QLatin1Char('.'));
    bj::object *cible = &base;
    for (qsizetype i = 0; i + 1 < parties.size(); ++i)
        cible = &(*cible)[parties[i].toStdString()].as_object();
    const std::string cle = parties.last().toStdString();
    if (valeur == nullptr)
        cible->erase(cle);
    else
        (*cible)[cle] = toolkit::json::parse(std::string_view(valeur));
    return base;
}

// Same keys in the same order, same values, nulls included.
inline QString texte(const bj::value &v)
{
    return QString::fromStdString(bj::serialize(v));
}

inline QStringList cles(const bj::object &o)
{
    QStringList out;
    for (const auto &entree : o)
        out << QString::fromUtf8(entree.key().data(), qsizetype(entree.key().size()));
    return out;
}

inline QString attendu(const char *json)
{
    return texte(toolkit::json::parse(std::string_view(json)));
}

} // namespace json_cas

#define COMPARE_JSON(valeur, json) QCOMPARE(json_cas::texte(valeur), json_cas::attendu(json))
