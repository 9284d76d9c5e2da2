/*
 * Signs a socket and channel pair, and checks a signature by computing it again and comparing the
 * two texts.
 */
#include "signature_canal.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace standin {

SignatureCanal::SignatureCanal(QString cle, QByteArray secret)
    : m_cle(std::move(cle))
    , m_secret(std::move(secret))
{ }

QString SignatureCanal::signer(const QString &socketId, const QString &canal) const
{
    const QByteArray message = (socketId + u':' + canal).toUtf8();
    const QByteArray mac = QMessageAuthenticationCode::hash(message, m_secret, QCryptographicHash::Sha256);
    // The 32 bytes of SHA-256 become 64 lower-case hex digits, so the same digits in upper case do
    // not match.
    return m_cle + u':' + QString::fromLatin1(mac.toHex());
}

bool SignatureCanal::verifier(const QString &socketId, const QString &canal, const QString &auth) const
{
    const QByteArray attendu = signer(socketId, canal).toUtf8();
    const QByteArray recu = auth.toUtf8();
    // The loop indexes both arrays up to the size of attendu, so the sizes must agree first.
    if (attendu.size() != recu.size())
        return false;
    // Compared in constant time, as any signature.
    unsigned char difference = 0;
    // A differing bit stays set in difference, whatever bytes follow.
    for (qsizetype i = 0; i < attendu.size(); ++i)
        difference |= static_cast<unsigned char>(attendu[i] ^ recu[i]);
    return difference == 0;
}

} // namespace standin
