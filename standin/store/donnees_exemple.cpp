/*
 * Fills a store with a coherent demo institute: team, catalogue, clients, packages, a year of
 * appointments and the messages, campaigns and booking events around them. One generator, seeded
 * by the caller, makes the random draws here, and the clock is read once at the start so that past
 * and future stay consistent during the run. Each step leaves ids in member fields and records in
 * the institute, and later steps build on them, so their order is fixed. Adding or removing a draw
 * shifts the ones that follow.
 */
#include "donnees_exemple.h"

#include "ciblage_clients.h"
#include "messagerie.h"
#include "miroir_calcom.h"
#include "store.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTime>

#include <algorithm>

namespace standin {

namespace {

// Reads the hour as wall-clock time in the machine's time zone and converts it to UTC, so 9:00
// stays 9:00 locally on both sides of a clock change.
QDateTime local(const QDate &jour, int heure, int minute = 0)
{
    return QDateTime(jour, QTime(heure, minute)).toUTC();
}

// Form D splits an accented letter into its base letter and a combining mark, and the mark is then
// dropped along with spaces and apostrophes: "Élodie" gives "elodie" and "Le Gall" gives "legall".
QString sansAccents(const QString &texte)
{
    const QString decompose = texte.normalized(QString::NormalizationForm_D);
    QString resultat;
    for (const QChar c : decompose) {
        if (c.category() != QChar::Mark_NonSpacing && c != u' ' && c != u'\'')
            resultat += c.toLower();
    }
    return resultat;
}

// One instance serves one remplir() call: m_institut is null until institut() has run, and the id
// lists are filled as the steps go.
class Semeur {
public:
    Semeur(Store &store, quint32 graine)
        : m_store(store)
        , m_hasard(graine)
        , m_aujourdhui(store.aujourdhui())
        , m_maintenant(store.maintenant())
    { }

    // Clients and formulas must exist before packages are sold, closures before the agenda works
    // around them, and appointments before the messages and events that refer to them. Camille's
    // sale follows agenda() because forfaitPour() would otherwise draw sessions from that package
    // too.
    void remplir()
    {
        institut();
        equipe();
        catalogue();
        clients();
        forfaitsVendus();
        indisponibilites();
        agenda();
        // Camille's package is left whole for the demo of a booking paid by a package.
        vendre(m_camille, m_formules[1], local(m_aujourdhui.addDays(-30), 17, 30));
        messages();
        campagnes();
        evenementsCalcom();
    }

private:
    // Both ends are included: bounded() leaves out its upper limit, hence the + 1.
    int entre(int min, int max) { return int(m_hasard.bounded(min, max + 1)); }
    // The draw runs from 0 to 99, so chance(92) is true for 0 to 91, that is 92 times in 100.
    bool chance(int pourcent) { return int(m_hasard.bounded(100)) < pourcent; }
    // The list must not be empty. The result refers into the list, so when the list is a temporary
    // the value has to be copied within the same expression. A value repeated in the list is drawn
    // more often.
    template <typename T> const T &choisir(const QList<T> &liste)
    {
        return liste[qsizetype(m_hasard.bounded(int(liste.size())))];
    }

    void institut()
    {
        Institut &institut = m_store.creerInstitut(QStringLiteral("Institut Les Tilleuls"));
        institut.code = QStringLiteral("TILL35");
        institut.email = QStringLiteral("contact@institut-tilleuls.test");
        institut.telephone = QStringLiteral("02 99 00 11 22");
        institut.siteWeb = QStringLiteral("https://institut-tilleuls.test");
        institut.adresse = QStringLiteral("5 allée des Tilleuls");
        institut.codePostal = QStringLiteral("35000");
        institut.ville = QStringLiteral("Rennes");
        institut.siret = QStringLiteral("81234567800015");
        institut.numeroTva = QStringLiteral("FR12812345678");
        institut.reglagesMessages = Messagerie::reglagesParDefaut();
        institut.reglagesMessages.actif = true;
        // The oldest message seeded is about 20 days old (an appointment 10 days ago, confirmed 10
        // days before), well after this activation date.
        institut.reglagesMessages.actifDepuis = m_maintenant.addDays(-200);
        // The values follow the field order of ConfigurationPasserelle. Several neighbours are
        // booleans, so moving a field there would still compile and change the meaning here. The
        // SIM slot stays unset and simulation is on.
        institut.passerelle = {true, QStringLiteral("http://100.92.14.7:8080"),
            QStringLiteral("belvane-tilleuls"), true, std::nullopt, true, true, QStringLiteral("2.3.0")};
        institut.serveurEmail = {true, true, QStringLiteral("smtp.institut-tilleuls.test"), 465,
            QStringLiteral("ssl"), QStringLiteral("contact@institut-tilleuls.test"),
            QStringLiteral("contact@institut-tilleuls.test"), QStringLiteral("Institut Les Tilleuls"),
            m_maintenant.addDays(-30)};
        institut.calcom.cleApiConfiguree = true;
        institut.calcom.secretWebhookConfigure = true;
        // evenementsCalcom() dereferences this date for its synchronisation event, so it has to be
        // set here.
        institut.calcom.synchroniseLe = m_maintenant.addSecs(-2 * 3600);
        // Later steps reach the institute through this pointer, which relies on the store keeping
        // it at the same address during the run.
        m_institut = &institut;
    }

    Utilisateur &membre(const QString &prenom, const QString &nom, const QString &email, const QString &role,
        const QString &motDePasse)
    {
        return m_store.creerUtilisateur(m_institut->id, prenom, nom, email, role, motDePasse);
    }

