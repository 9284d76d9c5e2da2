#include "core/ui/texte_brut.h"

#include <QTextDocument>
#include <QWidget>

namespace texte_brut {

QString infobulle(const QString &texte)
{
    if (texte.isEmpty())
        return {};
    // Tooltips guess whether a text is markup; an escaped paragraph is shown as written.
    return Qt::convertFromPlainText(texte, Qt::WhiteSpaceNormal);
}

void setInfobulle(QWidget *widget, const QString &texte)
{
    widget->setToolTip(infobulle(texte));
}

QString pourBouton(const QString &texte)
{
    QString r = texte;
    return r.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace texte_brut
