#include "core/cadre_navigation.h"

#include "core/bouton_compte.h"
#include "core/glyphes.h"
#include "core/navigation/bouton_destination.h"
#include "core/navigation/en_tete_barre.h"
#include "core/raccourcis/aide_raccourcis.h"
#include "core/raccourcis/modificateurs.h"
#include "core/raccourcis/outils_cadre.h"
#include "core/raccourcis/portee_raccourcis.h"
#include "core/raccourcis/raccourcis_page.h"
#include "core/raccourcis/registre_raccourcis.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/entree_page.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/surcouche_modale.h"
#include "features/auth/data/session_controleur.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/frame_widget.h"
#include "toolkit/router/router.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kAccueil = QStringLiteral("/");

// The sections reached by Cmd with their digit, whatever their place among the destinations.
const QStringList kSectionsParChiffre = {QStringLiteral("/"), QStringLiteral("/agenda"),
    QStringLiteral("/clients"), QStringLiteral("/catalogue"), QStringLiteral("/reglages"),
    QStringLiteral("/chiffre-affaires"), QStringLiteral("/campagnes")};

QString cleDestination(const QString &chemin)
{
    QString nom = chemin == kAccueil ? QStringLiteral("accueil") : chemin.mid(1);
    nom.replace(u'-', u'_');
    return QStringLiteral("navigation_") + nom;
}

// A surface of the tokens with a one-pixel edge on one side.
class Surface : public QWidget {
public:
    Surface(Qt::Edge bord, QWidget *parent)
        : QWidget(parent)
        , m_bord(bord)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const CouleursBelvane &k = couleurs(this);
        p.fillRect(rect(), k.surface);
        p.setPen(k.bordure);
        if (m_bord == Qt::RightEdge)
            p.drawLine(width() - 1, 0, width() - 1, height());
        else
            p.drawLine(0, 0, width(), 0);
    }

private:
    Qt::Edge m_bord;
};

// Where the page shows: the page background of the tokens.
class ZonePage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

} // namespace

CadreNavigation::CadreNavigation(
    toolkit::ProviderContainer &conteneur, const QString &chemin, QWidget *parent)
    : FrameWidget(parent)
    , m_conteneur(conteneur)
    , m_chemin(chemin)
    , m_registre(new RegistreRaccourcis(this))
    , m_portee(new PorteeRaccourcis(m_registre, this))
    , m_largeur(new LargeurFenetre(this))
{
    setObjectName(QStringLiteral("cadre_navigation"));
    setFocusPolicy(Qt::ClickFocus);
    auto *racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(m_portee);

    auto *disposition = new QWidget;
    disposition->setObjectName(QStringLiteral("cadre_navigation_disposition"));
    m_grille = new QGridLayout(disposition);
    m_grille->setContentsMargins(0, 0, 0, 0);
    m_grille->setSpacing(0);
    m_zonePage = new ZonePage(disposition);
    m_zonePage->setObjectName(QStringLiteral("cadre_navigation_page"));
    m_dispositionPage = new QVBoxLayout(m_zonePage);
    m_dispositionPage->setContentsMargins(0, 0, 0, 0);
    m_dispositionPage->setSpacing(0);
    // The keyboard given back in a page never goes to the rail beside it.
    RetourFocus::borner(m_zonePage);
    m_grille->addWidget(m_zonePage, 0, 1);
    m_grille->setColumnStretch(1, 1);
    m_grille->setRowStretch(0, 1);

    auto *portee = new QVBoxLayout(m_portee);
    portee->setContentsMargins(0, 0, 0, 0);
    const OutilsCadre outils = conteneur.read(outilsCadreProvider);
    QWidget *enveloppe
        = outils.verificationMiseAJour ? outils.verificationMiseAJour(disposition) : disposition;
    portee->addWidget(enveloppe ? enveloppe : disposition);

    m_session = conteneur.watch(sessionProvider, this, [this](const auto &session) {
        const auto *utilisateur = session.valueOrNull();
        m_admin = utilisateur && *utilisateur && (*utilisateur)->role == Role::admin;
        reconstruire();
    });
    // What the features run while a user's frame shows (the live events, the system notifications).
    for (const auto &demarrer : outils.pendantCadre)
        m_pendantCadre.push_back(demarrer(conteneur, this));
    connect(m_largeur, &LargeurFenetre::changee, this, [this] { reconstruire(); });
    qApp->installEventFilter(this);
}

