#pragma once

#include "features/auth/domain/role.h"
#include "features/auth/domain/utilisateur.h"

#include <QWidget>

#include <optional>

class LargeurFenetre;
class QGridLayout;
class QMenu;

namespace toolkit {
class ProviderContainer;
}

// One staff member on the staff page: the avatar, the name (" (vous)" on the signed-in user's own
// row) and the e-mail, then what can be done: "Activer" for an account that waits, the role pill
// alone on the own row, else the role menu and the more-actions menu. Each write reloads the list
// and is announced; the row is busy (its controls disabled) meanwhile.
class LigneMembre : public QWidget {
    Q_OBJECT
public:
    LigneMembre(
        toolkit::ProviderContainer &conteneur, Utilisateur membre, bool propre, QWidget *parent = nullptr);

    bool occupe() const { return m_occupe; }
    // "Administrateur" or "Praticien".
    static QString libelleRole(Role role);
    // The word of the announcement: "administrateur" or "praticien".
    static QString motRole(Role role);

private:
    void disposer(int largeurFenetre);
    void setOccupe(bool occupe);
    void changer(std::optional<bool> actif, std::optional<Role> role, QString message);
    void desactiver();
    QMenu *menuRoles();
    QMenu *menuActions();

    toolkit::ProviderContainer &m_conteneur;
    Utilisateur m_membre;
    bool m_propre;
    bool m_occupe = false;
    QGridLayout *m_grille;
    QWidget *m_identite;
    QWidget *m_actions;
    QList<QWidget *> m_controles;
    LargeurFenetre *m_largeur;
};
