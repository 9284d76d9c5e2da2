/*
 * Checks the HTTP repositories for services, packages and staff, then the list providers that read
 * through them. The first two tests are tables: a row describes a request, the server's answer and
 * either the resulting text or the expected error, and verifierRequete runs it on a Depots bundle.
 * The last test works on the fixture's own server and client, and counts requests to see when the
 * lists are fetched again. The fixture makes a new server and client before each row and takes
 * them down in the reverse order.
 */
#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "features/auth/data/session_controleur.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/data/http_formules_repository.h"
#include "features/catalogue/data/http_prestations_repository.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/personnel/data/http_personnel_repository.h"
#include "features/personnel/data/personnel_repository.h"
#include "support/cas_repository.h"
#include "support/serveur_http_test.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/providers.h"

#include <QTest>

using Parametres = ParametresRequete;

namespace {

// Groups the three repositories on one client, so that a single row type and a single table can
// call any of them. Its constructor takes just the client, in the same form as the repositories it
// holds.
struct Depots {
    explicit Depots(const std::shared_ptr<ClientHttp> &http)
        : prestations(http)
        , formules(http)
        , personnel(http)
    { }

    HttpPrestationsRepository prestations;
    HttpFormulesRepository formules;
    HttpPersonnelRepository personnel;
};

using Operation = Appel<Depots>;

// Sample service shared by many rows. Since it is the server's answer, its values show up in
// results whatever was sent: the expected text stays "3 Soin visage 6500 sauge" even when the
// request clears the colour.
const QByteArray prestationJson = R"({"id": 3, "nom": "Soin visage", "categorie": "Visage",
    "description": null, "duree_minutes": 60, "prix": 6500, "is_active": true,
    "calcom_event_type_id": null, "couleur_agenda": "sauge"})";
// The sessions and the service name here are what the package summary is built from: "5 séances ·
// Soin visage".
const QByteArray formuleJson = R"({"id": 5, "nom": "Cure éclat", "description": null, "prix": 30000,
    "seances": 5, "prestations": [{"prestation_id": 3, "nom": "Soin visage", "prix_unitaire": 6500}],
    "validite_jours": 365, "is_active": true})";
// The member is an inactive practitioner, whatever the update asked for, which lets the rows tell
// the answer's values from those sent.
const QByteArray membreJson = R"({"id": 9, "nom": "Durand", "prenom": "Inès", "email": "ines@exemple.fr",
    "telephone": null, "role": "praticien", "role_libelle": "Praticienne", "is_active": false})";

// Puts an object or null inside the "data" envelope that the repositories unwrap.
QByteArray data(const QByteArray &json)
{
    return "{\"data\": " + json + "}";
}

// A missing colour is shown as "-". The list row relies on it: "vert" in the answer ends up as no
// colour, giving "4 Épilation 1200 -" and not an error.
QString resume(const Prestation &p)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(p.id)
        .arg(p.nom)
        .arg(p.prix)
        .arg(p.couleur ? couleur_agenda::api(*p.couleur) : QStringLiteral("-"));
}

// Takes the text from resumeSeances(), so the package rows also check how the sessions and
// services are worded.
QString resume(const Formule &f)
{
    return QStringLiteral("%1 %2 %3").arg(f.id).arg(f.nom).arg(f.resumeSeances());
}

// Uses the role's API name, not the label received from the server, so the sample reads "9 Inès
// Durand praticien inactif". The first name comes before the family name.
QString resume(const Utilisateur &u)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(u.id)
        .arg(u.nomComplet(), role::api(u.role), u.isActive ? "actif" : "inactif");
}

// Must stay below the overloads above: the call inside finds only those already declared, because
// argument-dependent lookup does not reach into an unnamed namespace. Items are joined with " | "
// in the order received, and an empty list gives an empty string.
template <class R> QString resume(const std::vector<R> &liste)
{
    QStringList elements;
    for (const R &r : liste)
        elements.append(resume(r));
    return elements.join(QStringLiteral(" | "));
}

// The category is left unset on purpose of the bodies below, which expect it as an explicit null.
// isActive is set to false so that a value other than the one in the answer is sent.
DonneesPrestation donneesPrestation()
{
    DonneesPrestation d;
    d.nom = QStringLiteral("Soin visage");
    d.description = QStringLiteral("Nettoyage et masque");
    d.dureeMinutes = 60;
    d.prix = 6500;
    d.isActive = false;
    return d;
}