CadreNavigation::~CadreNavigation()
{
    qApp->removeEventFilter(this);
}

QList<DestinationNavigation> CadreNavigation::destinations(bool admin, bool large)
{
    QList<DestinationNavigation> liste = {
        {QStringLiteral("/"), QStringLiteral("Accueil"), glyphes::accueil},
        {QStringLiteral("/agenda"), QStringLiteral("Agenda"), glyphes::agenda},
        {QStringLiteral("/clients"), QStringLiteral("Clients"), glyphes::clients},
    };
    if (admin) {
        liste.append({QStringLiteral("/catalogue"), QStringLiteral("Catalogue"), glyphes::catalogue});
        if (large) {
            liste.append({QStringLiteral("/chiffre-affaires"), QStringLiteral("Chiffre d'affaires"),
                glyphes::chiffreAffaires, false});
            liste.append(
                {QStringLiteral("/campagnes"), QStringLiteral("Campagnes"), glyphes::campagnes, false});
        }
        liste.append({QStringLiteral("/reglages"), QStringLiteral("Réglages"), glyphes::reglages});
    }
    return liste;
}

std::optional<int> CadreNavigation::indexChoisi(
    const QList<DestinationNavigation> &destinations, const QString &chemin, bool large)
{
    std::optional<int> choisi;
    for (int i = 0; i < destinations.size(); ++i) {
        const QString &lieu = destinations[i].chemin;
        bool correspond = false;
        if (lieu == kAccueil) {
            // The sections without a destination on narrow windows count as the home's.
            correspond = chemin == kAccueil
                || (!large
                    && (chemin.startsWith(QStringLiteral("/chiffre-affaires"))
                        || chemin.startsWith(QStringLiteral("/campagnes"))));
        } else {
            correspond = chemin.startsWith(lieu);
        }
        if (correspond)
            choisi = i;
    }
    return choisi;
}

std::optional<int> CadreNavigation::indexSelectionne() const
{
    const std::optional<int> index = indexChoisi(m_destinations, m_chemin, m_large);
    if (!index && !m_large && !m_destinations.isEmpty())
        return 0;
    return index;
}

