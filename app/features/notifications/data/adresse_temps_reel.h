#pragma once

#include <QString>
#include <QUrl>

// The realtime socket's address for an application key, on the host of the API base URL: "wss" on
// the API's port for an https base URL, else "ws" on port 8080; path "/app/<key>"; query
// `protocol`, `client` and `version`. The base URL's path plays no part.
QUrl adresseTempsReel(const QString &cle);
QUrl adresseTempsReel(const QUrl &urlApi, const QString &cle);