// Description, validity and active flag keep their defaults, which the bodies expect as null, null
// and true. The ids 8 and 3 are out of numeric order, so sorting them would be noticed.
DonneesFormule donneesFormule()
{
    DonneesFormule d;
    d.nom = QStringLiteral("Cure éclat");
    d.prix = 30000;
    d.seances = 5;
    d.prestations = {8, 3};
    return d;
}

// Holds the id of the signed-in user for listes(). It starts at 1, and choisir() publishes another
// id to whatever watches it.
class IdUtilisateur : public toolkit::Notifier<std::optional<int>> {
public:
    std::optional<int> build(toolkit::Ref &) override { return 1; }
    void choisir(std::optional<int> id) { setState(id); }
};
// The override in listes() watches this very object and notifier() looks it up again, so both
// reach the same state.
const auto idUtilisateurProvider = toolkit::NotifierProvider<IdUtilisateur>(toolkit::KeepForRun);

} // namespace

using Cas = CasOperation<Depots>;
// One declaration serves both tables, since the normal rows and the error rows share the type.
Q_DECLARE_METATYPE(Cas)

class TestCatalogueData : public QObject {
    Q_OBJECT

    std::unique_ptr<ServeurHttpTest> serveur;
    // Declared after the server, so it is destroyed before it if cleanup() has not already
    // released both.
    std::shared_ptr<ClientHttp> http;

private slots:
    void init()
    {
        // Qt Test calls init() before each data row, so request counts start from zero. The server
        // comes first because the client needs its address.
        serveur = std::make_unique<ServeurHttpTest>();
        http = std::make_shared<ClientHttp>(serveur->urlApi());
    }

    void cleanup()
    {
        // Delivers what is still queued while the client and the server both exist. The client
        // then goes before the server it talks to.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        http.reset();
        serveur.reset();
    }

