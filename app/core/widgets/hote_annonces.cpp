/*
 * Runs the announcements of one window, with a bar on show and at most one waiting. montrer() lets
 * a bar in at once when the place is free; otherwise it asks the current one to leave, and the
 * signal `partie` brings the next one in. Guarded pointers let a bar be deleted without leaving a
 * dangling reference.
 */
#include "core/widgets/hote_annonces.h"

#include "core/theme.h"
#include "core/widgets/barre_annonce.h"

#include <QEvent>
#include <QWidget>

HoteAnnonces::HoteAnnonces(QWidget *fenetre)
    : QObject(fenetre)
    , m_fenetre(fenetre)
{
    setObjectName(QStringLiteral("hote_annonces"));
    fenetre->installEventFilter(this);
}

// Finds the host by the object name its constructor sets; as a child of the window, it is
// destroyed with it.
HoteAnnonces *HoteAnnonces::pour(QWidget *contexte)
{
    QWidget *fenetre = contexte->window();
    if (auto *hote
        = fenetre->findChild<HoteAnnonces *>(QStringLiteral("hote_annonces"), Qt::FindDirectChildrenOnly))
        return hote;
    return new HoteAnnonces(fenetre);
}

BarreAnnonce *HoteAnnonces::courante() const
{
    // The waiting bar comes first, since the one on show is already leaving.
    if (m_suivante)
        return m_suivante;
    return m_courante && !m_courante->sortante() ? m_courante.data() : nullptr;
}

void HoteAnnonces::vider()
{
    for (BarreAnnonce *barre : {m_suivante.data(), m_courante.data()}) {
        if (!barre)
            continue;
        barre->hide();
        barre->deleteLater();
    }
    m_suivante = nullptr;
    m_courante = nullptr;
}

void HoteAnnonces::montrer(QWidget *contexte, const QString &message, OptionsAnnonce options)
{
    auto *barre = new BarreAnnonce(m_fenetre, message, std::move(options));
    barre->setContexte(contexte);
    if (Theme *theme = Theme::de(contexte))
        theme->installer(barre);
    // An announcement still waiting for the previous one to leave is replaced outright.
    if (m_suivante)
        m_suivante->deleteLater();
    m_suivante = nullptr;
    if (m_courante) {
        m_suivante = barre;
        connect(m_courante, &BarreAnnonce::partie, this, [this] {
            // Several announcements during one exit each add a connection; the first to run
            // empties m_suivante and the others find nothing.
            if (m_suivante)
                entrer(m_suivante);
        });
        m_courante->sortir();
        return;
    }
    entrer(barre);
}

void HoteAnnonces::entrer(BarreAnnonce *barre)
{
    if (barre == m_suivante)
        m_suivante = nullptr;
    m_courante = barre;
    connect(barre, &BarreAnnonce::partie, this, [this, barre] {
        // A bar that has already been replaced must not clear its successor.
        if (m_courante == barre)
            m_courante = nullptr;
    });
    barre->entrer();
}

bool HoteAnnonces::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == m_fenetre && event->type() == QEvent::Resize) {
        if (m_courante)
            m_courante->placer();
    }
    // The resize is observed, not consumed, so the window still handles it.
    return QObject::eventFilter(objet, event);
}
