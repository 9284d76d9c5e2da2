#pragma once

#include "../http/http_response.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace standin {

class Api;
class Contexte;

// The update offer of the application and the archive it points to: a small zip holding
// "Belvane.app" at its top level, made at start. The archive is served without a token, as a file
// host would serve it.
class MiseAJourEndpoints {
public:
    struct Offre {
        int build = 0; // 0: no offer
        bool obligatoire = false;
        QString adresseBase; // "http://127.0.0.1:<port>", known once the server listens
        QByteArray archive;
    };

    static void installer(Api &api, std::shared_ptr<Offre> offre);
    static QString version(int build);
};

} // namespace standin