    void equipe()
    {
        // The references to the members are read again at the end, after further users have been
        // created, so they count on the store not moving its users.
        Utilisateur &claire = membre(QStringLiteral("Claire"), QStringLiteral("Dubois"),
            QStringLiteral("admin@belvane.test"), QStringLiteral("admin"), QStringLiteral("belvane-admin"));
        claire.telephone = QStringLiteral("06 11 22 33 44");
        claire.couleur = QStringLiteral("prune");
        Utilisateur &ines = membre(QStringLiteral("Inès"), QStringLiteral("Moreau"),
            QStringLiteral("praticien@belvane.test"), QStringLiteral("praticien"),
            QStringLiteral("belvane-praticien"));
        ines.couleur = QStringLiteral("sauge");
        Utilisateur &lea = membre(QStringLiteral("Léa"), QStringLiteral("Girard"),
            QStringLiteral("lea@belvane.test"), QStringLiteral("praticien"), QStringLiteral("belvane-lea"));
        lea.compteCalcom = false;
        Utilisateur &hugo = membre(QStringLiteral("Hugo"), QStringLiteral("Lambert"),
            QStringLiteral("attente@belvane.test"), QStringLiteral("praticien"),
            QStringLiteral("belvane-attente"));
        // Hugo is inactive and his id is not kept, so he receives no appointment, absence or
        // payment below.
        hugo.isActive = false;
        hugo.compteCalcom = false;
        m_claire = claire.id;
        m_ines = ines.id;
        m_lea = lea.id;
    }

    qint64 prestation(const QString &nom, const QString &categorie, int duree, qint64 prix,
        std::optional<QString> couleur, const QString &description = {})
    {
        Prestation p;
        p.id = m_store.nouvelId();
        p.nom = nom;
        p.categorie = categorie;
        // Without a description the field keeps its default instead of receiving an empty text.
        if (!description.isEmpty())
            p.description = description;
        p.dureeMinutes = duree;
        p.prix = prix;
        p.couleur = std::move(couleur);
        // The size before insertion serves as rank, so services are numbered 0, 1, 2 in the order
        // of creation.
        p.rang = int(m_institut->prestations.size());
        m_institut->prestations.emplace(p.id, p);
        return p.id;
    }

    // Adds an event type to the institute and, when `lie` is given, writes its id on that service.
    // The service must already exist, because operator[] would otherwise insert a blank one.
    qint64 typeCalcom(const QString &titre, const QString &slug, int duree, bool masque,
        std::optional<qint64> lie, bool injoignable = false)
    {
        const qint64 id = m_store.nouvelId();
        m_institut->calcom.typesEvenements.append({id, titre, slug, duree, masque, injoignable});
        // rendezVous() looks at this link before it draws whether an appointment was booked
        // online.
        if (lie)
            m_institut->prestations[*lie].calcomEventTypeId = id;
        return id;
    }

    // An unset `validite` means that packages sold from this formula never expire, see vendre().
    // Ranks follow the order of creation, as for services.
    qint64 formule(const QString &nom, const QString &description, qint64 prix, int seances,
        QList<qint64> prestations, std::optional<qint64> validite, bool actif = true)
    {
        Formule f;
        f.id = m_store.nouvelId();
        f.nom = nom;
        f.description = description;
        f.prix = prix;
        f.seances = seances;
        f.prestationIds = std::move(prestations);
        f.validiteJours = validite;
        f.isActive = actif;
        f.rang = int(m_institut->formules.size());
        m_institut->formules.emplace(f.id, f);
        return f.id;
    }

    void catalogue()
    {
        m_visage = prestation(QStringLiteral("Soin visage hydratant"), QStringLiteral("Visage"), 60, 6500,
            QStringLiteral("lagon"), QStringLiteral("Nettoyage, gommage doux, masque et modelage."));
        m_eclat = prestation(QStringLiteral("Rituel visage éclat"), QStringLiteral("Visage"), 75, 8900,
            std::nullopt, QStringLiteral("Soin signature à la vitamine C."));
        m_nettoyage = prestation(
            QStringLiteral("Nettoyage de peau"), QStringLiteral("Visage"), 45, 4900, std::nullopt);
        m_massage = prestation(QStringLiteral("Massage relaxant"), QStringLiteral("Corps"), 60, 7000,
            QStringLiteral("lavande"), QStringLiteral("Massage du corps aux huiles tièdes."));
        m_pierres = prestation(QStringLiteral("Massage aux pierres chaudes"), QStringLiteral("Corps"), 90,
            9500, QStringLiteral("ambre"));
        m_palper
            = prestation(QStringLiteral("Palper-rouler"), QStringLiteral("Corps"), 30, 4000, std::nullopt);
        m_manucure = prestation(
            QStringLiteral("Manucure"), QStringLiteral("Mains & pieds"), 45, 3500, QStringLiteral("rose"));
        m_pieds = prestation(
            QStringLiteral("Beauté des pieds"), QStringLiteral("Mains & pieds"), 60, 4500, std::nullopt);
        m_jambes = prestation(QStringLiteral("Épilation jambes complètes"), QStringLiteral("Épilation"), 45,
            3800, QStringLiteral("olive"));
        m_sourcils = prestation(
            QStringLiteral("Épilation sourcils"), QStringLiteral("Épilation"), 15, 1200, std::nullopt);
        const qint64 archive = prestation(
            QStringLiteral("Soin anti-âge intensif"), QStringLiteral("Visage"), 75, 9900, std::nullopt);
        // Archived and left out of m_soins, so the agenda has no appointment for it.
        m_institut->prestations[archive].isActive = false;
        // Entry i pairs with weight i of m_poids, and soinAuHasard() walks both lists together, so
        // a service added here needs a weight at the same place. The weights add up to 100: a
        // weight of 14 means about 14 draws in 100.
        m_soins = {m_visage, m_eclat, m_nettoyage, m_massage, m_pierres, m_palper, m_manucure, m_pieds,
            m_jambes, m_sourcils};
        // Weights of the services in the agenda, in the order above.
        m_poids = {14, 6, 8, 14, 6, 8, 12, 6, 10, 16};

        typeCalcom(QStringLiteral("Soin du visage"), QStringLiteral("soin-visage"), 60, false, m_visage);
        typeCalcom(QStringLiteral("Rituel éclat"), QStringLiteral("rituel-eclat"), 75, false, m_eclat, true);
        typeCalcom(
            QStringLiteral("Massage relaxant"), QStringLiteral("massage-relaxant"), 60, false, m_massage);
        typeCalcom(
            QStringLiteral("Pierres chaudes"), QStringLiteral("pierres-chaudes"), 90, false, m_pierres);
        // No service is linked to this type, which is the situation that the failed event in
        // evenementsCalcom() reports.
        typeCalcom(QStringLiteral("Consultation découverte"), QStringLiteral("consultation"), 30, true,
            std::nullopt);
        typeCalcom(
            QStringLiteral("Manucure express"), QStringLiteral("manucure-express"), 30, false, std::nullopt);

        // The braces are evaluated from left to right, so ids and ranks follow this order. The
        // face package must stay second, since remplir() sells m_formules[1] to Camille.
        m_formules = {
            formule(QStringLiteral("Cure minceur 10 séances"),
                QStringLiteral("Dix séances de palper-rouler."), 32000, 10, {m_palper}, 180),
            formule(QStringLiteral("Forfait visage 5 séances"),
                QStringLiteral("Cinq soins du visage au choix."), 27500, 5, {m_visage, m_nettoyage}, 365),
            formule(QStringLiteral("Carte épilation 6 séances"),
                QStringLiteral("Jambes ou sourcils, sans limite de durée."), 18000, 6, {m_jambes, m_sourcils},
                std::nullopt),
            formule(QStringLiteral("Duo massages 4 séances"),
                QStringLiteral("Massage relaxant ou pierres chaudes."), 29000, 4, {m_massage, m_pierres},
                120),
        };
        // Inactive, and its id is not added to m_formules, so no sale can draw it.
        formule(QStringLiteral("Ancien forfait détente"), QStringLiteral("Trois massages relaxants."), 19000,
            3, {m_massage}, 90, false);
    }

