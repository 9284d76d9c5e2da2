/*
 * Copies the formatted number, then announces that same string; with a null context the copy still
 * happens, without any announcement.
 */
#include "core/ui/appeler_client.h"

#include "core/formatage.h"
#include "core/widgets/annoncer.h"

#include <QClipboard>
#include <QGuiApplication>

void appelerClient(QWidget *contexte, const QString &telephone)
{
    const QString numero = formaterTelephone(telephone);
    QGuiApplication::clipboard()->setText(numero);
    if (contexte)
        annoncer(contexte, QStringLiteral("Numéro copié : ") + numero);
}
