/*
 * Joins a view selector and a previous/next/title group in one grid and rearranges them as the
 * window's width crosses a threshold. The templated constructor in the header delegates to the
 * private one, which builds the widgets, then calls configurer() with the views turned into
 * QVariant. From there a view is known by its index in m_vues, which links the selector's segments
 * to the values handed back to the caller.
 */
#include "core/widgets/barre_periode.h"

#include "core/glyphes.h"
#include "core/typographie.h"
#include "core/ui/boutons.h"
#include "core/ui/boutons_segmentes.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/texte_brut.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

// Members are initialised in the order the header declares them: m_navigation has to stay ahead of
// the three buttons that take it as their parent.
BarrePeriode::BarrePeriode(QWidget *parent)
    : QWidget(parent)
    , m_selecteur(new BoutonsSegmentes(false, false, this))
    , m_navigation(new QWidget(this))
    , m_precedente(boutons::icone(glyphes::chevronGauche, QStringLiteral("Période précédente"), m_navigation))
    , m_suivante(boutons::icone(glyphes::chevronDroit, QStringLiteral("Période suivante"), m_navigation))
    , m_titre(boutons::texte(QString(), m_navigation))
    , m_grille(new QGridLayout(this))
{
    setObjectName(QStringLiteral("barre_periode"));
    m_precedente->setObjectName(QStringLiteral("periode_precedente"));
    m_suivante->setObjectName(QStringLiteral("periode_suivante"));
    m_titre->setFont(typographie::police(StyleTexte::headlineSmall, 20));
    m_titre->setProperty("couleur_texte", QStringLiteral("textePrincipal"));
    // The title gives way first and is cut with an ellipsis.
    m_titre->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_titre->setMinimumWidth(48);

    auto *rangee = new QHBoxLayout(m_navigation);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    rangee->addWidget(m_precedente);
    rangee->addWidget(m_suivante);
    rangee->addSpacing(4);
    rangee->addWidget(m_titre, 0);
    rangee->addStretch(1);

    m_grille->setSpacing(0);
    auto *largeur = new LargeurFenetre(this);
    connect(largeur, &LargeurFenetre::changee, this, &BarrePeriode::disposer);
    // Lays the grid out once by hand for the starting width; later calls come from the signal.
    disposer(largeur->largeur());
}

// Meant to run once per bar: a second call would append more segments and connect the callbacks
// again.
void BarrePeriode::configurer(const QList<Vue> &vues, const QVariant &vue,
    std::function<void(const QVariant &)> onVue, const QString &titre, std::function<void()> onPrecedente,
    std::function<void()> onSuivante, std::function<void()> onTitre, const QString &cleVues,
    const QString &cleTitre)
{
    m_vues = vues;
    m_selecteur->setObjectName(cleVues);
    // Each segment's identifier is its index as text, "0", "1" and so on, so the selector needs to
    // know nothing of the view type.
    for (int i = 0; i < vues.size(); ++i)
        m_selecteur->ajouter(QString::number(i), vues[i].libelle, vues[i].cle);
    // The initial view is selected before the connection below, so selecting it does not call
    // `onVue`.
    setVueVariant(vue);
    connect(m_selecteur, &BoutonsSegmentes::change, this, [this, onVue = std::move(onVue)] {
        const int i = m_selecteur->valeur().toInt();
        if (onVue && i >= 0 && i < m_vues.size())
            onVue(m_vues[i].valeur);
    });
    m_titre->setObjectName(cleTitre);
    setTitre(titre);
    auto relier = [](QAbstractButton *b, std::function<void()> f) {
        // Calling an empty std::function throws, so a button without a callback is left
        // unconnected and its clicks do nothing.
        if (f)
            connect(b, &QAbstractButton::clicked, b, [f = std::move(f)] { f(); });
    };
    relier(m_precedente, std::move(onPrecedente));
    relier(m_suivante, std::move(onSuivante));
    relier(m_titre, std::move(onTitre));
}

void BarrePeriode::setVueVariant(const QVariant &vue)
{
    // The first equal value is selected; a value not among the views leaves the selection as it
    // was.
    for (int i = 0; i < m_vues.size(); ++i)
        if (m_vues[i].valeur == vue) {
            m_selecteur->setValeur(QString::number(i));
            return;
        }
}

void BarrePeriode::setTitre(const QString &titre)
{
    m_titre->setText(texte_brut::pourBouton(titre));
    // Keeps the title as given, since the button's text has gone through pourBouton(); titre()
    // reads it back from here.
    m_titre->setAccessibleName(titre);
    texte_brut::setInfobulle(m_titre, titre);
    m_titre->updateGeometry();
}

void BarrePeriode::suivreAujourdhui(QWidget *aujourdhui)
{
    // Only one button is followed at a time. The new one must not be null, as the filter is
    // installed on it without a test.
    if (m_aujourdhui)
        m_aujourdhui->removeEventFilter(this);
    m_aujourdhui = aujourdhui;
    aujourdhui->installEventFilter(this);
}

// Watches the followed button without consuming its events: they all go on to the base class. The
// window's focusWidget() is compared because it also remembers the focus of a window that is not
// active.
bool BarrePeriode::eventFilter(QObject *objet, QEvent *event)
{
    // Told before Qt moves the keyboard on from a control that hides.
    if (objet == m_aujourdhui && event->type() == QEvent::Hide
        && m_aujourdhui->window()->focusWidget() == m_aujourdhui && m_suivante->isVisible())
        m_suivante->setFocus(Qt::OtherFocusReason);
    return QWidget::eventFilter(objet, event);
}

QString BarrePeriode::titre() const
{
    return m_titre->accessibleName();
}

void BarrePeriode::disposer(int largeurFenetre)
{
    const bool uneLigne = largeurFenetre >= points_rupture::large;
    // m_dispose lets the first call through: m_uneLigne starts false, so a narrow window would
    // otherwise look already laid out.
    if (m_dispose && uneLigne == m_uneLigne)
        return;
    m_dispose = true;
    m_uneLigne = uneLigne;
    m_grille->removeWidget(m_selecteur);
    m_grille->removeWidget(m_navigation);
    // QGridLayout keeps stretches and minimum sizes after its widgets are removed, so the previous
    // arrangement's values are cleared first.
    for (int i = 0; i < 3; ++i) {
        m_grille->setColumnStretch(i, 0);
        m_grille->setColumnMinimumWidth(i, 0);
        m_grille->setRowMinimumHeight(i, 0);
    }
    if (uneLigne) {
        m_grille->setContentsMargins(12, 4, 16, 8);
        m_grille->addWidget(m_navigation, 0, 0);
        // Column 1 is an empty gap of 12 pixels. Column 0 takes the spare width, which pushes the
        // selector to the far edge.
        m_grille->setColumnMinimumWidth(1, 12);
        m_grille->addWidget(m_selecteur, 0, 2);
        m_grille->setColumnStretch(0, 1);
        m_selecteur->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        m_grille->setContentsMargins(12, 4, 12, 0);
        m_grille->addWidget(m_selecteur, 0, 0, 1, 3);
        // Row 1 is the gap here, 4 pixels between the selector in row 0 and the navigation in row
        // 2.
        m_grille->setRowMinimumHeight(1, 4);
        m_grille->addWidget(m_navigation, 2, 0, 1, 3);
        m_grille->setColumnStretch(0, 1);
        m_selecteur->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
}
