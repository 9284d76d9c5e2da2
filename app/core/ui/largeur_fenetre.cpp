/*
 * Watches a widget and the window around it with one event filter. Showing or reparenting the
 * widget may mean another window, and a resize of the window another width; both lead to suivre(),
 * which emits only when the width differs from the last one.
 */
#include "core/ui/largeur_fenetre.h"

#include <QEvent>
#include <QWidget>

LargeurFenetre::LargeurFenetre(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    m_widget->installEventFilter(this);
    suivre();
}

int LargeurFenetre::de(const QWidget *widget)
{
    return widget ? widget->window()->width() : 0;
}

int LargeurFenetre::largeur() const
{
    return de(m_widget);
}

void LargeurFenetre::suivre()
{
    QWidget *fenetre = m_widget->window();
    if (fenetre != m_fenetre) {
        // A widget that was its own window keeps the filter: removing it would also lose its show
        // and parent events.
        if (m_fenetre && m_fenetre != m_widget)
            m_fenetre->removeEventFilter(this);
        m_fenetre = fenetre;
        if (fenetre != m_widget)
            fenetre->installEventFilter(this);
    }
    const int l = largeur();
    if (l != m_derniere) {
        m_derniere = l;
        emit changee(l);
    }
}

bool LargeurFenetre::eventFilter(QObject *objet, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        if (objet == m_widget)
            suivre();
        break;
    case QEvent::Resize:
        if (objet == m_fenetre)
            suivre();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objet, event);
}
