#pragma once

#include "../http/http_request.h"

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>

namespace standin {

class Store;
struct Institut;
struct Utilisateur;

// What a handler is given: the request, the ids of its path, its JSON body, and for a signed-in
// caller the account, its institute and the token it used.
class Contexte {
public:
    Contexte(Store &store, const HttpRequest &requete)
        : store(store)
        , requete(requete)
    { }

    Store &store;
    const HttpRequest &requete;
    QStringList ids;
    QJsonObject corps;
    Utilisateur *utilisateur = nullptr;
    Institut *institut = nullptr;
    QByteArray jeton;

    qint64 id(int index = 0) const { return ids.value(index).toLongLong(); }
    // The socket of the caller's realtime connection, which its own changes are not echoed to.
    QString socketExclu() const;
};

} // namespace standin
