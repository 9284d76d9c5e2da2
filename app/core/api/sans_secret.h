#pragma once

#include "core/api/api_exception.h"

#include <QCoroTask>

// The error of an exchange that carried a secret, with every occurrence of the secret in its texts
// (message, code, field messages) masked: a back end that echoes what it was sent must not make
// the application show or log it. Field names are kept as the back end gave them.
ApiException sansSecret(const ApiException &erreur, const QString &secret);

// Awaits one exchange (already through the repository's wrapper) that carried `secret`: its
// ApiException comes out with the secret masked.
template <class T> QCoro::Task<T> masquerSecret(QCoro::Task<T> appel, QString secret)
{
    try {
        co_return co_await std::move(appel);
    } catch (const ApiException &erreur) {
        throw sansSecret(erreur, secret);
    }
}
