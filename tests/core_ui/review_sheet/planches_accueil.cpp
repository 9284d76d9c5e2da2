// The home page's sheets: an admin's day (two columns, one column, 600 px with its app bar), a
// practitioner's day, and a day without appointments, at 11:40 over a container answering from memory.

#include "planches.h"
#include "planches_porteur.h"

#include "core/routeur.h"
#include "features/accueil/presentation/accueil_page.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"
#include "features/institut/data/institut_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/sms/data/sms_repository.h"

#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/provider_container.h"

#include <QVBoxLayout>

namespace {

// The clock, the appointments, the unavailability and the revenue points all take their date from
// this one day. Moving it shifts them together, whereas a date written elsewhere would drift from
// what the page calls today.
const QDate kJour(2025, 3, 14);

// A sheet holder whose container runs on the sheet's clock.
class Porteur : public PorteurPlanche {
public:
    Porteur(int largeur, int hauteur)
        : PorteurPlanche(largeur, hauteur)
    {
        // Read before the swap below, because assigning conteneur destroys the container that
        // holds this router. The copy keeps it for the new one.
        const auto routeur = conteneur->read(routerProvider);
        // A container takes its clock when it is created, hence a replacement. horloge is already
        // built when this body runs, but was not while the base constructor was running. Only the
        // router is carried over; any other override has to be set again.
        conteneur = std::make_unique<toolkit::ProviderContainer>(
            toolkit::ProviderContainer::Options{.clock = &horloge});
        conteneur->overrideWithValue(routerProvider, routeur);
    }
    // horloge belongs to this class, so by default it would be destroyed before the base's
    // conteneur and before QWidget deletes its children, leaving both with a dead clock.
    ~Porteur() override
    {
        // The content and the container go before the clock they read.
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    // Local time: 11:40 falls between the fifth appointment, over at 11:30, and the sixth, at
    // 12:00, so the day has both a past and a future.
    toolkit::FakeClock horloge{QDateTime(kJour, QTime(11, 40))};
};

Utilisateur utilisateur(bool admin)
{
    Utilisateur u;
    u.id = admin ? 1 : 2;
    u.prenom = admin ? QStringLiteral("Claire") : QStringLiteral("Inès");
    u.nom = admin ? QStringLiteral("Dubois") : QStringLiteral("Moreau");
    u.role = admin ? Role::admin : Role::praticien;
    u.roleLibelle = admin ? QStringLiteral("Administratrice") : QStringLiteral("Praticienne");
    u.institut = InstitutResume{QStringLiteral("Institut Les Tilleuls"), QStringLiteral("TILL35")};
    return u;
}

RendezVous rdv(int id, QTime debut, int minutes, const char *client, const char *prestation,
    const char *praticien, StatutRendezVous statut, qint64 reste)
{
    RendezVous r;
    r.id = id;
    // The start is given in local time and stored in UTC; the end follows from the length, so
    // 12:00 with 75 minutes ends at 13:15 local.
    r.debut = QDateTime(kJour, debut).toUTC();
    r.fin = r.debut.addSecs(60 * minutes);
    r.statut = statut;
    // Indexed by the enum's numeric value, so the labels must keep the order of the enumerators,
    // and a new status needs its label here.
    const char *libelles[] = {"Réservé", "Effectué", "Annulé", "Absent"};
    r.statutLibelle = QString::fromUtf8(libelles[int(statut)]);
    // Only the first word is the first name: "Sarah Lefèvre-Dumont de Castellane" gives "Sarah"
    // and "Lefèvre-Dumont de Castellane".
    const QStringList nom = QString::fromUtf8(client).split(QLatin1Char(' '));
    r.clientPrenom = nom.front();
    r.clientNom = nom.mid(1).join(QLatin1Char(' '));
    r.clientTelephone = QStringLiteral("0612345678");
    r.prestationNom = QString::fromUtf8(prestation);
    // A null praticien leaves the appointment without a practitioner, as for Julie Petit.
    if (praticien)
        r.praticien
            = MembreEquipe{.id = 2, .nom = QStringLiteral("Moreau"), .prenom = QString::fromUtf8(praticien)};
    r.prixFinal = 6500;
    r.resteAPayer = reste;
    return r;
}

std::vector<RendezVous> journee()
{
    using S = StatutRendezVous;
    std::vector<RendezVous> jour{
        rdv(1, QTime(9, 0), 60, "Camille Morel", "Soin visage hydratant", "Léa", S::effectue, 0),
        rdv(2, QTime(9, 30), 45, "Zoé Martin", "Épilation jambes complètes", "Inès", S::effectue, 3500),
        rdv(3, QTime(10, 0), 60, "Léa Fontaine", "Massage relaxant", "Claire", S::annule, 6500),
        rdv(4, QTime(10, 30), 45, "Inès Bernard", "Manucure", "Inès", S::effectue, 0),
        rdv(5, QTime(11, 0), 30, "Julie Petit", "Beauté du regard", nullptr, S::absent, 4000),
        rdv(6, QTime(12, 0), 75, "Chloé Garnier", "Rituel visage éclat", "Inès", S::reserve, 9000),
        rdv(7, QTime(14, 30), 60, "Manon Roux", "Pose de vernis semi-permanent", "Léa", S::reserve, 4500),
        rdv(8, QTime(16, 0), 90, "Sarah Lefèvre-Dumont de Castellane",
            "Massage aux pierres chaudes et huiles essentielles", "Inès", S::reserve, 11000),
    };
    // Found by position: index 3 is appointment 4 and, below, index 5 is appointment 6. Inserting
    // or reordering rows above moves these extras to other clients.
    jour[3].forfait = RendezVous::Forfait{.id = 1,
        .nom = QStringLiteral("Forfait mains 10 séances"),
        .seancesIncluses = 10,
        .seancesRestantes = 3};
    jour[5].reserveEnLigne = true;
    return jour;
}

// Runs from 14:00 to 16:00, across appointment 7 (14:30 to 15:30) and up to the start of
// appointment 8. The periode text is written by hand and must be changed along with debut and fin.
Indisponibilite formation()
{
    Indisponibilite i;
    i.id = 7;
    i.type = TypeIndisponibilite::absence;
    i.motif = MotifIndisponibilite::formation;
    i.dateDebut = kJour;
    i.dateFin = kJour;
    i.debut = QDateTime(kJour, QTime(14, 0));
    i.fin = QDateTime(kJour, QTime(16, 0));
    i.periode = QStringLiteral("14:00 – 16:00");
    i.note = QStringLiteral("Formation aux nouveaux soins");
    i.praticiens = {{CouleurAgenda::lavande, 3, QStringLiteral("Girard"), QStringLiteral("Léa")}};
    i.modifiable = true;
    return i;
}

BilanChiffreAffaires bilan()
{
    BilanChiffreAffaires b;
    // Up 81350 on the previous total, about 10.7 %. The totals are set independently of the two
    // points below, which add up to 96800.
    b.total = 842350;
    b.totalPrecedent = 761000;
    b.evolution = {{kJour.addDays(-1), 51200}, {kJour, 45600}};
    return b;
}

QWidget *accueil(bool admin, int largeur, bool vide = false)
{
    // The height follows the width: 1280 gives 1000, 960 gives 1750, and 600 gives 1800 for the
    // admin or 1300 for the practitioner.
    auto *porteur = new Porteur(largeur,
        largeur < 720        ? (admin ? 1800 : 1300)
            : largeur < 1100 ? 1750
                             : 1000);
    // Taken after the constructor has swapped containers, so the reference holds until the holder
    // is destroyed.
    toolkit::ProviderContainer &c = *porteur->conteneur;
    const Utilisateur u = utilisateur(admin);
    porteur->connecter(u);
    // The overrides come before AccueilPage is built, so whatever it reads finds these values. An
    // empty day drops the appointments and the Cal.com error, but keeps the unavailability, the
    // revenue and the messages.
    c.overrideWithValue(agendaProvider, vide ? std::vector<RendezVous>{} : journee());
    c.overrideWithValue(indisponibilitesProvider, std::vector<Indisponibilite>{formation()});
    c.overrideWithValue(bilanChiffreAffairesProvider, bilan());
    ConfigurationPasserelle passerelle;
    passerelle.configuree = true;
    c.overrideWithValue(configurationPasserelleProvider, passerelle);
    c.overrideWithValue(etatPasserelleProvider, EtatPasserelle{});
    ConfigurationCalcom calcom;
    if (!vide)
        calcom.erreurSynchronisation = QStringLiteral("La clé d'API a été révoquée.");
    c.overrideWithValue(configurationCalcomProvider, calcom);
    MessageClient echec;
    echec.creeLe = QDateTime(kJour.addDays(-2), QTime(18, 0));
    // The same message twice, dated 12 March at 18:00, its other fields left at their defaults.
    c.overrideWithValue(journalMessagesProvider, std::vector<MessageClient>{echec, echec});
    porteur->layout()->addWidget(new AccueilPage(c, porteur));
    return porteur;
}

} // namespace

static std::vector<Planche> planchesAccueil()
{
    // Listing the sheets builds no page: each lambda creates its holder and container when called,
    // so sheets share no state.
    return {
        {QStringLiteral("90-accueil-admin"), [](Theme &) { return accueil(true, 1280); }},
        {QStringLiteral("91-accueil-admin-une-colonne"), [](Theme &) { return accueil(true, 960); }},
        {QStringLiteral("92-accueil-admin-etroite"), [](Theme &) { return accueil(true, 600); }},
        {QStringLiteral("93-accueil-praticien"), [](Theme &) { return accueil(false, 1280); }},
        {QStringLiteral("94-accueil-praticien-etroite"), [](Theme &) { return accueil(false, 600); }},
        {QStringLiteral("95-accueil-journee-vide"), [](Theme &) { return accueil(true, 1280, true); }},
    };
}

namespace {
// Constructed during static initialisation, which is how the sheets register without being called
// by name from elsewhere.
const EnregistrementPlanches enregistrement(QStringLiteral("accueil"), planchesAccueil);
}
