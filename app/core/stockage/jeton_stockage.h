#pragma once

#include "toolkit/providers/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class CanalStockageSecurise;

// Where the API token lives between runs.
class JetonStockage {
public:
    virtual ~JetonStockage() = default;
    virtual QCoro::Task<std::optional<QString>> lire() = 0;
    virtual QCoro::Task<> ecrire(QString jeton) = 0;
    virtual QCoro::Task<> effacer() = 0;
    // True once the platform said that it has no secure store at all: the token then lives in
    // memory for the run only.
    virtual bool trousseauIndisponible() const { return false; }
};

// The token in the platform's secure store, entry "jeton_api", with a copy in memory after the
// first read.
class JetonStockageSecurise final : public JetonStockage {
public:
    explicit JetonStockageSecurise(std::shared_ptr<CanalStockageSecurise> store);

    QCoro::Task<std::optional<QString>> lire() override;
    QCoro::Task<> ecrire(QString jeton) override;
    QCoro::Task<> effacer() override;
    bool trousseauIndisponible() const override { return m_indisponible; }

    static inline const QString cle = QStringLiteral("jeton_api");

private:
    std::shared_ptr<CanalStockageSecurise> m_store;
    std::optional<QString> m_memoire;
    bool m_lu = false;
    bool m_indisponible = false;
};

extern const toolkit::Provider<std::shared_ptr<JetonStockage>> jetonStockageProvider;