    // Creates Camille with fixed details for the demo, then random clients until there are 320 in
    // all, drawing for each the contact details first and the consents that depend on them
    // afterwards.
    void clients()
    {
        static const QStringList prenoms{"Camille", "Léa", "Manon", "Chloé", "Emma", "Inès", "Sarah", "Julie",
            "Laura", "Marie", "Anaïs", "Pauline", "Mathilde", "Clara", "Lucie", "Élodie", "Charlotte",
            "Margaux", "Océane", "Justine", "Audrey", "Hélène", "Nathalie", "Isabelle", "Sophie", "Sandrine",
            "Valérie", "Céline", "Aurélie", "Émilie", "Agathe", "Zoé", "Louise", "Alice", "Jeanne", "Rose",
            "Anne", "Claire", "Juliette", "Noémie", "Maëlle", "Gaëlle", "Solène", "Maud", "Lina", "Nadia",
            "Yasmine", "Fatima", "Aïcha", "Thomas", "Lucas", "Hugo", "Antoine", "Julien", "Nicolas", "Maxime",
            "Karim", "Mehdi", "Paul", "Arthur"};
        static const QStringList noms{"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit",
            "Durand", "Leroy", "Moreau", "Simon", "Laurent", "Lefebvre", "Michel", "Garcia", "David",
            "Bertrand", "Roux", "Vincent", "Fournier", "Morel", "Girard", "André", "Lefèvre", "Mercier",
            "Dupont", "Lambert", "Bonnet", "François", "Martinez", "Legrand", "Garnier", "Faure", "Rousseau",
            "Blanc", "Guérin", "Muller", "Henry", "Roussel", "Nicolas", "Perrin", "Morin", "Mathieu",
            "Clément", "Gauthier", "Dumont", "Lopez", "Fontaine", "Chevalier", "Robin", "Masson", "Sanchez",
            "Gérard", "Nguyen", "Boyer", "Denis", "Lemaire", "Duval", "Joly", "Gautier", "Roger", "Roche",
            "Le Gall", "Le Goff", "Kerboul", "Tanguy", "Le Bihan", "Guillou", "Riou", "Cadiou", "Hamon",
            "Briand", "Jaouen", "Prigent", "Le Roux", "Benoît", "Caron", "Bouvier", "Marchand", "Brun"};
        static const QStringList remarques{"Peau sensible.", "Allergie aux huiles essentielles.",
            "Enceinte : pas de pierres chaudes.", "Préfère les rendez-vous en fin de journée.",
            "Diabétique : attention lors des soins des pieds.", "Ne supporte pas les parfums forts."};
        // Returns the stored record, not the local copy, so that the caller can still set consents
        // and notes on it.
        const auto ajouter = [&](const QString &prenom, const QString &nom, std::optional<QString> telephone,
                                 std::optional<QString> email) -> Client & {
            Client client;
            client.id = m_store.nouvelId();
            client.prenom = prenom;
            client.nom = nom;
            client.telephone = std::move(telephone);
            client.email = std::move(email);
            return m_institut->clients.emplace(client.id, client).first->second;
        };

        Client &camille = ajouter(QStringLiteral("Camille"), QStringLiteral("Morel"),
            QStringLiteral("06 12 34 56 78"), QStringLiteral("camille.morel@exemple.test"));
        camille.consentementEmail = true;
        camille.consentementSms = true;
        camille.remarques = QStringLiteral("Peau sensible : produits sans parfum.");
        m_camille = camille.id;
        m_clients.append(camille.id);

        // Holds the full names already given. Camille's is there from the start, so a namesake of
        // hers is handled like any other.
        QSet<QString> pris{QStringLiteral("Camille Morel")};
        while (m_clients.size() < 320) {
            const QString prenom = choisir(prenoms);
            const QString nom = choisir(noms);
            // A name already taken is drawn again 85 times in 100. Otherwise it is kept, which
            // leaves a few namesakes among the clients.
            if (pris.contains(prenom + u' ' + nom) && chance(85))
                continue;
            // Zero marks a new name. A namesake gets a number from 2 to 99 to tell the e-mail
            // addresses apart. This must be worked out before the name is added to the set, or
            // each client would look like a namesake.
            const int numero = pris.contains(prenom + u' ' + nom) ? entre(2, 99) : 0;
            pris.insert(prenom + u' ' + nom);
            std::optional<QString> telephone;
            if (chance(92)) {
                // Each pair is padded to two digits, so a draw of 7 gives "07". The number starts
                // with 06 about 70 times in 100, and with 07 otherwise.
                telephone = QStringLiteral("0%1 %2 %3 %4 %5")
                                .arg(chance(70) ? 6 : 7)
                                .arg(entre(0, 99), 2, 10, QChar(u'0'))
                                .arg(entre(0, 99), 2, 10, QChar(u'0'))
                                .arg(entre(0, 99), 2, 10, QChar(u'0'))
                                .arg(entre(0, 99), 2, 10, QChar(u'0'));
            }
            std::optional<QString> email;
            if (chance(80)) {
                // For Léa Le Gall with number 12, the part before the @ is "lea.legall12". With
                // number 0 nothing is appended.
                email = sansAccents(prenom) + u'.' + sansAccents(nom)
                    + (numero ? QString::number(numero) : QString())
                    + (chance(50) ? QStringLiteral("@exemple.test") : QStringLiteral("@courriel.test"));
            }
            Client &client = ajouter(prenom, nom, telephone, email);
            // Consent is drawn only where there is an address or a number to use it with. With 80
            // e-mail addresses in 100 and 70 consents in 100 of those, about 56 clients in 100
            // accept e-mail.
            client.consentementEmail = client.email && chance(70);
            client.consentementSms = client.telephone && chance(65);
            // These clients keep their consent flag, yet joignableSms() leaves them out because of
            // the date.
            if (client.consentementSms && chance(5))
                client.smsOptOutAt = m_maintenant.addDays(-entre(5, 200));
            if (chance(10))
                client.remarques = choisir(remarques);
            m_clients.append(client.id);
        }
    }

