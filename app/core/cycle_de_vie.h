#pragma once

#include "toolkit/providers/provider.h"

#include <QObject>

#include <memory>

// Whether the application is in front, and when it comes back there. Follows the application's
// state when there is a QGuiApplication; tests set the state themselves.
class CycleDeVie : public QObject {
    Q_OBJECT
public:
    explicit CycleDeVie(QObject *parent = nullptr);

    bool auPremierPlan() const { return m_etat == Qt::ApplicationActive; }
    void changerEtat(Qt::ApplicationState etat);

signals:
    // The application became active again after it was not.
    void retourAuPremierPlan();

private:
    Qt::ApplicationState m_etat = Qt::ApplicationActive;
};

extern const toolkit::Provider<std::shared_ptr<CycleDeVie>> cycleDeVieProvider;
