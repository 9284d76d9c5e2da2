#pragma once

#include "core/couleurs_belvane.h"

#include <QWidget>

class QHBoxLayout;
class QMenu;
class QWidgetAction;

// One row of a menu, drawn over the menu's own item so that the menu keeps its mouse and keyboard
// handling: an 18 px glyph, the text (cut with an ellipsis when too long) and what stands at its
// end; 48 px high.
class EntreeMenu : public QWidget {
    Q_OBJECT
public:
    EntreeMenu(QMenu *menu, QWidgetAction *action, char32_t glyphe, const QString &texte, RoleCouleur couleur,
        RoleCouleur couleurGlyphe = nullptr);

    void ajouterFin(QWidget *widget);
    void setCoche(bool coche);

    // Makes a row and its action, appended to `menu`; the action carries `cle` and `texte`.
    static EntreeMenu *ajouter(QMenu *menu, const QString &cle, char32_t glyphe, const QString &texte,
        RoleCouleur couleur = &CouleursBelvane::textePrincipal, RoleCouleur couleurGlyphe = nullptr);
    // A divider 16 px high.
    static void ajouterSeparateur(QMenu *menu);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMenu *m_menu;
    QWidgetAction *m_action;
    char32_t m_glyphe;
    QString m_texte;
    RoleCouleur m_couleur;
    RoleCouleur m_couleurGlyphe;
    QHBoxLayout *m_fin;
    bool m_coche = false;
};