    // Records a sale: a package that copies the name, sessions and services of the formula, so
    // that it no longer depends on it, and the matching payment. The formula must exist.
    void vendre(qint64 clientId, qint64 formuleId, const QDateTime &quand)
    {
        const Formule &formule = m_institut->formules[formuleId];
        ForfaitClient forfait;
        forfait.id = m_store.nouvelId();
        forfait.clientId = clientId;
        forfait.formuleId = formuleId;
        forfait.nom = formule.nom;
        // One sale in ten has 5 % off, in whole-number arithmetic: 27500 * 95 / 100 = 26125.
        forfait.prixPaye = chance(10) ? formule.prix * 95 / 100 : formule.prix;
        forfait.acheteLe = quand;
        // The expiry date stays unset for a formula without limit. With 120 days, a package bought
        // 150 days ago is already out of date.
        if (formule.validiteJours)
            forfait.expireLe = quand.addDays(*formule.validiteJours);
        forfait.seancesIncluses = formule.seances;
        forfait.seancesRestantes = formule.seances;
        forfait.prestationIds = formule.prestationIds;
        m_institut->forfaits.emplace(forfait.id, forfait);
        // The payment is marked as a package sale and has no appointment. It is credited to one of
        // the three active members at random.
        payer(forfait.prixPaye, quand, true, formule.nom, std::nullopt, clientId,
            choisir(QList<qint64>{m_claire, m_ines, m_lea}));
    }

    void payer(qint64 montant, const QDateTime &quand, bool forfait, const QString &libelle,
        std::optional<qint64> rendezVousId, std::optional<qint64> clientId, std::optional<qint64> praticienId)
    {
        // The weights come from repetition: 6 of the 11 entries are "cb", so about 55 payments in
        // 100 are.
        static const QList<QString> modes{
            "cb", "cb", "cb", "cb", "cb", "cb", "especes", "especes", "cheque", "virement", "carte_cadeau"};
        Paiement paiement;
        paiement.id = m_store.nouvelId();
        paiement.montant = montant;
        paiement.mode = choisir(modes);
        paiement.payeLe = quand;
        paiement.forfait = forfait;
        paiement.libelle = libelle;
        paiement.rendezVousId = rendezVousId;
        paiement.clientId = clientId;
        paiement.praticienId = praticienId;
        m_institut->paiements.emplace(paiement.id, paiement);
    }

    void forfaitsVendus()
    {
        for (int i = 0; i < 45; ++i) {
            // Going back up to 360 days gives packages in different states: those valid for 120 or
            // 180 days may have expired since, while the unlimited ones have not.
            const QDate jour = m_aujourdhui.addDays(-entre(5, 360));
            vendre(choisir(m_clients), choisir(m_formules), local(jour, entre(10, 18), 15 * entre(0, 3)));
        }
    }

    // Adds an absence or closure lasting whole days, from `premier` to `dernier` included, and
    // returns the stored record for later adjustment. Closures pass an empty list of
    // practitioners.
    Indisponibilite &indisponibilite(const QString &type, const QString &motif, const QDate &premier,
        const QDate &dernier, QList<qint64> praticiens, std::optional<QString> note = std::nullopt)
    {
        Indisponibilite u;
        u.id = m_store.nouvelId();
        u.type = type;
        u.motif = motif;
        u.journeeEntiere = true;
        u.dateDebut = premier;
        u.dateFin = dernier;
        u.debut = local(premier, 0);
        // The end is midnight after the last day: one day off on the 9th runs from the 9th at 0:00
        // to the 10th at 0:00.
        u.fin = local(dernier.addDays(1), 0);
        u.praticienIds = std::move(praticiens);
        u.note = std::move(note);
        // Comes before the insertion, which copies the record, so that what the mirroring writes
        // on it is stored as well.
        MiroirCalcom::synchroniser(m_store, *m_institut, u);
        return m_institut->indisponibilites.emplace(u.id, u).first->second;
    }

