/*
 * Remembers the application's last state and signals each change from a non-active state to the
 * active one.
 */
#include "core/cycle_de_vie.h"

#include <QGuiApplication>

CycleDeVie::CycleDeVie(QObject *parent)
    : QObject(parent)
{
    // Without a QGuiApplication the state stays active until changerEtat is called.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_etat = QGuiApplication::applicationState();
        connect(application, &QGuiApplication::applicationStateChanged, this, &CycleDeVie::changerEtat);
    }
}

void CycleDeVie::changerEtat(Qt::ApplicationState etat)
{
    // Compared before m_etat is overwritten; a repeated active state signals nothing.
    const bool retour = etat == Qt::ApplicationActive && m_etat != Qt::ApplicationActive;
    m_etat = etat;
    if (retour)
        emit retourAuPremierPlan();
}

const toolkit::Provider<std::shared_ptr<CycleDeVie>> cycleDeVieProvider(
    [](toolkit::Ref &) { return std::make_shared<CycleDeVie>(); }, toolkit::KeepForRun);
