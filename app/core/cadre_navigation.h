#pragma once

#include "core/raccourcis/carte_raccourcis.h"
#include "core/ui/retour_focus.h"

#include "toolkit/providers/subscription.h"
#include "toolkit/router/frame_widget.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BoutonDestination;
class LargeurFenetre;
class PorteeRaccourcis;
class RegistreRaccourcis;
class QGridLayout;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
namespace router {
class Router;
}
} // namespace toolkit

// A section of the application as the frame offers it.
struct DestinationNavigation {
    QString chemin;
    QString libelle;
    char32_t glyphe;
    // Drawn with the filled glyph when chosen (else the outline stays).
    bool pleineSiChoisie = true;
};

// The frame around every page of a signed-in user. From 720 logical pixels a side rail (labels
// beside the icons from 1200) with its head, the destinations and the account button; narrower,
// the page over a bottom bar. It catches the keyboard shortcuts: its global map (palette, new
// appointment, new client, sections by Cmd+digit, help, back) first, then the active page scope
// of its registry. Shortcuts that need Ctrl, Alt or Cmd act even from a text field; plain keys
// reach the frame only when the focused control leaves them. A page pushed, or shown when the
// keyboard has lost its place (the sign-in, the page that had it gone), takes the keyboard where it
// enters (entree_page); a page covered by a pushed page gives the keyboard back to the control of
// it that opened the pushed one, when it shows again.
class CadreNavigation : public toolkit::router::FrameWidget {
    Q_OBJECT
public:
    CadreNavigation(toolkit::ProviderContainer &conteneur, const QString &chemin, QWidget *parent = nullptr);
    ~CadreNavigation() override;

    static constexpr int largeurRail = 720;
    static constexpr int largeurRailEtendu = 1200;

    // The destinations for a user (admin or not) on a window (wide or not), in order.
    static QList<DestinationNavigation> destinations(bool admin, bool large);
    // The last destination that matches `chemin`: "/" only exactly (and, on narrow windows, the
    // sections that have no destination there), any other one when `chemin` begins with it.
    static std::optional<int> indexChoisi(
        const QList<DestinationNavigation> &destinations, const QString &chemin, bool large);

    const QString &chemin() const { return m_chemin; }
    const QList<DestinationNavigation> &destinationsAffichees() const { return m_destinations; }
    // The destination shown as chosen (on a narrow window the first one when none matches).
    std::optional<int> indexSelectionne() const;
    bool large() const { return m_large; }
    bool etendu() const { return m_etendu; }
    RegistreRaccourcis *registre() const { return m_registre; }
    const CarteRaccourcis &raccourcisGlobaux() const { return m_globaux; }

protected:
    void setChild(QWidget *child) override;
    void setRouteState(const toolkit::router::RouteState &state) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The global map first, then the active page scope. With `seulementModifies`, only a match
    // that needs Ctrl, Alt or Cmd is acted upon.
    bool traiter(const QKeyEvent &event, bool seulementModifies);
    // The active page's keys that come before the control holding the keyboard inside that page.
    bool traiterAvantControle(const QKeyEvent &event, const QWidget *cible);
    void reconstruire();
    void majSelection();
    void construireRaccourcis();
    void ouvrir(const QString &chemin);
    void ouvrirPalette();
    void prendreFocus();
    // After a navigation: the page shown takes the keyboard when it was pushed, or when the
    // keyboard has lost its place.
    void apresNavigation();
    bool clavierPerdu() const;
    // A page of the router's stack covered by a pushed one notes the control that opened it, and
    // gives it the keyboard back when it shows again.
    void retenirFocusPage(QWidget *page);
    void rendreFocusPage(QObject *page);

    toolkit::ProviderContainer &m_conteneur;
    QString m_chemin;
    RegistreRaccourcis *m_registre;
    PorteeRaccourcis *m_portee;
    LargeurFenetre *m_largeur;
    QGridLayout *m_grille = nullptr;
    QWidget *m_zonePage = nullptr;
    QVBoxLayout *m_dispositionPage = nullptr;
    QPointer<QWidget> m_lateral;
    QPointer<QWidget> m_barre;
    QList<BoutonDestination *> m_boutons;
    QList<DestinationNavigation> m_destinations;
    CarteRaccourcis m_globaux;
    toolkit::Subscription m_session;
    std::vector<toolkit::Subscription> m_pendantCadre;
    // Read at the first page given, once the router stands; never read while it goes away.
    std::weak_ptr<toolkit::router::Router> m_routeur;
    std::vector<std::pair<QPointer<QWidget>, RetourFocus>> m_focusPages;
    QPointer<QWidget> m_pageAffichee;
    bool m_admin = false;
    bool m_large = false;
    bool m_etendu = false;
    bool m_construit = false;
    bool m_focusPris = false;
    bool m_selectionEnCours = false;
};
