#pragma once

#include <QWidget>

namespace toolkit {
class ProviderContainer;
}

// "/reglages/personnel": the institute's code to hand to a new colleague, the accounts waiting for
// activation and the active accounts, where an admin activates, changes a role or deactivates.
class PersonnelPage : public QWidget {
    Q_OBJECT
public:
    explicit PersonnelPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
};
