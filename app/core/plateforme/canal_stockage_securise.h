#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace toolkit {
class ChannelRegistry;
}

// The secure key store of the platform (the system keychain), one entry per key. Every failure is
// a toolkit::ChannelError; the code `unavailable` says that no key store can be reached at all.
class CanalStockageSecurise {
public:
    explicit CanalStockageSecurise(toolkit::ChannelRegistry &canaux);

    // The stored text, or none when there is no such entry.
    QCoro::Task<std::optional<QString>> lire(QString cle);
    QCoro::Task<> ecrire(QString cle, QString valeur);
    // Deleting an entry that does not exist succeeds.
    QCoro::Task<> supprimer(QString cle);

private:
    toolkit::ChannelRegistry &m_canaux;
};
