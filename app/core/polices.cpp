#include "core/polices.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace polices {

void charger()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    QDirIterator fichiers(
        QStringLiteral(":/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    while (fichiers.hasNext())
        QFontDatabase::addApplicationFont(fichiers.next());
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
    return QFontDatabase::hasFamily(famille(f));
}

} // namespace polices