void CadreNavigation::reconstruire()
{
    const int largeur = m_largeur->largeur();
    const bool large = largeur >= largeurRail;
    const bool etendu = largeur >= largeurRailEtendu;
    const QList<DestinationNavigation> nouvelles = destinations(m_admin, large);
    const bool memes
        = m_construit && large == m_large && etendu == m_etendu && m_destinations.size() == nouvelles.size();
    m_large = large;
    m_etendu = etendu;
    m_destinations = nouvelles;
    construireRaccourcis();
    if (memes) {
        majSelection();
        return;
    }
    m_construit = true;

    // Set aside, not deleted: a button of the old bar may be inside its own click.
    for (QPointer<QWidget> ancien : {m_lateral, m_barre}) {
        if (ancien) {
            ancien->hide();
            ancien->deleteLater();
        }
    }
    m_boutons.clear();

    const BoutonDestination::Forme forme = !large ? BoutonDestination::Forme::barre
        : etendu                                  ? BoutonDestination::Forme::railEtendu
                                                  : BoutonDestination::Forme::rail;
    auto *conteneurBoutons = new QWidget;
    QBoxLayout *boutons = large ? static_cast<QBoxLayout *>(new QVBoxLayout(conteneurBoutons))
                                : static_cast<QBoxLayout *>(new QHBoxLayout(conteneurBoutons));
    boutons->setContentsMargins(etendu ? QMargins(12, 8, 12, 8)
            : large                    ? QMargins(4, 8, 4, 8)
                                       : QMargins(4, 0, 4, 0));
    boutons->setSpacing(large ? 4 : 0);
    for (const DestinationNavigation &destination : std::as_const(m_destinations)) {
        auto *bouton = new BoutonDestination(
            destination.glyphe, destination.pleineSiChoisie, destination.libelle, forme, conteneurBoutons);
        bouton->setObjectName(cleDestination(destination.chemin));
        const QString lieu = destination.chemin;
        connect(bouton, &QAbstractButton::clicked, this, [this, lieu] { ouvrir(lieu); });
        // Checked from elsewhere, it asks for its place as a click does; either way it then shows
        // the current destination.
        connect(bouton, &QAbstractButton::toggled, this, [this, lieu](bool coche) {
            if (m_selectionEnCours)
                return;
            if (coche)
                ouvrir(lieu);
            majSelection();
        });
        boutons->addWidget(bouton, 0, large && !etendu ? Qt::AlignHCenter : Qt::Alignment());
        m_boutons.append(bouton);
    }

    if (large) {
        auto *lateral = new Surface(Qt::RightEdge, nullptr);
        lateral->setObjectName(QStringLiteral("rail_navigation"));
        const int largeurRailPx = etendu ? 248 : 80;
        lateral->setFixedWidth(largeurRailPx);
        auto *colonne = new QVBoxLayout(lateral);
        colonne->setContentsMargins(0, 0, 1, 0);
        colonne->setSpacing(0);
        auto *enTete = new EnTeteBarre(m_conteneur, etendu, lateral);
        connect(enTete, &EnTeteBarre::rechercher, this, &CadreNavigation::ouvrirPalette);
        auto *zoneEnTete = new QHBoxLayout;
        zoneEnTete->setContentsMargins(etendu ? 12 : 0, 16, etendu ? 11 : 0, 8);
        zoneEnTete->addWidget(enTete, 0, etendu ? Qt::AlignLeft : Qt::AlignHCenter);
        colonne->addLayout(zoneEnTete);
        colonne->addWidget(conteneurBoutons);
        colonne->addStretch(1);
        auto *barreCompte = new QWidget(lateral);
        barreCompte->setObjectName(QStringLiteral("rail_compte"));
        barreCompte->setFixedWidth(largeurRailPx - 1);
        auto *rangeeCompte = new QHBoxLayout(barreCompte);
        rangeeCompte->setContentsMargins(etendu ? 12 : 0, 12, etendu ? 12 : 0, 16);
        rangeeCompte->addWidget(new BoutonCompte(m_conteneur, etendu, barreCompte), 0, Qt::AlignHCenter);
        colonne->addWidget(barreCompte);
        m_grille->addWidget(lateral, 0, 0, 2, 1);
        // Read and reached before the page, from its search at the top down to the account, as
        // painted: built after the page, it would come after it.
        lateral->stackUnder(m_zonePage);
        accessibilite::ordonnerTabulation(lateral);
        m_lateral = lateral;
    } else {
        auto *barre = new Surface(Qt::TopEdge, nullptr);
        barre->setObjectName(QStringLiteral("barre_navigation"));
        auto *rangee = new QVBoxLayout(barre);
        rangee->setContentsMargins(0, 1, 0, 0);
        rangee->addWidget(conteneurBoutons);
        m_grille->addWidget(barre, 1, 0, 1, 2);
        m_barre = barre;
    }
    majSelection();
}

void CadreNavigation::majSelection()
{
    const std::optional<int> index = indexSelectionne();
    const QScopedValueRollback enCours(m_selectionEnCours, true);
    for (int i = 0; i < m_boutons.size(); ++i)
        m_boutons[i]->setChecked(index == i);
}

void CadreNavigation::construireRaccourcis()
{
    const auto routeur = [this] { return m_conteneur.read(routerProvider); };
    m_globaux.clear();
    m_globaux.append({Activateur::touche(Qt::Key_K, modificateurs::ctrl), [this] { ouvrirPalette(); }});
    m_globaux.append({Activateur::touche(Qt::Key_N, modificateurs::ctrl), [this, routeur] {
                          const QDate aujourdhui = m_conteneur.clock().now().toLocalTime().date();
                          routeur()->push(QStringLiteral("/agenda/nouveau?jour=")
                              + aujourdhui.toString(QStringLiteral("yyyy-MM-dd")));
                      }});
    m_globaux.append({Activateur::touche(Qt::Key_N, modificateurs::ctrl | modificateurs::maj),
        [routeur] { routeur()->push(QStringLiteral("/clients/nouveau")); }});
    for (int n = 1; n <= kSectionsParChiffre.size(); ++n) {
        const QString lieu = kSectionsParChiffre[n - 1];
        const bool offerte = std::any_of(m_destinations.cbegin(), m_destinations.cend(),
            [&lieu](const DestinationNavigation &d) { return d.chemin == lieu; });
        if (offerte)
            m_globaux.append({Activateur::chiffre(n), [this, lieu] { ouvrir(lieu); }});
    }
    m_globaux.append(
        {Activateur::caractere(QStringLiteral("?")), [this] {
             toolkit::launch(this, [](QPointer<CadreNavigation> moi) { return afficherAideRaccourcis(moi); });
         }});
    m_globaux.append({Activateur::touche(Qt::Key_Escape), [routeur] {
                          const auto r = routeur();
                          if (r->canPop())
                              r->pop();
                      }});
}

