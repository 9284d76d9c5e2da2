#pragma once

#include "core/liste_paginee_controleur.h"
#include "features/clients/domain/page_clients.h"

#include <QString>

// The client list of one search text.
class ListeClientsControleur : public ListePagineeControleur<PageClients> {
public:
    explicit ListeClientsControleur(QString recherche);

    const QString &recherche() const { return m_recherche; }

protected:
    QCoro::Task<PageClients> chargerPage(toolkit::Ref &ref, int numero, bool premiere) override;

private:
    QString m_recherche;
};

// Keyed by the search text, as committed by the screen (the empty text lists everyone).
extern const toolkit::AsyncNotifierFamily<ListeClientsControleur, QString> listeClientsProvider;
