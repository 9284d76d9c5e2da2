/*
 * Holds the data of a theme and marks the root of each widget tree with a property pointing back
 * to it. Lookup climbs from a widget to the nearest mark, then falls back to the application's
 * theme. A brightness switch replaces the data before it sends the palettes, so widgets repainting
 * on that change already read the new colours.
 */
#include "core/theme.h"

#include "core/style_belvane.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace {

constexpr char kPropriete[] = "belvane_theme";
QPointer<Theme> s_application;

} // namespace

Theme::Theme(Luminosite luminosite, QObject *parent)
    : QObject(parent)
    , m_donnees(construireTheme(luminosite))
{ }

Theme::~Theme()
{
    for (const QPointer<QWidget> &racine : std::as_const(m_racines))
        if (racine && racine->property(kPropriete).value<QObject *>() == this)
            racine->setProperty(kPropriete, QVariant());
}

void Theme::setLuminosite(Luminosite luminosite)
{
    if (luminosite == m_donnees.luminosite)
        return;
    m_donnees = construireTheme(luminosite);
    if (m_application) {
        QApplication::setPalette(m_donnees.palette);
        QToolTip::setPalette(m_donnees.palette);
    }
    for (const QPointer<QWidget> &racine : std::as_const(m_racines))
        if (racine)
            appliquer(racine);
    emit change();
}

void Theme::installer(QWidget *racine)
{
    if (!racine)
        return;
    racine->setProperty(kPropriete, QVariant::fromValue<QObject *>(this));
    // Drops the roots destroyed meanwhile, which QPointer has set to null. The test below keeps a
    // root installed twice from being listed twice.
    m_racines.removeAll(nullptr);
    if (!m_racines.contains(racine))
        m_racines.append(racine);
    appliquer(racine);
}

void Theme::installerApplication()
{
    m_application = true;
    s_application = this;
    // QApplication takes ownership of the style, and one already in place is kept.
    if (!qobject_cast<StyleBelvane *>(QApplication::style()))
        QApplication::setStyle(new StyleBelvane);
    QApplication::setPalette(m_donnees.palette);
    QToolTip::setPalette(m_donnees.palette);
    QApplication::setFont(m_donnees.policeParDefaut);
}

void Theme::appliquer(QWidget *racine)
{
    racine->setPalette(m_donnees.palette);
    racine->setFont(m_donnees.policeParDefaut);
}

Theme *Theme::de(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kPropriete);
        if (v.isValid())
            if (auto *theme = qobject_cast<Theme *>(v.value<QObject *>()))
                return theme;
    }
    return s_application.data();
}

const CouleursBelvane &couleurs(const QWidget *contexte)
{
    if (Theme *theme = Theme::de(contexte))
        return theme->couleurs();
    return CouleursBelvane::clair();
}
