#pragma once

#include <QWidget>

namespace toolkit {
class ProviderContainer;
}

// "/campagnes": the institute's marketing campaigns as cards, in the back end's order. A draft
// opens in the wizard to be finished, any other campaign on its page; the floating button starts
// a new one.
class CampagnesPage : public QWidget {
    Q_OBJECT
public:
    explicit CampagnesPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
};
