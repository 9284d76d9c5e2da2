#pragma once

// Answers of the back end about the SMS gateway and the e-mail server. Kept out of the test source:
// moc reads raw strings as ordinary code and takes "//" in an address for a comment.

namespace fixtures {

const char *const kPasserelle = R"({"configuree": true, "url": "http://192.168.1.20:8080", "client_id": "abc",
  "secret_configure": true, "sim_slot": 2, "webhook_configure": false,
  "url_webhook": "https://api.exemple.fr/webhooks/sms", "simulation": true, "version": "1.4.0"})";

const char *const kEtat
    = R"({"joignable": true, "erreur": null, "version": "1.4.0", "simulation_telephone": true,
  "batterie": 80, "en_charge": true, "operateurs": [{"operateur": "Orange"}, {"slot": 2}, {"operateur": null},
  {"operateur": "Free"}], "file_attente": 3, "horaires_telephone_actifs": true,
  "quotas": {"messages_30_min": 4, "max_30_min": 30, "messages_jour": 12, "max_jour": 500}})";

const char *const kApplication = R"({"version": "1.5.0", "notes": "Corrections", "obligatoire": true,
  "taille": 5000000000, "min_sdk": 26, "version_installee": "1.4.0", "mise_a_jour": true,
  "url": "https://exemple.fr/passerelle.apk"})";

const char *const kApplicationMinimale = R"({"version": "1.5.0", "url": "https://exemple.fr/a.apk",
  "notes": null, "obligatoire": null, "taille": null})";

const char *const kEmail = R"({"configure": true, "mot_de_passe_configure": true, "hote": "smtp.exemple.fr",
  "port": 587, "securite": "starttls", "utilisateur": "institut", "expediteur": "contact@exemple.fr",
  "nom_expediteur": "Belle Île", "verifie_le": "2025-03-01T10:00:00Z"})";

} // namespace fixtures
