/*
 * Turns an appointment into stored message records. envoyer checks the settings and the client,
 * gets the placeholder values from valeurs, passes the templates through rendre and adds a record
 * per allowed channel to the institute. Nothing is transmitted here: the records are written
 * directly as sent. The placeholder names tie the functions together, since variables lists them,
 * valeurs fills them and the templates of reglagesParDefaut use them, so a renamed one must change
 * in all three.
 */
#include "messagerie.h"

#include "store.h"

#include <QLocale>
#include <QRegularExpression>

namespace standin {

QList<QPair<QString, QString>> Messagerie::variables()
{
    // Names may hold only lower-case letters and underscores, or the pattern in rendre will not
    // match them.
    return {{"prenom", "Prénom du client"}, {"nom", "Nom du client"}, {"prestation", "Prestation réservée"},
        {"date", "Date complète du rendez-vous"}, {"jour", "Jour de la semaine"},
        {"date_courte", "Date courte (jj/mm)"}, {"heure", "Heure du rendez-vous"},
        {"praticien", "Prénom du praticien"}, {"institut", "Nom de l'institut"},
        {"adresse", "Adresse de l'institut"}, {"telephone_institut", "Téléphone de l'institut"}};
}

QHash<QString, QString> Messagerie::valeurs(
    Store &store, const Institut &institut, const RendezVous &rendezVous)
{
    const QLocale francais(QLocale::French, QLocale::France);
    // Converted before any formatting, so day and hour agree: 22:30 UTC on a machine at UTC+2
    // gives 00h30 on the next day.
    const QDateTime debut = rendezVous.debut.toLocalTime();
    QHash<QString, QString> valeurs;
    // An unknown client or service leaves its keys out, so rendre keeps the placeholder as
    // written. The optional values further down are inserted empty instead, which makes their
    // placeholder disappear.
    if (const Client *client = trouver(institut.clients, rendezVous.clientId)) {
        valeurs.insert("prenom", client->prenom);
        valeurs.insert("nom", client->nom);
    }
    if (const Prestation *prestation = trouver(institut.prestations, rendezVous.prestationId))
        valeurs.insert("prestation", prestation->nom);
    valeurs.insert("date", francais.toString(debut.date(), QStringLiteral("dddd d MMMM yyyy")));
    valeurs.insert("jour", francais.toString(debut.date(), QStringLiteral("dddd")));
    valeurs.insert("date_courte", debut.toString(QStringLiteral("dd/MM")));
    // The quoted h is literal text, giving for example 09h05.
    valeurs.insert("heure", debut.toString(QStringLiteral("HH'h'mm")));
    const Utilisateur *praticien
        = rendezVous.praticienId ? store.utilisateur(*rendezVous.praticienId) : nullptr;
    // An unset, unknown or deleted practitioner gives an empty name.
    valeurs.insert("praticien", praticien && !praticien->supprime ? praticien->prenom : QString());
    valeurs.insert("institut", institut.nom);
    QString adresse = institut.adresse.value_or(QString());
    if (institut.codePostal || institut.ville)
        adresse += QStringLiteral(", ") + institut.codePostal.value_or(QString()) + u' '
            + institut.ville.value_or(QString());
    // Trimming removes the space left at the end when there is a postcode but no town.
    valeurs.insert("adresse", adresse.trimmed());
    valeurs.insert("telephone_institut", institut.telephone.value_or(QString()));
    return valeurs;
}

QString Messagerie::rendre(const QString &modele, const QHash<QString, QString> &valeurs)
{
    static const QRegularExpression variable(QStringLiteral("\\{([a-z_]+)\\}"));
    QString resultat;
    qsizetype position = 0;
    auto it = variable.globalMatch(modele);
    while (it.hasNext()) {
        const QRegularExpressionMatch trouve = it.next();
        // Copies the text between the previous match and this one. With "A {nom}!" and nom set to
        // Roy, it adds "A ", then Roy, moves position to 7, and the "!" is added after the loop.
        // Values go straight to the result and are not scanned again, so braces inside a value are
        // not expanded.
        resultat += modele.mid(position, trouve.capturedStart() - position);
        const auto valeur = valeurs.constFind(trouve.captured(1));
        resultat += valeur == valeurs.constEnd() ? trouve.captured(0) : valeur.value();
        position = trouve.capturedEnd();
    }
    resultat += modele.mid(position);
    return resultat;
}

QList<qint64> Messagerie::envoyer(Store &store, Institut &institut, const RendezVous &rendezVous,
    const QString &type, const QDateTime &quand)
{
    QList<qint64> ids;
    const ReglagesMessages &reglages = institut.reglagesMessages;
    const ReglagesMessages::Type *modele = reglages.type(type);
    const Client *client = trouver(institut.clients, rendezVous.clientId);
    // Past this point modele and client can be dereferenced, which the lambda and the channel
    // tests below rely on.
    if (!reglages.actif || !modele || !client)
        return ids;
    const QHash<QString, QString> valeurs = Messagerie::valeurs(store, institut, rendezVous);
    const auto ajouter = [&](const QString &canal, const QString &destinataire, std::optional<QString> sujet,
                             const QString &contenu) {
        MessageClient message;
        message.id = store.nouvelId();
        message.rendezVousId = rendezVous.id;
        message.clientId = client->id;
        message.type = type;
        message.canal = canal;
        message.destinataire = destinataire;
        message.sujet = std::move(sujet);
        message.contenu = contenu;
        message.statut = QStringLiteral("envoye");
        // Both times come from the caller rather than the clock, so a message can be recorded at
        // another moment than now.
        message.envoyeLe = quand;
        message.creeLe = quand;
        // emplace does not replace an existing entry, so this relies on nouvelId giving an id not
        // yet used in messages.
        institut.messages.emplace(message.id, message);
        ids.append(message.id);
    };
    // The two channels are tested separately, so one call yields zero, one or two ids, with the
    // SMS first. The opt-out date blocks only the SMS.
    if (modele->sms && institut.passerelle.configuree && client->telephone && !client->smsOptOutAt)
        ajouter(QStringLiteral("sms"), *client->telephone, std::nullopt, rendre(modele->smsTexte, valeurs));
    if (modele->email && institut.serveurEmail.configure && client->email)
        ajouter(QStringLiteral("email"), *client->email, rendre(modele->sujet, valeurs),
            rendre(modele->emailTexte, valeurs));
    return ids;
}

ReglagesMessages Messagerie::reglagesParDefaut()
{
    ReglagesMessages reglages;
    // Entries are filled by position, so they must follow the field order of
    // ReglagesMessages::Type; swapped texts would still compile. The first string is the kind that
    // envoyer receives as type. Words such as "demain" are fixed text, so the reminder reads
    // correctly only if sent the day before.
    reglages.types = {
        {"confirmation", true, true, QStringLiteral("Votre rendez-vous du {date} à {heure}"),
            QStringLiteral(
                "Bonjour {prenom},\n\nVotre rendez-vous « {prestation} » est confirmé le {date} à {heure} "
                "avec {praticien}.\n\nÀ bientôt,\n{institut}\n{adresse}"),
            QStringLiteral(
                "{institut} : RDV {prestation} confirmé le {jour} {date_courte} à {heure}. Pour l'annuler, "
                "appelez le {telephone_institut}.")},
        {"rappel_veille", false, true, QStringLiteral("Rappel : votre rendez-vous de demain"),
            QStringLiteral("Bonjour {prenom},\n\nNous vous attendons demain à {heure} pour « {prestation} "
                           "».\n\n{institut}"),
            QStringLiteral("{institut} : rappel de votre RDV demain à {heure} ({prestation}). À demain !")},
        {"rappel_jour", false, false, QStringLiteral("Votre rendez-vous d'aujourd'hui"),
            QStringLiteral(
                "Bonjour {prenom},\n\nÀ tout à l'heure, {heure}, pour « {prestation} ».\n\n{institut}"),
            QStringLiteral("{institut} : à tout à l'heure, {heure} !")},
        {"remerciement", true, false, QStringLiteral("Merci de votre visite"),
            QStringLiteral(
                "Bonjour {prenom},\n\nMerci de votre visite chez {institut}. Au plaisir de vous revoir !\n\n"
                "{institut}"),
            QStringLiteral("{institut} : merci de votre visite, {prenom} !")},
    };
    return reglages;
}

} // namespace standin
