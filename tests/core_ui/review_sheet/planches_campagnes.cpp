// The campaign sheets: the list with campaigns in every state and empty, and the page of a
// campaign in each state with its recipients, over a provider container that answers from memory.

#include "planches.h"
#include "planches_porteur.h"

#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/presentation/campagne_page.h"
#include "features/campagnes/presentation/campagnes_page.h"

#include <QAbstractButton>

namespace {

// Counts from today and takes the hour as local time before converting to UTC: instant(-3, 9) is
// 9:00 local time three days ago, with the offset of that day. The sheets' dates therefore move
// with the day they are drawn.
QDateTime instant(int jours, int heure)
{
    return QDateTime(QDate::currentDate().addDays(jours), QTime(heure, 0)).toUTC();
}

// Both channels start switched on with a text each; the states below switch one off where the
// campaign uses a single channel. The texts stay filled in either case.
Campagne campagne(int id, StatutCampagne statut)
{
    Campagne c;
    c.id = id;
    c.statut = statut;
    c.creeLe = instant(-3, 9);
    c.email = true;
    c.sms = true;
    c.emailTexte = QStringLiteral("Bonjour {prenom},\n\nProfitez de -15 % sur votre prochain soin visage "
                                  "jusqu'à la fin du mois.\n\nÀ bientôt,\n{institut}\n{adresse}");
    c.smsTexte = QStringLiteral("{institut} : -15 % sur votre prochain soin visage jusqu'à la fin du mois. "
                                "Réservez au {telephone_institut}.");
    // A reference into c, so assigning b in a case fills the campaign that is returned.
    BilanCampagne &b = c.bilan;
    // Without a default, a compiler that warns about unhandled enumerators points here when a
    // state is added. Until it gets a case, such a campaign would have no name, no label and a
    // subject starting with " chez".
    switch (statut) {
    case StatutCampagne::brouillon:
        c.nom = QStringLiteral("Offre de printemps");
        c.statutLibelle = QStringLiteral("Brouillon");
        break;
    case StatutCampagne::planifiee:
        c.nom = QStringLiteral("Soirée portes ouvertes");
        c.statutLibelle = QStringLiteral("Programmée");
        c.sms = false;
        c.envoyerLe = instant(3, 10);
        // Nothing has left yet, so the 148 recipients are all e-mails and all waiting. Designated
        // initializers must follow the order in which the members are declared; those left out
        // keep their defaults.
        b = {.destinataires = 148, .emails = 148, .enAttente = 148};
        break;
    case StatutCampagne::enCours:
        c.nom = QStringLiteral("Nouveau rituel éclat, une parenthèse de douceur pour votre peau");
        c.statutLibelle = QStringLiteral("En cours d'envoi");
        c.email = false;
        c.lanceeLe = instant(0, 9);
        // The figures add up: 38 waiting, 24 sent and 2 failed make 64. The 21 received are
        // counted among the 24 sent, not beside them.
        b = {.destinataires = 64, .sms = 64, .enAttente = 38, .envoyes = 24, .recus = 21, .echecs = 2};
        break;
    case StatutCampagne::terminee:
        c.nom = QStringLiteral("Fête des mères");
        c.statutLibelle = QStringLiteral("Terminée");
        c.lanceeLe = instant(-40, 9);
        c.termineeLe = instant(-40, 12);
        // 120 e-mails and 92 SMS make 212, as do 201 sent and 11 failed. The 85 received stay
        // below the 92 SMS.
        b = {.destinataires = 212, .emails = 120, .sms = 92, .envoyes = 201, .recus = 85, .echecs = 11};
        break;
    case StatutCampagne::annulee:
        c.nom = QStringLiteral("Semaine du massage");
        c.statutLibelle = QStringLiteral("Annulée");
        c.email = false;
        // Ended the evening before it was due to leave, so it has no launch date and its 57
        // messages all count as not sent.
        c.envoyerLe = instant(-15, 10);
        c.termineeLe = instant(-16, 18);
        b = {.destinataires = 57, .sms = 57, .nonEnvoyes = 57};
        break;
    }
    // Set after the switch because it needs the name chosen there: "Fête des mères" gives "Fête
    // des mères chez {institut}", the placeholder being left as it is.
    c.sujet = c.nom + QStringLiteral(" chez {institut}");
    return c;
}

// Texts that may hold accents are read as UTF-8, while the status code is plain ASCII and read as
// Latin-1. Without an error the member keeps its default instead of receiving a text.
MessageCampagne message(int id, const char *client, bool sms, const char *destinataire, const char *statut,
    const char *libelle, const char *erreur = nullptr)
{
    MessageCampagne m;
    m.id = id;
    m.nomClient = QString::fromUtf8(client);
    m.sms = sms;
    m.destinataire = QString::fromUtf8(destinataire);
    m.statut = QLatin1String(statut);
    m.statutLibelle = QString::fromUtf8(libelle);
    if (erreur)
        m.erreur = QString::fromUtf8(erreur);
    return m;
}

// The recipients as far as the campaign has gone: waiting before it leaves, not sent once
// cancelled, delivered or failed once sent.
std::vector<MessageCampagne> messages(StatutCampagne statut)
{
    // The rows must agree with the channels campagne() leaves on: e-mail addresses for the planned
    // campaign, phone numbers for the cancelled and running ones. Change both functions together.
    switch (statut) {
    case StatutCampagne::planifiee:
        return {message(1, "Camille Morel", false, "camille.morel@exemple.fr", "en_attente", "En attente"),
            message(2, "Léa Fontaine", false, "lea.fontaine@exemple.fr", "en_attente", "En attente"),
            message(3, "Client supprimé", false, "ancienne.cliente@exemple.fr", "en_attente", "En attente")};
    case StatutCampagne::annulee:
        return {message(1, "Camille Morel", true, "+33612345678", "non_envoye", "Non envoyé"),
            message(2, "Zoé Martin", true, "+33700000000", "non_envoye", "Non envoyé")};
    case StatutCampagne::enCours:
        return {message(1, "Camille Morel", true, "+33612345678", "recu", "Reçu"),
            message(2, "Zoé Martin", true, "+33700000000", "echec", "Échec", "Numéro non attribué."),
            message(3, "Inès Bernard", true, "+33698765432", "en_attente", "En attente")};
    // These two states leave the switch for the list below, which mixes SMS and e-mails because
    // campagne() keeps both channels on for them.
    case StatutCampagne::brouillon:
    case StatutCampagne::terminee:
        break;
    }
    return {message(1, "Camille Morel", true, "+33612345678", "recu", "Reçu"),
        message(2, "Léa Fontaine", false, "lea.fontaine@exemple.fr", "envoye", "Envoyé"),
        message(3, "Zoé Martin", true, "+33700000000", "echec", "Échec", "Numéro non attribué."),
        message(4, "Client supprimé", false, "ancienne.cliente@exemple.fr", "envoye", "Envoyé"),
        message(5, "Inès Bernard", true, "+33698765432", "envoye", "Envoyé")};
}

// The list is taken by value so it can be moved into the override. An empty one gives the sheet of
// a page without campaigns.
QWidget *liste(std::vector<Campagne> campagnes, int largeur)
{
    auto *porteur = new PorteurPlanche(largeur, 760);
    porteur->conteneur->overrideWithValue(campagnesProvider, std::move(campagnes));
    porteur->layout()->addWidget(new CampagnesPage(*porteur->conteneur, porteur));
    return porteur;
}

// One campaign per state, with ids distinct from one another. It is built anew for each sheet, so
// its dates are those of the moment the sheet is made.
std::vector<Campagne> toutes()
{
    return {campagne(1, StatutCampagne::brouillon), campagne(2, StatutCampagne::planifiee),
        campagne(3, StatutCampagne::enCours), campagne(4, StatutCampagne::terminee),
        campagne(5, StatutCampagne::annulee)};
}

QWidget *page(StatutCampagne statut, int largeur)
{
    auto *porteur = new PorteurPlanche(largeur, largeur < 720 ? 1500 : 1200);
    // The page gets its id from this same object, so the campaign asked for and the one answered
    // cannot drift apart.
    const Campagne c = campagne(7, statut);
    porteur->conteneur->overrideWithValue(campagneProvider, c);
    porteur->conteneur->overrideWithValue(messagesCampagneProvider, messages(statut));
    // Built after both overrides: the lookup below searches for the e-mail card straight away,
    // without running the event loop, and leaves the sheet folded if it finds none.
    porteur->layout()->addWidget(new CampagnePage(*porteur->conteneur, c.id, porteur));
    // A finished campaign shows its e-mail unfolded.
    if (statut == StatutCampagne::terminee)
        if (QWidget *carte = porteur->findChild<QWidget *>(QStringLiteral("campagne_texte_email")))
            if (auto *entete = carte->findChild<QAbstractButton *>(QStringLiteral("campagne_texte_entete")))
                entete->click();
    return porteur;
}

} // namespace

