/*
 * Builds the checklist for preparing the phone. The helper consigne turns a glyph and a text into
 * a row, and the constructor adds the rows in the order they are to be followed, with the app card
 * slipped in after the first one. The rows are fixed text and nothing records which are done. The
 * one live part is the watch on the app offer, set up last, which decides whether the step is kept
 * open.
 */
#include "features/sms/presentation/widgets/etape_telephone.h"

#include "core/glyphes.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "features/sms/data/sms_repository.h"
#include "features/sms/presentation/widgets/carte_application_passerelle.h"

#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kIcone = 20;
// The rows' text starts here, after the icon and its gap; the app card lines up with it.
constexpr int kRetrait = 40;

// Makes one row without a parent: the caller must hand it to a layout or a parent, as the
// constructor does through ajouterContenu.
QWidget *consigne(char32_t glyphe, const QString &texte)
{
    auto *ligne = new QWidget;
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 6, 0, 6);
    // The icon's width and this gap add up to kRetrait: 20 + 20 = 40 pixels. Changing kIcone alone
    // therefore keeps the text aligned with the app card.
    rangee->setSpacing(kRetrait - kIcone);
    auto *icone = new IconeGlyphe(glyphe, kIcone, &CouleursBelvane::accent);
    icone->setFixedSize(kIcone, kIcone);
    // Held at the top so that the icon stays beside the first line when the text wraps.
    rangee->addWidget(icone, 0, Qt::AlignTop);
    auto *libelle = new Libelle(texte);
    libelle->setWordWrap(true);
    rangee->addWidget(libelle, 1);
    return ligne;
}

} // namespace

EtapeTelephone::EtapeTelephone(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : CarteEtape(1, QStringLiteral("Préparer le téléphone"), parent)
{
    setObjectName(QStringLiteral("sms_etape_1"));
    setRepliable(true);
    setResume(QStringLiteral("Trivenhal installée et réglée"));
    ajouterContenu(consigne(glyphes::telecharger,
        QStringLiteral("Installez Trivenhal sur le téléphone de l'institut (Android 12 ou plus).")));
    // The row's whole width, whatever the card shows first (a loading bar): a card laid out
    // narrower than the width its height was reckoned for runs its button over the QR code.
    auto *application = new QWidget;
    application->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *retrait = new QHBoxLayout(application);
    // The indent is a margin inside the full-width wrapper, so the card starts level with the
    // rows' text.
    retrait->setContentsMargins(kRetrait, 0, 0, 0);
    retrait->addWidget(new CarteApplicationPasserelle(conteneur));
    ajouterContenu(application);
    ajouterContenu(consigne(glyphes::reseau,
        QStringLiteral(
            "Installez Tailscale sur ce téléphone et connectez-le au même compte que le serveur.")));
    ajouterContenu(consigne(glyphes::diffusion,
        QStringLiteral(
            "Dans Trivenhal, onglet API : activez le serveur API (« À l'écoute sur le port 8080 »).")));
    ajouterContenu(consigne(glyphes::batterieAlerte,
        QStringLiteral("Désactivez l'économiseur de batterie pour Trivenhal (sinon Android la coupe).")));
    ajouterContenu(consigne(glyphes::calendrierBarre,
        QStringLiteral(
            "Décochez la fenêtre horaire, le dimanche et les jours fériés : Belvane gère les horaires.")));
    ajouterContenu(consigne(glyphes::flacon,
        QStringLiteral("Désactivez le mode simulation quand vous êtes prêt à envoyer de vrais SMS.")));
    ajouterContenu(consigne(glyphes::cle,
        QStringLiteral("Onglet API → Identifiants d'API → Créer, avec les portées sms:send, sms:read et "
                       "webhooks:manage. Notez le secret : il ne s'affiche qu'une fois.")));

    // The subscription is kept in a member, so the watch lasts as long as the step holds it.
    m_suivi = conteneur.watch(applicationPasserelleProvider, this,
        [this](const toolkit::AsyncValue<OffreApplicationPasserelle> &offre) {
            // The pointer is null when the offer has no value; the chain of tests then stops
            // before any dereference and the step isn't kept open. The same goes for an offer
            // without an application. Only an application flagged miseAJour keeps it open.
            const OffreApplicationPasserelle *valeur = offre.valueOrNull();
            setGarderOuverte(valeur && valeur->application && valeur->application->miseAJour);
        });
}
