/*
 * Declares the HTTP form of SmsRepository. RepositoryHttp is a private base, so callers see the
 * gateway operations but not the request helpers, and its constructors are the ones used to create
 * the repository.
 */
#pragma once

#include "core/api/repository_http.h"
#include "features/sms/data/sms_repository.h"

class HttpSmsRepository final : public SmsRepository, private RepositoryHttp {
public:
    using RepositoryHttp::RepositoryHttp;

    QCoro::Task<ConfigurationPasserelle> configuration() override;
    QCoro::Task<ConfigurationPasserelle> enregistrer(ConnexionPasserelle connexion) override;
    QCoro::Task<ConfigurationPasserelle> activerWebhook() override;
    QCoro::Task<EtatPasserelle> etat() override;
    QCoro::Task<QString> tester(QString telephone) override;
    QCoro::Task<OffreApplicationPasserelle> application() override;
};
