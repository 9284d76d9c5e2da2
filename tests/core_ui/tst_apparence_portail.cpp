// Built only when the library reads the desktop portal over D-Bus; runs on a private session bus
// (dbus-run-session) where the test itself plays the portal.

#include "core/apparence_portail.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

// Q_CLASSINFO sets the interface name under which QtDBus exports the slots. Renaming Read or
// dropping that line would leave calls to the Settings interface unanswered.
class FauxPortail : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Keyed by namespace and key joined with a slash; Read and changer must build the same string.
    QMap<QString, QVariant> valeurs;
    int lectures = 0;

public slots:
    // Older portals answer Read with the value wrapped in one more variant.
    QDBusVariant Read(const QString &espace, const QString &cle)
    {
        ++lectures;
        return QDBusVariant(
            QVariant::fromValue(QDBusVariant(valeurs.value(espace + QLatin1Char('/') + cle))));
    }

public:
    void changer(
        const QDBusConnection &bus, const QString &espace, const QString &cle, const QVariant &valeur)
    {
        // Stored before the signal leaves, so a client that answers the signal with a new Read
        // gets the new value.
        valeurs[espace + QLatin1Char('/') + cle] = valeur;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        // The signal wraps the value in one variant, against two in the answer of Read, so the
        // client has to unwrap both depths.
        signal << espace << cle << QVariant::fromValue(QDBusVariant(valeur));
        bus.send(signal);
    }
};

class TstApparencePortail : public QObject {
    Q_OBJECT
private slots:
    void suitLePortail();
    void sansPortailResteClair();
};

void TstApparencePortail::suitLePortail()
{
    const QString adresse = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (adresse.isEmpty())
        QSKIP("needs a session bus (run under dbus-run-session)");
    QDBusConnection bus = QDBusConnection::connectToBus(adresse, QStringLiteral("faux-portail"));
    QVERIFY(bus.isConnected());
    FauxPortail portail;
    // The suffix makes it an unsigned integer on the bus. In this test 1 must give dark, and 2,
    // sent later, must give light.
    portail.valeurs[QStringLiteral("org.freedesktop.appearance/color-scheme")] = QVariant::fromValue(1u);
    portail.valeurs[QStringLiteral("org.gnome.desktop.interface/enable-animations")] = true;
    QVERIFY(bus.registerObject(
        QStringLiteral("/org/freedesktop/portal/desktop"), &portail, QDBusConnection::ExportAllSlots));
    // The name is claimed after the object is registered, so whoever finds the service can already
    // call it.
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    ApparencePortail apparence(adresse, nullptr);
    QSignalSpy changee(&apparence, &ApparenceSysteme::changee);
    QTRY_VERIFY(apparence.sombre());
    QVERIFY(!apparence.reduireMouvement());

    portail.changer(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
        QVariant::fromValue(2u));
    QTRY_VERIFY(!apparence.sombre());
    portail.changer(
        bus, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
    QTRY_VERIFY(apparence.reduireMouvement());
    // At least one change for each step: dark, then light, then reduced motion.
    QVERIFY(changee.count() >= 3);
    // Qt Test runs the slots in declaration order, and the next one needs a bus without this
    // service.
    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

void TstApparencePortail::sansPortailResteClair()
{
    const QString adresse = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (adresse.isEmpty())
        QSKIP("needs a session bus (run under dbus-run-session)");
    ApparencePortail apparence(adresse, nullptr);
    QSignalSpy changee(&apparence, &ApparenceSysteme::changee);
    // The reads fail (no such service); give them time to come back.
    QTest::qWait(50);
    QVERIFY(!apparence.sombre());
    QVERIFY(!apparence.reduireMouvement());
    // A failed read must also stay silent: listeners hear nothing when no value changed.
    QCOMPARE(changee.count(), 0);
}

QTEST_GUILESS_MAIN(TstApparencePortail)
#include "tst_apparence_portail.moc"
