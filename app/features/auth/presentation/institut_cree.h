#pragma once

#include "features/auth/domain/utilisateur.h"

#include <QWidget>

#include <functional>

class QPushButton;

// The welcome of a new administrator once the institute exists: the institute's code to hand to
// the team (with a copy button) and "Accéder à Belvane", which opens the session.
class InstitutCree : public QWidget {
    Q_OBJECT
public:
    InstitutCree(const Utilisateur &utilisateur, std::function<void()> onAcceder, QWidget *parent = nullptr);

    // While the session opens: the button shows its progress and takes no second press.
    void setOccupe(bool occupe);

private:
    QPushButton *m_acceder;
};