void CadreNavigation::ouvrir(const QString &chemin)
{
    m_conteneur.read(routerProvider)->go(chemin);
}

void CadreNavigation::ouvrirPalette()
{
    const OutilsCadre outils = m_conteneur.read(outilsCadreProvider);
    if (!outils.ouvrirPalette)
        return;
    auto ouvrirPalette = outils.ouvrirPalette;
    toolkit::launch(this, [ouvrirPalette](QPointer<CadreNavigation> moi) -> QCoro::Task<> {
        if (moi)
            co_await ouvrirPalette(moi, false);
    });
}

void CadreNavigation::setChild(QWidget *child)
{
    if (m_routeur.expired()) {
        const std::shared_ptr<toolkit::router::Router> routeur = m_conteneur.read(routerProvider);
        m_routeur = routeur;
        // Once every frame shows what the navigation leads to.
        connect(routeur.get(), &toolkit::router::Router::locationChanged, this,
            &CadreNavigation::apresNavigation);
    }
    m_dispositionPage->addWidget(child);
    child->show();
}

void CadreNavigation::apresNavigation()
{
    const std::shared_ptr<toolkit::router::Router> routeur = m_routeur.lock();
    if (!routeur)
        return;
    QWidget *page = routeur->currentPage();
    const bool nouvelle = page != m_pageAffichee;
    m_pageAffichee = page;
    if (!m_focusPris || !isVisible() || !page || !isAncestorOf(page) || !page->isVisible()
        || SurcoucheModale::auDessus(window()))
        return;
    // A page pushed over another takes the keyboard; another page takes it when nothing shown has
    // it (the page that had it has gone, the frame holds it meanwhile); else it stays where the
    // user has it (the rail, the list beside a record).
    const bool poussee = nouvelle && routeur->lastChange() == toolkit::router::Router::Change::push;
    if (poussee || clavierPerdu())
        entree_page::entrer(page);
}

bool CadreNavigation::clavierPerdu() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != window())
        focus = window()->focusWidget();
    return !focus || focus == this || focus->isWindow() || !focus->isVisible();
}

bool CadreNavigation::focusNextPrevChild(bool next)
{
    // The page that held the keyboard is being set aside: the keyboard waits, held by nothing, for
    // the page that comes next, rather than Qt handing it to the next control (the rail's search)
    // or to the frame (a nameless container, announced before the page). Content set aside in a
    // page still shown (read again) leaves it with the frame until the content is back. A control
    // that hides itself in a page still shown (a button that has done its work) hands it to the next.
    QWidget *focus = QApplication::focusWidget();
    if (focus && m_zonePage && m_zonePage->isAncestorOf(focus) && !focus->isVisible()) {
        bool misDeCote = toolkit::router::Router::isPage(focus);
        for (const QWidget *w = focus->parentWidget(); w && w != m_zonePage; w = w->parentWidget())
            misDeCote = misDeCote || w->isHidden();
        if (misDeCote) {
            const QWidget *page = entree_page::pageDe(focus);
            if (page && page != focus && page->isVisible())
                setFocus(Qt::OtherFocusReason);
            else
                focus->clearFocus();
            return true;
        }
    }
    return FrameWidget::focusNextPrevChild(next);
}

void CadreNavigation::retenirFocusPage(QWidget *page)
{
    // A page covered by a pushed one is set aside hidden, and stays in the stack; one that leaves
    // the stack is deleted.
    const std::shared_ptr<toolkit::router::Router> routeur = m_routeur.lock();
    if (!routeur || !routeur->pages().contains(page))
        return;
    QWidget *ouvreur = RetourFocus::ouvreur(window());
    // The control that opened the page over it is in that page, or in the section's own frame
    // that holds it and stays (a client's row beside the record it opens).
    const QWidget *portee = page;
    for (QWidget *w = page->parentWidget(); w && w != this; w = w->parentWidget())
        if (qobject_cast<toolkit::router::FrameWidget *>(w)) {
            portee = w;
            break;
        }
    if (!ouvreur || !portee->isAncestorOf(ouvreur))
        return;
    std::erase_if(m_focusPages, [page](const auto &p) { return !p.first || p.first == page; });
    m_focusPages.emplace_back(page, RetourFocus(ouvreur));
}