    void indisponibilites()
    {
        // Qt counts Monday as 1 and Sunday as 7. On a Wednesday this gives 1 - 3 = -2 days, and on
        // a Sunday -6, so it is always the Monday of the current week.
        const QDate lundi = m_aujourdhui.addDays(1 - m_aujourdhui.dayOfWeek());
        // Nine days after Monday is Wednesday of next week, which falls inside the 21 days ahead
        // that agenda() fills.
        indisponibilite(QStringLiteral("fermeture"), QStringLiteral("fermeture_exceptionnelle"),
            lundi.addDays(9), lundi.addDays(9), {},
            QStringLiteral("Inventaire et présentation des nouveaux produits."));
        indisponibilite(QStringLiteral("absence"), QStringLiteral("conges"), lundi.addDays(14),
            lundi.addDays(16), {m_ines});
        // The training (its mirroring partial: Léa has no Cal.com calendar) is always at least a day
        // ahead: this week's Thursday, or next week's from this one on.
        const QDate jeudi = lundi.addDays(m_aujourdhui.dayOfWeek() < 4 ? 3 : 10);
        indisponibilite(QStringLiteral("absence"), QStringLiteral("formation"), jeudi, jeudi, {m_ines, m_lea},
            QStringLiteral("Formation aux soins à la vitamine C."));
        // Three weeks back, so the past part of the agenda has a closed day too.
        indisponibilite(QStringLiteral("fermeture"), QStringLiteral("jour_ferie"), lundi.addDays(-21),
            lundi.addDays(-21), {});

        // Built by hand because indisponibilite() only makes whole days. It covers this week's
        // Friday from 14:00 to 16:00, with the same mirroring before insertion.
        Indisponibilite plage;
        plage.id = m_store.nouvelId();
        plage.type = QStringLiteral("absence");
        plage.motif = QStringLiteral("autre");
        plage.journeeEntiere = false;
        plage.dateDebut = plage.dateFin = lundi.addDays(4);
        plage.debut = local(lundi.addDays(4), 14);
        plage.fin = local(lundi.addDays(4), 16);
        plage.praticienIds = {m_claire};
        plage.note = QStringLiteral("Rendez-vous médical.");
        MiroirCalcom::synchroniser(m_store, *m_institut, plage);
        m_institut->indisponibilites.emplace(plage.id, plage);

        // Mirroring still running on the booking service.
        Indisponibilite &conges = indisponibilite(QStringLiteral("absence"), QStringLiteral("conges"),
            lundi.addDays(21), lundi.addDays(25), {m_claire});
        // Replaces the state left by the mirroring, on the absence and on each person in it, so
        // that both levels tell the same story.
        conges.etatCalcom = QStringLiteral("en_cours");
        for (auto &personne : conges.personnesCalcom)
            personne.statut = QStringLiteral("en_attente");
    }

    // A single entry has to satisfy both tests, the time span and the practitioner. An overlap
    // with someone else's absence is not enough.
    bool bloque(const QDateTime &debut, const QDateTime &fin, std::optional<qint64> praticien) const
    {
        for (const auto &[id, u] : m_institut->indisponibilites) {
            if (u.chevauche(debut, fin) && u.bloque(praticien))
                return true;
        }
        return false;
    }

    // Weighted draw: each weight is taken off the number drawn until it falls below zero. With
    // weights 14, 6, 8, a draw of 17 goes to 3, then to -3, and so picks the second service.
    qint64 soinAuHasard()
    {
        int total = 0;
        for (const int poids : m_poids)
            total += poids;
        int tirage = entre(0, total - 1);
        for (qsizetype i = 0; i < m_soins.size(); ++i) {
            tirage -= m_poids[i];
            if (tirage < 0)
                return m_soins[i];
        }
        // Not reached while both lists have the same length, since the draw is smaller than the
        // total of the weights.
        return m_soins.last();
    }

    // A package that can pay for a session on that day, and its service.
    ForfaitClient *forfaitPour(const QDateTime &quand)
    {
        QList<ForfaitClient *> possibles;
        for (auto &[id, forfait] : m_institut->forfaits) {
            // Requiring a session left here is what keeps the counter from going below zero when
            // rendezVous() takes one off.
            if (forfait.acheteLe < quand && forfait.seancesRestantes > 0 && !forfait.estExpire(quand))
                possibles.append(&forfait);
        }
        // The pointer leads to the package stored in the institute, so the caller's change to its
        // sessions is kept. Null tells it that no package fits.
        return possibles.isEmpty() ? nullptr : choisir(possibles);
    }

    // Creates one appointment with its client, status, price and, if it is due, its payment. The
    // client is the one imposed, else sometimes the holder of a usable package, else a random one.
    // The status is settled before the price, because a cancellation changes who pays.
    void rendezVous(const QDate &jour, std::optional<qint64> praticien, QDateTime debut, qint64 soin,
        std::optional<qint64> clientImpose = std::nullopt)
    {
        static const QStringList remarques{"Première visite.", "Cliente fidèle : lui offrir un thé.",
            "Souhaite essayer le nouveau gommage.", "Arrivera peut-être en retard."};
        const Prestation &prestation = m_institut->prestations[soin];
        RendezVous rdv;
        rdv.id = m_store.nouvelId();
        rdv.praticienId = praticien;
        rdv.debut = debut;
        rdv.fin = debut.addSecs(qint64(prestation.dureeMinutes) * 60);
        rdv.prestationId = soin;
        rdv.prixBase = prestation.prix;
        if (chance(8))
            rdv.remisePourcentage = choisir(QList<int>{10, 15, 20});
        if (chance(5))
            rdv.remarque = choisir(remarques);
        rdv.reserveEnLigne = prestation.calcomEventTypeId && chance(25);

        // Stays null when a client is imposed, when the draw fails or when no package fits. The
        // code below uses it to know whether a session is at stake.
        ForfaitClient *forfait = nullptr;
        if (clientImpose) {
            rdv.clientId = *clientImpose;
        } else if (chance(12) && (forfait = forfaitPour(debut))) {
            rdv.clientId = forfait->clientId;
            // The package decides the service: the one drawn by the agenda gives way to the first
            // one covered, so the price and the end are worked out again.
            rdv.prestationId = forfait->prestationIds.first();
            const Prestation &couverte = m_institut->prestations[rdv.prestationId];
            rdv.prixBase = couverte.prix;
            rdv.fin = debut.addSecs(qint64(couverte.dureeMinutes) * 60);
            rdv.forfaitClientId = forfait->id;
        } else {
            // Regular clients come more often.
            rdv.clientId = chance(70) ? m_clients[entre(0, 119)] : choisir(m_clients);
        }

        // Judged on the end, so an appointment in progress counts neither as past here nor as
        // upcoming below, and keeps its initial status.
        const bool passe = rdv.fin <= m_maintenant;
        if (passe) {
            const int tirage = entre(0, 99);
            // Draws 0 to 87 are carried out, 88 to 93 cancelled and 94 to 99 missed: 88, 6 and 6
            // in 100.
            rdv.statut = tirage < 88 ? QStringLiteral("effectue")
                : tirage < 94        ? QStringLiteral("annule")
                                     : QStringLiteral("absent");
        } else if (rdv.debut > m_maintenant && chance(5)) {
            rdv.statut = QStringLiteral("annule");
        }
        // A missed or upcoming appointment uses up a session like one carried out. A cancelled one
        // uses none and loses its link to the package, so the line below gives it the ordinary
        // price.
        if (forfait && rdv.statut != QLatin1String("annule"))
            forfait->seancesRestantes -= 1;
        else if (forfait && rdv.statut == QLatin1String("annule"))
            rdv.forfaitClientId.reset();
        // Adding 50 before the division rounds to the nearest unit: 995 with 15 % off gives 84625
        // / 100 = 846, where plain division would give 845. A session paid by a package costs 0,
        // so it takes no payment below.
        rdv.prixFinal = rdv.forfaitClientId ? 0 : (rdv.prixBase * (100 - rdv.remisePourcentage) + 50) / 100;

        if (rdv.statut == QLatin1String("effectue") && rdv.prixFinal > 0) {
            // Recent checkouts are sometimes still to do.
            const bool recent = jour.daysTo(m_aujourdhui) <= 3;
            // Anything older than three days is paid. From the last three days, about 35 in 100
            // remain to be collected. The amount received and the payment are written together so
            // that they agree.
            if (!recent || chance(65)) {
                rdv.montantEncaisse = rdv.prixFinal;
                payer(rdv.prixFinal, rdv.fin, false, m_institut->prestations[rdv.prestationId].nom, rdv.id,
                    rdv.clientId, rdv.praticienId);
            }
        }
        m_institut->rendezVous.emplace(rdv.id, rdv);
    }

