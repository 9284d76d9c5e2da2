#pragma once

#include <QObject>

#include <memory>

// What the desktop says about appearance: dark colour scheme, reduced motion. The display mode
// "system" follows it. Each platform has its own source behind this interface; any failure to
// read it answers light and full motion, silently.
class ApparenceSysteme : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool sombre() const = 0;
    virtual bool reduireMouvement() const = 0;

    // The source of the running platform.
    static std::unique_ptr<ApparenceSysteme> creer(QObject *parent = nullptr);

signals:
    void changee();
};

// A fixed answer: the fallback, and what tests install.
class ApparenceFixe : public ApparenceSysteme {
    Q_OBJECT
public:
    explicit ApparenceFixe(bool sombre = false, bool reduireMouvement = false, QObject *parent = nullptr);

    bool sombre() const override { return m_sombre; }
    bool reduireMouvement() const override { return m_reduire; }
    void setApparence(bool sombre, bool reduireMouvement);

private:
    bool m_sombre;
    bool m_reduire;
};
