/*
 * Draws one row of the palette and reports its state to assistive technologies. A row is reused
 * for successive entries: `setEntree` replaces what it shows, `setSurlignee` moves `m_fond`
 * between 0 and 1, and painting blends the background from that value. The row does not highlight
 * itself under the pointer: it emits `survolee` with its index and waits for its owner to call
 * `setSurlignee`. A factory registered during static initialisation supplies the interface that
 * presents it as a selectable list item.
 */
#include "features/recherche/presentation/ligne_palette.h"

#include "core/animation.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/retour_focus.h"
#include "core/ui/surcouche_modale.h"
#include "core/widgets/touche.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kMarge = 12;
constexpr int kIcone = 20;

// An item of the palette's list, selected while highlighted (the search field keeps the keyboard,
// as the field of a combo box does); pressed, it runs its entry.
class LigneAccessible : public QAccessibleWidget {
public:
    explicit LigneAccessible(LignePalette *ligne)
        : QAccessibleWidget(ligne, QAccessible::ListItem)
    { }

    QAccessible::State state() const override
    {
        // `selected` follows the highlight and not the focus, which the row never takes. A row out
        // of reach behind a modal overlay is told as disabled, by the same test that withholds its
        // actions below.
        QAccessible::State etat = QAccessibleWidget::state();
        etat.selectable = true;
        etat.selected = ligne()->surlignee();
        if (SurcoucheModale::horsDePortee(widget()))
            etat.disabled = true;
        return etat;
    }

    QStringList actionNames() const override
    {
        if (SurcoucheModale::horsDePortee(widget()))
            return {};
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Tested again here, since the overlay may have opened after the action names were read.
        if (SurcoucheModale::horsDePortee(widget()))
            return;
        if (action == pressAction()) {
            // Noted before the click, because the click runs the entry, which can close the
            // palette.
            RetourFocus::noterAction(ligne());
            ligne()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because `fabriqueLigne` builds this interface for a `LignePalette` and
    // nothing else.
    LignePalette *ligne() const { return static_cast<LignePalette *>(widget()); }
};

QAccessibleInterface *fabriqueLigne(const QString &, QObject *objet)
{
    auto *ligne = qobject_cast<LignePalette *>(objet);
    return ligne ? new LigneAccessible(ligne) : nullptr;
}

// Initialising this constant is what registers the factory; its value is not read, hence
// `maybe_unused`.
[[maybe_unused]] const bool kFabriqueLigneEnregistree = accessibilite::enregistrerFabrique(fabriqueLigne);

} // namespace

LignePalette::LignePalette(QWidget *parent)
    : QAbstractButton(parent)
{
    accessibilite::installerFabriques();
    // The keyboard stays in the search field, which moves the highlight.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // Without tracking, moves would arrive only with a button held down, and `survolee` would not
    // follow a plain hover.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHauteur);
}

// Leaves the highlight alone: whoever gives the row another entry must call `setSurlignee`
// afterwards. The object name follows the index, so a reused row is found under the entry it now
// shows.
void LignePalette::setEntree(int index, const EntreePalette &entree, bool touches)
{
    m_index = index;
    setObjectName(QStringLiteral("palette_entree_%1").arg(index));
    m_icone = entree.icone;
    setText(entree.libelle);
    m_detail = entree.detail.value_or(QString());
    setAccessibleName(entree.libelle);
    setAccessibleDescription(m_detail);
    const QStringList caps = touches ? entree.touches : QStringList();
    // The caps widget is rebuilt only when the caps differ, which spares rows without caps and
    // rows keeping the same ones. Deleting a null pointer does nothing, so the first call needs no
    // case of its own.
    if (!m_touche || m_touche->touches() != caps) {
        delete m_touche;
        m_touche = caps.isEmpty() ? nullptr : new Touche(caps, false, this);
        if (m_touche)
            m_touche->show();
    }
    placerTouches();
    update();
}

QStringList LignePalette::touches() const
{
    return m_touche ? m_touche->touches() : QStringList();
}

// With `anime`, a call that changes nothing returns early and lets a running fade finish. Without
// it, the same state still goes through, so that a reused row drops the fade of its former entry
// and takes its final background at once.
void LignePalette::setSurlignee(bool surlignee, bool anime)
{
    if (anime && surlignee == m_surlignee)
        return;
    if (surlignee != m_surlignee) {
        // Told once the row says it: the change of state, then the selection it now is.
        m_surlignee = surlignee;
        QAccessible::State change;
        // In this event the flag marks which state changed, not its new value: it is set for a
        // loss of the highlight as well.
        change.selected = true;
        QAccessibleStateChangeEvent etat(this, change);
        accessibilite::signaler(etat);
        if (surlignee) {
            QAccessibleEvent selection(this, QAccessible::Selection);
            accessibilite::signaler(selection);
        }
    }
    // Stopped before another starts, or two animations would write `m_fond` in turn.
    if (m_animation)
        m_animation->stop();
    const double arrivee = surlignee ? 1 : 0;
    if (!anime) {
        m_fond = arrivee;
        update();
        return;
    }
    // The fade starts from the background as it stands, so reversing it midway makes no jump:
    // turned off at 0.6, it is at 0.6 + (0 - 0.6) * 0.5 = 0.3 when `t` is 0.5.
    const double depart = m_fond;
    m_animation = Animation::lancer(
        this, std::chrono::milliseconds(200), QEasingCurve::OutCubic, [this, depart, arrivee](double t) {
            m_fond = depart + (arrivee - depart) * t;
            update();
        });
}

// A pressed button goes on receiving moves outside its bounds, hence the test on the position
// before the row claims the highlight.
void LignePalette::mouseMoveEvent(QMouseEvent *event)
{
    QAbstractButton::mouseMoveEvent(event);
    // Only a pointer that moves: a row shown under a resting pointer (the list filtered as the
    // user types) must not take the highlight from the first entry.
    if (!m_surlignee && rect().contains(event->position().toPoint()))
        emit survolee(m_index);
}

void LignePalette::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placerTouches();
}

