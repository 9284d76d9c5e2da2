/*
 * Fills message templates in a single left-to-right scan and supplies the sample values for
 * previews. The preview list is a copy of the shared samples, so adding the institute's name
 * leaves the shared list unchanged.
 */
#include "features/messages/domain/rendre_texte.h"

namespace {

bool caractereDeNom(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || u == u'_';
}

// The first match wins if a name is listed twice. Null means an unknown name, which differs from a
// known one whose value is empty.
const QString *valeurDe(const ValeursVariables &valeurs, QStringView nom)
{
    for (const auto &[cle, valeur] : valeurs)
        if (cle == nom)
            return &valeur;
    return nullptr;
}

} // namespace

QString rendreTexte(const QString &modele, const ValeursVariables &valeurs)
{
    QString sortie;
    sortie.reserve(modele.size());
    const qsizetype n = modele.size();
    qsizetype i = 0;
    while (i < n) {
        if (modele.at(i) == QLatin1Char('{')) {
            // In "Le {jour} !" the brace is at i = 3 and j stops at 8, so the name is the 4
            // characters from 4, and the scan resumes at 9.
            qsizetype j = i + 1;
            while (j < n && caractereDeNom(modele.at(j)))
                ++j;
            if (j > i + 1 && j < n && modele.at(j) == QLatin1Char('}')) {
                const QStringView nom = QStringView(modele).mid(i + 1, j - i - 1);
                if (const QString *valeur = valeurDe(valeurs, nom))
                    sortie += *valeur;
                else
                    sortie += QStringView(modele).mid(i, j - i + 1);
                i = j + 1;
                continue;
            }
        }
        // A brace that opens no well-formed name is copied alone and the scan moves on by one, so
        // "{{nom}" still has its inner variable filled.
        sortie += modele.at(i);
        ++i;
    }
    return sortie;
}

const ValeursVariables &valeursExemple()
{
    static const ValeursVariables valeurs = {
        {QStringLiteral("prenom"), QStringLiteral("Camille")},
        {QStringLiteral("nom"), QStringLiteral("Morel")},
        {QStringLiteral("prestation"), QStringLiteral("Massage relaxant")},
        {QStringLiteral("date"), QStringLiteral("samedi 27 septembre 2026")},
        {QStringLiteral("jour"), QStringLiteral("samedi")},
        {QStringLiteral("date_courte"), QStringLiteral("27/09")},
        {QStringLiteral("heure"), QStringLiteral("14h30")},
        {QStringLiteral("praticien"), QStringLiteral("Inès")},
        {QStringLiteral("adresse"), QStringLiteral("5 allée des Tilleuls, 35000 Rennes")},
        {QStringLiteral("telephone_institut"), QStringLiteral("02 99 00 11 22")},
    };
    return valeurs;
}

ValeursVariables valeursApercu(const std::optional<QString> &nomInstitut)
{
    ValeursVariables valeurs = valeursExemple();
    // The fallback replaces only an absent name; one that is present but empty is used as is.
    valeurs.append({QStringLiteral("institut"), nomInstitut.value_or(QStringLiteral("Votre institut"))});
    return valeurs;
}
