/*
 * Builds the French wording of the gateway page from the domain records, without widgets or stored
 * state. Where a field is optional, its absence drops its fragment, separator included, instead of
 * leaving a gap. titreApplication builds on tailleMo and versionAndroid; the other texts read
 * their record directly.
 */
#include "features/sms/domain/textes_sms.h"

#include <QStringList>

#include <array>
#include <utility>

namespace textes_sms {

qint64 tailleMo(qint64 octets)
{
    constexpr qint64 mega = 1'000'000;
    // Floor of (octets + mega / 2) / mega, also below zero.
    const qint64 decale = octets + mega / 2;
    // C++ division truncates toward zero, so the negative branch rounds the magnitude up: -600 000
    // gives decale -100 000 and then -1, where plain division would give 0.
    return decale >= 0 ? decale / mega : -((-decale + mega - 1) / mega);
}

std::optional<QString> versionAndroid(std::optional<int> minSdk)
{
    static constexpr std::array<std::pair<int, const char *>, 10> versions = {{{26, "8"}, {28, "9"},
        {29, "10"}, {30, "11"}, {31, "12"}, {32, "12L"}, {33, "13"}, {34, "14"}, {35, "15"}, {36, "16"}}};
    if (!minSdk)
        return std::nullopt;
    // Exact match only: 26 gives "8", but 27 or a level above 36 gives none, and titreApplication
    // then leaves out the Android part.
    for (const auto &[niveau, version] : versions)
        if (niveau == *minSdk)
            return QString::fromLatin1(version);
    return std::nullopt;
}

QString titreApplication(const ApplicationPasserelle &application)
{
    // The two-argument arg fills both markers in one pass, so a percent sign inside the version is
    // never taken for a marker.
    QString titre = QStringLiteral("Trivenhal %1 · %2 Mo")
                        .arg(application.version, QString::number(tailleMo(application.taille)));
    if (const std::optional<QString> android = versionAndroid(application.minSdk))
        titre += QStringLiteral(" · Android ") + *android + QStringLiteral(" minimum");
    return titre;
}

QString miseAJour(const ApplicationPasserelle &application)
{
    QString texte = application.obligatoire ? QStringLiteral("Mise à jour obligatoire")
                                            : QStringLiteral("Mise à jour disponible");
    texte += QStringLiteral(" : Trivenhal ") + application.version;
    if (application.versionInstallee)
        return texte + QStringLiteral(" (installée sur le téléphone : ") + *application.versionInstallee
            + QStringLiteral(").");
    return texte + QLatin1Char('.');
}

std::optional<QString> resumeConnexion(const ConfigurationPasserelle &configuration)
{
    QStringList parties;
    if (configuration.url)
        parties.append(*configuration.url);
    if (configuration.version)
        parties.append(QStringLiteral("Trivenhal ") + *configuration.version);
    // Nothing known yields no summary at all; with a single part, join adds no separator.
    if (parties.isEmpty())
        return std::nullopt;
    return parties.join(QStringLiteral(" · "));
}

QString passerelleVerifiee(const ConfigurationPasserelle &configuration)
{
    QString texte = QStringLiteral("Passerelle vérifiée");
    if (configuration.version)
        texte += QStringLiteral(" (Trivenhal ") + *configuration.version + QLatin1Char(')');
    return texte + QLatin1Char('.');
}

QString joignable(const EtatPasserelle &etat)
{
    return etat.version ? QStringLiteral("Joignable · Trivenhal ") + *etat.version
                        : QStringLiteral("Joignable");
}

QString quotas(const EtatPasserelle &etat)
{
    return QStringLiteral("%1 / %2 SMS sur 30 min · %3 / %4 aujourd'hui")
        .arg(etat.messages30Min)
        .arg(etat.max30Min)
        .arg(etat.messagesJour)
        .arg(etat.maxJour);
}

} // namespace textes_sms
