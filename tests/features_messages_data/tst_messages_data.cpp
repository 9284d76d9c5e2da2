/*
 * Checks the HTTP repository of the automatic messages: settings read and saved, the log, and the
 * messages of an appointment. The cases in cas() pair an expected request and a prepared answer
 * with a coroutine that turns the result into text. That table drives both the request test and
 * the failure test, so the two cover the same operations.
 */
#include "features/messages/data/http_messages_repository.h"

#include "support/monde_providers.h"
#include "support/reponses_exemple.h"

using Cas = CasOperation<MessagesRepository>;
Q_DECLARE_METATYPE(Cas)
Q_DECLARE_METATYPE(Echec)

namespace {

// What the settings above send back when saved: the back end's own keys are left out.
const QByteArray kCorpsReglages = R"({"actif": true,
  "heure_rappel_veille": "18:00", "heure_rappel_jour": "08:30", "heure_remerciement": "10:00",
  "sms_debut": "08:00", "sms_fin": "21:00",
  "types": {
    "confirmation": {"email": true, "sms": true, "sujet": "RDV", "email_texte": "Bonjour", "sms_texte": "RDV {date}"},
    "rappel_veille": {"email": false, "sms": true, "sujet": "", "email_texte": "", "sms_texte": "Demain"},
    "rappel_jour": {"email": false, "sms": false, "sujet": "", "email_texte": "", "sms_texte": ""},
    "remerciement": {"email": true, "sms": false, "sujet": "Merci", "email_texte": "Merci", "sms_texte": ""}}})";

std::vector<Cas> cas()
{
    return {
        {"reglages", "GET", "/messages/reglages", "", "", exemple::reglages,
            [](MessagesRepository &r) -> QCoro::Task<QString> {
                const ReglagesMessages reglages = co_await r.reglages();
                // One top-level value and one nested under a message type are joined, so a single
                // comparison covers both levels of the parsing.
                co_return reglages.heureRappelJour + QLatin1Char(' ')
                    + reglages.reglage(TypeMessage::confirmation).smsTexte;
            },
            "08:30 RDV {date}"},
        {"enregistrer", "PUT", "/messages/reglages", "", kCorpsReglages, exemple::reglages,
            [](MessagesRepository &r) -> QCoro::Task<QString> {
                // Starts from the sample settings and changes one value before saving. The request
                // must carry the new end time, 21:00, while the prepared answer still says 20:00;
                // expecting "20:00" shows that the repository returns what the server answered,
                // not what it was given.
                ReglagesMessages reglages = ReglagesMessages::fromJson(
                    toolkit::json::parse(exemple::reglages).as_object().at("data").as_object());
                reglages.smsFin = QStringLiteral("21:00");
                const ReglagesMessages enregistres = co_await r.enregistrer(std::move(reglages));
                co_return enregistres.smsFin;
            },
            "20:00"},
        {"journal complet", "GET", "/messages", "", "", exemple::journal,
            [](MessagesRepository &r) -> QCoro::Task<QString> { co_return ids(co_await r.journal(false)); },
            "7,3"},
        {"journal des echecs", "GET", "/messages", "statut=echec", "", exemple::journal,
            [](MessagesRepository &r) -> QCoro::Task<QString> { co_return ids(co_await r.journal(true)); },
            "7,3"},
        {"messages d'un rendez-vous", "GET", "/rendez-vous/12/messages", "", "", exemple::journal,
            [](MessagesRepository &r) -> QCoro::Task<QString> {
                // The id 12 must end up in the path. The ids are expected as "7,3", in descending
                // order, so a sort by ascending id would fail.
                co_return ids(co_await r.messagesRendezVous(12));
            },
            "7,3"},
    };
}

} // namespace

class TestMessagesData : public QObject {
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
        verifierRequete<HttpMessagesRepository>(cas);
    }

    void echecs_data()
    {
        colonnesEchecs<Cas>();
        // The field is a dotted path into the nested settings body, and it is passed for each
        // case, the reads included.
        for (const Cas &c : cas())
            ajouterEchecs(c, QStringLiteral("types.confirmation.sms_texte"));
    }
    void echecs()
    {
        QFETCH(Cas, cas);
        QFETCH(Echec, echec);
        QFETCH(QString, champ);
        // The repository class is a template argument because the cases are written against the
        // MessagesRepository interface.
        verifierEchec<HttpMessagesRepository>(cas, echec, champ);
    }
};

QTEST_GUILESS_MAIN(TestMessagesData)
#include "tst_messages_data.moc"
