#include "core/api/surveillance_delais.h"

#include <QNetworkReply>

SurveillanceDelais::SurveillanceDelais(QNetworkReply *reponse, DelaisHttp delais)
    : QObject(reponse)
    , m_reponse(reponse)
    , m_delais(delais)
{
    m_connexion.setSingleShot(true);
    m_reception.setSingleShot(true);
    connect(&m_connexion, &QTimer::timeout, this, [this] { expirer(ErreurHttp::Cause::delaiConnexion); });
    connect(&m_reception, &QTimer::timeout, this, [this] { expirer(ErreurHttp::Cause::delaiReception); });

    // Any of these means the connection stands and the request went out, or the server spoke.
    connect(reponse, &QNetworkReply::requestSent, this, &SurveillanceDelais::activite);
    connect(reponse, &QNetworkReply::uploadProgress, this, &SurveillanceDelais::activite);
    connect(reponse, &QNetworkReply::metaDataChanged, this, &SurveillanceDelais::activite);
    connect(reponse, &QNetworkReply::readyRead, this, &SurveillanceDelais::activite);
    connect(reponse, &QNetworkReply::downloadProgress, this, &SurveillanceDelais::activite);
    connect(reponse, &QNetworkReply::finished, this, [this] {
        m_connexion.stop();
        m_reception.stop();
    });

    // Counted from the moment a socket starts connecting, not from the request's creation: a
    // request may first wait for one of the few connections the manager opens per host.
    connect(reponse, &QNetworkReply::socketStartedConnecting, this, [this] {
        if (!m_expiration && !m_envoyee && !m_connexion.isActive() && !m_reponse->isFinished())
            m_connexion.start(m_delais.connexion);
    });
}

void SurveillanceDelais::activite()
{
    if (m_expiration || m_reponse->isFinished())
        return;
    m_envoyee = true;
    m_connexion.stop();
    m_reception.start(m_delais.reception);
}

void SurveillanceDelais::expirer(ErreurHttp::Cause cause)
{
    if (m_expiration || m_reponse->isFinished())
        return;
    // Set before abort(), which may finish the reply (and resume its awaiting coroutine) at once.
    m_expiration = cause;
    m_reponse->abort();
}
