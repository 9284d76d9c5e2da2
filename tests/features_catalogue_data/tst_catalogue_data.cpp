#include "core/api/api_exception.h"
#include "core/api/client_http.h"
#include "core/api/http_provider.h"
#include "features/auth/session_controleur.h"
#include "features/formules/data/formules_repository.h"
#include "features/formules/data/http_formules_repository.h"
#include "features/personnel/data/http_personnel_repository.h"
#include "features/personnel/data/personnel_repository.h"
#include "features/prestations/data/http_prestations_repository.h"
#include "features/prestations/data/prestations_repository.h"
#include "support/attente.h"
#include "support/json_test.h"
#include "support/serveur_http_test.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/json/json.h"
#include "toolkit/providers/providers.h"

#include <QTest>

using Parametres = QList<std::pair<QString, QString>>;

namespace {

struct Depots {
    HttpPrestationsRepository prestations;
    HttpFormulesRepository formules;
    HttpPersonnelRepository personnel;
};

using Operation = std::function<QCoro::Task<QString>(Depots &)>;

const QByteArray prestationJson = R"({"id": 3, "nom": "Soin visage", "categorie": "Visage",
    "description": null, "duree_minutes": 60, "prix": 6500, "is_active": true,
    "calcom_event_type_id": null, "couleur_agenda": "sauge"})";
const QByteArray formuleJson = R"({"id": 5, "nom": "Cure éclat", "description": null, "prix": 30000,
    "seances": 5, "prestations": [{"prestation_id": 3, "nom": "Soin visage", "prix_unitaire": 6500}],
    "validite_jours": 365, "is_active": true})";
const QByteArray membreJson = R"({"id": 9, "nom": "Durand", "prenom": "Inès", "email": "ines@exemple.fr",
    "telephone": null, "role": "praticien", "role_libelle": "Praticienne", "is_active": false})";

QByteArray data(const QByteArray &json)
{
    return "{\"data\": " + json + "}";
}

QString resume(const Prestation &p)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(p.id)
        .arg(p.nom)
        .arg(p.prix)
        .arg(p.couleur ? couleur_agenda::api(*p.couleur) : QStringLiteral("-"));
}

QString resume(const Formule &f)
{
    return QStringLiteral("%1 %2 %3").arg(f.id).arg(f.nom).arg(f.resumeSeances());
}

QString resume(const Utilisateur &u)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(u.id)
        .arg(u.nomComplet(), role::api(u.role), u.isActive ? "actif" : "inactif");
}

template <class R> QString resume(const std::vector<R> &liste)
{
    QStringList elements;
    for (const R &r : liste)
        elements.append(resume(r));
    return elements.join(QStringLiteral(" | "));
}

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

DonneesFormule donneesFormule()
{
    DonneesFormule d;
    d.nom = QStringLiteral("Cure éclat");
    d.prix = 30000;
    d.seances = 5;
    d.prestations = {8, 3};
    return d;
}

class IdUtilisateur : public toolkit::Notifier<std::optional<int>> {
public:
    std::optional<int> build(toolkit::Ref &) override { return 1; }
    void choisir(std::optional<int> id) { setState(id); }
};
const auto idUtilisateurProvider = toolkit::NotifierProvider<IdUtilisateur>(toolkit::KeepForRun);

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(ServeurHttpTest::Reponse)

class TestCatalogueData : public QObject {
    Q_OBJECT

    std::unique_ptr<ServeurHttpTest> serveur;
    std::shared_ptr<ClientHttp> http;

private slots:
    void init()
    {
        serveur = std::make_unique<ServeurHttpTest>();
        http = std::make_shared<ClientHttp>(serveur->urlApi());
    }

