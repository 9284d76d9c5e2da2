#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// Where the keyboard stood when a surface opened over it (a panel, a dialog, a page pushed over
// another), given back once when that surface closes: to the same control while it can still take
// it, else to its nearest neighbour. What it stood in may have been built again meanwhile (an
// appointment moved, an absence deleted): the neighbour is the control now under the same key in
// its closest container still shown, else the control of that container that stands nearest to
// where it stood; never a scroll area, and never beyond a container marked as a bound (the page
// beside the navigation: not the rail). Until the user acts, the keyboard given back is followed:
// a control given back that goes away or is disabled (a page read again after a payment) hands it
// on to its neighbour the same way, the control under the first key takes it once it can (the
// action it opened is done), and a page that has no control yet (still loading) takes it once one
// shows. Nothing else is moved.
class RetourFocus {
public:
    RetourFocus() = default;
    // Notes `controle`, its containers and its place in each of them (nothing when null).
    explicit RetourFocus(QWidget *controle);

    bool vide() const { return m_places.isEmpty(); }
    // The control noted, while it exists.
    QWidget *controle() const { return m_controle; }
    // Its key (objectName), kept once it has gone.
    const QString &cle() const { return m_cle; }

    // Gives the keyboard back, once (later calls do nothing); answers the control that took it,
    // null when none could.
    QWidget *rendre(Qt::FocusReason raison);
    // The control that would take it now.
    QWidget *cible() const;

    // Whether `w` can be given the keyboard: shown, enabled, and not under an open modal surface
    // nor inside one that is closing.
    static bool aPortee(const QWidget *w);

    // The control of `fenetre` that opens what opens now: the one the user acted on last there
    // (pressed with the pointer, a key typed at it, pressed by an assistive technology; a button
    // pressed takes no keyboard, and a menu's entry is the act of the control that opened the
    // menu), else the one that has the keyboard.
    static QWidget *ouvreur(QWidget *fenetre);
    // Notes `controle` as acted on, for an act that no event shows (an assistive technology's). A
    // popup that act opens (a menu) gives the keyboard to `controle` when it closes, unless
    // something else took the keyboard meanwhile.
    static void noterAction(QWidget *controle);
    // Where the keyboard goes back when what opens now over `fenetre` closes: ouvreur(), or, when
    // the control acted on has gone or been disabled since (its page built again as the act
    // began), the place it had.
    static RetourFocus depuisOuvreur(QWidget *fenetre);
    // A control inside `zone` never hands the keyboard to what stands beside `zone`.
    static void borner(QWidget *zone);

private:
    struct Place {
        QPointer<QWidget> conteneur;
        QRect rect; // the control's place in the container
    };

    QPointer<QWidget> m_controle;
    QPointer<QWidget> m_fenetre;
    QString m_cle;
    QList<Place> m_places; // the closest container first, up to the window
    bool m_rendu = false;
};
