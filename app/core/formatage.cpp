/*
 * Writes prices, dates, durations, phone numbers and name lists as French text, and reads typed
 * amounts back. Amounts are whole centimes throughout, so no floating-point rounding occurs.
 * Instants are converted to local time before their day or hour is taken, and month and day names
 * come from fixed tables rather than from the system locale.
 */
#include "core/formatage.h"

#include "toolkit/clock/local_time.h"

#include <QDateTime>

#include <array>

namespace {

constexpr QChar kEspaceFineInsecable(0x202F);
constexpr QChar kEspaceInsecable(0x00A0);
// Largest euro part lireMontant accepts; its check after each digit keeps the running value far
// from qint64 overflow.
constexpr qint64 kEurosMax = 99'999'999;

constexpr std::array<const char16_t *, 12> kMois = {u"janvier", u"février", u"mars", u"avril", u"mai",
    u"juin", u"juillet", u"août", u"septembre", u"octobre", u"novembre", u"décembre"};
constexpr std::array<const char16_t *, 12> kMoisAbreges = {u"janv.", u"févr.", u"mars", u"avr.", u"mai",
    u"juin", u"juil.", u"août", u"sept.", u"oct.", u"nov.", u"déc."};
// Indexed by QDate::dayOfWeek() - 1 (Monday first).
constexpr std::array<const char16_t *, 7> kJoursAbreges
    = {u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam.", u"dim."};

// Magnitude of a signed amount without overflow on the most negative value.
quint64 valeurAbsolue(qint64 v)
{
    return v < 0 ? 0 - quint64(v) : quint64(v);
}

QString deuxChiffres(quint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString groupeParMilliers(quint64 v)
{
    const QString chiffres = QString::number(v);
    QString texte;
    texte.reserve(chiffres.size() + chiffres.size() / 3);
    for (qsizetype i = 0; i < chiffres.size(); ++i) {
        // A separator goes before a digit when a multiple of three digits remains: 1234567 gets
        // one at i = 1 (6 left) and at i = 4 (3 left).
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            texte += kEspaceFineInsecable;
        texte += chiffres[i];
    }
    return texte;
}

bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// The sign is written apart because the euro and cent parts come from the magnitude: -123456 gives
// 1234 and 56, so "-1 234,56 €" with no-break spaces; 5 gives "0,05 €".
QString formaterPrix(qint64 centimes)
{
    const quint64 montant = valeurAbsolue(centimes);
    QString texte = centimes < 0 ? QStringLiteral("-") : QString();
    texte += groupeParMilliers(montant / 100) + u',' + deuxChiffres(montant % 100);
    texte += kEspaceInsecable;
    texte += u'€';
    return texte;
}

QString formaterDate(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    const QDate jour = toolkit::localDay(instant);
    return QString::number(jour.day()) + u' ' + QString::fromUtf16(kMois[size_t(jour.month() - 1)]) + u' '
        + QString::number(jour.year());
}

QString formaterDateHeure(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    const QDateTime local = toolkit::localTime(instant);
    const QDate jour = local.date();
    const QTime heure = local.time();
    return QString::fromUtf16(kJoursAbreges[size_t(jour.dayOfWeek() - 1)]) + u' '
        + QString::number(jour.day()) + u' ' + QString::fromUtf16(kMoisAbreges[size_t(jour.month() - 1)])
        + u' ' + QString::number(jour.year()) + QStringLiteral(" à ") + deuxChiffres(quint64(heure.hour()))
        + u':' + deuxChiffres(quint64(heure.minute()));
}

// When the clocks go back, the same hour is read twice, first in summer time and then in winter
// time. Other instants get no season.
std::optional<QString> saisonHeureRepetee(const QDateTime &instant)
{
    switch (toolkit::localOccurrence(instant)) {
    case 1:
        return QStringLiteral("été");
    case 2:
        return QStringLiteral("hiver");
    default:
        return std::nullopt;
    }
}

// Adds the season only for a repeated hour, as in "02:30 (heure d'été)"; both season words take
// the elided d'.
QString heureLue(const QDateTime &instant)
{
    QString heure = toolkit::localTime(instant).toString(QStringLiteral("HH:mm"));
    if (const std::optional<QString> saison = saisonHeureRepetee(instant))
        heure += QStringLiteral(" (heure d'") + *saison + QLatin1Char(')');
    return heure;
}

// 59 gives "59 min", 120 gives "2 h" and 65 gives "1 h 05".
QString formaterDuree(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const int heures = minutes / 60;
    const int reste = minutes % 60;
    if (reste == 0)
        return QString::number(heures) + QStringLiteral(" h");
    return QString::number(heures) + QStringLiteral(" h ") + deuxChiffres(quint64(reste));
}

// Only +33 followed by nine characters is rewritten: +33123456789 becomes 0123456789, then "01 23
// 45 67 89". Anything else comes back unchanged.
QString formaterTelephone(const QString &numero)
{
    if (numero.size() != 12 || !numero.startsWith(u"+33"))
        return numero;
    const QString national = u'0' + numero.right(9);
    QStringList paires;
    for (qsizetype i = 0; i < national.size(); i += 2)
        paires << national.mid(i, 2);
    return paires.join(u' ');
}

// Spaces, including the no-break ones formaterPrix writes, and € are dropped anywhere, and a comma
// counts as a dot: "1 234,5 €" becomes 1234.5, then 123450. A sign, a missing euro part or an
// empty text gives none.
std::optional<qint64> lireMontant(const QString &texte)
{
    QString nu;
    nu.reserve(texte.size());
    for (QChar c : texte) {
        // U+FEFF counts as whitespace in the usual regular-expression sense, though not for QChar.
        if (c.isSpace() || c == QChar(0xFEFF) || c == u'€')
            continue;
        nu += c == u',' ? QChar(u'.') : c;
    }

    // Whole text: one or more ASCII digits, optionally a dot and one or two digits.
    qsizetype i = 0;
    qint64 euros = 0;
    for (; i < nu.size() && estChiffre(nu[i]); ++i) {
        euros = euros * 10 + (nu[i].unicode() - u'0');
        if (euros > kEurosMax)
            return std::nullopt;
    }
    if (i == 0)
        return std::nullopt;
    qint64 centimes = 0;
    if (i < nu.size()) {
        if (nu[i] != u'.')
            return std::nullopt;
        ++i;
        int decimales = 0;
        // Stops after two decimals; a third leaves i short of the end, and the test below refuses
        // the text rather than rounding it.
        for (; i < nu.size() && decimales < 2 && estChiffre(nu[i]); ++i, ++decimales)
            centimes = centimes * 10 + (nu[i].unicode() - u'0');
        if (decimales == 0 || i != nu.size())
            return std::nullopt;
        // One decimal means tenths: 5 becomes 50 centimes.
        if (decimales == 1)
            centimes *= 10;
    }
    return euros * 100 + centimes;
}

// Like formaterPrix without grouping or euro sign. lireMontant reads the result back, except for a
// negative amount or one above its limit.
QString montantPourSaisie(qint64 centimes)
{
    const quint64 montant = valeurAbsolue(centimes);
    QString texte = centimes < 0 ? QStringLiteral("-") : QString();
    return texte + QString::number(montant / 100) + u',' + deuxChiffres(montant % 100);
}

QString normaliser(const QString &texte)
{
    // The two strings match position by position; æ and œ map to themselves because each needs two
    // letters, which the final replacements write after the loop.
    static const QString accentues = QStringLiteral("àâäáãåçéèêëíìîïñóòôöõúùûüýÿæœ");
    static const QString simples = QStringLiteral("aaaaaaceeeeiiiinooooouuuuyyæœ");
    QString resultat = texte.toLower();
    for (QChar &c : resultat) {
        const qsizetype position = accentues.indexOf(c);
        if (position >= 0)
            c = simples[position];
    }
    return resultat.replace(u'æ', QStringLiteral("ae")).replace(u'œ', QStringLiteral("oe"));
}

QString listerPrestations(const QStringList &noms)
{
    // value(0) gives an empty string for an empty list, where last() would have no element to
    // return. Three names give "a, b ou c".
    if (noms.size() < 2)
        return noms.value(0);
    return noms.first(noms.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" ou ") + noms.last();
}

namespace {

QString premierCaractere(const QString &texte)
{
    if (texte.isEmpty())
        return {};
    // Takes both halves of a surrogate pair, since left(1) would cut such a character in two.
    return texte.left(
        texte.at(0).isHighSurrogate() && texte.size() > 1 && texte.at(1).isLowSurrogate() ? 2 : 1);
}

} // namespace

QString initiales(const QString &prenom, const QString &nom)
{
    return (premierCaractere(prenom) + premierCaractere(nom)).toUpper();
}
