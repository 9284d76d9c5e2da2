#pragma once

#include "core/api/api_exception.h"

// The error of an exchange that carried a secret, with every occurrence of the secret in its texts
// (message, code, field messages) masked: a back end that echoes what it was sent must not make
// the application show or log it. Field names are kept as the back end gave them.
ApiException sansSecret(const ApiException &erreur, const QString &secret);
