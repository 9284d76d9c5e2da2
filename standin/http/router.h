#pragma once

#include "http_response.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace standin {

class HttpRequest;

// Route table over path templates: "{id}" stands for a decimal integer; a fixed word is always
// preferred to an id at the same place ("/campagnes/configuration" before "/campagnes/{id}").
class Router {
public:
    using Handler = std::function<HttpResponse(const HttpRequest &, const QStringList &ids)>;

    enum class Outcome { Found, NotFound, MethodNotAllowed };
    struct Match {
        Outcome outcome = Outcome::NotFound;
        const Handler *handler = nullptr;
        QStringList ids;
        QByteArray allow;
    };

    void add(const QByteArray &method, const QString &pattern, Handler handler);
    Match resolve(const QByteArray &method, const QString &path) const;

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };
    static bool matches(const Route &route, const QStringList &segments, QStringList *ids, QString *shape);

    QList<Route> m_routes;
};

} // namespace standin
