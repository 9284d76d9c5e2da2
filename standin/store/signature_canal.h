#pragma once

#include <QByteArray>
#include <QString>

namespace standin {

// Authorisation of private realtime channels: HMAC-SHA256 of "socket_id:channel" under a secret that
// never leaves the stand-in, given to clients as "<key>:<hex>".
class SignatureCanal {
public:
    SignatureCanal(QString cle, QByteArray secret);

    QString cle() const { return m_cle; }
    QString signer(const QString &socketId, const QString &canal) const;
    bool verifier(const QString &socketId, const QString &canal, const QString &auth) const;

private:
    QString m_cle;
    QByteArray m_secret;
};

} // namespace standin
