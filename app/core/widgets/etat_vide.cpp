/*
 * Shows an empty state as a column that can sit in two ways: directly in the widget, or centred in
 * a scroll area of its own. The constructor builds the column in the plain form. The choice is
 * made once, at the first show or earlier by setDansUnDefilement(), and disposer() then moves the
 * same column between the two forms.
 */
#include "core/widgets/etat_vide.h"

#include "core/ui/centrage.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

EtatVide::EtatVide(
    IconeDuotone icone, const QString &titre, const QString &texte, QWidget *action, QWidget *parent)
    : QWidget(parent)
    , m_colonne(new QWidget(this))
    , m_disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("etat_vide"));
    m_disposition->setContentsMargins(0, 0, 0, 0);

    auto *colonne = new QVBoxLayout(m_colonne);
    colonne->setContentsMargins(24, 48, 24, 48);
    colonne->setSpacing(0);

    auto *glyphe = new IconeGlyphe(icone, 44, &CouleursBelvane::accent, m_colonne);
    glyphe->setObjectName(QStringLiteral("etat_vide_icone"));
    glyphe->setFond(&CouleursBelvane::accentFond, 80);
    colonne->addWidget(glyphe, 0, Qt::AlignHCenter);
    colonne->addSpacing(16);

    auto *entete = new Libelle(titre, StyleTexte::headlineSmall, nullptr, m_colonne);
    entete->setObjectName(QStringLiteral("etat_vide_titre"));
    entete->setStyleTexte(StyleTexte::headlineSmall, 22);
    entete->setWordWrap(true);
    entete->setAlignment(Qt::AlignHCenter);
    colonne->addLayout(centrer(entete, 360));
    colonne->addSpacing(8);

    auto *explication = new Libelle(texte, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, m_colonne);
    explication->setObjectName(QStringLiteral("etat_vide_texte"));
    explication->setWordWrap(true);
    explication->setAlignment(Qt::AlignHCenter);
    colonne->addLayout(centrer(explication, 360));

    if (action) {
        colonne->addSpacing(16);
        action->setParent(m_colonne);
        colonne->addWidget(action, 0, Qt::AlignHCenter);
    }
    m_disposition->addWidget(m_colonne);
}

void EtatVide::setDansUnDefilement(bool dedans)
{
    m_decide = true;
    // Before the first layout m_dedans is false with no scroll area, so a forced false must still
    // go through disposer() to get one.
    if (dedans == m_dedans && (m_zone || dedans))
        return;
    m_dedans = dedans;
    disposer();
}

void EtatVide::showEvent(QShowEvent *event)
{
    // Waits for the first show because the parents are often not set before. One scroll area among
    // the ancestors, however far up, is enough; moving the widget later does not reopen the
    // choice.
    if (!m_decide) {
        m_decide = true;
        bool dedans = false;
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<QAbstractScrollArea *>(w))
                dedans = true;
        m_dedans = dedans;
        disposer();
    }
    QWidget::showEvent(event);
}

void EtatVide::disposer()
{
    if (m_dedans) {
        if (m_zone) {
            // The column has to leave the scroll area before the delete, which would destroy it
            // too. Changing parent hides a widget, hence the show().
            m_colonne->setParent(this);
            m_disposition->addWidget(m_colonne);
            m_colonne->show();
            delete m_zone;
            m_zone = nullptr;
        }
        return;
    }
    if (m_zone)
        return;
    // Centred in a scroll area of its own, so that it stays reachable in short windows.
    auto *zone = new QScrollArea(this);
    if (auto *titre = m_colonne->findChild<QLabel *>(QStringLiteral("etat_vide_titre")))
        zone->setAccessibleName(titre->text());
    zone->setFrameShape(QFrame::NoFrame);
    // The inner widget fills the viewport, so the two stretches centre the column; when the window
    // is too short, it keeps its minimum height and scrolls.
    zone->setWidgetResizable(true);
    zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zone->viewport()->setAutoFillBackground(false);
    auto *centre = new QWidget;
    auto *c = new QVBoxLayout(centre);
    c->setContentsMargins(0, 0, 0, 0);
    c->addStretch(1);
    m_disposition->removeWidget(m_colonne);
    c->addWidget(m_colonne);
    c->addStretch(1);
    zone->setWidget(centre);
    // Has to follow setWidget(), which turns the background filling on.
    centre->setAutoFillBackground(false);
    m_disposition->addWidget(zone);
    m_zone = zone;
}
