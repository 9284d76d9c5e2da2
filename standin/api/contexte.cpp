/*
 * Takes the caller's realtime socket id from a request header.
 */
#include "contexte.h"

#include "../http/http_request.h"

namespace standin {

QString Contexte::socketExclu() const
{
    return QString::fromLatin1(requete.header("x-socket-id"));
}

} // namespace standin
