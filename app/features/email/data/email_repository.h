#pragma once

#include "features/email/domain/configuration_email.h"
#include "features/email/domain/serveur_smtp.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>

// The institute's SMTP server through which the back end sends e-mail.
class EmailRepository {
public:
    virtual ~EmailRepository() = default;
    virtual QCoro::Task<ConfigurationEmail> configuration() = 0;
    // The back end verifies the connection before it answers. The password is sent as given and
    // never appears in the error.
    virtual QCoro::Task<ConfigurationEmail> enregistrer(ServeurSmtp serveur) = 0;
    // Removes the server; returns the resulting set-up.
    virtual QCoro::Task<ConfigurationEmail> supprimer() = 0;
    // The back end's report of the test.
    virtual QCoro::Task<QString> tester(QString email) = 0;
};

extern const toolkit::Provider<std::shared_ptr<EmailRepository>> emailRepositoryProvider;

extern const toolkit::AsyncProvider<ConfigurationEmail> configurationEmailProvider;
