// The end of a session: the account button at rest and while the sign-out waits for a save, in
// its extended and compact forms; the notice of a save that did not go through as the user signed
// out; the sign-in page after a refused session cut a save, wide and narrow.

#include "planches.h"
#include "planches_porteur.h"

#include "core/bouton_compte.h"
#include "core/typographie.h"
#include "core/ui/libelle.h"
#include "features/auth/presentation/connexion_page.h"

#include "toolkit/async/launch.h"

#include <QHBoxLayout>

namespace {

// Claire Dubois's account buttons, extended and compact, signing out or not.
PorteurPlanche *boutons(bool deconnexion)
{
    auto *porteur = new PorteurPlanche(300, 72);
    Utilisateur admin = PorteurPlanche::membre(1, "Claire", "Dubois", Role::admin);
    admin.roleLibelle = QStringLiteral("Administratrice");
    porteur->connecter(admin);
    porteur->conteneur->notifier(finSessionEnCoursProvider)
        ->poser(deconnexion ? std::optional(FinSession::deconnexion) : std::nullopt);
    auto *rangee = new QHBoxLayout;
    rangee->setContentsMargins(8, 8, 8, 8);
    rangee->setSpacing(16);
    for (const bool etendu : {true, false}) {
        auto *bouton = new BoutonCompte(*porteur->conteneur, etendu, porteur);
        // The states alone, without the keyboard's ring.
        bouton->setFocusPolicy(Qt::NoFocus);
        rangee->addWidget(bouton);
    }
    rangee->addStretch(1);
    static_cast<QVBoxLayout *>(porteur->layout())->addLayout(rangee);
    return porteur;
}

QWidget *compte(Theme &)
{
    auto *page = new QWidget;
    page->setFixedSize(360, 240);
    auto *colonne = new QVBoxLayout(page);
    colonne->setContentsMargins(24, 20, 24, 20);
    colonne->setSpacing(8);
    colonne->addWidget(new Libelle(QStringLiteral("Connectée"), StyleTexte::labelLarge, nullptr, page));
    colonne->addWidget(boutons(false));
    colonne->addWidget(new Libelle(
        QStringLiteral("Déconnexion, un enregistrement en cours"), StyleTexte::labelLarge, nullptr, page));
    colonne->addWidget(boutons(true));
    colonne->addStretch(1);
    return page;
}

QWidget *avertissement(Theme &theme, int largeur)
{
    auto *porteur = new PorteurPlanche(largeur, 560);
    theme.installer(porteur);
    porteur->show();
    toolkit::launch(porteur,
        [](QPointer<PorteurPlanche> p) -> QCoro::Task<> { co_await avertirEcritureManquee(p.data()); });
    return porteur;
}

QWidget *connexion(int largeur, int hauteur)
{
    auto *porteur = new PorteurPlanche(largeur, hauteur);
    porteur->conteneur->notifier(avisFinSessionProvider)->poser(avisEcritureInterrompue);
    porteur->layout()->addWidget(new ConnexionPage(*porteur->conteneur, porteur));
    return porteur;
}

} // namespace

static std::vector<Planche> planchesSession()
{
    return {
        {QStringLiteral("96-compte-deconnexion"), compte},
        {QStringLiteral("97-deconnexion-enregistrement-manque"),
            [](Theme &t) { return avertissement(t, 800); }},
        {QStringLiteral("97-deconnexion-enregistrement-manque-etroit"),
            [](Theme &t) { return avertissement(t, 600); }},
        {QStringLiteral("98-connexion-session-refusee"), [](Theme &) { return connexion(1280, 800); }},
        {QStringLiteral("98-connexion-session-refusee-etroit"), [](Theme &) { return connexion(600, 900); }},
    };
}

namespace {
const EnregistrementPlanches enregistrement(QStringLiteral("session"), planchesSession);
}
