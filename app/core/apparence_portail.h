#pragma once

#include "core/apparence_systeme.h"

#include <QVariant>

// Linux: the desktop portal's settings (org.freedesktop.appearance color-scheme, and GNOME's
// enable-animations for reduced motion), read at start and again on each SettingChanged. Without a
// session bus, a portal or D-Bus support in the build it keeps answering light and full motion.
class ApparencePortail : public ApparenceSysteme {
    Q_OBJECT
public:
    explicit ApparencePortail(QObject *parent = nullptr);
    // Reads the portal on the bus at `adresseBus` (a private bus in tests).
    ApparencePortail(const QString &adresseBus, QObject *parent);

    bool sombre() const override { return m_sombre; }
    bool reduireMouvement() const override { return m_reduire; }

    // One setting read from the portal.
    void recevoir(const QString &espace, const QString &cle, const QVariant &valeur);

private slots:
    void relire();

private:
    void ecouter(const QString &adresseBus);
    void lire(const QString &espace, const QString &cle);

    QString m_connexion;
    bool m_sombre = false;
    bool m_reduire = false;
};
