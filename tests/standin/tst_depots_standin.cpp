// The application's repositories against the real stand-in back end, through their public
// interfaces: every read and every write. The raw answers are also checked
// against the API's vocabulary, so that a lenient reader (an unknown status read as the default
// one) cannot hide a drift between the two.

#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/data/session_controleur.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/chiffre_affaires/data/chiffre_affaires_repository.h"
#include "features/clients/data/clients_repository.h"
#include "features/email/data/email_repository.h"
#include "features/institut/data/institut_repository.h"
#include "features/messages/data/messages_repository.h"
#include "features/mise_a_jour/data/mise_a_jour_repository.h"
#include "features/notifications/data/notifications_repository.h"
#include "features/personnel/data/personnel_repository.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/sms/data/sms_repository.h"
#include "support/attente.h"
#include "support/standin_test.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/provider_container.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <boost/json.hpp>

#include <map>
#include <set>

namespace bj = boost::json;

namespace {

// The words of the API for each enumerated key of the answers that hold it.
using Vocabulaire = std::map<std::string, std::set<std::string>>;

// The same four words are the keys of the statuts map in lectures(). A word added here but not
// there passes the vocabulary check and then makes statuts.at() throw.
const std::set<std::string> statutsRendezVous{"reserve", "effectue", "annule", "absent"};

// Every string value of a listed key, anywhere in the answer, must be one of its words.
void verifierVocabulaire(const bj::value &valeur, const Vocabulaire &vocabulaire, QStringList &ecarts)
{
    // Only objects and arrays are walked; a string, number, boolean or null reached directly
    // matches neither branch and ends the recursion.
    if (const bj::object *objet = valeur.if_object()) {
        for (const auto &membre : *objet) {
            // The key is copied into a std::string because this map's find() takes its own key
            // type, not a string view.
            const auto mots = vocabulaire.find(std::string(membre.key()));
            // Only strings are compared, so a listed key holding null or a nested object is not
            // reported as a gap.
            if (mots != vocabulaire.end() && membre.value().is_string()) {
                const std::string mot(membre.value().get_string());
                if (!mots->second.contains(mot))
                    ecarts.append(QStringLiteral("%1: %2").arg(
                        QString::fromStdString(mots->first), QString::fromStdString(mot)));
            }
            // The walk goes on below listed keys too, and matches keys by name at any depth. A
            // vocabulary therefore has to suit the whole answer, nested objects included.
            verifierVocabulaire(membre.value(), vocabulaire, ecarts);
        }
    } else if (const bj::array *liste = valeur.if_array()) {
        for (const bj::value &element : *liste)
            verifierVocabulaire(element, vocabulaire, ecarts);
    }
}

// Takes the value out of a result, or ends the whole process with its description: qFatal aborts,
// so the test functions after this one do not run. A call that is expected to fail must keep its
// Resultat and read erreur() instead.
template <class T> T valeurDe(Resultat<T> resultat)
{
    if (!resultat.valeur)
        qFatal("%s", qPrintable(resultat.description()));
    // The dereferenced value is an lvalue, so it would be copied without the move. It is returned
    // by value and does not depend on resultat, which ends here.
    return std::move(*resultat.valeur);
}

} // namespace

