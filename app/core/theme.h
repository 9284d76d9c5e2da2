#pragma once

#include "core/construire_theme.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The theme in force for a tree of widgets. The root object owns one, chooses its brightness
// (display-mode preference, system appearance) and installs it; components find it from any widget
// of the tree with couleurs(widget) and repaint on the palette change that a switch sends.
class Theme : public QObject {
    Q_OBJECT
public:
    explicit Theme(Luminosite luminosite = Luminosite::claire, QObject *parent = nullptr);
    ~Theme() override;

    Luminosite luminosite() const { return m_donnees.luminosite; }
    bool sombre() const { return m_donnees.luminosite == Luminosite::sombre; }
    const ThemeBelvane &donnees() const { return m_donnees; }
    const CouleursBelvane &couleurs() const { return *m_donnees.couleurs; }

    // Switches the brightness of every tree the theme is installed on.
    void setLuminosite(Luminosite luminosite);

    // Makes this the theme of `racine` and its descendants: palette, default font, and the answer
    // of couleurs() for them.
    void installer(QWidget *racine);

    // Makes this the application's theme: the application palette, font and style (StyleBelvane),
    // and the answer of couleurs() for widgets outside any installed tree (top-level pop-ups).
    void installerApplication();

    // The theme of the nearest installed ancestor of `widget` (itself included), else the
    // application's, else none.
    static Theme *de(const QWidget *widget);

signals:
    void change();

private:
    void appliquer(QWidget *racine);

    ThemeBelvane m_donnees;
    QList<QPointer<QWidget>> m_racines;
    bool m_application = false;
};

// The tokens of the theme of `contexte`; the light set when no theme is found.
const CouleursBelvane &couleurs(const QWidget *contexte);
