// The appointment's sheets: its page in each status, the status pills, the checkout and a few
// message rows, over a provider container that answers from memory.

#include "planches.h"
#include "planches_porteur.h"

#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/libelle.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/pastille_statut.h"
#include "features/clients/data/clients_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/messages/presentation/messages_rendez_vous.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/panneau_encaissement.h"
#include "features/rendez_vous/presentation/pastille_couleur_agenda.h"
#include "features/rendez_vous/presentation/rendez_vous_page.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using Porteur = PorteurPlanche;

// The `sms` flag picks the type, the channel and the recipient together, so that a row never pairs
// a phone number with the e-mail channel. The status and its label come separately, and the caller
// must keep them in agreement.
MessageClient message(
    int id, StatutMessage statut, const char *libelle, bool sms, std::optional<QString> erreur = {})
{
    MessageClient m;
    m.id = id;
    m.rendezVousId = 12;
    m.sms = sms;
    m.typeLibelle = sms ? QStringLiteral("Rappel la veille") : QStringLiteral("Confirmation de rendez-vous");
    m.canalLibelle = sms ? QStringLiteral("SMS") : QStringLiteral("E-mail");
    m.destinataire = sms ? QStringLiteral("06 12 34 56 78") : QStringLiteral("camille.morel@exemple.fr");
    m.statut = statut;
    m.statutLibelle = QString::fromUtf8(libelle);
    m.erreur = erreur;
    m.creeLe = QDateTime(QDate(2025, 3, 8), QTime(8, 5), Qt::UTC);
    // Only messages that left have a sending time, one minute after their creation: 08:05 becomes
    // 08:06. A failed or waiting message keeps the field's default.
    if (statut == StatutMessage::envoye || statut == StatutMessage::recu)
        m.envoyeLe = m.creeLe.addSecs(60);
    m.nomClient = QStringLiteral("Camille Morel");
    return m;
}

std::vector<MessageClient> messages()
{
    // One row for each status used here. Only the failed row carries an error, and only the first
    // goes by e-mail.
    return {message(1, StatutMessage::recu, "Reçu", false), message(2, StatutMessage::envoye, "Envoyé", true),
        message(3, StatutMessage::echec, "Échec", true, QStringLiteral("Le numéro n'est pas joignable.")),
        message(4, StatutMessage::enAttente, "En attente", true)};
}

RendezVous rendezVous(StatutRendezVous statut)
{
    RendezVous r;
    r.id = 12;
    // A reserved appointment falls today and the others two days ago, since a visit that is done,
    // cancelled or missed belongs to the past. The dates on these sheets therefore move with the
    // day they are drawn.
    const QDate jour = QDate::currentDate().addDays(statut == StatutRendezVous::reserve ? 0 : -2);
    // The time is set in local time and then stored in UTC, so converting it back gives 14:30
    // whatever the machine's time zone. The end comes 75 minutes later, at 15:45.
    r.debut = QDateTime(jour, QTime(14, 30)).toUTC();
    r.fin = r.debut.addSecs(75 * 60);
    r.statut = statut;
    const char *libelles[] = {"Réservé", "Effectué", "Annulé", "Absent"};
    // The status serves as the index, so the labels must follow the order in which the enum
    // declares its values. A status added to the enum needs its label at the same position, or the
    // index would point at the wrong text or past the end.
    r.statutLibelle = QString::fromUtf8(libelles[int(statut)]);
    r.clientId = 4;
    r.clientPrenom = QStringLiteral("Camille");
    r.clientNom = QStringLiteral("Morel");
    r.clientTelephone = QStringLiteral("+33612345678");
    r.prestationId = 9;
    r.prestationNom = QStringLiteral("Massage aux pierres chaudes");
    r.praticien = MembreEquipe{3, QStringLiteral("Moreau"), QStringLiteral("Inès"), std::nullopt};
    // The amounts are written out, not computed: 8000 less 10 % gives 7200, which the reserved
    // case splits into 2000 paid and 5200 left. Changing one means changing the others.
    r.prixBase = 8000;
    r.remisePourcentage = 10;
    r.prixFinal = 7200;
    r.reserveEnLigne = statut == StatutRendezVous::reserve;
    switch (statut) {
    case StatutRendezVous::reserve:
        r.montantEncaisse = 2000;
        r.resteAPayer = 5200;
        r.remarque = QStringLiteral("Préfère une pression légère sur les épaules.");
        break;
    case StatutRendezVous::effectue:
        r.forfait = RendezVous::Forfait{7, QStringLiteral("Forfait massage 5 séances"), 5, 2};
        // Replaces the 7200 set above: with a package attached nothing is charged, though the base
        // price and the discount keep their values.
        r.prixFinal = 0;
        break;
    case StatutRendezVous::annule:
        r.resteAPayer = 7200;
        break;
    case StatutRendezVous::absent:
        r.resteAPayer = 7200;
        break;
    }
    return r;
}