class TstDepotsStandin : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    quint16 m_port = 0;
    // Null until initTestCase() has signed in. The client's token callback reads it at each call,
    // so storing it here is enough and the client need not be built again.
    QString m_jeton;
    std::unique_ptr<toolkit::ProviderContainer> m_conteneur;

    // Returns whatever the provider holds, read from the shared container, so the repositories and
    // brut() work under the same overrides.
    template <class P> auto depot(const P &provider) { return m_conteneur->read(provider); }

    // The raw answer of a read, as the repositories received it.
    bj::value brut(const QString &chemin, ParametresRequete parametres = {})
    {
        auto r = attendre(m_conteneur->read(httpProvider)->get(chemin, std::move(parametres)));
        // A failed read becomes a JSON null instead of ending the process as valeurDe() does; the
        // is_object() check in lectures() turns it into a test failure.
        if (!r.valeur)
            return nullptr;
        return r.valeur->corps;
    }

    int controle(const QString &chemin, const QByteArray &corps)
    {
        QNetworkAccessManager reseau;
        QNetworkRequest requete(
            QUrl(QStringLiteral("http://127.0.0.1:%1/__standin%2").arg(m_port).arg(chemin)));
        requete.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reponse = reseau.post(requete, corps);
        // The spy is connected before isFinished() is looked at, and no event is handled between
        // the two, so the signal cannot be missed. A reply that is already finished skips the
        // wait, which would otherwise last its full ten seconds.
        QSignalSpy fini(reponse, &QNetworkReply::finished);
        if (!reponse->isFinished())
            fini.wait(10000);
        // Read before the reply is deleted. Without a response the attribute is an invalid
        // QVariant, which toInt() turns into 0.
        const int statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reponse;
        return statut;
    }

    // A Monday 64 to 70 days ahead, well past the 21 days that lectures() reads. It is worked out
    // from today, so the date is in the future whenever the test runs.
    static QDate lundiDansDixSemaines()
    {
        const QDate jour = QDate::currentDate().addDays(70);
        // dayOfWeek() runs from 1 on Monday to 7 on Sunday. A Thursday gives 1 - 4 = -3 and a
        // Sunday 1 - 7 = -6, both back to the Monday of their week; a Monday gives 0 and stays.
        return jour.addDays(1 - jour.dayOfWeek());
    }

