// The sign-in page's sheets: the button that shows the password with the ring it wears while it has
// the keyboard, wide (beside the brand panel) and narrow.

#include "planches.h"
#include "planches_porteur.h"

#include "features/auth/presentation/connexion_page.h"

#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace {

QWidget *connexion(int largeur)
{
    auto *porteur = new PorteurPlanche(largeur, 900);
    auto *page = new ConnexionPage(*porteur->conteneur, porteur);
    porteur->layout()->addWidget(page);
    auto *champ = page->findChild<QLineEdit *>(QStringLiteral("connexion_mot_de_passe"));
    champ->setText(QStringLiteral("belvane-admin"));
    // Reached with Tab once the page shows (it puts the keyboard in the e-mail field first); the
    // ring is shown as the keyboard shows it, should the sheet's window never take the keyboard.
    for (QToolButton *bouton : champ->findChildren<QToolButton *>())
        if (bouton->focusPolicy() == Qt::TabFocus) {
            QTimer::singleShot(0, bouton, [bouton] { bouton->setFocus(Qt::TabFocusReason); });
            for (QWidget *anneau : bouton->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                anneau->setGeometry(bouton->rect());
                anneau->show();
            }
        }
    return porteur;
}

std::vector<Planche> planchesAuth()
{
    return {
        {QStringLiteral("05-connexion-bouton-du-mot-de-passe"), [](Theme &) { return connexion(1280); }},
        {QStringLiteral("05-connexion-bouton-du-mot-de-passe-etroit"), [](Theme &) { return connexion(600); }},
    };
}

const EnregistrementPlanches enregistrement(QStringLiteral("auth"), planchesAuth);

} // namespace
