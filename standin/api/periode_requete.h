#pragma once

#include <QDate>

#include <optional>

namespace standin {

class HttpRequest;
class Validateur;

// The period of a listing: the query keys `du` and `au` as "yyyy-MM-dd", both included.
class PeriodeRequete {
public:
    QDate du;
    QDate au;

    static std::optional<PeriodeRequete> lire(const HttpRequest &requete, Validateur &validateur);
};

} // namespace standin