private slots:
    void initTestCase()
    {
        // The stand-in ends with this process, also when a failed read aborts it.
        QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN), {"--offer-build", "5"}),
            qPrintable(m_standin.erreur()));
        m_port = quint16(m_standin.url().port());

        m_conteneur = std::make_unique<toolkit::ProviderContainer>();
        const QUrl base(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(m_port));
        // base is captured by copy because the factory may run after this function has returned.
        // The captured this stays valid, since the test object owns the container.
        m_conteneur->overrideWith(httpProvider, [this, base](toolkit::Ref &) {
            return std::make_shared<ClientHttp>(base, [this]() -> QCoro::Task<std::optional<QString>> {
                // A copy: co_return moves from an lvalue.
                std::optional<QString> jeton = m_jeton;
                co_return jeton;
            });
        });
        // The user id is a constant set before the first repository is read; the sign-in result
        // below serves only for its token and for the role check.
        m_conteneur->overrideWithValue(utilisateurIdProvider, 1);

        // This call is made while m_jeton is still null: the sign-in is what supplies the token.
        const ResultatConnexion connexion = valeurDe(
            attendre(depot(authRepositoryProvider)
                         ->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"))));
        m_jeton = connexion.jeton;
        QCOMPARE(connexion.utilisateur.role, Role::admin);
        // The first call made with the token stored: it must give back the account that signed in.
        QCOMPARE(valeurDe(attendre(depot(authRepositoryProvider)->moi())).email,
            QStringLiteral("admin@belvane.test"));
    }

    void cleanupTestCase()
    {
        m_conteneur.reset();
        m_standin.arreter();
    }

    // Every read of the sample data goes through its reader, and the raw answers use the API's words.
    void lectures()
    {
        // The same du and au serve the typed read here and the raw reads further down, whose lists
        // are compared entry by entry. Changing one of the uses alone would break that comparison.
        const QDate du = QDate::currentDate().addDays(-30);
        const QDate au = QDate::currentDate().addDays(21);
        const auto rendezVous = valeurDe(attendre(depot(rendezVousRepositoryProvider)->lister(du, au)));
        QVERIFY(!rendezVous.empty());
        QVERIFY(!valeurDe(attendre(depot(rendezVousRepositoryProvider)->equipe())).empty());
        // The list was checked as not empty just above, and a failed QVERIFY leaves the function,
        // so front() has an element to give.
        QCOMPARE(valeurDe(attendre(depot(rendezVousRepositoryProvider)->obtenir(rendezVous.front().id))).id,
            rendezVous.front().id);
        QVERIFY(!valeurDe(attendre(depot(indisponibilitesRepositoryProvider)->lister(du, au))).empty());
        const auto page = valeurDe(attendre(depot(clientsRepositoryProvider)->lister(QString())));
        // The exact number of clients in the sample data: a change to the sample has to be carried
        // over here.
        QCOMPARE(page.total, 320);
        QVERIFY(!valeurDe(attendre(depot(clientsRepositoryProvider)->obtenir(page.items[0].id)))
                     .nom.isEmpty());
        QVERIFY(!valeurDe(attendre(depot(prestationsRepositoryProvider)->lister())).empty());
        QVERIFY(!valeurDe(attendre(depot(formulesRepositoryProvider)->lister())).empty());
        QVERIFY(!valeurDe(attendre(depot(personnelRepositoryProvider)->lister())).empty());
        // A valeurDe() call whose result is dropped still checks something: a read that fails ends
        // the run. Only the content is left unasserted.
        valeurDe(attendre(depot(messagesRepositoryProvider)->reglages()));
        QVERIFY(!valeurDe(attendre(depot(messagesRepositoryProvider)->journal(false))).empty());
        QVERIFY(!valeurDe(attendre(depot(messagesRepositoryProvider)->journal(true))).empty());
        valeurDe(attendre(depot(messagesRepositoryProvider)->messagesRendezVous(rendezVous.front().id)));
        valeurDe(attendre(depot(smsRepositoryProvider)->configuration()));
        valeurDe(attendre(depot(smsRepositoryProvider)->etat()));
        QVERIFY(valeurDe(attendre(depot(smsRepositoryProvider)->application())).application);
        valeurDe(attendre(depot(emailRepositoryProvider)->configuration()));
        const auto campagnes = valeurDe(attendre(depot(campagnesRepositoryProvider)->lister()));
        // size_t(5) because QCOMPARE wants the same type on both sides. The figure holds only
        // while no campaign has been created, which ecritures() does later.
        QCOMPARE(campagnes.size(), size_t(5));
        QCOMPARE(valeurDe(attendre(depot(campagnesRepositoryProvider)->obtenir(campagnes.front().id))).id,
            campagnes.front().id);
        valeurDe(attendre(depot(campagnesRepositoryProvider)->messages(campagnes.front().id, std::nullopt)));
        valeurDe(attendre(depot(campagnesRepositoryProvider)->configuration()));
        valeurDe(attendre(depot(institutRepositoryProvider)->informations()));
        valeurDe(attendre(depot(institutRepositoryProvider)->calcom()));
        QVERIFY(!valeurDe(attendre(depot(institutRepositoryProvider)->typesEvenements())).empty());
        QVERIFY(!valeurDe(attendre(depot(institutRepositoryProvider)->evenementsCalcom())).empty());
        // The last thirty days: the month under way has no payment yet on its first morning.
        const Periode mois{du, QDate::currentDate()};
        valeurDe(attendre(depot(chiffreAffairesRepositoryProvider)->bilan(mois)));
        QVERIFY(!valeurDe(attendre(depot(chiffreAffairesRepositoryProvider)->encaissements(mois)))
                     .items.empty());
        const auto notifications
            = valeurDe(attendre(depot(notificationsRepositoryProvider)->configuration()));
        // Checked before the next statement reads its canal: an empty tempsReel has none to give.
        QVERIFY(notifications.tempsReel);
        QVERIFY(
            !valeurDe(attendre(depot(notificationsRepositoryProvider)
                                   ->autoriserCanal(notifications.tempsReel->canal, QStringLiteral("12.34"))))
                 .isEmpty());
        QVERIFY(valeurDe(attendre(depot(miseAJourRepositoryProvider)->verifier(1, QStringLiteral("macos")))));

        // The raw answers: only the API's words.
        const ParametresRequete periode{{"du", du.toString(Qt::ISODate)}, {"au", au.toString(Qt::ISODate)}};
        const std::set<std::string> etatsCalcom{
            "inactif", "plage_horaire", "terminee", "en_cours", "bloquee", "partielle", "erreur"};
        // The raw reads are made while this list is built, one for each row. Each row has its own
        // vocabulary because the same key changes meaning between answers: statut may be "reserve"
        // for an appointment and "brouillon" for a campaign.
        const std::vector<std::pair<bj::value, Vocabulaire>> cas{
            {brut("/rendez-vous", periode),
                {{"statut", statutsRendezVous}, {"role", {"admin", "praticien"}}}},
            {brut("/indisponibilites", periode),
                {{"type", {"fermeture", "absence"}},
                    {"motif",
                        {"conges", "maladie", "formation", "jour_ferie", "fermeture_exceptionnelle",
                            "autre"}},
                    {"etat", etatsCalcom}}},
            {brut("/clients/" + QString::number(page.items[0].id)), {{"statut", statutsRendezVous}}},
            {brut("/personnel"), {{"role", {"admin", "praticien"}}}},
            {brut("/messages"),
                {{"statut", {"en_attente", "envoye", "recu", "echec", "abandonne"}},
                    {"type", {"confirmation", "rappel_veille", "rappel_jour", "remerciement"}}}},
            {brut("/campagnes"), {{"statut", {"brouillon", "planifiee", "en_cours", "terminee", "annulee"}}}},
            {brut("/calcom/evenements"), {{"statut", {"traite", "ignore", "erreur"}}}},
            {brut("/email"), {{"securite", {"ssl", "starttls"}}}},
        };
        // Gaps are gathered over all the answers before the verdict, so one failure message names
        // them all, for example "statut: perdu, role: invite".
        QStringList ecarts;
        for (const auto &[reponse, vocabulaire] : cas) {
            // Needed before the walk: a failed read is null here, and the walk would find nothing
            // to report in it and let it pass.
            QVERIFY(reponse.is_object());
            verifierVocabulaire(reponse, vocabulaire, ecarts);
        }
        QVERIFY2(ecarts.isEmpty(), qPrintable(ecarts.join(QStringLiteral(", "))));

        // Each raw status is read as itself, not as the default one.
        // Kept whole: the list below is a view into it.
        const bj::value reponse = brut("/rendez-vous", periode);
        const bj::array &liste = reponse.as_object().at("data").as_array();
        // The loop below pairs the two lists by position, so it relies on equal lengths and on the
        // server giving the same order for the same period.
        QCOMPARE(liste.size(), rendezVous.size());
        const std::map<std::string, StatutRendezVous> statuts{{"reserve", StatutRendezVous::reserve},
            {"effectue", StatutRendezVous::effectue}, {"annule", StatutRendezVous::annule},
            {"absent", StatutRendezVous::absent}};
        std::set<std::string> vus;
        for (size_t i = 0; i < rendezVous.size(); ++i) {
            const std::string mot(liste.at(i).as_object().at("statut").as_string());
            vus.insert(mot);
            // Catches what the vocabulary check cannot: "annule" is a known word, but a reader
            // that turned it into StatutRendezVous::reserve would fail here.
            QCOMPARE(rendezVous.at(i).statut, statuts.at(mot));
        }
        // With at least three different words seen, a reader that gives the same status for
        // everything cannot have passed the loop.
        QVERIFY(vus.size() >= 3);
    }

    void rendezVous()
    {
        auto rdv = depot(rendezVousRepositoryProvider);
        const auto prestations = valeurDe(attendre(depot(prestationsRepositoryProvider)->lister()));
        const auto manucure = std::find_if(prestations.begin(), prestations.end(),
            [](const Prestation &p) { return p.nom == QLatin1String("Manucure"); });
        QVERIFY(manucure != prestations.end());
        const auto clients = valeurDe(attendre(depot(clientsRepositoryProvider)->lister(QString())));

        NouveauRendezVous nouveau;
        nouveau.clientId = clients.items[0].id;
        nouveau.prestationId = manucure->id;
        nouveau.debut = QDateTime(lundiDansDixSemaines(), QTime(10, 0));
        const RendezVous cree = valeurDe(attendre(rdv->creer(nouveau)));
        QCOMPARE(cree.statut, StatutRendezVous::reserve);
        // QDateTime compares instants, so the dates are equal even if the answer comes back in
        // another time zone than the local one used to build nouveau.
        QCOMPARE(cree.debut, nouveau.debut);
        QCOMPARE(cree.prestationId, manucure->id);

        valeurDe(attendre(rdv->creneaux(nouveau.debut.date(), manucure->id, cree.id)));

        ChangementsRendezVous changements;
        changements.definir(
            QStringLiteral("statut"), ChangementsRendezVous::Valeur(StatutRendezVous::absent));
        QCOMPARE(valeurDe(attendre(rdv->modifier(cree.id, changements))).statut, StatutRendezVous::absent);
        // Asked for again, to show that the status was stored and not merely echoed in the answer
        // to modifier().
        QCOMPARE(valeurDe(attendre(rdv->obtenir(cree.id))).statut, StatutRendezVous::absent);

        // 10:00 plus 3 × 3600 seconds is 13:00 on the same day, away from the first appointment.
        nouveau.debut = nouveau.debut.addSecs(3 * 3600);
        const RendezVous autre = valeurDe(attendre(rdv->creer(nouveau)));
        const RendezVous paye
            = valeurDe(attendre(rdv->encaisser(autre.id, ModePaiement::especes, std::nullopt)));
        // Both checks hold whatever the price of the service: nothing is left to pay, and the sum
        // taken equals the final price.
        QCOMPARE(paye.resteAPayer, 0);
        QCOMPARE(paye.montantEncaisse, paye.prixFinal);
    }

    void indisponibilites()
    {
        auto depotIndispo = depot(indisponibilitesRepositoryProvider);
        DonneesIndisponibilite donnees;
        donnees.type = TypeIndisponibilite::absence;
        donnees.motif = MotifIndisponibilite::formation;
        donnees.journeeEntiere = false;
        // Monday plus two days is a Wednesday, from 14:00 to 16:00 with the end set below. This
        // keeps the absence off the Monday where rendezVous() left its appointments.
        donnees.debut = QDateTime(lundiDansDixSemaines().addDays(2), QTime(14, 0));
        donnees.fin = donnees.debut.addSecs(2 * 3600);
        donnees.userIds = {valeurDe(attendre(depot(rendezVousRepositoryProvider)->equipe())).front().id};
        donnees.note = QStringLiteral("Atelier");
        const auto creee = valeurDe(attendre(depotIndispo->creer(donnees)));
        QCOMPARE(creee.indisponibilite.type, TypeIndisponibilite::absence);
        QCOMPARE(creee.indisponibilite.motif, MotifIndisponibilite::formation);

        donnees.motif = MotifIndisponibilite::maladie;
        // The whole of donnees is sent again with only the reason changed, not just the field that
        // differs.
        const auto modifiee = valeurDe(attendre(depotIndispo->modifier(creee.indisponibilite.id, donnees)));
        QCOMPARE(modifiee.indisponibilite.motif, MotifIndisponibilite::maladie);
        valeurDe(attendre(depotIndispo->synchroniser(creee.indisponibilite.id)));
        QVERIFY(attendre(depotIndispo->supprimer(creee.indisponibilite.id)).valeur);
        const auto restantes
            = valeurDe(attendre(depotIndispo->lister(donnees.debut.date(), donnees.debut.date())));
        // Looks for the deleted id rather than for an empty list, since the day may hold other
        // entries.
        QVERIFY(std::none_of(restantes.begin(), restantes.end(),
            [&](const Indisponibilite &i) { return i.id == creee.indisponibilite.id; }));
    }

    // Follows one new client from creation to deletion. The client is removed at the end, and the
    // last read must then be refused.
    void clients()
    {
        auto depotClients = depot(clientsRepositoryProvider);
        DonneesClient donnees;
        donnees.nom = QStringLiteral("Essai");
        donnees.prenom = QStringLiteral("Zoë");
        donnees.telephone = QStringLiteral("0611223344");
        donnees.consentementSms = true;
        const Client cree = valeurDe(attendre(depotClients->creer(donnees)));
        QCOMPARE(cree.prenom, QStringLiteral("Zoë"));
        QVERIFY(cree.consentementSms);

        donnees.email = QStringLiteral("zoe@exemple.fr");
        QCOMPARE(valeurDe(attendre(depotClients->modifier(cree.id, donnees))).email, donnees.email);
        QVERIFY(attendre(depotClients->modifierRemarques(cree.id, QStringLiteral("Peau sensible"))).valeur);
        QCOMPARE(valeurDe(attendre(depotClients->obtenir(cree.id))).remarques,
            std::optional(QStringLiteral("Peau sensible")));
        // The total of 1 relies on no sample client matching "Essai".
        QCOMPARE(valeurDe(attendre(depotClients->lister(QStringLiteral("Essai")))).total, 1);

        const auto formules = valeurDe(attendre(depot(formulesRepositoryProvider)->lister(true)));
        QVERIFY(attendre(depot(formulesRepositoryProvider)
                             ->vendre(cree.id, formules.front().id, ModePaiement::cb, std::nullopt))
                    .valeur);
        // The client was created in this function, so the single package found must be the one
        // just sold.
        QCOMPARE(valeurDe(attendre(depotClients->obtenir(cree.id))).forfaits.size(), size_t(1));

        QVERIFY(attendre(depotClients->supprimer(cree.id)).valeur);
        // value() throws if the read succeeded or failed with another kind of error, so only an
        // ApiException reaches the comparison with 404.
        QCOMPARE(attendre(depotClients->obtenir(cree.id)).erreur<ApiException>().value().statut(),
            std::optional(404));
    }

    void catalogue()
    {
        auto prestations = depot(prestationsRepositoryProvider);
        DonneesPrestation p;
        p.nom = QStringLiteral("Soin essai");
        p.dureeMinutes = 45;
        p.prix = 5500;
        const Prestation creee = valeurDe(attendre(prestations->creer(p)));
        QCOMPARE(creee.prix, 5500);
        p.prix = 6000;
        QCOMPARE(valeurDe(attendre(prestations->modifier(creee.id, p))).prix, 6000);
        QCOMPARE(valeurDe(attendre(prestations->choisirCouleur(creee.id, CouleurAgenda::sauge))).couleur,
            std::optional(CouleurAgenda::sauge));

        auto formules = depot(formulesRepositoryProvider);
        DonneesFormule f;
        f.nom = QStringLiteral("Cure essai");
        f.prix = 15000;
        f.seances = 3;
        f.prestations = {creee.id};
        const Formule formule = valeurDe(attendre(formules->creer(f)));
        // 3 sessions × 6000 = 18000, against a package price of 15000. The service's modified
        // price is the one that counts: the first one, 5500, would give 16500.
        QCOMPARE(formule.valeurALUnite(), 18000);
        f.seances = 4;
        QCOMPARE(valeurDe(attendre(formules->modifier(formule.id, f))).seances, 4);
        // The package is deleted before the service it contains, so it never refers to a service
        // that is gone.
        QVERIFY(attendre(formules->supprimer(formule.id)).valeur);
        QVERIFY(attendre(prestations->supprimer(creee.id)).valeur);

        std::vector<int> ordre;
        // Each id is put in front of the others, which reverses the list: 1, 2, 3 becomes 3, 2, 1.
        // The service that came last must then be read back first. The reversed order stays in
        // place for ecritures().
        for (const Prestation &x : valeurDe(attendre(prestations->lister())))
            ordre.insert(ordre.begin(), x.id);
        QVERIFY(attendre(prestations->ordonner(ordre)).valeur);
        QCOMPARE(valeurDe(attendre(prestations->lister())).front().id, ordre.front());
    }

    // The writes of the settings, the staff, the campaigns and the messages, each read back.
    void ecritures()
    {
        // The order of the parts counts: the gateway and the mail server are saved before their
        // tests are sent, and the mail server is removed only after the campaign has sent its own
        // test by email.
        auto sms = depot(smsRepositoryProvider);
        ConnexionPasserelle passerelle;
        passerelle.url = QStringLiteral("http://100.64.0.5:8080");
        passerelle.clientId = QStringLiteral("passerelle");
        passerelle.clientSecret = QStringLiteral("secret-de-test");
        const ConfigurationPasserelle reliee = valeurDe(attendre(sms->enregistrer(passerelle)));
        // The secret is checked through a flag only, whereas the address is compared in full.
        QVERIFY(reliee.configuree && reliee.secretConfigure);
        QCOMPARE(reliee.url, std::optional(passerelle.url));
        QVERIFY(valeurDe(attendre(sms->activerWebhook())).webhookConfigure);
        valeurDe(attendre(sms->etat()));
        QVERIFY(!valeurDe(attendre(sms->tester(QStringLiteral("0611223344")))).isEmpty());

        auto email = depot(emailRepositoryProvider);
        ServeurSmtp serveur;
        serveur.hote = QStringLiteral("smtp.exemple.fr");
        serveur.port = 465;
        serveur.securite = SecuriteSmtp::ssl;
        serveur.utilisateur = QStringLiteral("institut@exemple.fr");
        serveur.motDePasse = QStringLiteral("mot de passe ");
        serveur.expediteur = QStringLiteral("institut@exemple.fr");
        const ConfigurationEmail configure = valeurDe(attendre(email->enregistrer(serveur)));
        QVERIFY(configure.configure && configure.motDePasseConfigure);
        QCOMPARE(configure.port, std::optional(465));
        QCOMPARE(configure.securite, std::optional(SecuriteSmtp::ssl));
        QVERIFY(!valeurDe(attendre(email->tester(QStringLiteral("moi@exemple.fr")))).isEmpty());

        auto messages = depot(messagesRepositoryProvider);
        // The settings are read, changed in two places and sent back whole, so the others go back
        // with the values they had.
        ReglagesMessages reglages = valeurDe(attendre(messages->reglages()));
        reglages.heureRappelVeille = QStringLiteral("17:30");
        reglages.reglage(TypeMessage::remerciement).smsTexte = QStringLiteral("Merci {prenom} !");
        valeurDe(attendre(messages->enregistrer(reglages)));
        const ReglagesMessages relus = valeurDe(attendre(messages->reglages()));
        QCOMPARE(relus.heureRappelVeille, QStringLiteral("17:30"));
        // The placeholder must come back as written: {prenom} is stored as text and not filled in
        // when the settings are saved.
        QCOMPARE(relus.reglage(TypeMessage::remerciement).smsTexte, QStringLiteral("Merci {prenom} !"));

        auto campagnes = depot(campagnesRepositoryProvider);
        DonneesCampagne donnees;
        donnees.nom = QStringLiteral("Essai de printemps");
        donnees.email = true;
        donnees.sujet = QStringLiteral("Le printemps arrive");
        donnees.emailTexte = QStringLiteral("Bonjour {prenom}");
        donnees.ciblage = CiblageCampagne({}, std::nullopt, 90);
        const Campagne brouillon = valeurDe(attendre(campagnes->creer(donnees)));
        QCOMPARE(brouillon.statut, StatutCampagne::brouillon);
        donnees.sms = true;
        donnees.smsTexte = QStringLiteral("Bonjour {prenom}");
        valeurDe(attendre(campagnes->modifier(brouillon.id, donnees)));
        const CiblageCampagne ciblage = donnees.ciblage;
        valeurDe(attendre(campagnes->estimer(ciblage, true, true)));
        const std::optional<QString> adresseTest = QStringLiteral("moi@exemple.fr");
        QVERIFY(!valeurDe(attendre(campagnes->tester(brouillon.id, adresseTest, std::nullopt))).isEmpty());
        // A date one day ahead leaves the campaign planned, which gives annuler() something to
        // cancel.
        const std::optional<QDateTime> demain = QDateTime::currentDateTimeUtc().addDays(1);
        const Campagne planifiee = valeurDe(attendre(campagnes->envoyer(brouillon.id, demain)));
        QCOMPARE(planifiee.statut, StatutCampagne::planifiee);
        QCOMPARE(valeurDe(attendre(campagnes->annuler(brouillon.id))).statut, StatutCampagne::annulee);
        // The copy is made from a cancelled campaign, yet must be a draft with an id of its own.
        // Only the copy is deleted below; the cancelled original stays.
        const Campagne copie = valeurDe(attendre(campagnes->dupliquer(brouillon.id)));
        QCOMPARE(copie.statut, StatutCampagne::brouillon);
        QVERIFY(copie.id != brouillon.id);
        QVERIFY(attendre(campagnes->supprimer(copie.id)).valeur);
        QCOMPARE(attendre(campagnes->obtenir(copie.id)).erreur<ApiException>().value().statut(),
            std::optional(404));

        QVERIFY(!valeurDe(attendre(email->supprimer())).configure);

        auto institut = depot(institutRepositoryProvider);
        // Fields without a value are listed too, with std::nullopt; the check on email below shows
        // that such a field comes back empty.
        const InstitutRepository::Champs champs{{QStringLiteral("nom"), QStringLiteral("Institut Essai")},
            {QStringLiteral("email"), std::nullopt}, {QStringLiteral("telephone"), QStringLiteral("0299001122")},
            {QStringLiteral("site_web"), std::nullopt}, {QStringLiteral("adresse"), std::nullopt},
            {QStringLiteral("code_postal"), QStringLiteral("35000")}, {QStringLiteral("ville"), QStringLiteral("Rennes")},
            {QStringLiteral("siret"), std::nullopt}, {QStringLiteral("numero_tva"), std::nullopt}};
        const InformationsInstitut informations = valeurDe(attendre(institut->modifierInformations(champs)));
        QCOMPARE(informations.nom, QStringLiteral("Institut Essai"));
        QCOMPARE(informations.email, std::nullopt);
        QCOMPARE(valeurDe(attendre(institut->informations())).ville, std::optional(QStringLiteral("Rennes")));

        QVERIFY(valeurDe(attendre(institut->enregistrerCleApi(QStringLiteral("cal_essai_0123456789")))) > 0);
        const auto types = valeurDe(attendre(institut->typesEvenements()));
        const auto prestations = valeurDe(attendre(depot(prestationsRepositoryProvider)->lister()));
        QVERIFY(!types.empty() && !prestations.empty());
        QVERIFY(attendre(institut->associer(types.front().id, prestations.front().id)).valeur);
        // Read back from the list by position, which relies on the event types keeping their order
        // between the two reads.
        QCOMPARE(valeurDe(attendre(institut->typesEvenements())).front().prestationId,
            std::optional(prestations.front().id));
        valeurDe(attendre(institut->synchroniserCalcom()));
        const QString secret = valeurDe(attendre(institut->genererSecretWebhook()));
        QVERIFY(!secret.isEmpty());
        // A second request must give a new secret, not the one already generated.
        QVERIFY(valeurDe(attendre(institut->genererSecretWebhook())) != secret);

        auto personnel = depot(personnelRepositoryProvider);
        const auto equipe = valeurDe(attendre(personnel->lister()));
        const auto attente = std::find_if(equipe.begin(), equipe.end(),
            [](const Utilisateur &u) { return u.email == QLatin1String("attente@belvane.test"); });
        QVERIFY(attente != equipe.end());
        // The starting state is checked first, so that the activation below shows a real change.
        // attente points into the local list and keeps these old values whatever the calls do on
        // the server.
        QVERIFY(!attente->isActive);
        QVERIFY(valeurDe(attendre(personnel->mettreAJour(attente->id, true))).isActive);
        // std::nullopt stands in the place of the active flag, so this call asks for a change of
        // role only.
        QCOMPARE(valeurDe(attendre(personnel->mettreAJour(attente->id, std::nullopt, Role::admin))).role,
            Role::admin);
        QVERIFY(attendre(personnel->choisirCouleur(attente->id, CouleurAgenda::sauge)).valeur);
        // The account ends inactive, as it was found, but keeps the admin role and the colour
        // given above.
        QVERIFY(!valeurDe(attendre(personnel->mettreAJour(attente->id, false))).isActive);
    }

    // The gateway application offered, then not, with and without a reason.
    void applicationPasserelle()
    {
        auto sms = depot(smsRepositoryProvider);
        // The status is checked so that a control request that did not get through is not mistaken
        // for a wrong answer from the repository.
        QCOMPARE(controle(QStringLiteral("/sms-application"),
                     R"({"disponible": false, "message": "Aucune version pour le moment."})"),
            200);
        auto offre = valeurDe(attendre(sms->application()));
        QVERIFY(!offre.application);
        QCOMPARE(offre.indisponible, std::optional(QStringLiteral("Aucune version pour le moment.")));

        QCOMPARE(controle(QStringLiteral("/sms-application"), R"({"disponible": false})"), 200);
        offre = valeurDe(attendre(sms->application()));
        // Without a reason both fields are empty: the repository must not make up a message of its
        // own.
        QVERIFY(!offre.application && !offre.indisponible);

        QCOMPARE(controle(QStringLiteral("/sms-application"), R"({"disponible": true})"), 200);
        QVERIFY(valeurDe(attendre(sms->application())).application);
    }
};

// Runs on a QCoreApplication: the network calls need an event loop but no display.
QTEST_GUILESS_MAIN(TstDepotsStandin)
#include "tst_depots_standin.moc"
