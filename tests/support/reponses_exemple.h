/*
 * Builds JSON bodies as bytes for a test to hand to a scripted server. The constants are whole
 * answers already inside a "data" envelope, while the functions that take an id return one bare
 * object, so a caller passes it, or a bracketed list of several, through data() first. Optional
 * fields are null in some bodies and filled in others, which takes a reader through both cases.
 */
#pragma once

// Answers of the back end that read without error, shared by the repository and provider tests.

#include <QByteArray>
#include <QString>

namespace exemple {

// Wraps the text by joining strings, without parsing it: data("[]") gives {"data": []}, and a text
// that is not JSON gives an answer that is not JSON either.
inline QByteArray data(const QByteArray &json)
{
    return "{\"data\": " + json + "}";
}

// In each type, the texts of a channel are filled where it is on and empty where it is off;
// rappel_jour has both off.
inline const QByteArray reglages = R"({"data": {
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

// The lowest marker is filled first: message(7, "echec") puts 7 in "id" and echec in "statut". The
// label and the null error stay the same whatever the status.
inline QByteArray message(int id, const char *statut = "recu")
{
    return QStringLiteral(R"({"id": %1, "rendez_vous_id": 12, "type_libelle": "Confirmation", "canal": "sms",
      "canal_libelle": "SMS", "destinataire": "+33612345678", "sujet": null, "contenu": "RDV",
      "statut": "%2", "statut_libelle": "-", "erreur": null, "envoye_le": null,
      "cree_le": "2025-03-09T16:59:58Z", "client": null})")
        .arg(id)
        .arg(QLatin1String(statut))
        .toUtf8();
}

// The list is not in ascending order: 7, the failed message, comes before 3.
inline const QByteArray journal = data("[" + message(7, "echec") + "," + message(3, "recu") + "]");

// Adjacent literals are joined with nothing between them, so the separating spaces are written
// inside the pieces.
inline const QByteArray passerelle = R"({"data": {"configuree": true, "url": "http://100.64.0.7:8080", )"
                                     R"("client_id": "belvane", "secret_configure": true, "sim_slot": null, )"
                                     R"("webhook_configure": false, "simulation": true, "version": "1.4.0", )"
                                     R"("url_webhook": "https://api.example.test/webhooks/sms"}})";

inline const QByteArray etat
    = R"({"data": {"joignable": true, "batterie": 64, "operateurs": [{"operateur": "Orange"}]}})";

inline const QByteArray application
    = R"({"data": {"version": "1.5.0", "url": "https://example.test/app.apk"}})";

// A flag tells that a password is set; the password itself is not part of the answer.
inline const QByteArray email = R"({"data": {"configure": true, "mot_de_passe_configure": true,
  "hote": "smtp.example.test", "port": 587, "securite": "starttls", "utilisateur": "salon",
  "expediteur": "salon@example.test", "nom_expediteur": "Salon", "verifie_le": null}})";

// The braces of {prenom} pass through arg() untouched, since it replaces only the numbered %
// markers.
inline QByteArray campagne(int id, const char *statut = "brouillon")
{
    return QStringLiteral(R"({"id": %1, "nom": "Printemps", "email": true, "sms": false, "sujet": "Offre",
      "email_texte": "Bonjour {prenom}", "sms_texte": null, "ciblage": {"prestations": [3]},
      "statut": "%2", "statut_libelle": "-", "envoyer_le": null, "lancee_le": null, "terminee_le": null,
      "cree_le": "2025-03-20T10:00:00Z", "bilan": {"destinataires": 1, "emails": 1, "sms": 0, "en_attente": 1,
      "envoyes": 0, "recus": 0, "echecs": 0, "non_envoyes": 0}})")
        .arg(id)
        .arg(QLatin1String(statut))
        .toUtf8();
}

inline QByteArray destinataire(int id)
{
    return QStringLiteral(R"({"id": %1, "client": null, "canal": "sms", "destinataire": "+33612345678",
      "statut": "echec", "statut_libelle": "Échec", "erreur": "Numéro invalide", "envoye_le": null})")
        .arg(id)
        .toUtf8();
}

inline const QByteArray estimation = R"({"data": {"duree_sms": null, "email": 41, "sms": 0}})";

inline const QByteArray configurationCampagnes
    = R"({"data": {"variables": [], "mention_stop": "STOP au 36111",
  "email_configure": true, "sms_configure": true, "rythme_sms": "25 SMS toutes les 30 minutes"}})";

inline const QByteArray institut
    = R"({"data": {"id": 1, "code": "K7P2QX", "nom": "Belle Époque", "email": null,
  "telephone": "02 99 00 11 22", "site_web": null, "adresse": null, "code_postal": null, "ville": "Rennes",
  "siret": null, "numero_tva": null}})";

// A synchronisation that failed: no date, an error text and one event left to activate.
inline const QByteArray calcom
    = R"({"data": {"cle_api_configuree": true, "secret_webhook_configure": false, )"
      R"("url_webhook": "https://api.example.test/webhooks/calcom", "synchronise_le": null, )"
      R"("erreur_synchronisation": "Clé refusée", "evenements_a_activer": ["BOOKING_CREATED"]}})";

// The two entries have different gaps: 55 has a null masque, 54 a null duree_minutes and a null
// prestation_id.
inline const QByteArray typesEvenements = R"({"data": [
  {"id": 55, "titre": "Massage", "slug": "massage", "duree_minutes": 60, "masque": null, "prestation_id": 3},
  {"id": 54, "titre": "Soin", "slug": "soin", "duree_minutes": null, "masque": true, "prestation_id": null}]})";

inline const QByteArray evenementsCalcom = R"({"data": [
  {"id": 9, "declencheur": "BOOKING_CREATED", "statut": "traite", "message": null, "rendez_vous_id": 12,
   "recu_le": "2025-03-09T16:00:00Z", "source": "synchro"}]})";

} // namespace exemple
