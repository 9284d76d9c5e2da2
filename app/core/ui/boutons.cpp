/*
 * Builds buttons and keeps their look and busy state as dynamic properties on the button itself. A
 * setter writes its property and then calls update, because changing a dynamic property does not
 * repaint a widget. The busy state adds a timer, owned by the button, that moves a phase forward.
 */
#include "core/ui/boutons.h"

#include "core/animation.h"
#include "core/ui/texte_brut.h"

#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace boutons {

namespace {

const char *nom(Variante v)
{
    switch (v) {
    case Variante::plein:
        return "plein";
    case Variante::tonal:
        return "tonal";
    case Variante::contour:
        return "contour";
    case Variante::texte:
        return "texte";
    case Variante::destructif:
        return "destructif";
    }
    // Reached for a value outside the enumeration, which then looks like contour.
    return "contour";
}

constexpr char kMinuterie[] = "belvane_occupe_minuterie";

} // namespace

void setVariante(QAbstractButton *bouton, Variante variante)
{
    bouton->setProperty("variante", QString::fromLatin1(nom(variante)));
    bouton->updateGeometry();
    bouton->update();
}

QPushButton *creer(Variante variante, const QString &texte, QWidget *parent, char32_t glyphe)
{
    auto *b = new QPushButton(texte_brut::pourBouton(texte), parent);
    // Inside a QDialog a push button is auto-default, so Return could press it; this turns that
    // off.
    b->setAutoDefault(false);
    setVariante(b, variante);
    if (glyphe)
        setGlyphe(b, glyphe);
    return b;
}

QToolButton *icone(char32_t glyphe, const QString &infobulle, QWidget *parent, bool contour)
{
    auto *b = new QToolButton(parent);
    b->setAutoRaise(true);
    setGlyphe(b, glyphe);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(texte_brut::infobulle(infobulle));
    b->setAccessibleName(infobulle);
    if (contour)
        b->setProperty("variante", QStringLiteral("contour"));
    return b;
}

void setGlyphe(QAbstractButton *bouton, char32_t glyphe)
{
    bouton->setProperty("glyphe", uint(glyphe));
    bouton->updateGeometry();
    bouton->update();
}

void setOccupe(QAbstractButton *bouton, bool occupe)
{
    bouton->setProperty("occupe", occupe);
    // The timer is found by its object name among the direct children, so repeated calls reuse one
    // timer.
    auto *minuterie = bouton->findChild<QTimer *>(QLatin1String(kMinuterie), Qt::FindDirectChildrenOnly);
    if (occupe && Animation::actives()) {
        if (!minuterie) {
            minuterie = new QTimer(bouton);
            minuterie->setObjectName(QLatin1String(kMinuterie));
            minuterie->setInterval(16);
            QObject::connect(minuterie, &QTimer::timeout, bouton, [bouton] {
                // Each 16 ms tick adds 0.016, about one cycle a second, and keeps the fraction:
                // 0.992 + 0.016 = 1.008 becomes 0.008. The phase stays on the button, so a later
                // busy spell resumes from it.
                const double phase = bouton->property("occupe_phase").toDouble() + 16.0 / 1000.0;
                bouton->setProperty("occupe_phase", phase - int(phase));
                bouton->update();
            });
        }
        // The other branch also runs for a busy button when animations are off, and stops a timer
        // started earlier.
        minuterie->start();
    } else if (minuterie) {
        minuterie->stop();
    }
    bouton->update();
}

} // namespace boutons
