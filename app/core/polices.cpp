#include "core/polices.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

#include <array>
#include <optional>

namespace polices {

void charger()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    QDirIterator fichiers(
        QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    while (fichiers.hasNext()) {
        const QResource ressource(fichiers.next());
        // The fonts are stored uncompressed in the library, which stays loaded for the whole run:
        // the font database reads them in place. Given by name, each file would be copied onto the
        // heap when registered, and again each time one of its faces is opened.
        if (ressource.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char *>(ressource.data()), static_cast<qsizetype>(ressource.size())));
        else
            QFontDatabase::addApplicationFont(ressource.fileName());
    }
}

QString famille(FamillePolice famille)
{
    switch (famille) {
    case FamillePolice::inter:
        return QStringLiteral("Inter");
    case FamillePolice::fraunces:
        return QStringLiteral("Fraunces");
    case FamillePolice::phosphorRegular:
        return QStringLiteral("Phosphor");
    case FamillePolice::phosphorFill:
        return QStringLiteral("Phosphor-Fill");
    case FamillePolice::phosphorDuotone:
        return QStringLiteral("Phosphor-Duotone");
    }
    return {};
}

bool disponible(FamillePolice f)
{
    charger();
    // Only charger() adds fonts, once: the answer is kept, since each question costs a lookup in
    // the system's font configuration and icons ask it at every paint.
    static std::array<std::optional<bool>, 5> reponses;
    std::optional<bool> &reponse = reponses.at(size_t(f));
    if (!reponse)
        reponse = QFontDatabase::hasFamily(famille(f));
    return *reponse;
}

} // namespace polices