    // Walks day by day from a year ago to three weeks ahead and fills each practitioner's day from
    // the morning on, then gives Camille her appointment. Going forward in time lets packages lose
    // their sessions roughly in the order of the visits.
    void agenda()
    {
        const QList<qint64> praticiens{m_claire, m_ines, m_lea};
        for (QDate jour = m_aujourdhui.addDays(-365); jour <= m_aujourdhui.addDays(21);
             jour = jour.addDays(1)) {
            if (jour.dayOfWeek() == 7 || bloque(local(jour, 9), local(jour, 19), std::nullopt))
                continue;
            const qint64 ecart = m_aujourdhui.daysTo(jour);
            for (const qint64 praticien : praticiens) {
                if (praticien == m_lea && ecart < -120)
                    continue; // joined four months ago
                // `ecart` is negative for past days: 2 to 5 appointments then, 3 to 6 from today
                // to a week ahead, and 1 to 4 beyond.
                const int nombre = ecart < 0 ? entre(2, 5) : ecart <= 7 ? entre(3, 6) : entre(1, 4);
                // The day starts at 9:00, 9:30 or 10:00.
                QDateTime debut = local(jour, 9).addSecs(30 * 60 * entre(0, 2));
                int faits = 0;
                while (faits < nombre) {
                    const qint64 soin = soinAuHasard();
                    const QDateTime fin
                        = debut.addSecs(qint64(m_institut->prestations[soin].dureeMinutes) * 60);
                    // Nothing drawn may end after 19:00, so a day can finish with fewer
                    // appointments than `nombre`.
                    if (fin > local(jour, 19))
                        break;
                    // Tries again half an hour later with a newly drawn service. The start moves
                    // on each time, so the loop ends at 19:00 at the latest, even on a day fully
                    // blocked.
                    if (bloque(debut, fin, praticien)) {
                        debut = debut.addSecs(30 * 60);
                        continue;
                    }
                    rendezVous(jour, praticien, debut, soin);
                    ++faits;
                    // The entry with the highest id is the one just added, as long as ids keep
                    // growing. Its own end is read, not `fin`, because a package may have changed
                    // the service and its length.
                    const RendezVous &dernier = std::prev(m_institut->rendezVous.end())->second;
                    // The break is in minutes. 0 and 30 appear twice in the seven values, so they
                    // come up twice as often as the others.
                    debut = dernier.fin.addSecs(60 * choisir(QList<int>{0, 0, 15, 30, 30, 60, 90}));
                }
            }
            // About one open day in ten also has a request with no practitioner assigned, at 10:00
            // or 15:00.
            if (chance(10)) {
                const QDateTime debut = local(jour, chance(50) ? 10 : 15);
                if (!bloque(debut, debut.addSecs(3600), std::nullopt))
                    rendezVous(jour, std::nullopt, debut, m_sourcils);
            }
        }
        // Camille has the first appointment of Inès on her next working day.
        QDate demain = m_aujourdhui.addDays(1);
        // Moves past Sundays and days on which Inès is blocked between 9:00 and 19:00, the hours
        // that the agenda uses.
        while (demain.dayOfWeek() == 7 || bloque(local(demain, 9), local(demain, 19), m_ines))
            demain = demain.addDays(1);
        // Entries come in order of id, and each day was filled from the morning on, so the first
        // match is the earliest. Those paid by a package are passed over, because the package
        // belongs to another client.
        for (auto &[id, rdv] : m_institut->rendezVous) {
            if (rdv.praticienId == m_ines && rdv.debut.toLocalTime().date() == demain
                && rdv.statut == QLatin1String("reserve") && !rdv.forfaitClientId) {
                // The appointment is still to come and has no payment yet, so no other record
                // keeps the former client.
                rdv.clientId = m_camille;
                return;
            }
        }
        // Only when no appointment fits: a massage of 60 minutes at 18:00, which ends at 19:00
        // with the day.
        rendezVous(demain, m_ines, local(demain, 18), m_massage, m_camille);
    }

