#pragma once

// The events told to assistive technologies, as the platform's bridge would receive them. The
// offscreen platform has no bridge: while a spy lives, every event given to
// QAccessible::updateAccessibility comes to it instead, in order.

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>

namespace arbre {

class EspionEvenements {
public:
    struct Evenement {
        QAccessible::Event type;
        QPointer<QObject> objet;
        int enfant = -1;
        // The states said to change, for QAccessible::StateChanged.
        QAccessible::State changes;
        // The name and the state of the interface the event is about, as they were when it came.
        QString nom;
        QAccessible::State etat;
    };

    EspionEvenements()
    {
        courant() = this;
        m_avant = QAccessible::installUpdateHandler(&EspionEvenements::recevoir);
    }
    ~EspionEvenements()
    {
        QAccessible::installUpdateHandler(m_avant);
        courant() = nullptr;
    }
    EspionEvenements(const EspionEvenements &) = delete;
    EspionEvenements &operator=(const EspionEvenements &) = delete;

    const QList<Evenement> &evenements() const { return m_evenements; }
    void vider() { m_evenements.clear(); }

    // The events of that type about `objet` (one of its children's when `enfant` is given).
    QList<Evenement> de(const QObject *objet, QAccessible::Event type) const
    {
        QList<Evenement> r;
        for (const Evenement &e : m_evenements)
            if (e.type == type && e.objet == objet)
                r << e;
        return r;
    }
    // The events of that type, whatever their object.
    QList<Evenement> du(QAccessible::Event type) const
    {
        QList<Evenement> r;
        for (const Evenement &e : m_evenements)
            if (e.type == type)
                r << e;
        return r;
    }

private:
    static EspionEvenements *&courant()
    {
        static EspionEvenements *espion = nullptr;
        return espion;
    }

    static void recevoir(QAccessibleEvent *event)
    {
        EspionEvenements *espion = courant();
        if (!espion)
            return;
        Evenement e{.type = event->type(), .objet = event->object(), .enfant = event->child()};
        if (event->type() == QAccessible::StateChanged)
            e.changes = static_cast<QAccessibleStateChangeEvent *>(event)->changedStates();
        // The events of an object that goes are about what is being destroyed: never read it then.
        if (event->type() != QAccessible::ObjectDestroyed && event->type() != QAccessible::ObjectHide) {
            if (QAccessibleInterface *i = event->accessibleInterface(); i && i->isValid()) {
                e.nom = i->text(QAccessible::Name);
                e.etat = i->state();
            }
        }
        espion->m_evenements.append(e);
    }

    QList<Evenement> m_evenements;
    QAccessible::UpdateHandler m_avant = nullptr;
};

} // namespace arbre
