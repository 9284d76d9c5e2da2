/*
 * Reads typed fields from a JSON body and collects errors per field instead of stopping at the
 * first one. A handler calls the readers it needs, may add errors of its own, then tests valide()
 * and returns reponse() if something failed. Most readers return an empty optional both for an
 * absent field and for a refused one; the error list tells these apart. Static parsers hold the
 * format rules, so query parameters can be read with them too.
 */
#include "validateur.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>

namespace standin {

Validateur::Validateur(const QJsonObject &corps)
    : m_corps(corps)
{ }

QString Validateur::obligatoire()
{
    return QStringLiteral("Ce champ est obligatoire.");
}

// An explicit null counts as absent, as it does in the readers.
bool Validateur::present(const QString &cle) const
{
    return m_corps.contains(cle) && !m_corps.value(cle).isNull();
}

// Reads a required text. Absent, null and blank values get the `siAbsent` message, or the general
// one if that is empty, while another JSON type gets a type error. Each failure returns an empty
// string, so the result has meaning only once the errors have been checked.
QString Validateur::texte(const QString &cle, const QString &siAbsent)
{
    const QJsonValue valeur = m_corps.value(cle);
    if (valeur.isString() && !valeur.toString().trimmed().isEmpty()) {
        // The length is measured before trimming, so surrounding spaces count towards the 255
        // characters.
        if (valeur.toString().size() > 255) {
            erreur(cle, QStringLiteral("Ce champ ne doit pas dépasser 255 caractères."));
            return {};
        }
        return valeur.toString().trimmed();
    }
    if (!valeur.isUndefined() && !valeur.isNull() && !valeur.isString())
        erreur(cle, QStringLiteral("Ce champ doit être un texte."));
    else
        erreur(cle, siAbsent.isEmpty() ? obligatoire() : siAbsent);
    return {};
}

// A blank text is treated as absent, without an error. Here the text is trimmed before it is
// measured, so surrounding spaces do not count.
std::optional<QString> Validateur::texteFacultatif(const QString &cle, qsizetype longueurMax)
{
    const QJsonValue valeur = m_corps.value(cle);
    if (valeur.isUndefined() || valeur.isNull())
        return std::nullopt;
    if (!valeur.isString()) {
        erreur(cle, QStringLiteral("Ce champ doit être un texte."));
        return std::nullopt;
    }
    const QString texte = valeur.toString().trimmed();
    if (texte.size() > longueurMax) {
        erreur(cle, QStringLiteral("Ce champ ne doit pas dépasser %1 caractères.").arg(longueurMax));
        return std::nullopt;
    }
    if (texte.isEmpty())
        return std::nullopt;
    return texte;
}

std::optional<qint64> Validateur::entier(const QString &cle, bool requis, qint64 min, qint64 max)
{
    const QJsonValue valeur = m_corps.value(cle);
    if (valeur.isUndefined() || valeur.isNull()) {
        if (requis)
            erreur(cle, obligatoire());
        return std::nullopt;
    }
    const double nombre = valeur.toDouble();
    if (!valeur.isDouble() || std::trunc(nombre) != nombre || std::fabs(nombre) > 9.0e15) {
        erreur(cle, QStringLiteral("Ce champ doit être un nombre entier."));
        return std::nullopt;
    }
    const qint64 entier = valeur.toInteger();
    // Both bounds are allowed values.
    if (entier < min || entier > max) {
        erreur(cle, QStringLiteral("La valeur doit être comprise entre %1 et %2.").arg(min).arg(max));
        return std::nullopt;
    }
    return entier;
}

std::optional<bool> Validateur::booleen(const QString &cle, bool requis)
{
    const QJsonValue valeur = m_corps.value(cle);
    if (valeur.isUndefined() || valeur.isNull()) {
        if (requis)
            erreur(cle, obligatoire());
        return std::nullopt;
    }
    if (!valeur.isBool()) {
        erreur(cle, QStringLiteral("Ce champ doit valoir vrai ou faux."));
        return std::nullopt;
    }
    return valeur.toBool();
}

// Tries the form with milliseconds, then the plain ISO form, and normalises to UTC:
// "2024-05-01T10:00:00+02:00" becomes 08:00 UTC. Text without an offset is taken as local time.
std::optional<QDateTime> Validateur::lireInstant(const QString &texte)
{
    QDateTime instant = QDateTime::fromString(texte, Qt::ISODateWithMs);
    if (!instant.isValid())
        instant = QDateTime::fromString(texte, Qt::ISODate);
    if (!instant.isValid())
        return std::nullopt;
    return instant.toUTC();
}

std::optional<QDate> Validateur::lireJour(const QString &texte)
{
    static const QRegularExpression forme(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern fixes the shape and refuses "2024-5-1"; the validity test after parsing refuses
    // dates absent from the calendar, such as "2024-02-30".
    if (!forme.match(texte).hasMatch())
        return std::nullopt;
    const QDate jour = QDate::fromString(texte, Qt::ISODate);
    if (!jour.isValid())
        return std::nullopt;
    return jour;
}

std::optional<QDateTime> Validateur::instant(const QString &cle, bool requis)
{
    const QJsonValue valeur = m_corps.value(cle);
    if (valeur.isUndefined() || valeur.isNull()) {
        if (requis)
            erreur(cle, obligatoire());
        return std::nullopt;
    }
    // A value of another type takes the same path as unreadable text, so both give a single error
    // message.
    const auto instant = valeur.isString() ? lireInstant(valeur.toString()) : std::nullopt;
    if (!instant)
        erreur(cle, QStringLiteral("La date et l'heure ne sont pas valides."));
    return instant;
}

std::optional<QDate> Validateur::jour(const QString &cle, bool requis)
{
    const QJsonValue valeur = m_corps.value(cle);
    if (valeur.isUndefined() || valeur.isNull()) {
        if (requis)
            erreur(cle, obligatoire());
        return std::nullopt;
    }
    const auto jour = valeur.isString() ? lireJour(valeur.toString()) : std::nullopt;
    if (!jour)
        erreur(cle, QStringLiteral("La date n'est pas valide (AAAA-MM-JJ)."));
    return jour;
}

std::optional<QString> Validateur::choix(const QString &cle, const QStringList &valeurs, bool requis)
{
    const QJsonValue valeur = m_corps.value(cle);
    if (valeur.isUndefined() || valeur.isNull()) {
        if (requis)
            erreur(cle, obligatoire());
        return std::nullopt;
    }
    // The comparison is exact: case and surrounding spaces matter.
    if (!valeur.isString() || !valeurs.contains(valeur.toString())) {
        erreur(cle, QStringLiteral("La valeur choisie n'est pas valide."));
        return std::nullopt;
    }
    return valeur.toString();
}

// Reads a list of identifiers, each a whole number of at least 1. An empty list is accepted even
// when the field is required, and duplicates are kept, so callers must deal with both.
std::optional<QList<qint64>> Validateur::entiers(const QString &cle, bool requis)
{
    const QJsonValue valeur = m_corps.value(cle);
    if (valeur.isUndefined() || valeur.isNull()) {
        if (requis)
            erreur(cle, obligatoire());
        return std::nullopt;
    }
    if (!valeur.isArray()) {
        erreur(cle, QStringLiteral("Ce champ doit être une liste."));
        return std::nullopt;
    }
    QList<qint64> liste;
    const QJsonArray elements = valeur.toArray();
    bool ok = true;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const double nombre = elements[i].toDouble();
        if (!elements[i].isDouble() || std::trunc(nombre) != nombre || nombre < 1 || nombre > 9.0e15) {
            // The error key carries the position: in [4, "x", 7] the fault is filed under the
            // field name followed by ".1". The loop goes on so that each bad element is reported,
            // and the whole list is then withheld.
            erreur(cle + u'.' + QString::number(i), QStringLiteral("Cet identifiant n'est pas valide."));
            ok = false;
            continue;
        }
        liste.append(elements[i].toInteger());
    }
    if (!ok)
        return std::nullopt;
    return liste;
}

bool Validateur::emailValide(const QString &texte)
{
    static const QRegularExpression forme(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return texte.size() <= 255 && forme.match(texte).hasMatch();
}

std::optional<QString> Validateur::email(const QString &cle, bool requis)
{
    const auto texte = texteFacultatif(cle);
    // A type or length error is already recorded at this point; going on would add a misleading
    // "obligatoire" message.
    if (aErreur(cle))
        return std::nullopt;
    if (!texte) {
        if (requis)
            erreur(cle, QStringLiteral("L'email est obligatoire."));
        return std::nullopt;
    }
    if (!emailValide(*texte)) {
        erreur(cle, QStringLiteral("L'adresse email n'est pas valide."));
        return std::nullopt;
    }
    return texte;
}

// Checks the number of digits after normalisation but returns the text as typed, trimmed. It is
// returned even when the count is wrong, so the caller must look at the errors before using it.
std::optional<QString> Validateur::telephone(const QString &cle)
{
    const auto texte = texteFacultatif(cle, 30);
    if (texte && !aErreur(cle)) {
        const qsizetype chiffres = chiffresTelephone(*texte).size();
        if (chiffres < 10 || chiffres > 15)
            erreur(cle, QStringLiteral("Le numéro de téléphone n'est pas valide."));
    }
    return texte;
}

// Reduces a number to its digits and rewrites the French international prefix in national form, so
// different spellings compare equal. "+33 6 12 34 56 78" first gives "33612345678", then
// "0612345678"; "0033612345678" gives the same result. Other country codes keep their digits.
QString Validateur::chiffresTelephone(const QString &texte)
{
    QString chiffres;
    for (const QChar c : texte) {
        if (c >= u'0' && c <= u'9')
            chiffres += c;
    }
    const QString nettoye = texte.trimmed();
    if (nettoye.startsWith(u'+') && chiffres.startsWith(QLatin1String("33")))
        chiffres = u'0' + chiffres.mid(2);
    else if (nettoye.startsWith(QLatin1String("0033")))
        chiffres = u'0' + chiffres.mid(4);
    return chiffres;
}

// Messages for one key are grouped under its first entry, so fields stay in the order in which
// they first failed and each entry has at least one message.
void Validateur::erreur(const QString &cle, const QString &message)
{
    for (auto &entree : m_erreurs) {
        if (entree.first == cle) {
            entree.second.append(message);
            return;
        }
    }
    m_erreurs.append({cle, QStringList{message}});
}

// Copies the errors of a nested object under its parent's key: with the prefix "client", an error
// on "nom" becomes "client.nom". Going through erreur() groups them with messages already there.
void Validateur::fusionner(const Validateur &imbrique, const QString &prefixe)
{
    for (const auto &entree : imbrique.m_erreurs) {
        for (const QString &message : entree.second)
            erreur(prefixe + u'.' + entree.first, message);
    }
}

bool Validateur::aErreur(const QString &cle) const
{
    for (const auto &entree : m_erreurs) {
        if (entree.first == cle)
            return true;
    }
    return false;
}

HttpResponse Validateur::reponse() const
{
    // The members of `errors` keep the order of the checks, which a JSON object of Qt would sort:
    // the body is written member by member.
    const auto encoder = [](const QJsonValue &valeur) {
        // QJsonDocument holds only an array or an object, so a single string is wrapped in an
        // array to have Qt escape it, and the two brackets are then cut off.
        const QByteArray tableau = QJsonDocument(QJsonArray{valeur}).toJson(QJsonDocument::Compact);
        return tableau.mid(1, tableau.size() - 2);
    };
    // The first recorded message doubles as the general one, so the order of checks in a handler
    // decides what a client showing one line displays. The fallback covers a call without errors,
    // where there is no first entry to read.
    const QString premier = m_erreurs.isEmpty() ? QStringLiteral("Certains champs sont invalides.")
                                                : m_erreurs.first().second.first();
    QByteArray corps = "{\"message\":" + encoder(premier) + ",\"errors\":{";
    bool premierChamp = true;
    for (const auto &entree : m_erreurs) {
        if (!premierChamp)
            corps += ',';
        premierChamp = false;
        corps += encoder(entree.first) + ':'
            + QJsonDocument(QJsonArray::fromStringList(entree.second)).toJson(QJsonDocument::Compact);
    }
    corps += "}}";
    return HttpResponse::raw(422, "application/json; charset=utf-8", corps);
}

} // namespace standin
