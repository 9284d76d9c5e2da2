/*
 * Cuts the bytes received on each connection into HTTP requests, records them and writes back the
 * scripted answers. traiter takes one complete request from the connection's buffer, reponsePour
 * picks the answer, and envoyer writes it, directly or through envoyerMorceau. terminer then
 * closes the connection, or frees it and calls traiter again for what is still buffered. The work
 * runs from signals and timers, so a test must turn the event loop to get an answer, and a socket
 * can vanish between two steps.
 */
#include "support/serveur_http_test.h"

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <boost/json/parse.hpp>

namespace bj = boost::json;

namespace {

const QByteArray finEntetes = QByteArrayLiteral("\r\n\r\n");

QByteArray raison(int statut)
{
    static const QHash<int, QByteArray> raisons{
        {200, "OK"},
        {201, "Created"},
        {204, "No Content"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {409, "Conflict"},
        {422, "Unprocessable Content"},
        {429, "Too Many Requests"},
        {500, "Internal Server Error"},
        {503, "Service Unavailable"},
    };
    // A status missing from the table still gets a phrase: 418 is sent as "HTTP/1.1 418 Status".
    return raisons.value(statut, "Status");
}

QString decoderComposant(QByteArray brut)
{
    // The order matters, because an encoded plus must not become a space: "%2B33+6" turns into
    // "%2B33 6", then "+33 6".
    brut.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(brut));
}

// Compares whole items of a comma-separated header value, ignoring case and surrounding spaces:
// "keep-alive, Close" contains "close", "closed" does not.
bool contientJeton(const QByteArray &valeur, const QByteArray &jeton)
{
    for (const QByteArray &partie : valeur.split(',')) {
        if (partie.trimmed().compare(jeton, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QByteArray ServeurHttpTest::Requete::entete(const QByteArray &nom) const
{
    for (const auto &[cle, valeur] : entetes) {
        if (cle.compare(nom, Qt::CaseInsensitive) == 0)
            return valeur;
    }
    return {};
}

// Tells a header sent with an empty value from an absent one; the result of entete is empty in
// both cases.
bool ServeurHttpTest::Requete::aEntete(const QByteArray &nom) const
{
    for (const auto &entete : entetes) {
        if (entete.first.compare(nom, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<QString> ServeurHttpTest::Requete::parametre(const QString &cle) const
{
    for (const auto &[nom, valeur] : parametres) {
        if (nom == cle)
            return valeur;
    }
    return std::nullopt;
}

ServeurHttpTest::ServeurHttpTest(QObject *parent)
    : QObject(parent)
    , m_serveur(new QTcpServer(this))
{
    if (!m_serveur->listen(QHostAddress::LocalHost, 0))
        qFatal("test HTTP server cannot listen: %s", qPrintable(m_serveur->errorString()));
    connect(m_serveur, &QTcpServer::newConnection, this, &ServeurHttpTest::accepter);
}

ServeurHttpTest::~ServeurHttpTest()
{
    fermer();
}

quint16 ServeurHttpTest::port() const
{
    return m_serveur->serverPort();
}

QUrl ServeurHttpTest::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QUrl ServeurHttpTest::urlApi() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port()));
}

void ServeurHttpTest::repondre(
    const QByteArray &methode, const QString &chemin, int statut, const QByteArray &corps)
{
    Reponse reponse;
    reponse.statut = statut;
    reponse.corps = corps;
    repondre(methode, chemin, std::move(reponse));
}

void ServeurHttpTest::repondre(const QByteArray &methode, const QString &chemin, Reponse reponse)
{
    // The method is upper-cased here and in reponsePour, so "get" and "GET" name one route; the
    // path must match exactly.
    Route &route = m_routes[{methode.toUpper(), chemin}];
    // A script would win over the list in reponsePour, so it is dropped before the answer is
    // queued.
    route.script = nullptr;
    route.reponses.append(std::move(reponse));
}

void ServeurHttpTest::repondreAvec(const QByteArray &methode, const QString &chemin, Script script)
{
    Route &route = m_routes[{methode.toUpper(), chemin}];
    route.reponses.clear();
    route.script = std::move(script);
}

QList<ServeurHttpTest::Requete> ServeurHttpTest::requetes(
    const QByteArray &methode, const QString &chemin) const
{
    QList<Requete> choisies;
    for (const Requete &requete : m_requetes) {
        if (requete.methode == methode.toUpper() && requete.chemin == chemin)
            choisies.append(requete);
    }
    return choisies;
}

ServeurHttpTest::Requete ServeurHttpTest::derniere() const
{
    return m_requetes.isEmpty() ? Requete() : m_requetes.last();
}

bool ServeurHttpTest::attendreRequetes(qsizetype nombre, std::chrono::milliseconds limite)
{
    // Counts what was recorded since the start or the last reinitialiser. It can return before the
    // answer is sent, since traiter records first.
    return QTest::qWaitFor([&] { return m_requetes.size() >= nombre; }, int(limite.count()));
}

void ServeurHttpTest::reinitialiser()
{
    m_routes.clear();
    m_requetes.clear();
}

void ServeurHttpTest::fermer()
{
    // The port stays ours: released, it could go to the server of a test running beside this one,
    // which would answer in our place. Each new connection is dropped before a byte is read.
    m_ferme = true;
    // The map is emptied and the handlers are disconnected before abort, which emits disconnected:
    // that handler would erase the entry and schedule the deletion a second time. reinitialiser
    // does not set m_ferme back.
    auto connexions = std::move(m_connexions);
    m_connexions.clear();
    for (auto &[socket, connexion] : connexions) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void ServeurHttpTest::accepter()
{
    while (QTcpSocket *socket = m_serveur->nextPendingConnection()) {
        if (m_ferme) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_connexions[socket] = Connexion();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { lire(socket); });
        // The entry goes at once but the socket is deleted later, since this can run inside one of
        // its own calls. lire, traiter and terminer look the socket up again and stop when its
        // entry is gone.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connexions.erase(socket);
            socket->deleteLater();
        });
    }
}

void ServeurHttpTest::lire(QTcpSocket *socket)
{
    auto it = m_connexions.find(socket);
    if (it == m_connexions.end())
        return;
    it->second.tampon.append(socket->readAll());
    traiter(socket);
}

void ServeurHttpTest::traiter(QTcpSocket *socket)
{
    // A busy connection keeps its next request in the buffer until terminer frees it, which keeps
    // the answers in order.
    auto it = m_connexions.find(socket);
    if (it == m_connexions.end() || it->second.occupee)
        return;
    QByteArray &tampon = it->second.tampon;
    const qsizetype fin = tampon.indexOf(finEntetes);
    if (fin < 0)
        return;

    const QList<QByteArray> lignes = tampon.left(fin).split('\n');
    const QList<QByteArray> premiere = lignes.value(0).trimmed().split(' ');
    if (premiere.size() < 3) {
        socket->abort();
        return;
    }

    Requete requete;
    requete.methode = premiere.at(0);
    const QByteArray cible = premiere.at(1);
    const qsizetype interrogation = cible.indexOf('?');
    // The query is cut off before decoding, so an encoded "?" stays in the path: "/a%3Fb?c=1"
    // gives "/a?b" and "c=1".
    requete.chemin = QString::fromUtf8(
        QByteArray::fromPercentEncoding(interrogation < 0 ? cible : cible.left(interrogation)));
    if (interrogation >= 0) {
        requete.requeteBrute = cible.mid(interrogation + 1);
        for (const QByteArray &paire : requete.requeteBrute.split('&')) {
            if (paire.isEmpty())
                continue;
            const qsizetype egal = paire.indexOf('=');
            requete.parametres.append({decoderComposant(egal < 0 ? paire : paire.left(egal)),
                egal < 0 ? QString() : decoderComposant(paire.mid(egal + 1))});
        }
    }
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        const QByteArray ligne = lignes.at(i).trimmed();
        const qsizetype deuxPoints = ligne.indexOf(':');
        if (deuxPoints > 0)
            requete.entetes.append({ligne.left(deuxPoints).trimmed(), ligne.mid(deuxPoints + 1).trimmed()});
    }

    const qsizetype longueur = requete.entete("Content-Length").toLongLong();
    const qsizetype debutCorps = fin + finEntetes.size();
    // With the blank line found at 80 and a length of 20, the body starts at 84 and 104 bytes are
    // needed. Until they are there the buffer is left whole, and the next readyRead parses it
    // again.
    if (tampon.size() < debutCorps + longueur)
        return;
    requete.corps = tampon.mid(debutCorps, longueur);
    tampon.remove(0, debutCorps + longueur);
    if (!requete.corps.isEmpty()) {
        boost::system::error_code ec;
        bj::value json
            = bj::parse(bj::string_view(requete.corps.constData(), size_t(requete.corps.size())), ec);
        if (!ec)
            requete.json = std::move(json);
    }

    // Set before the script and the signal run: if they turn the event loop, no second answer can
    // start on this connection.
    it->second.occupee = true;
    m_requetes.append(requete);
    const Reponse reponse = reponsePour(requete);
    emit requeteRecue();

    // The connection stays busy, so later requests on it are buffered but neither recorded nor
    // answered.
    if (reponse.silence)
        return;
    if (reponse.fermer) {
        terminer(socket, true);
        return;
    }
    // Even a zero delay goes through the event loop. The timer holds copies of the request and the
    // answer, and the guard becomes null if the socket is deleted meanwhile.
    QPointer<QTcpSocket> garde(socket);
    QTimer::singleShot(reponse.delai, this, [this, garde, requete, reponse] {
        if (garde)
            envoyer(garde, requete, reponse);
    });
}

ServeurHttpTest::Reponse ServeurHttpTest::reponsePour(const Requete &requete)
{
    auto it = m_routes.find({requete.methode.toUpper(), requete.chemin});
    if (it == m_routes.end() || (it->second.reponses.isEmpty() && !it->second.script)) {
        Reponse absente;
        absente.statut = 404;
        const QByteArray route = requete.methode + ' ' + requete.chemin.toUtf8();
        absente.corps = "{\"message\": \"no scripted answer for " + route + "\"}";
        return absente;
    }
    Route &route = it->second;
    if (route.script)
        return route.script(requete);
    // The last answer is copied and left in place, so the list does not run empty: with 500 then
    // 200 scripted, three requests get 500, 200, 200.
    return route.reponses.size() > 1 ? route.reponses.takeFirst() : route.reponses.first();
}

void ServeurHttpTest::envoyer(QTcpSocket *socket, const Requete &requete, const Reponse &reponse)
{
    // These answers carry no body, even if the script gave one, and Content-Length is left out as
    // well.
    const bool sansCorps
        = reponse.statut == 204 || reponse.statut == 304 || reponse.statut < 200 || requete.methode == "HEAD";
    const QByteArray corps = sansCorps ? QByteArray() : reponse.corps;

    // Without a length the client can find the end of the body only by the close, so sansLongueur
    // forces it.
    bool fermerConnexion = reponse.sansLongueur || contientJeton(requete.entete("Connection"), "close");
    bool typeDonne = false;
    QByteArray entetes
        = "HTTP/1.1 " + QByteArray::number(reponse.statut) + ' ' + raison(reponse.statut) + "\r\n";
    for (const auto &[nom, valeur] : reponse.entetes) {
        entetes += nom + ": " + valeur + "\r\n";
        typeDonne = typeDonne || nom.compare("Content-Type", Qt::CaseInsensitive) == 0;
        if (nom.compare("Connection", Qt::CaseInsensitive) == 0 && contientJeton(valeur, "close"))
            fermerConnexion = true;
    }
    if (!corps.isEmpty() && !typeDonne)
        entetes += "Content-Type: application/json\r\n";
    if (!sansCorps && !reponse.sansLongueur)
        entetes += "Content-Length: " + QByteArray::number(corps.size()) + "\r\n";
    if (fermerConnexion)
        entetes += "Connection: close\r\n";
    entetes += "\r\n";

    // At least one piece and no more than one per byte; an empty body counts as one and takes the
    // single write below.
    const int morceaux = std::max(1, std::min(reponse.morceaux, int(std::max<qsizetype>(1, corps.size()))));
    if (morceaux == 1) {
        socket->write(entetes + corps);
        terminer(socket, fermerConnexion);
        return;
    }

    // The headers go at once, then each piece after the interval.
    socket->write(entetes);
    socket->flush();
    // The piece size is rounded up: 10 bytes in 3 pieces gives (10 + 2) / 3 = 4, hence 4, 4 and 2.
    envoyerMorceau(
        socket, corps, 0, (corps.size() + morceaux - 1) / morceaux, reponse.intervalle, fermerConnexion);
}

void ServeurHttpTest::envoyerMorceau(QPointer<QTcpSocket> socket, QByteArray corps, qsizetype debut,
    qsizetype taille, std::chrono::milliseconds intervalle, bool fermerConnexion)
{
    QTimer::singleShot(intervalle, this, [=, this] {
        if (!socket)
            return;
        socket->write(corps.mid(debut, taille));
        socket->flush();
        if (debut + taille < corps.size())
            envoyerMorceau(socket, corps, debut + taille, taille, intervalle, fermerConnexion);
        else
            terminer(socket, fermerConnexion);
    });
}

void ServeurHttpTest::terminer(QTcpSocket *socket, bool fermerConnexion)
{
    if (fermerConnexion) {
        // Bytes already written are still sent before the close. The entry stays busy until
        // disconnected removes it, so no buffered request is answered.
        socket->disconnectFromHost();
        return;
    }
    auto it = m_connexions.find(socket);
    if (it == m_connexions.end())
        return;
    it->second.occupee = false;
    // A request that arrived while this one was answered.
    traiter(socket);
}
