#pragma once

// Answers of the back end about the institute and Cal.com. Kept out of the test source: moc reads raw
// strings as ordinary code and takes "//" in an address for a comment.

namespace fixtures {

const char *const kInstitut = R"({"id": 1, "code": "BX42", "nom": "Belle Île", "email": "contact@exemple.fr",
  "telephone": "0299001122", "site_web": "https://belle-ile.exemple.fr", "adresse": "5 allée des Tilleuls",
  "code_postal": "35000", "ville": "Rennes", "siret": "12345678900011", "numero_tva": "FR12345678900"})";

const char *const kCalcom = R"({"cle_api_configuree": true, "secret_webhook_configure": false,
  "url_webhook": "https://api.exemple.fr/webhooks/calcom", "synchronise_le": "2025-03-01T10:00:00+01:00",
  "erreur_synchronisation": null, "evenements_a_activer": ["BOOKING_CREATED", "BOOKING_CANCELLED"]})";

} // namespace fixtures
