/*
 * Checks the HTTP repository of unavailabilities row by row: each row pairs one repository call
 * with the request it must send, the answer given to it and the outcome expected. The calls are
 * coroutines that turn their result into a short text, so operations with different return types
 * fit in one table. One table holds the calls that succeed and the other those that must fail, and
 * both are handed to the same checking function. Failures are split between errors reported as API
 * errors and answers that arrive with a success status but cannot be read.
 */
#include "features/rendez_vous/data/http_indisponibilites_repository.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "fixtures_indisponibilites.h"
#include "support/cas_repository.h"

#include <QTest>

using Cas = CasOperation<IndisponibilitesRepository>;
using Operation = Appel<IndisponibilitesRepository>;
using Parametres = ParametresRequete;

Q_DECLARE_METATYPE(Cas)

namespace {

// Builds the time in the zone of the machine, since no zone is passed. The rows expect 9:00 on 3
// March to be sent as 08:00Z and 09:30Z on 24 December to be shown as 10:30, so they hold where
// winter time is one hour ahead of UTC.
QDateTime local(int a, int m, int j, int h, int min)
{
    return QDateTime(QDate(a, m, j), QTime(h, min));
}

// Yields texts such as "9 absence bloquee", using the back end's own words for the type and the
// Cal.com state, so a wrongly read enum value shows up in the comparison.
QString resume(const Indisponibilite &i)
{
    return QStringLiteral("%1 %2 %3")
        .arg(i.id)
        .arg(type_indisponibilite::api(i.type), etat_calcom_indisponibilite::api(i.etatCalcom));
}

// The record, then each concerned appointment as "id client at local time with practitioner".
QString resume(const IndisponibiliteEnregistree &e)
{
    // The record always comes first, so an empty list of appointments gives its text alone, with
    // no separator. The four texts go through a single arg call, which replaces them in one pass:
    // a percent sign inside a name would not be taken for a place marker. A missing practitioner
    // becomes "-".
    QStringList out{resume(e.indisponibilite)};
    for (const RendezVousConcerne &r : e.rendezVousConcernes)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r.id)
                   .arg(r.client, r.debut.toString(QStringLiteral("dd/MM HH:mm")), r.prestation,
                       r.praticien.value_or(QStringLiteral("-")));
    return out.join(QStringLiteral(" | "));
}

// Input for a whole-day closing, with two values that must not reach the request as they are: the
// note made of blanks is expected as null, and the user id 7 does not appear in the expected body.
// The end is midnight at the start of 26 December and is sent as date_fin 2025-12-26, so it names
// the last day itself and not the day after.
DonneesIndisponibilite fermetureDeNoel()
{
    DonneesIndisponibilite d;
    d.type = TypeIndisponibilite::fermeture;
    d.motif = MotifIndisponibilite::conges;
    d.journeeEntiere = true;
    d.debut = local(2025, 12, 24, 0, 0);
    d.fin = local(2025, 12, 26, 0, 0);
    d.userIds = {7};
    d.note = QStringLiteral("   ");
    return d;
}

// Input for an absence with hours, the counterpart of the closing: here the user ids are sent, the
// times are converted to UTC and the note loses its outer spaces, leaving "Salon pro".
DonneesIndisponibilite absenceDeDeuxHeures()
{
    DonneesIndisponibilite d;
    d.type = TypeIndisponibilite::absence;
    d.motif = MotifIndisponibilite::formation;
    d.journeeEntiere = false;
    d.debut = local(2025, 3, 3, 9, 0);
    d.fin = local(2025, 3, 3, 11, 0);
    d.userIds = {7, 8};
    d.note = QStringLiteral("  Salon pro ");
    return d;
}