void CadreNavigation::rendreFocusPage(QObject *page)
{
    const auto trouvee = std::find_if(
        m_focusPages.begin(), m_focusPages.end(), [page](const auto &p) { return p.first == page; });
    if (trouvee == m_focusPages.end())
        return;
    RetourFocus retour = std::move(trouvee->second);
    m_focusPages.erase(trouvee);
    // Unless the user took the keyboard elsewhere meanwhile (the rail): it is still with the frame,
    // or with the page that went.
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == this || !focus->isVisible())
        retour.rendre(Qt::OtherFocusReason);
}

void CadreNavigation::setRouteState(const toolkit::router::RouteState &state)
{
    if (state.path() == m_chemin)
        return;
    m_chemin = state.path();
    majSelection();
}

void CadreNavigation::showEvent(QShowEvent *event)
{
    FrameWidget::showEvent(event);
    if (!m_focusPris) {
        m_focusPris = true;
        prendreFocus();
    }
}

void CadreNavigation::prendreFocus()
{
    // Shown for the first time (after the sign-in): the page takes the keyboard, unless a control
    // of the frame has it already.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus) && focus->isVisible())
        return;
    const std::shared_ptr<toolkit::router::Router> routeur = m_routeur.lock();
    QWidget *page = routeur ? routeur->currentPage() : nullptr;
    if (page && isAncestorOf(page) && page->isVisible())
        entree_page::entrer(page);
    else
        setFocus(Qt::OtherFocusReason);
}

bool CadreNavigation::traiter(const QKeyEvent &event, bool seulementModifies)
{
    if (const Raccourci *trouve = correspondance(m_globaux, event)) {
        if (seulementModifies && !trouve->activateur.avecModificateur())
            return false;
        // A copy: the action may rebuild the map.
        const CarteRaccourcis globaux = m_globaux;
        if (declencher(globaux, event))
            return true;
    }
    RaccourcisPage *portee = m_registre->porteeActive();
    if (!portee)
        return false;
    const CarteRaccourcis carte = portee->raccourcis();
    const Raccourci *trouve = correspondance(carte, event);
    if (!trouve || (seulementModifies && !trouve->activateur.avecModificateur()))
        return false;
    return declencher(carte, event);
}

bool CadreNavigation::traiterAvantControle(const QKeyEvent &event, const QWidget *cible)
{
    RaccourcisPage *portee = m_registre->porteeActive();
    if (!portee || !(cible == portee || portee->isAncestorOf(cible)))
        return false;
    const CarteRaccourcis carte = portee->raccourcis();
    const Raccourci *trouve = correspondance(carte, event);
    if (!trouve || !trouve->avantLeControle)
        return false;
    // Not while the user types in a field: the key goes on to it.
    return declencher(carte, event);
}

void CadreNavigation::keyPressEvent(QKeyEvent *event)
{
    if (traiter(*event, false))
        event->accept();
    else
        event->ignore();
}

bool CadreNavigation::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::Hide && objet->isWidgetType() && m_zonePage) {
        // Told before the keyboard leaves it: a page hides itself (its children only follow).
        auto *w = static_cast<QWidget *>(objet);
        if (w->isHidden() && m_zonePage->isAncestorOf(w))
            retenirFocusPage(w);
    } else if (event->type() == QEvent::Show && !m_focusPages.empty()) {
        rendreFocusPage(objet);
    }
    if (event->type() != QEvent::KeyPress || !objet->isWidgetType() || !isVisible())
        return false;
    auto *cible = static_cast<QWidget *>(objet);
    auto *touche = static_cast<QKeyEvent *>(event);
    bool traite = false;
    if (cible == this || isAncestorOf(cible)) {
        // Before the focused control: the shortcuts with Ctrl, Alt or Cmd, which a text field
        // would otherwise take for itself.
        traite = traiter(*touche, true) || traiterAvantControle(*touche, cible);
    } else if (cible == window() && !QApplication::focusWidget()) {
        // Nothing has the keyboard (the page that had it is gone): the frame answers.
        traite = traiter(*touche, false);
    }
    if (traite)
        event->accept();
    return traite;
}