    // Gives a sent message its outcome: 5 in 100 fail and 1 is given up. Of the rest, an SMS is
    // received for draws 6 to 93, and otherwise the message keeps the status it came with, as
    // e-mails do.
    void conclureMessage(MessageClient &message)
    {
        static const QStringList echecsSms{"Le téléphone passerelle ne répond pas.",
            "Numéro invalide ou non attribué.", "SMS refusé par l'opérateur."};
        static const QStringList echecsEmail{
            "Boîte aux lettres introuvable (550).", "Adresse refusée par le serveur du destinataire."};
        const bool sms = message.canal == QLatin1String("sms");
        const int tirage = entre(0, 99);
        if (tirage < 5) {
            message.statut = QStringLiteral("echec");
            message.erreur = sms ? choisir(echecsSms) : choisir(echecsEmail);
            // A message that failed must not keep a sending date.
            message.envoyeLe.reset();
        } else if (tirage < 6) {
            message.statut = QStringLiteral("abandonne");
            message.erreur = QStringLiteral("Abandonné après trois tentatives.");
            message.envoyeLe.reset();
        } else if (sms && tirage < 94) {
            message.statut = QStringLiteral("recu");
        }
    }

    // Lets Messagerie create the messages as of `quand`, then corrects each one: a past message
    // gets an outcome, a future one goes back to waiting.
    void envoyer(const RendezVous &rdv, const QString &type, const QDateTime &quand)
    {
        for (const qint64 id : Messagerie::envoyer(m_store, *m_institut, rdv, type, quand)) {
            MessageClient &message = m_institut->messages[id];
            if (quand > m_maintenant) {
                message.statut = QStringLiteral("en_attente");
                message.envoyeLe.reset();
                // A message that is due later was still created now, not at its future sending
                // time.
                message.creeLe = m_maintenant;
            } else {
                conclureMessage(message);
            }
        }
    }

    void messages()
    {
        const QDate demain = m_aujourdhui.addDays(1);
        for (const auto &[id, rdv] : m_institut->rendezVous) {
            const QDate jour = rdv.debut.toLocalTime().date();
            // Covers appointments from ten days ago to tomorrow, cancelled ones excepted, which
            // keeps the message list short beside a year of agenda.
            if (jour < m_aujourdhui.addDays(-10) || jour > demain || rdv.statut == QLatin1String("annule"))
                continue;
            // At least two days ahead, so even the confirmation for tomorrow's appointment dates
            // from yesterday or earlier.
            envoyer(rdv, QStringLiteral("confirmation"),
                local(jour.addDays(-entre(2, 10)), entre(9, 18), 5 * entre(0, 11)));
            // For tomorrow's appointments this is today at 18:00. Before that hour, envoyer()
            // leaves the reminder waiting.
            const QDateTime veille = local(jour.addDays(-1), 18);
            if (veille <= m_maintenant || jour == demain)
                envoyer(rdv, QStringLiteral("rappel_veille"), veille);
            const QDateTime lendemain = local(jour.addDays(1), 10);
            // Thanks go only to clients who came, the next day at 10:00. Until that time,
            // yesterday's visits have none.
            if (rdv.statut == QLatin1String("effectue") && lendemain <= m_maintenant)
                envoyer(rdv, QStringLiteral("remerciement"), lendemain);
        }
    }

    // Creates a campaign that keeps the default status, a draft, with texts only for the channels
    // chosen. The caller sets criteria, dates and status on the stored record returned.
    Campagne &campagne(const QString &nom, bool email, bool sms, const QDateTime &creeLe)
    {
        Campagne c;
        c.id = m_store.nouvelId();
        c.nom = nom;
        c.email = email;
        c.sms = sms;
        if (email) {
            // Names in braces are stored as they are: nothing here replaces them.
            c.sujet = nom + QStringLiteral(" chez {institut}");
            c.emailTexte = QStringLiteral("Bonjour {prenom},\n\n") + nom
                + QStringLiteral(" : profitez de nos offres du moment.\n\nÀ bientôt,\n{institut}\n{adresse}");
        }
        if (sms)
            c.smsTexte = QStringLiteral("{institut} : ") + nom
                + QStringLiteral(", -15 % sur votre prochain soin. Réservez au {telephone_institut}.");
        c.creeLe = creeLe;
        return m_institut->campagnes.emplace(c.id, c).first->second;
    }

    // Seeds one campaign per status: draft, planned, running, finished and cancelled. Criteria
    // have to be set before destinataires() is called, since it reads them from the campaign. The
    // draft gets no list of recipients.
    void campagnes()
    {
        Campagne &brouillon
            = campagne(QStringLiteral("Offre de printemps"), true, true, m_maintenant.addDays(-2));
        brouillon.ciblageForfait = QStringLiteral("epuise");

        Campagne &planifiee
            = campagne(QStringLiteral("Soirée portes ouvertes"), true, false, m_maintenant.addDays(-1));
        // Keeps clients with no visit in the last 180 days. The recipients found stay waiting,
        // because the sending is three days away.
        planifiee.ciblageInactifsJours = 180;
        planifiee.statut = QStringLiteral("planifiee");
        planifiee.envoyerLe = local(m_aujourdhui.addDays(3), 10);
        planifiee.destinataires = CiblageClients::destinataires(m_store, *m_institut, planifiee);

        Campagne &enCours
            = campagne(QStringLiteral("Nouveau rituel éclat"), false, true, m_maintenant.addDays(-1));
        enCours.ciblagePrestations = {m_visage, m_nettoyage};
        enCours.statut = QStringLiteral("en_cours");
        enCours.lanceeLe = m_maintenant.addSecs(-20 * 60);
        enCours.destinataires = CiblageClients::destinataires(m_store, *m_institut, enCours);
        // The first two fifths get an outcome and the others go on waiting: of 101 recipients, 202
        // / 5 = 40 are done.
        for (qsizetype i = 0; i < enCours.destinataires.size() * 2 / 5; ++i)
            conclure(enCours.destinataires[i], *enCours.lanceeLe);

        Campagne &terminee
            = campagne(QStringLiteral("Fête des mères"), true, true, m_maintenant.addDays(-45));
        terminee.statut = QStringLiteral("terminee");
        terminee.lanceeLe = m_maintenant.addDays(-40);
        // Three hours is also the longest delay that conclure() draws, so no message is dated
        // after the end.
        terminee.termineeLe = terminee.lanceeLe->addSecs(3 * 3600);
        terminee.destinataires = CiblageClients::destinataires(m_store, *m_institut, terminee);
        for (auto &destinataire : terminee.destinataires)
            conclure(destinataire, *terminee.lanceeLe);

        Campagne &annulee
            = campagne(QStringLiteral("Semaine du massage"), false, true, m_maintenant.addDays(-20));
        annulee.ciblagePrestations = {m_massage, m_pierres};
        annulee.statut = QStringLiteral("annulee");
        annulee.envoyerLe = m_maintenant.addDays(-15);
        // One day before the planned sending, so the campaign was stopped in time and none of its
        // messages left.
        annulee.termineeLe = m_maintenant.addDays(-16);
        annulee.destinataires = CiblageClients::destinataires(m_store, *m_institut, annulee);
        for (auto &destinataire : annulee.destinataires)
            destinataire.statut = QStringLiteral("non_envoye");
    }

