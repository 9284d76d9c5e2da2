/*
 * Draws one unavailability as a rounded card that is itself a button: child labels carry the icon
 * and text, while `paintEvent` paints only the background, the hover or press veil and the focus
 * ring. Whether a callback was given decides, once and for all in the constructor, if the card
 * takes focus, reacts to the pointer and emits anything useful. All size questions go to the
 * layout, since the wrapped labels make the height depend on the width.
 */
#include "features/rendez_vous/presentation/carte_indisponibilite.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/glyphes_agenda.h"
#include "core/theme.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

CarteIndisponibilite::CarteIndisponibilite(
    Indisponibilite indisponibilite, std::function<void()> onOuvrir, QWidget *parent)
    : QAbstractButton(parent)
    , m_indisponibilite(std::move(indisponibilite))
    , m_active(static_cast<bool>(onOuvrir))
{
    // Read from the member, as the parameter has been moved from.
    const Indisponibilite &i = m_indisponibilite;
    setObjectName(QStringLiteral("liste_indisponibilite_%1").arg(i.id));
    const QString titre
        = i.titre() + QStringLiteral(" · ") + motif_indisponibilite::libelle(i.motif);
    QString texte = i.periode;
    // A note made only of spaces counts as none, so no separator is left hanging after the period.
    if (i.note && !i.note->trimmed().isEmpty())
        texte += QStringLiteral(" · ") + *i.note;
    // Not painted by this class, which shows the title through a label; the button still carries
    // it as its text.
    setText(titre);
    setAccessibleName(titre);
    setAccessibleDescription(texte);
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Minimum);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    if (m_active) {
        setFocusPolicy(Qt::StrongFocus);
        // Asks for a repaint when the pointer enters or leaves; the veil in `paintEvent` depends
        // on it.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [f = std::move(onOuvrir)] { f(); });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }

    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(16, 14, 16, 14);
    ligne->setSpacing(12);
    auto *icone = new IconeGlyphe(glyphes::indisponibilite, 20, &CouleursBelvane::ardoiseTexte, this);
    // Like both labels below, the icon lets the mouse through, so that the whole surface acts as
    // one button.
    icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->addWidget(icone, 0, Qt::AlignVCenter);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *libelleTitre = new Libelle(titre, StyleTexte::titleSmall, &CouleursBelvane::ardoiseTexte, this);
    libelleTitre->setObjectName(QStringLiteral("indisponibilite_titre"));
    libelleTitre->setWordWrap(true);
    libelleTitre->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(libelleTitre);
    auto *libelleTexte = new Libelle(texte, StyleTexte::bodySmall, &CouleursBelvane::ardoiseTexte, this);
    libelleTexte->setObjectName(QStringLiteral("indisponibilite_texte"));
    libelleTexte->setWordWrap(true);
    libelleTexte->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(libelleTexte);
    ligne->addLayout(textes, 1);
}

QSize CarteIndisponibilite::sizeHint() const
{
    // `QAbstractButton` knows nothing of the child labels, so the layout answers for it.
    return layout()->sizeHint();
}

QSize CarteIndisponibilite::minimumSizeHint() const
{
    return layout()->minimumSize();
}

bool CarteIndisponibilite::hasHeightForWidth() const
{
    return true;
}

int CarteIndisponibilite::heightForWidth(int largeur) const
{
    // The total includes the margins: 28 pixels on top of the content's height.
    return layout()->totalHeightForWidth(largeur);
}

void CarteIndisponibilite::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    // Leaves 4 pixels free above and below: a widget 60 high shows a card 52 high, and two stacked
    // cards stay 8 apart.
    const QRectF zone = QRectF(rect()).adjusted(0, 4, 0, -4);
    p.setPen(Qt::NoPen);
    p.setBrush(k.ardoiseFond);
    p.drawRoundedRect(zone, 16, 16);
    if (m_active && (underMouse() || isDown())) {
        p.setBrush(voileEtat(k.ardoiseTexte, isDown(), underMouse(), false));
        p.drawRoundedRect(zone, 16, 16);
    }
    if (hasFocus()) {
        p.setPen(QPen(k.accent, 2));
        p.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the ring
        // inside the card. The radius shrinks by the same 1, from 16 to 15, to stay parallel to
        // the edge.
        p.drawRoundedRect(zone.adjusted(1, 1, -1, -1), 15, 15);
    }
}
