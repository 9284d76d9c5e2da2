/*
 * Serves the admin routes for an institute's contact details and its Cal.com link, working in
 * memory on the Institut that the context points to. The link is built in steps: registering a key
 * sets cleApiConfiguree and fills the list of event types, and until then listing, associating,
 * creating the webhook secret and synchronising all answer 409. No handler here contacts Cal.com;
 * the store's calcomJoignable flag decides whether it counts as down, which gives a 503. A
 * successful synchronisation adds an entry to evenementsCalcom, which the event list then returns.
 */
#include "institut_endpoints.h"

#include "../store/store.h"
#include "api.h"
#include "format_json.h"
#include "reponses.h"
#include "validateur.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace standin {

namespace {

// Callers test cleApiConfiguree before calcomJoignable, so an institute without a key gets this
// 409 even while Cal.com is marked as down.
HttpResponse calcomNonConfigure()
{
    return Reponses::message(409, QStringLiteral("Enregistrez d'abord une clé API Cal.com."),
        QStringLiteral("calcom_non_configure"));
}

// When a key is being registered this comes after validation, so a badly formed key is reported as
// such even while Cal.com is marked as down.
HttpResponse calcomInjoignable()
{
    return Reponses::message(503, QStringLiteral("Cal.com ne répond pas. Réessayez dans quelques minutes."),
        QStringLiteral("calcom_injoignable"));
}

// Spaces are removed from a copy, so "750 01" passes for nombre = 5 and the caller's text keeps
// its spacing. The arg call puts the count between the braces of the pattern, giving {5} or {14}.
bool chiffres(const QString &texte, int nombre)
{
    return QRegularExpression(QStringLiteral("^\\d{%1}$").arg(nombre))
        .match(QString(texte).remove(u' '))
        .hasMatch();
}

} // namespace

void InstitutEndpoints::installer(Api &api)
{
    api.route("GET", "/institut", Acces::Admin, informations);
    api.route("PATCH", "/institut", Acces::Admin, modifierInformations);
    api.route("GET", "/calcom", Acces::Admin, calcom);
    api.route("PUT", "/calcom/cle-api", Acces::Admin, enregistrerCleApi);
    api.route("GET", "/calcom/types-evenements", Acces::Admin, typesEvenements);
    // The id in the path is the event type's; the service to link comes in the body as
    // prestation_id.
    api.route("PUT", "/calcom/types-evenements/{id}", Acces::Admin, associer);
    api.route("POST", "/calcom/secret-webhook", Acces::Admin, genererSecretWebhook);
    api.route("POST", "/calcom/synchroniser", Acces::Admin, synchroniser);
    api.route("GET", "/calcom/evenements", Acces::Admin, evenements);
}

// Reading and modifying the institute both answer with this object, so a client sees the same
// shape before and after a change.
QJsonObject InstitutEndpoints::institutJson(const Institut &institut)
{
    return QJsonObject{{"id", institut.id}, {"code", institut.code}, {"nom", institut.nom},
        {"email", FormatJson::texte(institut.email)}, {"telephone", FormatJson::texte(institut.telephone)},
        {"site_web", FormatJson::texte(institut.siteWeb)}, {"adresse", FormatJson::texte(institut.adresse)},
        {"code_postal", FormatJson::texte(institut.codePostal)}, {"ville", FormatJson::texte(institut.ville)},
        {"siret", FormatJson::texte(institut.siret)}, {"numero_tva", FormatJson::texte(institut.numeroTva)}};
}

QJsonObject InstitutEndpoints::calcomJson(const Institut &institut)
{
    const ConfigurationCalcom &calcom = institut.calcom;
    QJsonArray aActiver;
    // The list is filled only between the two set-up steps, when a key is registered but no secret
    // exists yet. Once genererSecretWebhook has run, it is sent as an empty array.
    if (calcom.cleApiConfiguree && !calcom.secretWebhookConfigure) {
        for (const char *evenement : {"BOOKING_CREATED", "BOOKING_RESCHEDULED", "BOOKING_CANCELLED"})
            aActiver.append(QLatin1String(evenement));
    }
    return QJsonObject{{"cle_api_configuree", calcom.cleApiConfiguree},
        {"secret_webhook_configure", calcom.secretWebhookConfigure},
        {"url_webhook",
            QStringLiteral("https://api.belvane.test/webhooks/calcom/") + QString::number(institut.id)},
        {"synchronise_le", FormatJson::instant(calcom.synchroniseLe)},
        {"erreur_synchronisation", FormatJson::texte(calcom.erreurSynchronisation)},
        {"evenements_a_activer", aActiver}};
}