static std::vector<Planche> planchesCampagnes()
{
    std::vector<Planche> planches{
        {QStringLiteral("60-campagnes-liste"), [](Theme &) { return liste(toutes(), 1280); }},
        {QStringLiteral("61-campagnes-liste-etroite"), [](Theme &) { return liste(toutes(), 600); }},
        {QStringLiteral("62-campagnes-vide"), [](Theme &) { return liste({}, 1280); }},
        {QStringLiteral("63-campagnes-vide-etroite"), [](Theme &) { return liste({}, 600); }},
    };
    const std::pair<const char *, StatutCampagne> etats[] = {{"programmee", StatutCampagne::planifiee},
        {"en-cours", StatutCampagne::enCours}, {"terminee", StatutCampagne::terminee},
        {"annulee", StatutCampagne::annulee}, {"brouillon", StatutCampagne::brouillon}};
    // Goes on from the four sheets above: five states at two widths take 64 to 73, so "terminee"
    // is 68 wide and 69 narrow. A state added in the middle renumbers those after it.
    int numero = 64;
    for (const auto &[nom, statut] : etats) {
        for (const int largeur : {1280, 600}) {
            const QString suffixe = largeur < 720 ? QStringLiteral("-etroite") : QString();
            planches.push_back(
                {QStringLiteral("%1-campagne-%2%3").arg(numero++).arg(QLatin1String(nom), suffixe),
                    [statut, largeur](Theme &) { return page(statut, largeur); }});
        }
    }
    return planches;
}

namespace {
const EnregistrementPlanches enregistrement(QStringLiteral("campagnes"), planchesCampagnes);
}
