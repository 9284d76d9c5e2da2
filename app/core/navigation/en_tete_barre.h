#pragma once

#include "toolkit/providers/subscription.h"

#include <QWidget>

class LibelleElide;

namespace toolkit {
class ProviderContainer;
}

// The head of the navigation rail. Extended (224 wide): the product name, the institute's name
// when known, and the search pill (key "barre_rechercher") with its key caps; otherwise the
// product name and a search icon button (key "rail_rechercher"). Both ask for the palette.
class EnTeteBarre : public QWidget {
    Q_OBJECT
public:
    EnTeteBarre(toolkit::ProviderContainer &conteneur, bool etendu, QWidget *parent = nullptr);

    bool etendu() const { return m_etendu; }

signals:
    void rechercher();

private:
    bool m_etendu;
    LibelleElide *m_institut = nullptr;
    toolkit::Subscription m_session;
};