QWidget *page(StatutRendezVous statut, int largeur)
{
    // A narrow page stacks more and needs more height: a width of 420 gives 1400, a width of 900
    // gives 1250.
    auto *porteur = new Porteur(largeur, largeur < 720 ? 1400 : 1250);
    const RendezVous r = rendezVous(statut);
    porteur->conteneur->overrideWithValue(rendezVousProvider, r);
    // The client repeats the id and the names of the appointment, so that the record and the page
    // speak of the same person. Only the reserved sheet adds remarks, which leaves the others to
    // show a client without any.
    Client c;
    c.id = 4;
    c.prenom = r.clientPrenom;
    c.nom = r.clientNom;
    if (statut == StatutRendezVous::reserve)
        c.remarques = QStringLiteral("Allergie aux huiles essentielles d'agrumes.");
    porteur->conteneur->overrideWithValue(ficheClientProvider, c);
    // The cancelled appointment gets an empty list, so one sheet shows the messages section with
    // nothing in it.
    porteur->conteneur->overrideWithValue(messagesRendezVousProvider,
        statut == StatutRendezVous::annule ? std::vector<MessageClient>() : messages());
    porteur->layout()->addWidget(new RendezVousPage(*porteur->conteneur, r.id, porteur));
    return porteur;
}

QWidget *pastilles(Theme &)
{
    auto *porteur = new Porteur(720, 230);
    // The cast relies on PorteurPlanche installing a QVBoxLayout; another kind of layout there
    // would make it invalid. messagesCarte() depends on the same thing.
    auto *colonne = static_cast<QVBoxLayout *>(porteur->layout());
    colonne->setContentsMargins(32, 28, 32, 32);
    colonne->setSpacing(20);
    colonne->addWidget(
        new Libelle(QStringLiteral("Statuts et couleurs de l'agenda"), StyleTexte::headlineMedium));
    auto *statuts = new QHBoxLayout;
    statuts->setSpacing(12);
    statuts->addWidget(new PastilleStatut(StatutRendezVous::reserve, QStringLiteral("Réservé")));
    statuts->addWidget(new PastilleStatut(StatutRendezVous::effectue, QStringLiteral("Effectué")));
    statuts->addWidget(new PastilleStatut(StatutRendezVous::annule, QStringLiteral("Annulé")));
    statuts->addWidget(new PastilleStatut(StatutRendezVous::absent, QStringLiteral("Absent")));
    statuts->addStretch(1);
    colonne->addLayout(statuts);
    auto *teintes = new QHBoxLayout;
    teintes->setSpacing(10);
    // One letter per colour, picked by the colour's index: index 0 gives T, index 3 gives P. There
    // are ten letters, so an eleventh colour would get an empty text.
    const QString initiales = QStringLiteral("TASPARLOVT");
    for (CouleurAgenda couleur : couleur_agenda::toutes)
        teintes->addWidget(
            new PastilleCouleurAgenda(couleur, 28, initiales.mid(couleur_agenda::index(couleur), 1)));
    teintes->addStretch(1);
    colonne->addLayout(teintes);
    colonne->addStretch(1);
    return porteur;
}

QWidget *encaissement(Theme &theme)
{
    auto *porteur = new Porteur(900, 720);
    // The theme is installed and the holder shown before the panel opens over it.
    theme.installer(porteur);
    porteur->show();
    // The result is not used, because the sheet shows the panel while it is still open. The
    // payment callback finishes at once without contacting anything, and 5200 is the amount left
    // on the reserved appointment.
    afficherPanneau<ResultatEncaissement>(porteur, [](QWidget *surface) {
        auto *p = new PanneauEncaissement(
            5200, QStringLiteral("Camille Morel"), [](ModePaiement, qint64) -> QCoro::Task<> { co_return; },
            surface);
        return p;
    });
    return porteur;
}

QWidget *messagesCarte(Theme &)
{
    auto *porteur = new Porteur(720, 460);
    porteur->conteneur->overrideWithValue(messagesRendezVousProvider, messages());
    auto *colonne = static_cast<QVBoxLayout *>(porteur->layout());
    colonne->setContentsMargins(24, 24, 24, 24);
    // Created without a parent, the widget is adopted by the holder when the layout adds it. The
    // 12 is the appointment id that message() writes in each row.
    colonne->addWidget(new MessagesRendezVous(*porteur->conteneur, 12));
    colonne->addStretch(1);
    return porteur;
}

} // namespace

static std::vector<Planche> planchesRendezVous()
{
    // Functions that already take a Theme are listed as they are; page() needs a status and a
    // width, so a lambda fixes them for each sheet.
    return {
        {QStringLiteral("20-rdv-reserve"), [](Theme &) { return page(StatutRendezVous::reserve, 900); }},
        {QStringLiteral("21-rdv-effectue"), [](Theme &) { return page(StatutRendezVous::effectue, 900); }},
        {QStringLiteral("22-rdv-annule"), [](Theme &) { return page(StatutRendezVous::annule, 900); }},
        {QStringLiteral("23-rdv-absent"), [](Theme &) { return page(StatutRendezVous::absent, 900); }},
        {QStringLiteral("24-rdv-reserve-etroit"),
            [](Theme &) { return page(StatutRendezVous::reserve, 420); }},
        {QStringLiteral("25-pastilles-statut"), pastilles},
        {QStringLiteral("26-encaissement"), encaissement},
        {QStringLiteral("27-messages-rdv"), messagesCarte},
    };
}

namespace {
const EnregistrementPlanches enregistrement(QStringLiteral("rendez_vous"), planchesRendezVous);
}
