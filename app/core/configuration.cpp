/*
 * Checks the API base address at compile time on the configured macro, then again on each urlApi()
 * call, and derives the web privacy page from it. verifierUrlApi() throws at the first check that
 * fails, so a URL it returns has passed them all. adresseSure() holds the scheme and host rule for
 * URLs already parsed, and verifierUrlApi() applies it too.
 */
#include "core/configuration.h"

#include <QHostAddress>

#include <stdexcept>

static_assert(configuration::schemaEtHotePermis(BELVANE_API_BASE_URL, BELVANE_ALLOW_HTTP_LOOPBACK),
    "BELVANE_API_BASE_URL must be an https URL; plain http is allowed only to a loopback host "
    "(127.0.0.0/8, ::1, localhost) with BELVANE_ALLOW_HTTP_LOOPBACK=ON");

namespace configuration {

namespace {

[[noreturn]] void refuser(const QString &texte, const char *raison)
{
    throw std::invalid_argument(
        QStringLiteral("URL de l'API refusée (%1) : %2").arg(texte, QString::fromUtf8(raison)).toStdString());
}

bool estHoteLoopback(const QUrl &adresse)
{
    const QString hote = adresse.host();
    if (hote.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress ip;
    return ip.setAddress(hote) && ip.isLoopback();
}

} // namespace

QUrl verifierUrlApi(const QString &texte, bool httpLoopbackPermis)
{
    const QByteArray brut = texte.toUtf8();
    const QUrl url(texte, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        refuser(texte, "adresse invalide");
    // Both the raw text and the parsed URL must pass, because QUrl normalises what it parses.
    if (!schemaEtHotePermis(std::string_view(brut.constData(), size_t(brut.size())), httpLoopbackPermis)
        || !adresseSure(url, httpLoopbackPermis))
        refuser(texte,
            "https est exigé ; http n'est permis que vers une adresse locale (127.0.0.0/8, ::1, localhost) "
            "avec l'option BELVANE_ALLOW_HTTP_LOOPBACK");
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        refuser(texte, "ni identifiants, ni requête, ni fragment ne sont admis");
    // The match is exact: "/api/v1/" with a trailing slash is refused.
    if (url.path() != QLatin1String("/api/v1"))
        refuser(texte, "le chemin doit être /api/v1");
    return url;
}

QUrl urlApi()
{
    return verifierUrlApi(QStringLiteral(BELVANE_API_BASE_URL), BELVANE_ALLOW_HTTP_LOOPBACK);
}

QUrl pageWeb(const QUrl &base)
{
    QUrl page = base;
    page.setPath(QStringLiteral("/confidentialite"));
    page.setQuery(QString());
    page.setFragment(QString());
    return page;
}

QUrl pageWeb()
{
    return pageWeb(urlApi());
}

bool adresseSure(const QUrl &adresse, bool httpLoopbackPermis)
{
    if (!adresse.isValid() || adresse.host().isEmpty())
        return false;
    const QString schema = adresse.scheme().toLower();
    if (schema == QLatin1String("https"))
        return true;
    // Plain http needs both the option and a loopback host; other schemes end here as false.
    return schema == QLatin1String("http") && httpLoopbackPermis && estHoteLoopback(adresse);
}

bool adresseSure(const QUrl &adresse)
{
    return adresseSure(adresse, BELVANE_ALLOW_HTTP_LOOPBACK);
}

} // namespace configuration