    void requetes_data()
    {
        colonnesCas<Cas>();

        // Used both for requests without a body and for answers without content.
        const auto rien = QByteArray();
        // Services.
        ajouterCas(Cas{.nom = "prestations: lister",
            .methode = QByteArray("GET"),
            .chemin = "/prestations",
            .corps = rien,
            .reponse = QByteArray(
                R"({"data": [)" + prestationJson + R"(, {"id": 4, "nom": "Épilation", "duree_minutes": 15,
                "prix": 1200, "is_active": false, "couleur_agenda": "vert"}]})"),
            .appel = Operation(
                [](Depots &d) -> QCoro::Task<QString> { co_return resume(co_await d.prestations.lister()); }),
            .resultat = "3 Soin visage 6500 sauge | 4 Épilation 1200 -",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // The unset category is sent as null instead of being left out. The colour in the result
        // was not part of the data sent, so it can only come from the answer.
        ajouterCas(Cas{.nom = "prestations: creer",
            .methode = QByteArray("POST"),
            .chemin = "/prestations",
            .corps = QByteArray(R"({"nom": "Soin visage", "categorie": null,
            "description": "Nettoyage et masque", "duree_minutes": 60, "prix": 6500, "is_active": false})"),
            .reponse = data(prestationJson),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.prestations.creer(donneesPrestation()));
            }),
            .resultat = "3 Soin visage 6500 sauge",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // An update sends the complete object, with the same body as a creation; the id appears in
        // the path and not in the body.
        ajouterCas(Cas{.nom = "prestations: modifier",
            .methode = QByteArray("PUT"),
            .chemin = "/prestations/3",
            .corps = QByteArray(R"({"nom": "Soin visage", "categorie": null,
            "description": "Nettoyage et masque", "duree_minutes": 60, "prix": 6500, "is_active": false})"),
            .reponse = data(prestationJson),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.prestations.modifier(3, donneesPrestation()));
            }),
            .resultat = "3 Soin visage 6500 sauge",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // A 204 has no content to decode, so the call has to finish without reading JSON. The
        // empty result just tells that it came back.
        ajouterCas(Cas{.nom = "prestations: supprimer",
            .methode = QByteArray("DELETE"),
            .chemin = "/prestations/3",
            .corps = rien,
            .reponse = rien,
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_await d.prestations.supprimer(3);
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 204,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // The order of the ids is the information being sent, so they must leave exactly as given.
        // The list is deliberately unsorted: 8, 3, 12, 1.
        ajouterCas(Cas{.nom = "prestations: ordonner",
            .methode = QByteArray("PUT"),
            .chemin = "/prestations/ordre",
            .corps = QByteArray(R"({"ids": [8, 3, 12, 1]})"),
            .reponse = rien,
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                std::vector<int> ids{8, 3, 12, 1};
                // The vector is handed over with a move and is not used again afterwards.
                co_await d.prestations.ordonner(std::move(ids));
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 204,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // A PATCH with the colour as its sole key, so the service's other fields are not sent
        // along.
        ajouterCas(Cas{.nom = "prestations: couleur",
            .methode = QByteArray("PATCH"),
            .chemin = "/prestations/3",
            .corps = QByteArray(R"({"couleur_agenda": "sauge"})"),
            .reponse = data(prestationJson),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.prestations.choisirCouleur(3, CouleurAgenda::sauge));
            }),
            .resultat = "3 Soin visage 6500 sauge",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // No colour must go out as an explicit null. Leaving the key out would send an empty
        // object, which no longer says that the colour is to be cleared.
        ajouterCas(Cas{.nom = "prestations: couleur automatique",
            .methode = QByteArray("PATCH"),
            .chemin = "/prestations/3",
            .corps = QByteArray(R"({"couleur_agenda": null})"),
            .reponse = data(prestationJson),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.prestations.choisirCouleur(3, std::nullopt));
            }),
            .resultat = "3 Soin visage 6500 sauge",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Packages.
        ajouterCas(Cas{.nom = "formules: lister tout",
            .methode = QByteArray("GET"),
            .chemin = "/formules",
            .corps = rien,
            .reponse = QByteArray(R"({"data": [)" + formuleJson + "]}"),
            .appel = Operation(
                [](Depots &d) -> QCoro::Task<QString> { co_return resume(co_await d.formules.lister()); }),
            .resultat = "5 Cure éclat 5 séances · Soin visage",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Passing true adds actives=1 to the query, while the row above has no parameter. The
        // empty list also checks that nothing is made up: the summary is an empty string.
        ajouterCas(Cas{.nom = "formules: lister les actives",
            .methode = QByteArray("GET"),
            .chemin = "/formules",
            .corps = rien,
            .reponse = QByteArray(R"({"data": []})"),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.formules.lister(true));
            }),
            .resultat = QString(),
            .statut = 200,
            .parametres = Parametres{{"actives", "1"}},
            .comparaison = ComparaisonCorps::json});
        // The services are sent as bare ids in the given order, [8, 3], although the answer
        // describes them as objects with a name and a price.
        ajouterCas(Cas{.nom = "formules: creer",
            .methode = QByteArray("POST"),
            .chemin = "/formules",
            .corps = QByteArray(R"({"nom": "Cure éclat", "description": null, "prix": 30000,
            "seances": 5, "validite_jours": null, "is_active": true, "prestations": [8, 3]})"),
            .reponse = data(formuleJson),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.formules.creer(donneesFormule()));
            }),
            .resultat = "5 Cure éclat 5 séances · Soin visage",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Same full body as the creation, with the id 5 in the path alone.
        ajouterCas(Cas{.nom = "formules: modifier",
            .methode = QByteArray("PUT"),
            .chemin = "/formules/5",
            .corps = QByteArray(R"({"nom": "Cure éclat", "description": null, "prix": 30000,
            "seances": 5, "validite_jours": null, "is_active": true, "prestations": [8, 3]})"),
            .reponse = data(formuleJson),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.formules.modifier(5, donneesFormule()));
            }),
            .resultat = "5 Cure éclat 5 séances · Soin visage",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Same contract as deleting a service: no body in either direction, and success is simply
        // the return of the call.
        ajouterCas(Cas{.nom = "formules: supprimer",
            .methode = QByteArray("DELETE"),
            .chemin = "/formules/5",
            .corps = rien,
            .reponse = rien,
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_await d.formules.supprimer(5);
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 204,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // The ids go out as they are, in the caller's order; the repository has no list at hand to
        // check them against.
        ajouterCas(Cas{.nom = "formules: ordonner, archivées comprises",
            .methode = QByteArray("PUT"),
            .chemin = "/formules/ordre",
            .corps = QByteArray(R"({"ids": [5, 2, 7]})"),
            .reponse = rien,
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                std::vector<int> ids{5, 2, 7};
                co_await d.formules.ordonner(std::move(ids));
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 204,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Without a price argument, prix_paye must be missing from the body rather than null. The
        // answer is a 200 with null data, and the next row answers 204 with nothing: a sale has to
        // accept both.
        ajouterCas(Cas{.nom = "formules: vendre au prix de la formule",
            .methode = QByteArray("POST"),
            .chemin = "/clients/12/forfaits",
            .corps = QByteArray(R"({"formule_id": 5, "mode_paiement": "cb"})"),
            .reponse = QByteArray(R"({"data": null})"),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_await d.formules.vendre(12, 5, ModePaiement::cb);
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        ajouterCas(Cas{.nom = "formules: vendre par carte cadeau, prix au-delà de 2^31 centimes",
            .methode = QByteArray("POST"),
            .chemin = "/clients/12/forfaits",
            .corps
            = QByteArray(R"({"formule_id": 5, "mode_paiement": "carte_cadeau", "prix_paye": 3000000000})"),
            .reponse = rien,
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                // 3000000000 is above 2147483647, the largest 32-bit signed value; squeezed into
                // 32 bits it would usually turn into -1294967296. The amount therefore has to stay
                // 64-bit all the way to the JSON.
                co_await d.formules.vendre(12, 5, ModePaiement::carteCadeau, Q_INT64_C(3000000000));
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 204,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Staff.
        ajouterCas(Cas{.nom = "personnel: lister",
            .methode = QByteArray("GET"),
            .chemin = "/personnel",
            .corps = rien,
            .reponse = QByteArray(R"({"data": [)" + membreJson + "]}"),
            .appel = Operation(
                [](Depots &d) -> QCoro::Task<QString> { co_return resume(co_await d.personnel.lister()); }),
            .resultat = "9 Inès Durand praticien inactif",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Here nullopt means "leave unchanged", so is_active is missing from the body. That is the
        // opposite of the colour calls, where nullopt is written as null.
        ajouterCas(Cas{.nom = "personnel: rôle seul",
            .methode = QByteArray("PATCH"),
            .chemin = "/personnel/9",
            .corps = QByteArray(R"({"role": "praticien"})"),
            .reponse = data(membreJson),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.personnel.mettreAJour(9, std::nullopt, Role::praticien));
            }),
            .resultat = "9 Inès Durand praticien inactif",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // A false must still be sent: what counts is whether the optional holds a value, not
        // whether that value is true. Testing the value alone would produce an empty body.
        ajouterCas(Cas{.nom = "personnel: désactivé seul",
            .methode = QByteArray("PATCH"),
            .chemin = "/personnel/9",
            .corps = QByteArray(R"({"is_active": false})"),
            .reponse = data(membreJson),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.personnel.mettreAJour(9, false));
            }),
            .resultat = "9 Inès Durand praticien inactif",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Asks for an active admin, yet the expected text says "praticien inactif": the returned
        // member is decoded from the answer and not rebuilt from the arguments.
        ajouterCas(Cas{.nom = "personnel: les deux",
            .methode = QByteArray("PATCH"),
            .chemin = "/personnel/9",
            .corps = QByteArray(R"({"is_active": true, "role": "admin"})"),
            .reponse = data(membreJson),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.personnel.mettreAJour(9, true, Role::admin));
            }),
            .resultat = "9 Inès Durand praticien inactif",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // The answer of a staff colour is not read.
        ajouterCas(Cas{.nom = "personnel: couleur",
            .methode = QByteArray("PATCH"),
            .chemin = "/personnel/9",
            .corps = QByteArray(R"({"couleur_agenda": "lavande"})"),
            .reponse = QByteArray("ok"),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                // The answer "ok" is not valid JSON, so any attempt to decode it would make this
                // row fail.
                co_await d.personnel.choisirCouleur(9, CouleurAgenda::lavande);
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // As for services, going back to the automatic colour is an explicit null in the body; the
        // empty 204 must be accepted as well.
        ajouterCas(Cas{.nom = "personnel: couleur automatique",
            .methode = QByteArray("PATCH"),
            .chemin = "/personnel/9",
            .corps = QByteArray(R"({"couleur_agenda": null})"),
            .reponse = rien,
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_await d.personnel.choisirCouleur(9, std::nullopt);
                co_return QString();
            }),
            .resultat = QString(),
            .statut = 204,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
    }

    void requetes()
    {
        QFETCH(Cas, cas);
        // Depots takes the place of a single repository, and the row's own coroutine picks the one
        // to call.
        verifierRequete<Depots>(cas);
    }

    void erreurs_data()
    {
        // Same columns as the normal table. These rows leave out the request body and the result,
        // and fill in erreur with what must be thrown.
        colonnesCas<Cas>();

        // The machine-readable code comes from the "error" member of the body and the status from
        // the response, so a caller can tell this refusal from another 409.
        ajouterCas(Cas{.nom = "prestation encore utilisée",
            .methode = QByteArray("DELETE"),
            .chemin = "/prestations/3",
            .reponse
            = QByteArray(R"({"message": "Cette prestation est utilisée.", "error": "prestation_utilisee"})"),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_await d.prestations.supprimer(3);
                co_return QString();
            }),
            .statut = 409,
            .erreur
            = ErreurAttendue{.statut = std::optional<int>(409), .code = QString("prestation_utilisee")}});
        // A validation refusal lists messages by field under "errors" but has no "error" member,
        // so a status is expected without a code.
        ajouterCas(Cas{.nom = "vente refusée",
            .methode = QByteArray("POST"),
            .chemin = "/clients/12/forfaits",
            .reponse = QByteArray(R"({"message": "Non", "errors": {"prix_paye": ["Trop bas."]}})"),
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_await d.formules.vendre(12, 5, ModePaiement::especes, 100);
                co_return QString();
            }),
            .statut = 422,
            .erreur = ErreurAttendue{.statut = std::optional<int>(422), .code = std::nullopt}});
        // Status 0 with no answer plays a request that gets no response. The error is still an API
        // one but has neither status nor code, which sets it apart from a refusal by the server.
        ajouterCas(Cas{.nom = "personnel sans réponse",
            .methode = QByteArray("PATCH"),
            .chemin = "/personnel/9",
            .appel = Operation([](Depots &d) -> QCoro::Task<QString> {
                co_return resume(co_await d.personnel.mettreAJour(9, true));
            }),
            .statut = 0,
            .erreur = ErreurAttendue{.statut = std::nullopt, .code = std::nullopt}});
        // The plain text body cannot be parsed, and that must not hide the failure: the 500 is
        // still reported, without a code.
        ajouterCas(Cas{.nom = "formules en 500 sans JSON",
            .methode = QByteArray("GET"),
            .chemin = "/formules",
            .reponse = QByteArray("Bad gateway"),
            .appel = Operation(
                [](Depots &d) -> QCoro::Task<QString> { co_return resume(co_await d.formules.lister()); }),
            .statut = 500,
            .entetes = ServeurHttpTest::Entetes{{"Content-Type", "text/plain"}},
            .erreur = ErreurAttendue{.statut = std::optional<int>(500), .code = std::nullopt}});
        // The request succeeds with a 200, but the member lacks its first name, role and other
        // fields. The failure comes from decoding, so the expected error is not an API one.
        ajouterCas(Cas{.nom = "membre incomplet",
            .methode = QByteArray("GET"),
            .chemin = "/personnel",
            .reponse = QByteArray(R"({"data": [{"id": 9, "nom": "Durand"}]})"),
            .appel = Operation(
                [](Depots &d) -> QCoro::Task<QString> { co_return resume(co_await d.personnel.lister()); }),
            .statut = 200,
            .erreur = ErreurAttendue{.api = false}});
        // An object where a list is expected has to be refused as well, and not read as an empty
        // list or as a single service. As above, the error is not an API one.
        ajouterCas(Cas{.nom = "liste de prestations qui n'en est pas une",
            .methode = QByteArray("GET"),
            .chemin = "/prestations",
            .reponse = QByteArray(R"({"data": {"id": 3}})"),
            .appel = Operation(
                [](Depots &d) -> QCoro::Task<QString> { co_return resume(co_await d.prestations.lister()); }),
            .statut = 200,
            .erreur = ErreurAttendue{.api = false}});
    }

    void erreurs()
    {
        QFETCH(Cas, cas);
        // Same check as in requetes(); the difference lies in the row, which carries an expected
        // error in place of a result.
        verifierRequete<Depots>(cas);
    }

    // The lists are read when watched, dropped once nothing watches them, and read again for
    // another signed-in user.
    void listes()
    {
        // The answers are registered before anything listens, since the first subscription is what
        // sets off the requests.
        serveur->repondre("GET", "/api/v1/prestations", 200, "{\"data\": [" + prestationJson + "]}");
        serveur->repondre("GET", "/api/v1/formules", 200, "{\"data\": [" + formuleJson + "]}");
        serveur->repondre("GET", "/api/v1/personnel", 200, "{\"data\": [" + membreJson + "]}");
        // The container keeps a pointer to this clock, so the clock is declared first and outlives
        // it. The test does not move the time forward: the new fetches below come from
        // subscriptions and from the user's id alone.
        toolkit::FakeClock horloge;
        toolkit::ProviderContainer conteneur({.clock = &horloge});
        // Makes the lists go through the fixture's client, and so to the test server.
        conteneur.overrideWithValue(httpProvider, http);
        // The user's id is watched and not just read, so that a later choisir() reaches the lists
        // that depend on it.
        conteneur.overrideWith(
            utilisateurIdProvider, [](toolkit::Ref &ref) { return ref.watch(idUtilisateurProvider); });

        // Subscribes to the three lists and returns the subscriptions; they last as long as the
        // vector that holds them. The callbacks are empty because the test looks at the values
        // through read().
        const auto lire = [&] {
            std::vector<toolkit::Subscription> abonnements;
            abonnements.push_back(conteneur.listen(prestationsProvider, [](const auto &) {}));
            abonnements.push_back(conteneur.listen(formulesProvider, [](const auto &) {}));
            abonnements.push_back(conteneur.listen(listePersonnelProvider, [](const auto &) {}));
            return abonnements;
        };
        // Counts the requests the server has received so far on one path. The count is cumulative,
        // hence 3, 6 and then 9 for the three lists together.
        const auto compter = [&](const char *chemin) {
            return serveur->requetes("GET", QStringLiteral("/api/v1/") + QLatin1String(chemin)).size();
        };

        auto abonnements = lire();
        // Waits for all three lists, since their answers may arrive in any order and value() is
        // used right after.
        QTRY_VERIFY(conteneur.read(listePersonnelProvider).hasValue()
            && conteneur.read(formulesProvider).hasValue() && conteneur.read(prestationsProvider).hasValue());
        QCOMPARE(resume(conteneur.read(prestationsProvider).value()), QString("3 Soin visage 6500 sauge"));
        QCOMPARE(resume(conteneur.read(formulesProvider).value()),
            QString("5 Cure éclat 5 séances · Soin visage"));
        QCOMPARE(resume(conteneur.read(listePersonnelProvider).value()),
            QString("9 Inès Durand praticien inactif"));
        // Every package, without the actives filter.
        QCOMPARE(serveur->requetes("GET", "/api/v1/formules").first().requeteBrute, QByteArray());

        // Drops the only subscriptions. The events are then run so that the unwatched lists can be
        // released before the next call; subscribing again too early could find the old values and
        // send nothing.
        abonnements.clear();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        abonnements = lire();
        // Three requests from the first reading and three from the second. A list kept alive in
        // between would leave the total below 6.
        QTRY_COMPARE(compter("personnel") + compter("formules") + compter("prestations"), 6);

        // The lists are still watched at this point, so the change of user alone must bring three
        // more requests, without a new subscription.
        conteneur.notifier(idUtilisateurProvider)->choisir(2);
        QTRY_COMPARE(compter("personnel") + compter("formules") + compter("prestations"), 9);
        // A request is counted when the server receives it, before the answer is decoded. Waiting
        // for the loads to end keeps them from still running when the container is destroyed.
        QTRY_VERIFY(!conteneur.read(listePersonnelProvider).isLoading()
            && !conteneur.read(formulesProvider).isLoading()
            && !conteneur.read(prestationsProvider).isLoading());
    }
};

// Repositories and providers need an event loop but no window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestCatalogueData)
#include "tst_catalogue_data.moc"