    void cleanup()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        http.reset();
        serveur.reset();
    }

    void requetes_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<Parametres>("parametres");
        QTest::addColumn<QByteArray>("corps");
        QTest::addColumn<QByteArray>("reponse");
        QTest::addColumn<QString>("resultat");

        const auto rien = QByteArray();
        // Services.
        QTest::newRow("prestations: lister") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.prestations.lister());
        }) << QByteArray("GET") << "/api/v1/prestations"
                                             << Parametres{} << rien
                                             << QByteArray(R"({"data": [)" + prestationJson
                                                    + R"(, {"id": 4, "nom": "Épilation", "duree_minutes": 15,
                "prix": 1200, "is_active": false, "couleur_agenda": "vert"}]})")
                                             << "3 Soin visage 6500 sauge | 4 Épilation 1200 -";
        QTest::newRow("prestations: creer") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.prestations.creer(donneesPrestation()));
        }) << QByteArray("POST") << "/api/v1/prestations"
                                            << Parametres{}
                                            << QByteArray(R"({"nom": "Soin visage", "categorie": null,
            "description": "Nettoyage et masque", "duree_minutes": 60, "prix": 6500, "is_active": false})")
                                            << data(prestationJson) << "3 Soin visage 6500 sauge";
        QTest::newRow("prestations: modifier") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.prestations.modifier(3, donneesPrestation()));
        }) << QByteArray("PUT") << "/api/v1/prestations/3"
                                               << Parametres{}
                                               << QByteArray(R"({"nom": "Soin visage", "categorie": null,
            "description": "Nettoyage et masque", "duree_minutes": 60, "prix": 6500, "is_active": false})")
                                               << data(prestationJson) << "3 Soin visage 6500 sauge";
        QTest::newRow("prestations: supprimer") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_await d.prestations.supprimer(3);
            co_return QString();
        }) << QByteArray("DELETE") << "/api/v1/prestations/3"
                                                << Parametres{} << rien << rien << QString();
        QTest::newRow("prestations: ordonner") << Operation([](Depots &d) -> QCoro::Task<QString> {
            std::vector<int> ids{8, 3, 12, 1};
            co_await d.prestations.ordonner(std::move(ids));
            co_return QString();
        }) << QByteArray("PUT") << "/api/v1/prestations/ordre"
                                               << Parametres{} << QByteArray(R"({"ids": [8, 3, 12, 1]})")
                                               << rien << QString();
        QTest::newRow("prestations: couleur") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.prestations.choisirCouleur(3, CouleurAgenda::sauge));
        }) << QByteArray("PATCH") << "/api/v1/prestations/3"
                                              << Parametres{} << QByteArray(R"({"couleur_agenda": "sauge"})")
                                              << data(prestationJson) << "3 Soin visage 6500 sauge";
        QTest::newRow("prestations: couleur automatique")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   co_return resume(co_await d.prestations.choisirCouleur(3, std::nullopt));
               })
            << QByteArray("PATCH") << "/api/v1/prestations/3" << Parametres{}
            << QByteArray(R"({"couleur_agenda": null})") << data(prestationJson)
            << "3 Soin visage 6500 sauge";
        // Packages.
        QTest::newRow("formules: lister tout")
            << Operation(
                   [](Depots &d) -> QCoro::Task<QString> { co_return resume(co_await d.formules.lister()); })
            << QByteArray("GET") << "/api/v1/formules" << Parametres{} << rien
            << QByteArray(R"({"data": [)" + formuleJson + "]}") << "5 Cure éclat 5 séances · Soin visage";
        QTest::newRow("formules: lister les actives") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.formules.lister(true));
        }) << QByteArray("GET") << "/api/v1/formules" << Parametres{{"actives", "1"}}
                                                      << rien << QByteArray(R"({"data": []})") << QString();
        QTest::newRow("formules: creer")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   co_return resume(co_await d.formules.creer(donneesFormule()));
               })
            << QByteArray("POST") << "/api/v1/formules" << Parametres{}
            << QByteArray(R"({"nom": "Cure éclat", "description": null, "prix": 30000,
            "seances": 5, "validite_jours": null, "is_active": true, "prestations": [8, 3]})")
            << data(formuleJson) << "5 Cure éclat 5 séances · Soin visage";
        QTest::newRow("formules: modifier")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   co_return resume(co_await d.formules.modifier(5, donneesFormule()));
               })
            << QByteArray("PUT") << "/api/v1/formules/5" << Parametres{}
            << QByteArray(R"({"nom": "Cure éclat", "description": null, "prix": 30000,
            "seances": 5, "validite_jours": null, "is_active": true, "prestations": [8, 3]})")
            << data(formuleJson) << "5 Cure éclat 5 séances · Soin visage";
        QTest::newRow("formules: supprimer") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_await d.formules.supprimer(5);
            co_return QString();
        }) << QByteArray("DELETE") << "/api/v1/formules/5"
                                             << Parametres{} << rien << rien << QString();
        QTest::newRow("formules: ordonner, archivées comprises")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   std::vector<int> ids{5, 2, 7};
                   co_await d.formules.ordonner(std::move(ids));
                   co_return QString();
               })
            << QByteArray("PUT") << "/api/v1/formules/ordre" << Parametres{}
            << QByteArray(R"({"ids": [5, 2, 7]})") << rien << QString();
        QTest::newRow("formules: vendre au prix de la formule")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   co_await d.formules.vendre(12, 5, ModePaiement::cb);
                   co_return QString();
               })
            << QByteArray("POST") << "/api/v1/clients/12/forfaits" << Parametres{}
            << QByteArray(R"({"formule_id": 5, "mode_paiement": "cb"})") << QByteArray(R"({"data": null})")
            << QString();
        QTest::newRow("formules: vendre par carte cadeau, prix au-delà de 2^31 centimes")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   co_await d.formules.vendre(12, 5, ModePaiement::carteCadeau, Q_INT64_C(3000000000));
                   co_return QString();
               })
            << QByteArray("POST") << "/api/v1/clients/12/forfaits" << Parametres{}
            << QByteArray(R"({"formule_id": 5, "mode_paiement": "carte_cadeau", "prix_paye": 3000000000})")
            << rien << QString();
        // Staff.
        QTest::newRow("personnel: lister")
            << Operation(
                   [](Depots &d) -> QCoro::Task<QString> { co_return resume(co_await d.personnel.lister()); })
            << QByteArray("GET") << "/api/v1/personnel" << Parametres{} << rien
            << QByteArray(R"({"data": [)" + membreJson + "]}") << "9 Inès Durand praticien inactif";
        QTest::newRow("personnel: rôle seul") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.personnel.mettreAJour(9, std::nullopt, Role::praticien));
        }) << QByteArray("PATCH") << "/api/v1/personnel/9"
                                              << Parametres{} << QByteArray(R"({"role": "praticien"})")
                                              << data(membreJson) << "9 Inès Durand praticien inactif";
        QTest::newRow("personnel: désactivé seul") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.personnel.mettreAJour(9, false));
        }) << QByteArray("PATCH") << "/api/v1/personnel/9"
                                                   << Parametres{} << QByteArray(R"({"is_active": false})")
                                                   << data(membreJson) << "9 Inès Durand praticien inactif";
        QTest::newRow("personnel: les deux") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.personnel.mettreAJour(9, true, Role::admin));
        }) << QByteArray("PATCH") << "/api/v1/personnel/9"
                                             << Parametres{}
                                             << QByteArray(R"({"is_active": true, "role": "admin"})")
                                             << data(membreJson) << "9 Inès Durand praticien inactif";
        // The answer of a staff colour is not read.
        QTest::newRow("personnel: couleur") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_await d.personnel.choisirCouleur(9, CouleurAgenda::lavande);
            co_return QString();
        }) << QByteArray("PATCH") << "/api/v1/personnel/9"
                                            << Parametres{} << QByteArray(R"({"couleur_agenda": "lavande"})")
                                            << QByteArray("ok") << QString();
        QTest::newRow("personnel: couleur automatique")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   co_await d.personnel.choisirCouleur(9, std::nullopt);
                   co_return QString();
               })
            << QByteArray("PATCH") << "/api/v1/personnel/9" << Parametres{}
            << QByteArray(R"({"couleur_agenda": null})") << rien << QString();
    }

    void requetes()
    {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, methode);
        QFETCH(QString, chemin);
        QFETCH(Parametres, parametres);
        QFETCH(QByteArray, corps);
        QFETCH(QByteArray, reponse);
        QFETCH(QString, resultat);

        serveur->repondre(methode, chemin, reponse.isEmpty() ? 204 : 200, reponse);
        Depots depots{
            HttpPrestationsRepository(http), HttpFormulesRepository(http), HttpPersonnelRepository(http)};
        const auto obtenu = attendre(operation(depots));
        QVERIFY2(obtenu.valeur, qPrintable(obtenu.description()));
        QCOMPARE(*obtenu.valeur, resultat);

        QCOMPARE(serveur->requetes().size(), 1);
        const auto requete = serveur->derniere();
        QCOMPARE(requete.methode, methode);
        QCOMPARE(requete.chemin, chemin);
        QCOMPARE(requete.parametres, parametres);
        if (corps.isEmpty())
            QVERIFY(requete.corps.isEmpty());
        else
            QCOMPARE_JSON(requete.json, corps.toStdString());
    }

    void erreurs_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QByteArray>("methode");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<ServeurHttpTest::Reponse>("reponse");
        QTest::addColumn<int>("statut"); // -1: no status; 0: not an ApiException
        QTest::addColumn<QString>("code");

        QTest::newRow("prestation encore utilisée")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   co_await d.prestations.supprimer(3);
                   co_return QString();
               })
            << QByteArray("DELETE") << "/api/v1/prestations/3"
            << ServeurHttpTest::Reponse{.statut = 409,
                   .corps
                   = R"({"message": "Cette prestation est utilisée.", "error": "prestation_utilisee"})"}
            << 409 << "prestation_utilisee";
        QTest::newRow("vente refusée")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   co_await d.formules.vendre(12, 5, ModePaiement::especes, 100);
                   co_return QString();
               })
            << QByteArray("POST") << "/api/v1/clients/12/forfaits"
            << ServeurHttpTest::Reponse{.statut = 422,
                   .corps = R"({"message": "Non", "errors": {"prix_paye": ["Trop bas."]}})"}
            << 422 << QString();
        QTest::newRow("personnel sans réponse") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.personnel.mettreAJour(9, true));
        }) << QByteArray("PATCH") << "/api/v1/personnel/9"
                                                << ServeurHttpTest::Reponse{.fermer = true} << -1
                                                << QString();
        QTest::newRow("formules en 500 sans JSON") << Operation([](Depots &d) -> QCoro::Task<QString> {
            co_return resume(co_await d.formules.lister());
        }) << QByteArray("GET") << "/api/v1/formules"
                                                   << ServeurHttpTest::Reponse{.statut = 500,
                                                          .corps = "Bad gateway",
                                                          .entetes = {{"Content-Type", "text/plain"}}}
                                                   << 500 << QString();
        QTest::newRow("membre incomplet")
            << Operation(
                   [](Depots &d) -> QCoro::Task<QString> { co_return resume(co_await d.personnel.lister()); })
            << QByteArray("GET") << "/api/v1/personnel"
            << ServeurHttpTest::Reponse{.corps = R"({"data": [{"id": 9, "nom": "Durand"}]})"} << 0
            << QString();
        QTest::newRow("liste de prestations qui n'en est pas une")
            << Operation([](Depots &d) -> QCoro::Task<QString> {
                   co_return resume(co_await d.prestations.lister());
               })
            << QByteArray("GET") << "/api/v1/prestations"
            << ServeurHttpTest::Reponse{.corps = R"({"data": {"id": 3}})"} << 0 << QString();
    }

    void erreurs()
    {
        QFETCH(Operation, operation);
        QFETCH(QByteArray, methode);
        QFETCH(QString, chemin);
        QFETCH(ServeurHttpTest::Reponse, reponse);
        QFETCH(int, statut);
        QFETCH(QString, code);

        serveur->repondre(methode, chemin, reponse);
        Depots depots{
            HttpPrestationsRepository(http), HttpFormulesRepository(http), HttpPersonnelRepository(http)};
        const auto obtenu = attendre(operation(depots));
        QVERIFY(obtenu.termine && !obtenu.valeur);
        if (statut == 0) {
            QVERIFY2(obtenu.erreur<toolkit::json::MalformedAnswer>(), qPrintable(obtenu.description()));
            return;
        }
        const auto api = obtenu.erreur<ApiException>();
        QVERIFY2(api, qPrintable(obtenu.description()));
        QCOMPARE(api->statut(), statut < 0 ? std::nullopt : std::optional<int>(statut));
        QCOMPARE(api->code(), code.isEmpty() ? std::nullopt : std::optional(code));
    }

    // The lists are read when watched, dropped once nothing watches them, and read again for
    // another signed-in user.
    void listes()
    {
        serveur->repondre("GET", "/api/v1/prestations", 200, "{\"data\": [" + prestationJson + "]}");
        serveur->repondre("GET", "/api/v1/formules", 200, "{\"data\": [" + formuleJson + "]}");
        serveur->repondre("GET", "/api/v1/personnel", 200, "{\"data\": [" + membreJson + "]}");
        toolkit::FakeClock horloge;
        toolkit::ProviderContainer conteneur({.clock = &horloge});
        conteneur.overrideWithValue(httpProvider, http);
        conteneur.overrideWith(
            utilisateurIdProvider, [](toolkit::Ref &ref) { return ref.watch(idUtilisateurProvider); });

        const auto lire = [&] {
            std::vector<toolkit::Subscription> abonnements;
            abonnements.push_back(conteneur.listen(prestationsProvider, [](const auto &) {}));
            abonnements.push_back(conteneur.listen(formulesProvider, [](const auto &) {}));
            abonnements.push_back(conteneur.listen(listePersonnelProvider, [](const auto &) {}));
            return abonnements;
        };
        const auto compter = [&](const char *chemin) {
            return serveur->requetes("GET", QStringLiteral("/api/v1/") + QLatin1String(chemin)).size();
        };

        auto abonnements = lire();
        QTRY_VERIFY(conteneur.read(listePersonnelProvider).hasValue()
            && conteneur.read(formulesProvider).hasValue() && conteneur.read(prestationsProvider).hasValue());
        QCOMPARE(resume(conteneur.read(prestationsProvider).value()), QString("3 Soin visage 6500 sauge"));
        QCOMPARE(resume(conteneur.read(formulesProvider).value()),
            QString("5 Cure éclat 5 séances · Soin visage"));
        QCOMPARE(resume(conteneur.read(listePersonnelProvider).value()),
            QString("9 Inès Durand praticien inactif"));
        // Every package, without the actives filter.
        QCOMPARE(serveur->requetes("GET", "/api/v1/formules").first().requeteBrute, QByteArray());

        abonnements.clear();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        abonnements = lire();
        QTRY_COMPARE(compter("personnel") + compter("formules") + compter("prestations"), 6);

        conteneur.notifier(idUtilisateurProvider)->choisir(2);
        QTRY_COMPARE(compter("personnel") + compter("formules") + compter("prestations"), 9);
        QTRY_VERIFY(!conteneur.read(listePersonnelProvider).isLoading()
            && !conteneur.read(formulesProvider).isLoading()
            && !conteneur.read(prestationsProvider).isLoading());
    }
};

QTEST_GUILESS_MAIN(TestCatalogueData)
#include "tst_catalogue_data.moc"