// The first appointment is complete; the second has a null first name and a null practitioner,
// which must be accepted. They are expected as "Morel", without a leading space, and as "-".
const QByteArray kConcernes = R"([
  {"id": 12, "debut": "2025-12-24T09:30:00Z", "client": {"prenom": "Camille", "nom": "Morel"},
   "praticien": {"prenom": "Inès"}, "prestation": {"nom": "Massage"}},
  {"id": 13, "debut": "2025-12-26T15:00:00Z", "client": {"prenom": null, "nom": "Morel"},
   "praticien": null, "prestation": {"nom": "Soin visage"}}])";

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data, and runs it once for each
// row that one adds. Renaming a slot therefore means renaming its partner too.
class TestIndisponibilitesRepository : public QObject {
    Q_OBJECT
private slots:
    void requests_data()
    {
        // Qt Test needs the columns to be defined before the first row is added, so this call
        // stays at the top.
        colonnesCas<Cas>();

        using fixtures::indisponibilite;

        // The answer lists id 9 before id 4 and the expected text keeps that order, so sorting the
        // list in the repository would break this row. The two dates travel as query parameters in
        // ISO form, with no request body.
        ajouterCas(Cas{.nom = "lister",
            .methode = QByteArray("GET"),
            .chemin = "/indisponibilites",
            .corps = QByteArray(),
            .reponse = QByteArray(R"({"data": [)") + indisponibilite(9, "absence", "bloquee") + ", "
                + indisponibilite(4) + "]}",
            .appel = Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                const QDate du(2025, 2, 24);
                const QDate au(2025, 4, 6);
                const std::vector<Indisponibilite> liste = co_await r.lister(du, au);
                QStringList out;
                for (const Indisponibilite &i : liste)
                    out << resume(i);
                co_return out.join(QStringLiteral(", "));
            }),
            .resultat = "9 absence bloquee, 4 fermeture terminee",
            .statut = 200,
            .parametres = Parametres{{"du", "2025-02-24"}, {"au", "2025-04-06"}},
            .comparaison = ComparaisonCorps::json});

        // A whole-day record is sent with date_debut and date_fin and without debut, fin or
        // user_ids. The answer holds the record under data and the appointments beside it, not
        // inside it.
        ajouterCas(Cas{.nom = "creer a whole-day closing",
            .methode = QByteArray("POST"),
            .chemin = "/indisponibilites",
            .corps = QByteArray(R"({"type": "fermeture", "motif": "conges", "journee_entiere": true,
                   "date_debut": "2025-12-24", "date_fin": "2025-12-26", "note": null})"),
            .reponse = QByteArray(R"({"data": )") + indisponibilite(20) + R"(, "rendez_vous_concernes": )"
                + kConcernes + "}",
            .appel = Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                const IndisponibiliteEnregistree e = co_await r.creer(fermetureDeNoel());
                co_return resume(e);
            }),
            .resultat = QString::fromUtf8("20 fermeture terminee | 12 Camille Morel 24/12 10:30 Massage Inès"
                                          " | 13 Morel 26/12 16:00 Soin visage -"),
            .statut = 201,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});

        // A record with hours is sent with debut and fin as UTC times with milliseconds: 9:00 to
        // 11:00 local becomes 08:00 to 10:00. The null list of concerned appointments in the
        // answer is read as an empty one, so the result is the record's text alone.
        ajouterCas(Cas{.nom = "modifier an absence of two hours",
            .methode = QByteArray("PUT"),
            .chemin = "/indisponibilites/20",
            .corps = QByteArray(R"({"type": "absence", "motif": "formation", "journee_entiere": false,
                   "debut": "2025-03-03T08:00:00.000Z", "fin": "2025-03-03T10:00:00.000Z",
                   "user_ids": [7, 8], "note": "Salon pro"})"),
            .reponse = QByteArray(R"({"data": )") + indisponibilite(20, "absence", "en_cours")
                + R"(, "rendez_vous_concernes": null})",
            .appel = Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                const IndisponibiliteEnregistree e = co_await r.modifier(20, absenceDeDeuxHeures());
                co_return resume(e);
            }),
            .resultat = "20 absence en_cours",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
        // Here the key for the concerned appointments is absent instead of null, and the outcome
        // must be the same: an empty list and no error.
        ajouterCas(Cas{.nom = "modifier answered without concerned appointments",
            .methode = QByteArray("PUT"),
            .chemin = "/indisponibilites/21",
            .corps = QByteArray(R"({"type": "fermeture", "motif": "conges", "journee_entiere": true,
                   "date_debut": "2025-12-24", "date_fin": "2025-12-26", "note": null})"),
            .reponse = QByteArray(R"({"data": )") + indisponibilite(21) + "}",
            .appel = Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                const IndisponibiliteEnregistree e = co_await r.modifier(21, fermetureDeNoel());
                co_return resume(e);
            }),
            .resultat = "21 fermeture terminee",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});

        // A 204 answer has no body, so the repository must not try to read JSON from it. The text
        // "ok" is reached once the awaited call has ended without throwing.
        ajouterCas(Cas{.nom = "supprimer",
            .methode = QByteArray("DELETE"),
            .chemin = "/indisponibilites/22",
            .corps = QByteArray(),
            .reponse = QByteArray(),
            .appel = Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                co_await r.supprimer(22);
                co_return QStringLiteral("ok");
            }),
            .resultat = "ok",
            .statut = 204,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});

        // The POST carries no body, as the id in the path says it all. The answer is the whole
        // record, whose Cal.com state "partielle" has to come back in the result.
        ajouterCas(Cas{.nom = "synchroniser",
            .methode = QByteArray("POST"),
            .chemin = "/indisponibilites/23/synchroniser",
            .corps = QByteArray(),
            .reponse = QByteArray(R"({"data": )") + indisponibilite(23, "absence", "partielle") + "}",
            .appel = Operation([](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
                const Indisponibilite i = co_await r.synchroniser(23);
                co_return resume(i);
            }),
            .resultat = "23 absence partielle",
            .statut = 200,
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::json});
    }
    void requests()
    {
        QFETCH(Cas, cas);
        // The calls in the rows see the abstract repository; the concrete class under test is
        // named here and in the failures slot.
        verifierRequete<HttpIndisponibilitesRepository>(cas);
    }

    void failures_data()
    {
        colonnesCas<Cas>();

        // These calls are shared by the rows below. They still return a text to fit the Operation
        // type, but the rows set no expected result, since each call should end in an error before
        // returning.
        const Operation creer = [](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            const IndisponibiliteEnregistree e = co_await r.creer(absenceDeDeuxHeures());
            co_return resume(e);
        };
        const Operation synchroniser = [](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            const Indisponibilite i = co_await r.synchroniser(5);
            co_return resume(i);
        };
        const Operation supprimer = [](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            co_await r.supprimer(5);
            co_return QStringLiteral("ok");
        };
        const Operation lister = [](IndisponibilitesRepository &r) -> QCoro::Task<QString> {
            const QDate jour(2025, 3, 3);
            const std::vector<Indisponibilite> liste = co_await r.lister(jour, jour);
            co_return QString::number(liste.size());
        };
        const QByteArray post = "POST";
        const QString racine = "/indisponibilites";
        const QString synchro = "/indisponibilites/5/synchroniser";

        // The "error" key of the body becomes the error's code and "message" its text, while the
        // status comes from the HTTP answer.
        ajouterCas(Cas{.nom = "Cal.com out of reach",
            .methode = post,
            .chemin = synchro,
            .reponse = QByteArray(R"({"message": "Cal.com ne répond pas.", "error": "calcom_injoignable"})"),
            .appel = synchroniser,
            .statut = 502,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(502),
                .code = std::optional<QString>("calcom_injoignable"),
                .message = QString::fromUtf8("Cal.com ne répond pas.")}});
        // The server gives a list of messages for each field; the error is expected to hold one
        // text under "fin". With no "error" key in the body, the code stays empty instead of being
        // made up from the status.
        ajouterCas(Cas{.nom = "422 with field errors",
            .methode = post,
            .chemin = racine,
            .reponse
            = QByteArray(R"({"message": "La fin précède le début.", "errors": {"fin": ["Trop tôt."]}})"),
            .appel = creer,
            .statut = 422,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(422),
                .code = std::optional<QString>(),
                .message = QString::fromUtf8("La fin précède le début."),
                .champs = {{"fin", QString::fromUtf8("Trop tôt.")}}}});
        ajouterCas(Cas{.nom = "403 on a delete",
            .methode = QByteArray("DELETE"),
            .chemin = "/indisponibilites/5",
            .reponse = QByteArray(R"({"message": "Action réservée aux responsables."})"),
            .appel = supprimer,
            .statut = 403,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(403),
                .code = std::optional<QString>(),
                .message = QString::fromUtf8("Action réservée aux responsables.")}});
        // Status 0 with an empty answer plays a request that got no reply. It still counts as an
        // API error, but with no status, so code that handles these errors must not assume that
        // one is present.
        ajouterCas(Cas{.nom = "no answer",
            .methode = QByteArray("GET"),
            .chemin = racine,
            .reponse = QByteArray(),
            .appel = lister,
            .statut = 0,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
        // From here on the HTTP exchange itself succeeds and reading the body is what fails. Such
        // errors are expected with api false and without status, code or message. An empty list of
        // appointments does not make up for the missing record.
        ajouterCas(Cas{.nom = "saved answer without data",
            .methode = post,
            .chemin = racine,
            .reponse = QByteArray(R"({"rendez_vous_concernes": []})"),
            .appel = creer,
            .statut = 201,
            .erreur = ErreurAttendue{.api = false,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
        // Null or an absent key means no appointments, as the successful rows show, but a value of
        // another kind, here an object, must be an error and not pass for an empty list.
        ajouterCas(Cas{.nom = "concerned appointments not a list",
            .methode = post,
            .chemin = racine,
            .reponse
            = QByteArray(R"({"data": )") + fixtures::indisponibilite(1) + R"(, "rendez_vous_concernes": {}})",
            .appel = creer,
            .statut = 201,
            .erreur = ErreurAttendue{.api = false,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
        // The record under data is valid, yet one appointment that cannot be read makes the whole
        // call fail. The caller gets an error and not a shortened list, which would hide an
        // appointment.
        ajouterCas(Cas{.nom = "a concerned appointment without service",
            .methode = post,
            .chemin = racine,
            .reponse = QByteArray(R"({"data": )") + fixtures::indisponibilite(1)
                + R"(, "rendez_vous_concernes": [{"id": 3, "debut": "2025-03-03T08:00:00Z", "client": {}}]})",
            .appel = creer,
            .statut = 201,
            .erreur = ErreurAttendue{.api = false,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
        // The element has an id and nothing else. One bad element fails the whole list instead of
        // being skipped.
        ajouterCas(Cas{.nom = "list element fails its reading",
            .methode = QByteArray("GET"),
            .chemin = racine,
            .reponse = QByteArray(R"({"data": [{"id": 1}]})"),
            .appel = lister,
            .statut = 200,
            .erreur = ErreurAttendue{.api = false,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
    }
    void failures()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpIndisponibilitesRepository>(cas);
    }
};

QTEST_GUILESS_MAIN(TestIndisponibilitesRepository)
#include "tst_indisponibilites_repository.moc"
