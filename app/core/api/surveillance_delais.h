#pragma once

#include "core/api/delais_http.h"
#include "core/api/erreur_http.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QNetworkReply;

// Ends a reply that stays silent too long: first while its socket connects and it is being sent
// (connect time-out), then
// whenever the server says nothing for the receive time-out. Lives as a child of the reply.
// QNetworkRequest's own transfer time-out cannot tell the two apart and reports a cancellation.
class SurveillanceDelais : public QObject {
public:
    SurveillanceDelais(QNetworkReply *reponse, DelaisHttp delais);

    // The time-out that ended the reply, if one did.
    std::optional<ErreurHttp::Cause> expiration() const { return m_expiration; }

private:
    void activite();
    void expirer(ErreurHttp::Cause cause);

    QNetworkReply *m_reponse;
    DelaisHttp m_delais;
    QTimer m_connexion;
    QTimer m_reception;
    std::optional<ErreurHttp::Cause> m_expiration;
    bool m_envoyee = false;
};
