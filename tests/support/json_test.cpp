/*
 * Turns JSON texts into values and compares a result with an expected text; a difference is
 * reported at the caller's file and line, not here.
 */
#include "support/json_test.h"

#include <QByteArray>
#include <QTest>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace bj = boost::json;

bj::value json(std::string_view texte)
{
    boost::system::error_code ec;
    bj::value valeur = bj::parse(bj::string_view(texte.data(), texte.size()), ec);
    if (ec)
        qFatal("not JSON in the test: %.*s", int(texte.size()), texte.data());
    return valeur;
}

bool comparerJson(
    const std::optional<bj::value> &actuel, std::string_view attendu, const char *fichier, int ligne)
{
    const bj::value voulu = json(attendu);
    // The optional is tested before it is read, so an absent value differs even from the text
    // `null` and shows as (none).
    if (actuel && *actuel == voulu)
        return true;
    const QByteArray message = "JSON values differ\n   Actual:   "
        + (actuel ? QByteArray::fromStdString(bj::serialize(*actuel)) : QByteArray("(none)"))
        + "\n   Expected: " + QByteArray::fromStdString(bj::serialize(voulu));
    QTest::qFail(message.constData(), fichier, ligne);
    return false;
}
