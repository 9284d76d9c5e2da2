/*
 * Shows the client list beside the routed page on a wide window and the routed page alone
 * otherwise. disposer makes the list at the first wide layout, afterwards only shows or hides it,
 * and tells the detail pane whether it is active. dansVoletClients reads that flag back by
 * climbing from a widget to the enclosing VoletDetail. The selected id comes in through
 * setRouteState and is kept in m_id, so that a list made later starts on the right client.
 */
#include "features/clients/presentation/volets_clients.h"

#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/largeur_fenetre.h"
#include "features/clients/presentation/clients_page.h"

#include "toolkit/router/route_state.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kLargeurListe = 400;

// The hairline between the panes, in the border colour of the theme.
class Separateur : public QFrame {
public:
    Separateur() { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The colour is looked up at each paint, so no stale one is kept here.
        p.fillRect(rect(), couleurs(this).bordure);
    }
};

// The path's id read leniently: none when it is not a whole number.
std::optional<int> idDe(const toolkit::router::RouteState &etat)
{
    const std::optional<QString> texte = etat.param(QStringLiteral("id"));
    bool ok = false;
    // toInt also returns 0 on failure, so ok is what tells a real "0" from "12a" or an empty text,
    // which give no id.
    const int id = texte ? texte->toInt(&ok) : 0;
    return ok ? std::optional<int>(id) : std::nullopt;
}

} // namespace

bool voletsClientsActifs(const QWidget *contexte)
{
    return LargeurFenetre::de(contexte) >= points_rupture::double_volet;
}

bool dansVoletClients(const QWidget *contexte)
{
    // The nearest VoletDetail decides; a null context or one outside the frame ends in false.
    for (const QWidget *w = contexte; w; w = w->parentWidget())
        if (auto *volet = qobject_cast<const VoletDetail *>(w))
            return volet->actif();
    return false;
}

VoletDetail::VoletDetail(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("volet_detail"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
}

VoletsClients::VoletsClients(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : FrameWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("cadre_clients"));
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    m_separateur = new Separateur;
    m_separateur->setObjectName(QStringLiteral("volets_separateur"));
    m_separateur->hide();
    rangee->addWidget(m_separateur);
    m_detail = new VoletDetail;
    rangee->addWidget(m_detail, 1);

    m_largeur = new LargeurFenetre(this);
    connect(m_largeur, &LargeurFenetre::changee, this, &VoletsClients::disposer);
    // The signal covers later changes, this call the initial state. It comes last because disposer
    // uses the separator, the detail pane and m_largeur.
    disposer();
}

void VoletsClients::disposer()
{
    const bool double_volet = m_largeur->largeur() >= points_rupture::double_volet;
    // A frame opened narrow has no list until the window first grows past the threshold; shrinking
    // it again only hides the list.
    if (double_volet && !m_liste) {
        m_liste = new ClientsPage(m_conteneur, m_id, true);
        m_liste->setFixedWidth(kLargeurListe);
        static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_liste);
        // The list is read, and reached by Tab, before the pane beside it, as painted; it may come
        // after the pane's page (a window made wider).
        m_liste->stackUnder(m_separateur);
        accessibilite::placerTabulation(this, m_liste);
    }
    if (m_liste)
        m_liste->setVisible(double_volet);
    m_separateur->setVisible(double_volet);
    m_detail->setActif(double_volet);
}

void VoletsClients::setChild(QWidget *child)
{
    m_detail->layout()->addWidget(child);
    child->show();
}

void VoletsClients::setRouteState(const toolkit::router::RouteState &state)
{
    // Stored even while there is no list, since disposer hands it to the list it creates.
    m_id = idDe(state);
    if (m_liste)
        m_liste->setIdSelectionne(m_id);
}
