/*
 * Implements EmailRepository over HTTP; RepositoryHttp is inherited privately, so callers see the
 * e-mail operations and not the raw request helpers.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/email/data/email_repository.h"

class HttpEmailRepository final : public EmailRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<ConfigurationEmail> configuration() override;
    QCoro::Task<ConfigurationEmail> enregistrer(ServeurSmtp serveur) override;
    QCoro::Task<ConfigurationEmail> supprimer() override;
    QCoro::Task<QString> tester(QString email) override;
};
