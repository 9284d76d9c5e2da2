#include "features/messages/data/http_messages_repository.h"

#include "cas_repository.h"

using Cas = CasOperation<MessagesRepository>;
Q_DECLARE_METATYPE(Cas)
Q_DECLARE_METATYPE(Echec)

namespace {

const QByteArray kReglages = R"({"data": {
  "actif": true, "actif_depuis": "2025-01-10T08:00:00Z",
  "heure_rappel_veille": "18:00", "heure_rappel_jour": "08:30", "heure_remerciement": "10:00",
  "sms_debut": "08:00", "sms_fin": "20:00",
  "types": {
    "confirmation": {"email": true, "sms": true, "sujet": "RDV", "email_texte": "Bonjour", "sms_texte": "RDV {date}"},
    "rappel_veille": {"email": false, "sms": true, "sujet": "", "email_texte": "", "sms_texte": "Demain"},
    "rappel_jour": {"email": false, "sms": false, "sujet": "", "email_texte": "", "sms_texte": ""},
    "remerciement": {"email": true, "sms": false, "sujet": "Merci", "email_texte": "Merci", "sms_texte": ""}},
  "variables": [{"cle": "prenom", "description": "Prénom"}],
  "sms_configure": true, "email_configure": true}})";

// What the settings above send back when saved: the back end's own keys are left out.
const QByteArray kCorpsReglages = R"({"actif": true,
  "heure_rappel_veille": "18:00", "heure_rappel_jour": "08:30", "heure_remerciement": "10:00",
  "sms_debut": "08:00", "sms_fin": "21:00",
  "types": {
    "confirmation": {"email": true, "sms": true, "sujet": "RDV", "email_texte": "Bonjour", "sms_texte": "RDV {date}"},
    "rappel_veille": {"email": false, "sms": true, "sujet": "", "email_texte": "", "sms_texte": "Demain"},
    "rappel_jour": {"email": false, "sms": false, "sujet": "", "email_texte": "", "sms_texte": ""},
    "remerciement": {"email": true, "sms": false, "sujet": "Merci", "email_texte": "Merci", "sms_texte": ""}}})";

QByteArray message(int id, const char *statut)
{
    return QStringLiteral(R"({"id": %1, "rendez_vous_id": 12, "type_libelle": "Confirmation", "canal": "sms",
      "canal_libelle": "SMS", "destinataire": "+33612345678", "sujet": null, "contenu": "RDV",
      "statut": "%2", "statut_libelle": "-", "erreur": null, "envoye_le": null,
      "cree_le": "2025-03-09T16:59:58Z", "client": null})")
        .arg(id)
        .arg(QLatin1String(statut))
        .toUtf8();
}

const QByteArray kJournal = "{\"data\": [" + message(7, "echec") + "," + message(3, "recu") + "]}";

std::vector<Cas> cas()
{
    return {
        {"reglages", "GET", "/messages/reglages", "", "", kReglages,
            [](MessagesRepository &r) -> QCoro::Task<QString> {
                const ReglagesMessages reglages = co_await r.reglages();
                co_return reglages.heureRappelJour + QLatin1Char(' ')
                    + reglages.reglage(TypeMessage::confirmation).smsTexte;
            },
            "08:30 RDV {date}"},
        {"enregistrer", "PUT", "/messages/reglages", "", kCorpsReglages, kReglages,
            [](MessagesRepository &r) -> QCoro::Task<QString> {
                ReglagesMessages reglages = ReglagesMessages::fromJson(
                    toolkit::json::parse(kReglages).as_object().at("data").as_object());
                reglages.smsFin = QStringLiteral("21:00");
                const ReglagesMessages enregistres = co_await r.enregistrer(std::move(reglages));
                co_return enregistres.smsFin;
            },
            "20:00"},
        {"journal complet", "GET", "/messages", "", "", kJournal,
            [](MessagesRepository &r) -> QCoro::Task<QString> { co_return ids(co_await r.journal(false)); },
            "7,3"},
        {"journal des echecs", "GET", "/messages", "statut=echec", "", kJournal,
            [](MessagesRepository &r) -> QCoro::Task<QString> { co_return ids(co_await r.journal(true)); },
            "7,3"},
        {"messages d'un rendez-vous", "GET", "/rendez-vous/12/messages", "", "", kJournal,
            [](MessagesRepository &r) -> QCoro::Task<QString> {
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
        for (const Cas &c : cas())
            ajouterEchecs(c, QStringLiteral("types.confirmation.sms_texte"));
    }
    void echecs()
    {
        QFETCH(Cas, cas);
        QFETCH(Echec, echec);
        QFETCH(QString, champ);
        verifierEchec<HttpMessagesRepository>(cas, echec, champ);
    }
};

QTEST_GUILESS_MAIN(TestMessagesData)
#include "tst_messages_data.moc"