HttpResponse InstitutEndpoints::informations(Contexte &c)
{
    return Reponses::donnees(institutJson(*c.institut));
}

// Applies a partial update: a key missing from the body leaves its field as it was. Values are
// read into a copy and errors are gathered across all fields, so one bad field means that nothing
// is changed and the answer can report several problems at once.
HttpResponse InstitutEndpoints::modifierInformations(Contexte &c)
{
    Institut modifie = *c.institut;
    Validateur v(c.corps);
    if (c.corps.contains("nom"))
        modifie.nom = v.texte("nom", QStringLiteral("Le nom de l'institut est obligatoire."));
    if (c.corps.contains("email"))
        modifie.email = v.email("email", false);
    // The contains test is what tells "not sent" from "sent empty". Without it, a PATCH with only
    // a city would also overwrite the address with whatever the validator returns for a missing
    // key.
    const auto texte = [&](const char *cle, std::optional<QString> &cible, qsizetype longueur) {
        if (c.corps.contains(QLatin1String(cle)))
            cible = v.texteFacultatif(QLatin1String(cle), longueur);
    };
    if (c.corps.contains("telephone"))
        modifie.telephone = v.telephone("telephone");
    texte("site_web", modifie.siteWeb, 255);
    texte("adresse", modifie.adresse, 255);
    texte("code_postal", modifie.codePostal, 10);
    texte("ville", modifie.ville, 100);
    texte("siret", modifie.siret, 20);
    texte("numero_tva", modifie.numeroTva, 20);
    // The format checks look at the merged copy, so a stored value is tested too when the body
    // does not mention it. The aErreur test skips a field that has already been refused, which
    // avoids a second message for it. A bare domain name parses as a path with an empty host and
    // is refused.
    if (modifie.siteWeb && !v.aErreur("site_web")) {
        const QUrl url(*modifie.siteWeb, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty()
            || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            v.erreur("site_web", QStringLiteral("L'adresse du site doit commencer par http:// ou https://."));
    }
    if (modifie.codePostal && !v.aErreur("code_postal") && !chiffres(*modifie.codePostal, 5))
        v.erreur("code_postal", QStringLiteral("Le code postal compte 5 chiffres."));
    if (modifie.siret && !v.aErreur("siret") && !chiffres(*modifie.siret, 14))
        v.erreur("siret", QStringLiteral("Le numéro SIRET compte 14 chiffres."));
    // Two capital letters, then 2 to 13 capitals or digits, once spaces are removed: FR12345678901
    // is FR plus 11 digits. Lower-case letters are refused rather than converted, and the stored
    // text keeps its spaces.
    if (modifie.numeroTva && !v.aErreur("numero_tva")
        && !QRegularExpression(QStringLiteral("^[A-Z]{2}[0-9A-Z]{2,13}$"))
                .match(QString(*modifie.numeroTva).remove(u' '))
                .hasMatch())
        v.erreur(
            "numero_tva", QStringLiteral("Le numéro de TVA n'est pas valide (par exemple FR12345678901)."));
    if (!v.valide())
        return v.reponse();
    // Past this point nothing can fail. Fields are copied back one by one, so a new editable field
    // needs its own line here or its change is lost.
    Institut &institut = *c.institut;
    institut.nom = modifie.nom;
    institut.email = modifie.email;
    institut.telephone = modifie.telephone;
    institut.siteWeb = modifie.siteWeb;
    institut.adresse = modifie.adresse;
    institut.codePostal = modifie.codePostal;
    institut.ville = modifie.ville;
    institut.siret = modifie.siret;
    institut.numeroTva = modifie.numeroTva;
    return Reponses::donnees(institutJson(institut));
}

HttpResponse InstitutEndpoints::calcom(Contexte &c)
{
    return Reponses::donnees(calcomJson(*c.institut));
}

// Tests the key's prefix and then keeps only the fact that one was given; the key text itself is
// not stored. Calling it again is allowed and leaves the existing event types in place.
HttpResponse InstitutEndpoints::enregistrerCleApi(Contexte &c)
{
    Validateur v(c.corps);
    const QString cle = v.texte("cle_api", QStringLiteral("La clé API est obligatoire."));
    // The prefix is tested only if the key was read without error, so a missing key gets a single
    // message.
    if (v.valide() && !cle.startsWith(QLatin1String("cal_")))
        v.erreur("cle_api",
            QStringLiteral("Cal.com refuse cette clé API : vérifiez-la dans les réglages de votre compte."));
    if (!v.valide())
        return v.reponse();
    if (!c.store.calcomJoignable)
        return calcomInjoignable();
    ConfigurationCalcom &calcom = c.institut->calcom;
    calcom.cleApiConfiguree = true;
    // Filled on the first key only. Services refer to these types by id, so rebuilding the list
    // with new ids would break the links made by associer. After the first key the answer counts 3
    // types.
    if (calcom.typesEvenements.isEmpty()) {
        calcom.typesEvenements = {{c.store.nouvelId(), QStringLiteral("Soin du visage"),
                                      QStringLiteral("soin-visage"), 60, false, false},
            {c.store.nouvelId(), QStringLiteral("Massage"), QStringLiteral("massage"), 60, false, false},
            {c.store.nouvelId(), QStringLiteral("Consultation"), QStringLiteral("consultation"), 30, true,
                false}};
    }
    return Reponses::donnees(QJsonObject{{"types_evenements", int(calcom.typesEvenements.size())}});
}

// Lists the event types with the service linked to each. The link is stored on the service, in
// calcomEventTypeId, so it is found by going through the services for each type; a type that no
// service refers to keeps an empty prestationId.
HttpResponse InstitutEndpoints::typesEvenements(Contexte &c)
{
    const ConfigurationCalcom &calcom = c.institut->calcom;
    if (!calcom.cleApiConfiguree)
        return calcomNonConfigure();
    if (!c.store.calcomJoignable)
        return calcomInjoignable();
    QJsonArray donnees;
    for (const TypeEvenementCalcom &type : calcom.typesEvenements) {
        std::optional<qint64> prestationId;
        for (const auto &[id, prestation] : c.institut->prestations) {
            if (prestation.calcomEventTypeId == type.id)
                prestationId = id;
        }
        donnees.append(QJsonObject{{"id", type.id}, {"titre", type.titre}, {"slug", type.slug},
            {"duree_minutes", type.dureeMinutes ? QJsonValue(*type.dureeMinutes) : QJsonValue()},
            {"masque", type.masque}, {"prestation_id", FormatJson::entier(prestationId)}});
    }
    return Reponses::donnees(donnees);
}

// Links an event type to a service, or only removes its link when prestation_id is present but
// yields no value. Suppose type 7 belongs to service 3 and the body names service 5: service 3
// loses its link, then service 5 receives 7.
HttpResponse InstitutEndpoints::associer(Contexte &c)
{
    ConfigurationCalcom &calcom = c.institut->calcom;
    if (!calcom.cleApiConfiguree)
        return calcomNonConfigure();
    const qint64 typeId = c.id();
    const bool existe = std::any_of(calcom.typesEvenements.begin(), calcom.typesEvenements.end(),
        [typeId](const TypeEvenementCalcom &type) { return type.id == typeId; });
    if (!existe)
        return Reponses::introuvable();
    Validateur v(c.corps);
    // The key must be present even to remove a link, so that a body which merely forgot it is not
    // taken as a request to unlink.
    if (!c.corps.contains("prestation_id"))
        v.erreur("prestation_id", Validateur::obligatoire());
    const auto prestationId = v.entier("prestation_id", false, 1, Q_INT64_C(999999999999));
    // This check also protects the write further down, where indexing prestations with an unknown
    // id would create an empty service.
    if (prestationId && !trouver(c.institut->prestations, *prestationId))
        v.erreur("prestation_id", QStringLiteral("Cette prestation est introuvable."));
    if (!v.valide())
        return v.reponse();
    // One event type per service and one service per event type.
    for (auto &[id, prestation] : c.institut->prestations) {
        if (prestation.calcomEventTypeId == typeId)
            prestation.calcomEventTypeId.reset();
    }
    // Done after the clearing loop, which would otherwise erase the new link. The assignment also
    // replaces any type the service had before, and this keeps the relation one to one.
    if (prestationId)
        c.institut->prestations[*prestationId].calcomEventTypeId = typeId;
    return Reponses::message(200, QStringLiteral("Association enregistrée."));
}

// Each call makes a new secret: 24 random bytes become 48 hexadecimal characters, so 54 with the
// prefix. Setting the flag also empties evenements_a_activer in calcomJson.
HttpResponse InstitutEndpoints::genererSecretWebhook(Contexte &c)
{
    ConfigurationCalcom &calcom = c.institut->calcom;
    if (!calcom.cleApiConfiguree)
        return calcomNonConfigure();
    QByteArray octets(24, Qt::Uninitialized);
    // The array starts uninitialised, so every byte has to be written here. The bound is
    // exclusive, giving values from 0 to 255, drawn from the system generator.
    for (char &octet : octets)
        octet = static_cast<char>(QRandomGenerator::system()->bounded(256));
    calcom.secretWebhookConfigure = true;
    // Shown once; the stand-in keeps only the fact that a secret exists.
    return Reponses::donnees(
        QJsonObject{{"secret", QStringLiteral("whsec_") + QString::fromLatin1(octets.toHex())}});
}

// Records the outcome for calcomJson to show. A failure stores its message and leaves
// synchroniseLe at the last success; a success updates the time and clears the message. No
// bookings are processed, hence the zero counts in the answer.
HttpResponse InstitutEndpoints::synchroniser(Contexte &c)
{
    ConfigurationCalcom &calcom = c.institut->calcom;
    if (!calcom.cleApiConfiguree)
        return calcomNonConfigure();
    if (!c.store.calcomJoignable) {
        calcom.erreurSynchronisation = QStringLiteral("Cal.com ne répond pas.");
        return calcomInjoignable();
    }
    calcom.synchroniseLe = c.store.maintenant();
    calcom.erreurSynchronisation.reset();
    EvenementCalcom evenement;
    evenement.id = c.store.nouvelId();
    evenement.declencheur = QStringLiteral("PING");
    evenement.statut = QStringLiteral("traite");
    evenement.message = QStringLiteral("Synchronisation : l'agenda est à jour.");
    evenement.recuLe = c.store.maintenant();
    evenement.source = QStringLiteral("synchro");
    c.institut->evenementsCalcom.emplace(evenement.id, evenement);
    return Reponses::donnees(QJsonObject{{"erreurs", 0}, {"traites", 0}});
}

// Sorts pointers rather than copies of the events, newest first. They point into evenementsCalcom,
// so that container must not change before the JSON is built.
HttpResponse InstitutEndpoints::evenements(Contexte &c)
{
    QList<const EvenementCalcom *> liste;
    for (const auto &[id, evenement] : c.institut->evenementsCalcom)
        liste.append(&evenement);
    std::sort(liste.begin(), liste.end(),
        [](const EvenementCalcom *a, const EvenementCalcom *b) { return a->recuLe > b->recuLe; });
    QJsonArray donnees;
    for (const EvenementCalcom *evenement : liste) {
        donnees.append(QJsonObject{{"id", evenement->id}, {"declencheur", evenement->declencheur},
            {"statut", evenement->statut}, {"message", FormatJson::texte(evenement->message)},
            {"rendez_vous_id", FormatJson::entier(evenement->rendezVousId)},
            {"recu_le", FormatJson::instant(evenement->recuLe)}, {"source", evenement->source}});
    }
    return Reponses::donnees(donnees);
}

} // namespace standin
