/*
 * Checks the HTTP campaigns repository operation by operation against one table of rows. A row
 * holds the method, path, query and body the request must have, the server's canned answer, a
 * coroutine that calls the repository and the text it must produce. The request test and the
 * failure test both loop over cas(), so a row added there is run by both. The coroutines flatten
 * their result to a string, which lets a single row type cover lists, objects and calls that
 * return nothing.
 */
#include "features/campagnes/data/http_campagnes_repository.h"

#include "support/monde_providers.h"
#include "support/reponses_exemple.h"

#include <QTimeZone>

using Cas = CasOperation<CampagnesRepository>;
// QFETCH can carry these types once they are declared as metatypes. The macro specialises a Qt
// template, so it has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(Cas)
Q_DECLARE_METATYPE(Echec)

namespace {

// Input of the creer and modifier rows; it must stay in step with kCorpsDonnees. The SMS text is
// left unset and is expected as null in the body.
DonneesCampagne donnees()
{
    DonneesCampagne d;
    d.nom = QStringLiteral("Printemps");
    d.email = true;
    d.sms = true;
    d.sujet = QStringLiteral("Offre");
    d.emailTexte = QStringLiteral("Bonjour {prenom}");
    // Service 3 is given twice, while the body expects [3, 1]: repeats are dropped and the
    // first-seen order is kept, without sorting.
    d.ciblage = CiblageCampagne({3, 1, 3}, CritereForfait::actif, std::nullopt);
    return d;
}

// The two absent values are written differently: sms_texte is an explicit null, whereas
// inactifs_jours is left out of ciblage.
const QByteArray kCorpsDonnees = R"({"nom": "Printemps", "email": true, "sms": true, "sujet": "Offre",
  "email_texte": "Bonjour {prenom}", "sms_texte": null, "ciblage": {"prestations": [3, 1], "forfait": "actif"}})";

// Joins the id and the API form of the state, as in "4 en_cours", so one comparison covers both
// decoded fields.
QString statut(const Campagne &c)
{
    return QString::number(c.id) + QLatin1Char(' ') + statut_campagne::api(c.statut);
}

