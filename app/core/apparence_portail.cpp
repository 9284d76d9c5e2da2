/*
 * Asks the desktop portal over D-Bus for the colour scheme and the animation setting, and keeps
 * the answers as two flags. Opening the bus subscribes to the portal's change signal and then
 * starts a first read; a later signal starts the same two reads again. The replies arrive
 * asynchronously and are unwrapped before they update the flags and, if one differs, announce the
 * change. Built without D-Bus, the listening and reading steps are empty and the flags keep their
 * starting values.
 */
#include "core/apparence_portail.h"

#ifdef QT_DBUS_LIB
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#endif

namespace {

const QString kApparence = QStringLiteral("org.freedesktop.appearance");
const QString kSchema = QStringLiteral("color-scheme");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimations = QStringLiteral("enable-animations");

#ifdef QT_DBUS_LIB
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kChemin = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// Read answers a variant that older portals wrap once more.
QVariant deballer(QVariant v)
{
    // A loop rather than one step, so a value wrapped once or twice comes out plain either way.
    while (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}
#endif

} // namespace

ApparencePortail::ApparencePortail(QObject *parent)
    : ApparenceSysteme(parent)
{
    ecouter({});
}

ApparencePortail::ApparencePortail(const QString &adresseBus, QObject *parent)
    : ApparenceSysteme(parent)
{
    ecouter(adresseBus);
}

// Works on copies of both flags and replaces the one the setting speaks of, so one comparison at
// the end covers both. Any other namespace or key returns without effect.
void ApparencePortail::recevoir(const QString &espace, const QString &cle, const QVariant &valeur)
{
    bool sombre = m_sombre;
    bool reduire = m_reduire;
    if (espace == kApparence && cle == kSchema) {
        bool ok = false;
        const uint schema = valeur.toUInt(&ok);
        // 1 asks for dark; 0 (no preference) and 2 (light) give light.
        sombre = ok && schema == 1;
    } else if (espace == kGnome && cle == kAnimations) {
        // The type is checked first because toBool() would turn an integer 0 into false, and that
        // would pass for animations switched off.
        reduire = valeur.metaType() == QMetaType::fromType<bool>() && !valeur.toBool();
    } else {
        return;
    }
    if (sombre == m_sombre && reduire == m_reduire)
        return;
    // Both flags are stored before the signal, so a slot that reads them back gets the new values.
    m_sombre = sombre;
    m_reduire = reduire;
    emit changee();
}

#ifdef QT_DBUS_LIB

void ApparencePortail::ecouter(const QString &adresseBus)
{
    const QDBusConnection bus = adresseBus.isEmpty()
        ? QDBusConnection::sessionBus()
        // One connection per address: a failed one must not stand for another bus.
        : QDBusConnection::connectToBus(adresseBus, QStringLiteral("belvane-apparence:") + adresseBus);
    if (!bus.isConnected())
        return;
    m_connexion = bus.name();
    // Any change of a setting leads to reading the two that matter again.
    QDBusConnection(m_connexion)
        .connect(kService, kChemin, kInterface, QStringLiteral("SettingChanged"), this, SLOT(relire()));
    // Read after subscribing: a change made between the two steps still brings a signal.
    relire();
}

void ApparencePortail::relire()
{
    lire(kApparence, kSchema);
    lire(kGnome, kAnimations);
}

void ApparencePortail::lire(const QString &espace, const QString &cle)
{
    QDBusMessage appel
        = QDBusMessage::createMethodCall(kService, kChemin, kInterface, QStringLiteral("Read"));
    appel << espace << cle;
    // The watcher is a child of this object, which is also the connection's context, so a reply
    // that comes after its destruction calls nothing. An error reply leaves the flags as they
    // were.
    auto *attente = new QDBusPendingCallWatcher(QDBusConnection(m_connexion).asyncCall(appel), this);
    connect(
        attente, &QDBusPendingCallWatcher::finished, this, [this, espace, cle](QDBusPendingCallWatcher *w) {
            const QDBusMessage reponse = w->reply();
            if (reponse.type() == QDBusMessage::ReplyMessage && !reponse.arguments().isEmpty())
                recevoir(espace, cle, deballer(reponse.arguments().constFirst()));
            w->deleteLater();
        });
}

#else

void ApparencePortail::ecouter(const QString &)
{ }
void ApparencePortail::relire()
{ }
void ApparencePortail::lire(const QString &, const QString &)
{ }

#endif
