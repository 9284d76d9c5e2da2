#pragma once

#include "features/clients/domain/page_clients.h"

#include "toolkit/providers/async_notifier.h"

#include <QCoroTask>
#include <QString>

// The client list of one search text: its first page, then further pages appended on demand.
class ListeClientsControleur : public toolkit::AsyncNotifier<PageClients> {
public:
    explicit ListeClientsControleur(QString recherche);

    // Page 1 of the search. Every build starts the list again from there.
    QCoro::Task<PageClients> build(toolkit::Ref &ref) override;

    // Appends the next page to the list shown. Does nothing without a list shown (loading, failed),
    // on the last page, or while a further page is loading, so that repeated calls load each page
    // once. A failure reaches the caller and leaves the list and this object as they were: the next
    // call asks for the same page again; nothing retries by itself.
    QCoro::Task<> chargerSuite();

    const QString &recherche() const { return m_recherche; }
    // A further page is loading.
    bool occupe() const { return m_occupe; }

private:
    QString m_recherche;
    bool m_occupe = false;
    // Counts the builds: a page that arrives after the list started again belongs to the old list.
    quint64 m_generation = 0;
};

// Keyed by the search text, as committed by the screen (the empty text lists everyone).
extern const toolkit::AsyncNotifierFamily<ListeClientsControleur, QString> listeClientsProvider;
