#pragma once

#include "features/campagnes/data/campagnes_repository.h"

class ClientHttp;

class HttpCampagnesRepository final : public CampagnesRepository {
public:
    explicit HttpCampagnesRepository(std::shared_ptr<ClientHttp> http);

    QCoro::Task<std::vector<Campagne>> lister() override;
    QCoro::Task<Campagne> obtenir(int id) override;
    QCoro::Task<Campagne> creer(DonneesCampagne donnees) override;
    QCoro::Task<Campagne> modifier(int id, DonneesCampagne donnees) override;
    QCoro::Task<> supprimer(int id) override;
    QCoro::Task<QString> tester(
        int id, std::optional<QString> email, std::optional<QString> telephone) override;
    QCoro::Task<Campagne> envoyer(int id, std::optional<QDateTime> envoyerLe) override;
    QCoro::Task<EstimationCampagne> estimer(CiblageCampagne ciblage, bool email, bool sms) override;
    QCoro::Task<Campagne> dupliquer(int id) override;
    QCoro::Task<Campagne> annuler(int id) override;
    QCoro::Task<std::vector<MessageCampagne>> messages(int id, std::optional<QString> statut) override;
    QCoro::Task<ConfigurationCampagnes> configuration() override;

private:
    template <class T> static QCoro::Task<T> _appel(QCoro::Task<T> requete);

    std::shared_ptr<ClientHttp> m_http;
};