std::vector<Cas> cas()
{
    return {
        {"lister", "GET", "/campagnes", "", "",
            exemple::data(
                "[" + exemple::campagne(5, "terminee") + "," + exemple::campagne(2, "brouillon") + "]"),
            [](CampagnesRepository &r) -> QCoro::Task<QString> { co_return ids(co_await r.lister()); },
            "5,2"},
        {"obtenir", "GET", "/campagnes/4", "", "", exemple::data(exemple::campagne(4, "en_cours")),
            [](CampagnesRepository &r) -> QCoro::Task<QString> { co_return statut(co_await r.obtenir(4)); },
            "4 en_cours"},
        {"creer", "POST", "/campagnes", "", kCorpsDonnees, exemple::data(exemple::campagne(9, "brouillon")),
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                co_return statut(co_await r.creer(donnees()));
            },
            "9 brouillon"},
        {"modifier", "PUT", "/campagnes/4", "", kCorpsDonnees,
            exemple::data(exemple::campagne(4, "brouillon")),
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                co_return statut(co_await r.modifier(4, donnees()));
            },
            "4 brouillon"},
        {"supprimer", "DELETE", "/campagnes/4", "", "", "",
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                // There is no value to show, so the fixed "ok" tells that the call came back
                // without throwing.
                co_await r.supprimer(4);
                co_return QStringLiteral("ok");
            },
            "ok", false},
        {"tester vers les deux", "POST", "/campagnes/4/test", "",
            R"({"email": "camille@example.test", "telephone": "+33612345678"})",
            R"({"data": {"message": "Test envoyé."}})",
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                // These locals live in the coroutine's frame, so they stay valid while the call is
                // suspended.
                const std::optional<QString> email = QStringLiteral("camille@example.test");
                const std::optional<QString> telephone = QStringLiteral("+33612345678");
                co_return co_await r.tester(4, email, telephone);
            },
            "Test envoyé."},
        {"tester sans adresse", "POST", "/campagnes/4/test", "", "{}", R"({"data": {"message": "Rien."}})",
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                // With neither recipient given, the body is an empty object, not two null members.
                co_return co_await r.tester(4, std::nullopt, std::nullopt);
            },
            "Rien."},
        {"envoyer maintenant", "POST", "/campagnes/4/envoyer", "", "{}",
            exemple::data(exemple::campagne(4, "en_cours")),
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                // No date means an immediate send: same path as the planned one, but without the
                // envoyer_le key.
                co_return statut(co_await r.envoyer(4, std::nullopt));
            },
            "4 en_cours"},
        // The morning the clocks go forward: 10:30 in Paris is already 08:30 UTC.
        {"planifier", "POST", "/campagnes/4/envoyer", "", R"({"envoyer_le": "2026-03-29T08:30:00.000Z"})",
            exemple::data(exemple::campagne(4, "planifiee")),
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                // Paris is at UTC+2 from that very morning, hence 08:30Z. Using the winter offset
                // of the day before would give 09:30Z and fail the row.
                const QDateTime heureLocale(QDate(2026, 3, 29), QTime(10, 30), QTimeZone("Europe/Paris"));
                co_return statut(co_await r.envoyer(4, heureLocale));
            },
            "4 planifiee"},
        {"estimer", "POST", "/campagnes/estimation", "",
            R"({"ciblage": {"prestations": [3, 1], "inactifs_jours": 90}, "email": true, "sms": false})",
            exemple::estimation,
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                const CiblageCampagne ciblage(std::vector<int>{3, 1, 3}, std::nullopt, 90);
                // The two flags go into the body beside the targeting, and a missing duration is
                // shown as "-", hence "41 0 -".
                const EstimationCampagne e = co_await r.estimer(ciblage, true, false);
                co_return QStringLiteral("%1 %2 %3")
                    .arg(e.email)
                    .arg(e.sms)
                    .arg(e.dureeSms.value_or(QStringLiteral("-")));
            },
            "41 0 -"},
        {"dupliquer", "POST", "/campagnes/4/dupliquer", "", "",
            exemple::data(exemple::campagne(10, "brouillon")),
            [](CampagnesRepository &r) -> QCoro::Task<QString> { co_return statut(co_await r.dupliquer(4)); },
            "10 brouillon"},
        {"annuler", "POST", "/campagnes/4/annuler", "", "", exemple::data(exemple::campagne(4, "annulee")),
            [](CampagnesRepository &r) -> QCoro::Task<QString> { co_return statut(co_await r.annuler(4)); },
            "4 annulee"},
        {"destinataires", "GET", "/campagnes/4/destinataires", "", "",
            exemple::data("[" + exemple::destinataire(8) + "," + exemple::destinataire(6) + "]"),
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                const auto messages = co_await r.messages(4, std::nullopt);
                // front() needs a non-empty list; the canned answer has two messages, and number 8
                // comes first.
                co_return ids(messages) + QLatin1Char(' ') + messages.front().nomClient;
            },
            "8,6 Client supprimé"},
        {"destinataires en echec", "GET", "/campagnes/4/destinataires", "statut=echec", "",
            exemple::data("[" + exemple::destinataire(8) + "]"),
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                // The filter travels in the query string as statut=echec; the row above passes
                // nullopt and expects an empty query.
                const std::optional<QString> echec = QStringLiteral("echec");
                co_return ids(co_await r.messages(4, echec));
            },
            "8"},
        {"configuration", "GET", "/campagnes/configuration", "", "", exemple::configurationCampagnes,
            [](CampagnesRepository &r) -> QCoro::Task<QString> {
                co_return (co_await r.configuration()).mentionStop;
            },
            "STOP au 36111"},
    };
}

} // namespace

class TestCampagnesData : public QObject {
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
        verifierRequete<HttpCampagnesRepository>(cas);
    }

    void echecs_data()
    {
        colonnesEchecs<Cas>();
        // Crosses the operations with the failures that ajouterEchecs adds. The dotted name points
        // to a field nested in ciblage, as in the request bodies.
        for (const Cas &c : cas())
            ajouterEchecs(c, QStringLiteral("ciblage.inactifs_jours"));
    }
    void echecs()
    {
        QFETCH(Cas, cas);
        QFETCH(Echec, echec);
        QFETCH(QString, champ);
        verifierEchec<HttpCampagnesRepository>(cas, echec, champ);
    }
};

// Nothing here draws, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestCampagnesData)
#include "tst_campagnes_data.moc"
