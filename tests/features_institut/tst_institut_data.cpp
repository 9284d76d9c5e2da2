/*
 * Checks the HTTP repository of the institute against a loopback server, from a single table of
 * cases. Each case gives the request expected, the answer served, a call on the repository and the
 * text its result must give. The table feeds two tests: one for the exact request and the reading
 * of a good answer, the other for four kinds of failure. Since each call reduces its result to a
 * string, operations with different return types share the same checks.
 */
#include "features/institut/data/http_institut_repository.h"

#include "support/monde_providers.h"
#include "support/reponses_exemple.h"

using Cas = CasOperation<InstitutRepository>;
// QTest::addColumn and QFETCH need both types known to the meta-type system, so the declarations
// precede their first use.
Q_DECLARE_METATYPE(Cas)
Q_DECLARE_METATYPE(Echec)

namespace {

// Ten cases, hence ten rows for requetes and forty for echecs, which crosses each case with four
// failures.
std::vector<Cas> cas()
{
    return {
        {"informations", "GET", "/institut", "", "", exemple::institut,
            [](InstitutRepository &r) -> QCoro::Task<QString> { co_return (co_await r.informations()).nom; },
            "Belle Époque"},
        {"modifier les informations", "PATCH", "/institut", "",
            R"({"nom": "Belle Époque", "site_web": null, "ville": "Rennes"})", exemple::institut,
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                // The body is compared byte for byte, so the fields must leave in this order, and
                // the nullopt must be sent as an explicit null rather than dropped.
                InstitutRepository::Champs champs{{QStringLiteral("nom"), QStringLiteral("Belle Époque")},
                    {QStringLiteral("site_web"), std::nullopt},
                    {QStringLiteral("ville"), QStringLiteral("Rennes")}};
                co_return *(co_await r.modifierInformations(std::move(champs))).ville;
            },
            "Rennes"},
        {"calcom", "GET", "/calcom", "", "", exemple::calcom,
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                // Dereferenced without a test, so the sample answer must hold a synchronisation
                // error.
                co_return *(co_await r.calcom()).erreurSynchronisation;
            },
            "Clé refusée"},
        {"enregistrer la cle", "PUT", "/calcom/cle-api", "", R"({"cle_api": "cal_live_0123"})",
            R"({"data": {"types_evenements": 4}})",
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                const QString cle = QStringLiteral("cal_live_0123");
                co_return QString::number(co_await r.enregistrerCleApi(cle));
            },
            "4"},
        {"types d'evenements", "GET", "/calcom/types-evenements", "", "", exemple::typesEvenements,
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                // The ids are joined in the order received: "55,54" would fail if the repository
                // sorted them.
                co_return ids(co_await r.typesEvenements());
            },
            "55,54"},
        {"associer", "PUT", "/calcom/types-evenements/55", "", R"({"prestation_id": 3})", "",
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                // There is no result to describe, so "ok" only tells that the call ended without
                // an exception. The closing false of the case says that the answer is not read: a
                // malformed one must then leave the call successful.
                co_await r.associer(55, 3);
                co_return QStringLiteral("ok");
            },
            "ok", false},
        {"dissocier", "PUT", "/calcom/types-evenements/55", "", R"({"prestation_id": null})", "",
            [](InstitutRepository &r) -> QCoro::Task<QString> {
                // Removing the link uses the same call: the missing id has to be sent as null.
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
                // Two different numbers make a swap visible: it would give "6/1".
                co_return QStringLiteral("%1/%2").arg(s.erreurs).arg(s.traites);
            },
            "1/6"},
        {"evenements", "GET", "/calcom/evenements", "", "", exemple::evenementsCalcom,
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
        // This field name goes into the 422 answer of every case, even for operations that send no
        // key, because the repository must pass on field names as received.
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

// The event loop is needed for the network, but no widget is, so the test runs without a display.
QTEST_GUILESS_MAIN(TestInstitutData)
#include "tst_institut_data.moc"
