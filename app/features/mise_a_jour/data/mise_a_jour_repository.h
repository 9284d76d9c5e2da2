#pragma once

#include "features/mise_a_jour/domain/mise_a_jour.h"

#include "toolkit/providers/provider.h"

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ClientHttp;

// The back end's update offer and the download of the offered archive.
class MiseAJourRepository {
public:
    // The share of the archive received, from 0 to 1.
    using Progression = std::function<void(double fraction)>;

    virtual ~MiseAJourRepository() = default;

    // The offer for this build on this platform ("macos"), or none when nothing newer exists.
    virtual QCoro::Task<std::optional<MiseAJour>> verifier(int build, QString plateforme) = 0;
    // Downloads the archive at `url` into `destination`, which appears only once complete.
    // `taille` (the offer's size) stands in for a length the server does not announce.
    virtual QCoro::Task<> telecharger(
        QString url, QString destination, Progression progression, qint64 taille)
        = 0;
};

class HttpMiseAJourRepository final : public MiseAJourRepository {
public:
    explicit HttpMiseAJourRepository(std::shared_ptr<ClientHttp> http);

    QCoro::Task<std::optional<MiseAJour>> verifier(int build, QString plateforme) override;
    QCoro::Task<> telecharger(
        QString url, QString destination, Progression progression, qint64 taille) override;

    // The fraction to report for a progress notice; none when no total is known.
    static std::optional<double> fraction(qint64 recus, qint64 annonces, qint64 taille);

    // An archive is large: the server may pause longer than for an API answer.
    static constexpr std::chrono::milliseconds delaiReceptionTelechargement{120'000};

private:
    template <class T> static QCoro::Task<T> _appel(QCoro::Task<T> requete);

    std::shared_ptr<ClientHttp> m_http;
};

extern const toolkit::Provider<std::shared_ptr<MiseAJourRepository>> miseAJourRepositoryProvider;