void LignePalette::placerTouches()
{
    if (!m_touche)
        return;
    const QSize t = m_touche->sizeHint();
    // Against the end margin and centred in height: in a row 600 wide, caps of 60 start at 600 -
    // 12 - 60 = 528.
    m_touche->setGeometry(width() - kMarge - t.width(), (height() - t.height()) / 2, t.width(), t.height());
}

void LignePalette::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    if (m_fond > 0) {
        QColor fond = k.accentFond;
        // Scales the theme colour's own alpha, so a fill that is already translucent never gets
        // denser than the theme asks.
        fond.setAlphaF(float(fond.alphaF() * m_fond));
        p.setPen(Qt::NoPen);
        p.setBrush(fond);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    // The text colours switch at once; only the background fades.
    const QColor couleurLibelle = m_surlignee ? k.accentTexte : k.textePrincipal;
    const QColor couleurDoux = m_surlignee ? k.accentTexte : k.texteDoux;
    icones::dessiner(
        p, QRectF(kMarge, (height() - kIcone) / 2.0, kIcone, kIcone), kIcone, m_icone, couleurDoux);

    // The text starts at 12 + 20 + 12 = 44. In a row 600 wide with caps of 60, it ends at 600 - 12
    // - (60 + 12) = 516, which leaves 472 for the label and the detail; in a very narrow row the
    // room stops at 0.
    const int x = kMarge + kIcone + 12;
    const int fin = width() - kMarge - (m_touche ? m_touche->width() + 12 : 0);
    const int place = std::max(0, fin - x);
    const QFont fLibelle = typographie::police(StyleTexte::bodyMedium, 14, 500);
    const QFont fDetail = typographie::police(StyleTexte::bodySmall);
    const QFontMetrics mLibelle(fLibelle);
    const QFontMetrics mDetail(fDetail);
    // Rounded up: a label measured to the pixel would lose its last letters to the ellipsis.
    const int largeurLibelle = std::min(place, int(std::ceil(QFontMetricsF(fLibelle).horizontalAdvance(text()))) + 1);
    p.setFont(fLibelle);
    p.setPen(couleurLibelle);
    p.drawText(QRect(x, 0, largeurLibelle, height()), Qt::AlignLeft | Qt::AlignVCenter,
        mLibelle.elidedText(text(), Qt::ElideRight, largeurLibelle));
    // The label is served first and the detail takes what is left: with 472 of room and a label of
    // 200, 472 - 200 - 8 = 264. The detail is dropped when not even one wide letter and an
    // ellipsis would fit.
    const int resteDetail = place - largeurLibelle - 8;
    if (!m_detail.isEmpty() && resteDetail > mDetail.horizontalAdvance(QStringLiteral("M…"))) {
        p.setFont(fDetail);
        p.setPen(couleurDoux);
        p.drawText(QRect(x + largeurLibelle + 8, 0, resteDetail, height()), Qt::AlignLeft | Qt::AlignVCenter,
            mDetail.elidedText(m_detail, Qt::ElideRight, resteDetail));
    }
}