    // Gives a campaign message its outcome: 6 in 100 fail and keep no sending date. Of the others,
    // 90 SMS in 100 are received, while e-mails stop at "envoye".
    void conclure(Campagne::Destinataire &destinataire, const QDateTime &lancee)
    {
        const bool sms = destinataire.canal == QLatin1String("sms");
        if (chance(6)) {
            destinataire.statut = QStringLiteral("echec");
            destinataire.erreur
                = sms ? QStringLiteral("Numéro non attribué.") : QStringLiteral("Boîte aux lettres pleine.");
            return;
        }
        destinataire.statut = sms && chance(90) ? QStringLiteral("recu") : QStringLiteral("envoye");
        // Spreads the sending from 10 seconds to 3 hours after the launch.
        destinataire.envoyeLe = lancee.addSecs(entre(10, 3 * 3600));
    }

    // Adds an entry to the log of booking events. `rendezVousId` stays empty for an event tied to
    // no appointment.
    void evenement(const QString &declencheur, const QString &statut, const QString &message,
        std::optional<qint64> rendezVousId, const QDateTime &recuLe,
        const QString &source = QStringLiteral("webhook"))
    {
        EvenementCalcom e;
        e.id = m_store.nouvelId();
        e.declencheur = declencheur;
        e.statut = statut;
        e.message = message;
        e.rendezVousId = rendezVousId;
        e.recuLe = recuLe;
        e.source = source;
        m_institut->evenementsCalcom.emplace(e.id, e);
    }

    // Writes a log that matches the agenda, with events for the online bookings around today, then
    // adds fixed entries for the other outcomes: an error, an event ignored and a synchronisation.
    void evenementsCalcom()
    {
        evenement(QStringLiteral("PING"), QStringLiteral("traite"),
            QStringLiteral("Test de connexion réussi."), std::nullopt, m_maintenant.addDays(-60));
        for (const auto &[id, rdv] : m_institut->rendezVous) {
            // Negative for the past: bookings from 7 days ago to 14 days ahead are kept.
            const qint64 ecart = m_aujourdhui.daysTo(rdv.debut.toLocalTime().date());
            if (!rdv.reserveEnLigne || ecart < -7 || ecart > 14)
                continue;
            // Three days before the appointment, but an hour ago at the latest: a booking for ten
            // days ahead would otherwise have been received in the future.
            const QDateTime recu = qMin(rdv.debut.addDays(-3), m_maintenant.addSecs(-3600));
            evenement(QStringLiteral("BOOKING_CREATED"), QStringLiteral("traite"),
                QStringLiteral("Rendez-vous créé."), id, recu);
            // Cancelled two hours after the creation, or ten minutes ago if that comes first. The
            // creation is at least an hour old, so the cancellation always follows it.
            if (rdv.statut == QLatin1String("annule"))
                evenement(QStringLiteral("BOOKING_CANCELLED"), QStringLiteral("traite"),
                    QStringLiteral("Rendez-vous annulé."), id,
                    qMin(recu.addSecs(7200), m_maintenant.addSecs(-600)));
        }
        evenement(QStringLiteral("BOOKING_RESCHEDULED"), QStringLiteral("traite"),
            QStringLiteral("Rendez-vous déplacé."), std::nullopt, m_maintenant.addDays(-4));
        evenement(QStringLiteral("BOOKING_CREATED"), QStringLiteral("erreur"),
            QStringLiteral(
                "Aucune prestation n'est associée au type d'événement « Consultation découverte »."),
            std::nullopt, m_maintenant.addDays(-2));
        evenement(QStringLiteral("BOOKING_NO_SHOW_UPDATED"), QStringLiteral("ignore"),
            QStringLiteral("Le rendez-vous était déjà marqué absent."), std::nullopt,
            m_maintenant.addDays(-6));
        evenement(QStringLiteral("BOOKING_CREATED"), QStringLiteral("traite"),
            QStringLiteral("Synchronisation : rien à changer."), std::nullopt,
            *m_institut->calcom.synchroniseLe, QStringLiteral("synchro"));
    }

    Store &m_store;
    QRandomGenerator m_hasard;
    QDate m_aujourdhui;
    QDateTime m_maintenant;
    // Not owned: it points to the institute held by the store.
    Institut *m_institut = nullptr;
    qint64 m_claire = 0, m_ines = 0, m_lea = 0, m_camille = 0;
    qint64 m_visage = 0, m_eclat = 0, m_nettoyage = 0, m_massage = 0, m_pierres = 0, m_palper = 0,
           m_manucure = 0, m_pieds = 0, m_jambes = 0, m_sourcils = 0;
    // Read by index together with m_poids, so both lists must keep the same length and order.
    QList<qint64> m_soins;
    QList<int> m_poids;
    QList<qint64> m_formules;
    // In order of creation, and the order counts: rendezVous() takes its regular clients from the
    // first 120, Camille among them at index 0.
    QList<qint64> m_clients;
};

} // namespace

// The seed fixes the random draws, but dates follow the store's clock, so the same seed on another
// day gives other data.
void DonneesExemple::remplir(Store &store, quint32 graine)
{
    Semeur(store, graine).remplir();
}

// Sets only the default message settings. Unlike the demo institute, nothing here switches the
// messages on.
void DonneesExemple::preparerInstitutVierge(Institut &institut)
{
    institut.reglagesMessages = Messagerie::reglagesParDefaut();
}

} // namespace standin
