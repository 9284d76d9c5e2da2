/*
 * Lays checkable segments side by side and decides which of them are chosen. A click does not
 * toggle a segment by itself: it reaches choisir, which applies the single or multiple rule and
 * then emits change. setValeur and setValeurs write the checked states directly and do not emit
 * change. The choice is stored nowhere but in those states, and valeurs reads it back. m_segments
 * and m_valeurs are parallel lists filled together by ajouter, so one index serves both.
 */
#include "core/ui/boutons_segmentes.h"

#include "core/construire_theme.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/texte_brut.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace {

constexpr int kHauteurSegments = 40;

void cocheSegment(QPainter &p, const QRectF &r, const QColor &c)
{
    p.save();
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The three points are fractions of the box, so the mark scales with it: in an 18 px box they
    // fall at (3.24, 9.36), (7.2, 13.32) and (14.76, 5.04).
    const QPointF pts[] = {QPointF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.52),
        QPointF(r.left() + r.width() * 0.40, r.top() + r.height() * 0.74),
        QPointF(r.left() + r.width() * 0.82, r.top() + r.height() * 0.28)};
    p.drawPolyline(pts, 3);
    p.restore();
}

// One segment; it knows whether it is first or last, to round its outer ends.
class Segment : public QAbstractButton {
public:
    Segment(BoutonsSegmentes *groupe, const QString &libelle, char32_t glyphe)
        : QAbstractButton(groupe)
        , m_groupe(groupe)
        , m_libelle(libelle)
        , m_glyphe(glyphe)
    {
        accessibilite::activerParClic(this);
        // text() holds the label escaped for mnemonics; the painting uses it as given.
        setText(texte_brut::pourBouton(libelle));
        setAccessibleName(libelle);
        setCheckable(true);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFont(typographie::police(StyleTexte::labelLarge, 13));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Both flags are set by ajouter; dernier moves on to the newest segment.
    bool premier = false;
    bool dernier = false;

    QSize sizeHint() const override
    {
        int l = fontMetrics().horizontalAdvance(m_libelle) + 2 * 14;
        // Room for the check mark is counted even while the segment is not chosen, so choosing it
        // does not change its width. A 60 px label gives 88, or 114 with the icon's 18 and its gap
        // of 8.
        if (m_glyphe || m_groupe->coches())
            l += 18 + 8;
        return QSize(std::max(48, l), kHauteurSegments);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        const bool choisi = isChecked();
        // Half a pixel in keeps the 1 px outline whole at the outer edges. On an inner side the
        // line lies on the widget's own edge, where each of the two neighbours shows half of it.
        const QRectF r = QRectF(rect()).adjusted(premier ? 0.5 : 0, 0.5, dernier ? -0.5 : 0, -0.5);
        const double rayon = r.height() / 2;
        QPainterPath forme;
        // Round only the outer ends of the row.
        forme.addRoundedRect(
            r.adjusted(premier ? 0 : -rayon * 2, 0, dernier ? 0 : rayon * 2, 0), rayon, rayon);
        // An inner side was pushed out by twice the radius, so its rounded corners lie outside r;
        // the intersection cuts them off and leaves a straight edge.
        QPainterPath clip;
        clip.addRect(r);
        forme = forme.intersected(clip);
        p.fillPath(forme, choisi ? k.surface : k.surfaceVariante);
        const QColor voile = voileEtat(k.textePrincipal, isDown(), underMouse() && isEnabled(),
            hasFocus() && focusPolicy() != Qt::NoFocus && m_focusClavier);
        if (voile.alpha())
            p.fillPath(forme, voile);
        p.setPen(QPen(k.bordure, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(forme);

        QColor texte = choisi ? k.textePrincipal : k.texteDoux;
        if (!isEnabled())
            texte.setAlphaF(0.38f);
        const bool coche = choisi && m_groupe->coches();
        const bool icone = coche || m_glyphe;
        const int largeurTexte = fontMetrics().horizontalAdvance(m_libelle);
        const double total = largeurTexte + (icone ? 18 + 8 : 0);
        // The content is centred, but counted as at most the segment's width less 16. With 130 px
        // of content in 100 px, x is 50 - 42 = 8, so a long label starts 8 px in and is elided on
        // the right instead of spilling out on the left.
        double x = r.center().x() - std::min(total, r.width() - 16) / 2;
        if (icone) {
            const QRectF zone(x, r.center().y() - 9, 18, 18);
            if (coche)
                cocheSegment(p, zone, texte);
            else
                icones::dessiner(p, zone, 18, m_glyphe, texte);
            x += 18 + 8;
        }
        p.setPen(texte);
        p.setFont(font());
        const QRectF zoneTexte(x, r.top(), r.right() - x - 8, r.height());
        p.drawText(zoneTexte, Qt::AlignVCenter | Qt::AlignLeft,
            fontMetrics().elidedText(m_libelle, Qt::ElideRight, int(zoneTexte.width())));
    }

    void focusInEvent(QFocusEvent *e) override
    {
        // Tab and Shift+Tab set the flag; focus gained by a click or from code clears it. It is
        // not reset when the focus leaves, which is why the painting also tests hasFocus().
        m_focusClavier = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
        QAbstractButton::focusInEvent(e);
    }

    // The group decides the state.
    void nextCheckState() override { }

private:
    BoutonsSegmentes *m_groupe;
    QString m_libelle;
    char32_t m_glyphe;
    bool m_focusClavier = false;
};

} // namespace

BoutonsSegmentes::BoutonsSegmentes(bool multiple, bool coches, QWidget *parent)
    : QWidget(parent)
    , m_multiple(multiple)
    , m_coches(coches)
    , m_rangee(new QHBoxLayout(this))
{
    m_rangee->setContentsMargins(0, 0, 0, 0);
    m_rangee->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QAbstractButton *BoutonsSegmentes::ajouter(
    const QString &valeur, const QString &libelle, const QString &cle, char32_t glyphe)
{
    auto *s = new Segment(this, libelle, glyphe);
    s->setObjectName(cle.isEmpty() ? valeur : cle);
    if (!m_multiple)
        accessibilite::setChoixUnique(s);
    // The former last segment gives up its rounded end. The cast holds because ajouter alone fills
    // the list, with Segment objects.
    if (!m_segments.isEmpty())
        static_cast<Segment *>(m_segments.last())->dernier = false;
    s->premier = m_segments.isEmpty();
    s->dernier = true;
    // The click handler keeps this index, so it holds as long as segments are appended and none is
    // removed or moved.
    const int index = int(m_segments.size());
    m_segments.append(s);
    m_valeurs.append(valeur);
    m_rangee->addWidget(s);
    connect(s, &QAbstractButton::clicked, this, [this, index] { choisir(index); });
    return s;
}

void BoutonsSegmentes::choisir(int index)
{
    QAbstractButton *s = m_segments[index];
    if (m_multiple) {
        // nextCheckState is empty, so the click has left the state as it was and the toggle
        // happens here.
        s->setChecked(!s->isChecked());
    } else {
        // Clicking the chosen segment changes nothing and emits nothing, so the user cannot clear
        // a single choice.
        if (s->isChecked())
            return;
        for (QAbstractButton *autre : std::as_const(m_segments))
            autre->setChecked(autre == s);
    }
    emit change();
}

QString BoutonsSegmentes::valeur() const
{
    const QStringList v = valeurs();
    // With several chosen, this is the first in the order of the row; with none, an empty string.
    return v.isEmpty() ? QString() : v.constFirst();
}

QStringList BoutonsSegmentes::valeurs() const
{
    QStringList r;
    for (int i = 0; i < m_segments.size(); ++i)
        if (m_segments[i]->isChecked())
            r.append(m_valeurs[i]);
    return r;
}

void BoutonsSegmentes::setValeur(const QString &valeur)
{
    // In multiple mode too, this unchecks the other segments; an unknown value leaves none
    // checked.
    setValeurs({valeur});
}

void BoutonsSegmentes::setValeurs(const QStringList &valeurs)
{
    bool premier = true;
    for (int i = 0; i < m_segments.size(); ++i) {
        bool choisi = valeurs.contains(m_valeurs[i]);
        if (!m_multiple) {
            // A single choice keeps the first match in the row, whatever the order of the list.
            // With segments a, b, c and the list {c, b}, b is checked and turns premier false, so
            // c stays unchecked.
            choisi = choisi && premier;
            premier = premier && !choisi;
        }
        m_segments[i]->setChecked(choisi);
    }
}

QAbstractButton *BoutonsSegmentes::segment(const QString &valeur) const
{
    // If two segments share a value, the first one added is returned.
    const qsizetype i = m_valeurs.indexOf(valeur);
    return i < 0 ? nullptr : m_segments[i];
}
