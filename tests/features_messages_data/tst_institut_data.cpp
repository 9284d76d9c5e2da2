/*
 * Checks the HTTP repository of the institute and of Cal.com through one table of cases. A case
 * holds the expected request, the answer to give, a coroutine that calls the operation, and the
 * text its result must reduce to. The same table feeds two tests: requetes() for the normal
 * exchange and echecs() for failures, so an operation added to cas() is covered by both. The
 * shared helpers add the columns and rows and run the checks.
 */
#include "features/institut/data/http_institut_repository.h"

#include "cas_repository.h"

using Cas = CasOperation<InstitutRepository>;
// Both types travel through QFETCH, so they must be declared as meta-types before the test class
// uses them.
Q_DECLARE_METATYPE(Cas)
Q_DECLARE_METATYPE(Echec)

namespace {

const QByteArray kInstitut = R"({"data": {"id": 1, "code": "K7P2QX", "nom": "Belle Époque", "email": null,
  "telephone": "02 99 00 11 22", "site_web": null, "adresse": null, "code_postal": null, "ville": "Rennes",
  "siret": null, "numero_tva": null}})";

const QByteArray kCalcom
    = R"({"data": {"cle_api_configuree": true, "secret_webhook_configure": false, )"
      R"("url_webhook": "https://api.example.test/webhooks/calcom", "synchronise_le": null, )"
      R"("erreur_synchronisation": "Clé refusée", "evenements_a_activer": ["BOOKING_CREATED"]}})";

// Between the two entries, duree_minutes, masque and prestation_id are each set once and null
// once, so parsing meets both forms. The ids are not in ascending order, which lets the case below
// show that the order of the answer is kept.
const QByteArray kTypes = R"({"data": [
  {"id": 55, "titre": "Massage", "slug": "massage", "duree_minutes": 60, "masque": null, "prestation_id": 3},
  {"id": 54, "titre": "Soin", "slug": "soin", "duree_minutes": null, "masque": true, "prestation_id": null}]})";

const QByteArray kEvenements = R"({"data": [
  {"id": 9, "declencheur": "BOOKING_CREATED", "statut": "traite", "message": null, "rendez_vous_id": 12,
   "recu_le": "2025-03-09T16:00:00Z", "source": "synchro"}]})";

// Each row gives the name, method, path, query, body sent, answer, call and expected text, in that
// order. Results are reduced to a QString so that operations of different return types fit one
// table. The closing false marks the rows whose operation returns nothing and whose answer is
// empty.
std::vector<Cas> cas()
{
    return {
        {"informations", "GET", "/institut", "", "", kInstitut,
            [](InstitutRepository &r) -> QCoro::Task<QString> { co_return (co_await r.informations()).nom; },
            "Belle Époque"},
        {"modifier les informations", "PATCH", "/institut", "",
            R"({"nom": "Belle Époque", "site_web": null, "ville": "Rennes"})", kInstitut,
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                // A field mapped to std::nullopt is sent as null, while a field missing from the
                // map is not sent at all: the expected body has these three keys and no other.
                InstitutRepository::Champs champs{{QStringLiteral("nom"), QStringLiteral("Belle Époque")},
                    {QStringLiteral("site_web"), std::nullopt},
                    {QStringLiteral("ville"), QStringLiteral("Rennes")}};
                // The result is read from the answer, kInstitut, not from the fields sent. The
                // dereference needs the answer to carry a non-null ville.
                co_return *(co_await r.modifierInformations(std::move(champs))).ville;
            },
            "Rennes"},
        {"calcom", "GET", "/calcom", "", "", kCalcom,
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                // Relies on kCalcom giving a non-null erreur_synchronisation; with null there, the
                // optional would be empty and must not be dereferenced.
                co_return *(co_await r.calcom()).erreurSynchronisation;
            },
            "Clé refusée"},
        {"enregistrer la cle", "PUT", "/calcom/cle-api", "", R"({"cle_api": "cal_live_0123"})",
            R"({"data": {"types_evenements": 4}})",
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                const QString cle = QStringLiteral("cal_live_0123");
                // The operation gives back the number found under types_evenements, here 4, and
                // not the key.
                co_return QString::number(co_await r.enregistrerCleApi(cle));
            },
            "4"},
        {"types d'evenements", "GET", "/calcom/types-evenements", "", "", kTypes,
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                co_return ids(co_await r.typesEvenements());
            },
            "55,54"},
        {"associer", "PUT", "/calcom/types-evenements/55", "", R"({"prestation_id": 3})", "",
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                // With nothing to return, the fixed text is reached only if the awaited call ends
                // without throwing.
                co_await r.associer(55, 3);
                co_return QStringLiteral("ok");
            },
            "ok", false},
        {"dissocier", "PUT", "/calcom/types-evenements/55", "", R"({"prestation_id": null})", "",
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                // Removing the link uses the same PUT as setting it, with an explicit null in the
                // body.
                co_await r.associer(55, std::nullopt);
                co_return QStringLiteral("ok");
            },
            "ok", false},
        {"generer le secret", "POST", "/calcom/secret-webhook", "", "",
            R"({"data": {"secret": "whsec_abc"}})",
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                co_return co_await r.genererSecretWebhook();
            },
            "whsec_abc"},
        {"synchroniser", "POST", "/calcom/synchroniser", "", "", R"({"data": {"erreurs": 1, "traites": 6}})",
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                const ResultatSynchronisation s = co_await r.synchroniserCalcom();
                // Errors come first, then processed events: 1 and 6 give "1/6", so swapped fields
                // would be noticed.
                co_return QStringLiteral("%1/%2").arg(s.erreurs).arg(s.traites);
            },
            "1/6"},
        {"evenements", "GET", "/calcom/evenements", "", "", kEvenements,
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                co_return ids(co_await r.evenementsCalcom());
            },
            "9"},
    };
}

} // namespace

class TestInstitutData : public QObject {
    Q_OBJECT
private slots:
    void requetes_data()
    {
        colonnesCas<Cas>();
        for (const Cas &c : cas())
            ajouterCas(c);
    }
    void requetes()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpInstitutRepository>(cas);
    }

    void echecs_data()
    {
        colonnesEchecs<Cas>();
        // Each case gets the same field name, cle_api, including those whose body has no such
        // field.
        for (const Cas &c : cas())
            ajouterEchecs(c, QStringLiteral("cle_api"));
    }
    void echecs()
    {
        QFETCH(Cas, cas);
        QFETCH(Echec, echec);
        QFETCH(QString, champ);
        verifierEchec<HttpInstitutRepository>(cas, echec, champ);
    }
};

QTEST_GUILESS_MAIN(TestInstitutData)
#include "tst_institut_data.moc"
