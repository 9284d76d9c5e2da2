#pragma once

#include "features/sms/domain/configuration_passerelle.h"
#include "features/sms/domain/connexion_passerelle.h"
#include "features/sms/domain/etat_passerelle.h"
#include "features/sms/domain/offre_application_passerelle.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <memory>

// The SMS gateway: its set-up, the live state of the phone and the gateway application on offer.
class SmsRepository {
public:
    virtual ~SmsRepository() = default;
    virtual QCoro::Task<ConfigurationPasserelle> configuration() = 0;
    // The back end checks the connection to the phone before it answers. The secret is sent as
    // given and never appears in the error.
    virtual QCoro::Task<ConfigurationPasserelle> enregistrer(ConnexionPasserelle connexion) = 0;
    virtual QCoro::Task<ConfigurationPasserelle> activerWebhook() = 0;
    virtual QCoro::Task<EtatPasserelle> etat() = 0;
    // The back end's report of the test.
    virtual QCoro::Task<QString> tester(QString telephone) = 0;
    virtual QCoro::Task<OffreApplicationPasserelle> application() = 0;
};

extern const toolkit::Provider<std::shared_ptr<SmsRepository>> smsRepositoryProvider;

extern const toolkit::AsyncProvider<ConfigurationPasserelle> configurationPasserelleProvider;
extern const toolkit::AsyncProvider<EtatPasserelle> etatPasserelleProvider;
extern const toolkit::AsyncProvider<OffreApplicationPasserelle> applicationPasserelleProvider;
