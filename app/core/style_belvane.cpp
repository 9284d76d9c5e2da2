/*
 * Draws and measures the application's widgets on top of Fusion. polish() sets up each widget once
 * (hover, cursor, font, margins, the sweep of a progress bar), then the draw methods sort elements
 * by family and pass them to helpers that answer whether they drew; on false, and for elements not
 * listed, the base style draws. The size, rectangle and metric methods share the same margins, so
 * a change in one of them usually needs the matching change in the others. Colours are looked up
 * for the widget at each drawing.
 */
#include "core/style_belvane.h"

#include "core/animation.h"
#include "core/construire_theme.h"
#include "core/icones.h"
#include "core/style_belvane_outils.h"
#include "core/theme.h"
#include "core/typographie.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Moves the segment of a busy progress bar: a phase the style reads, running only while the bar is
// shown and busy and animations are on; otherwise the segment rests in the middle.
class BalayageBarre : public QObject {
public:
    // The bar is the parent and so owns this object. The object name lets polish() and unpolish()
    // find it again; the same key names the bar's property that holds the phase.
    explicit BalayageBarre(QProgressBar *barre)
        : QObject(barre)
        , m_barre(barre)
    {
        setObjectName(QLatin1String(style_belvane::kBalayage));
        barre->installEventFilter(this);
        connect(&Animation::reglage(), &Animation::change, this, &BalayageBarre::suivre);
    }
    // An invalid QVariant removes the dynamic property, so no stale phase stays on a bar that
    // outlives its sweep.
    ~BalayageBarre() override { m_barre->setProperty(style_belvane::kBalayage, QVariant()); }

    void suivre()
    {
        // A range of 0 to 0 is Qt's sign for a busy bar; a bar from 0 to 100 has no sweep.
        const bool tourne = m_barre->isVisible() && m_barre->minimum() == 0 && m_barre->maximum() == 0
            && Animation::actives();
        // Nothing to do when the animation already matches the wanted state. This also ends a
        // loop: update() causes a paint, the paint comes back here through the filter, and this
        // line returns.
        if (tourne == (m_animation != nullptr))
            return;
        delete m_animation;
        m_animation = nullptr;
        // Without the property the segment is at rest, so it is cleared on stopping as well as
        // before a new start.
        m_barre->setProperty(style_belvane::kBalayage, QVariant());
        if (tourne)
            m_animation = Animation::boucle(this, std::chrono::milliseconds(1600), [this](double t) {
                m_barre->setProperty(style_belvane::kBalayage, t);
                m_barre->update();
            });
        m_barre->update();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A range set to busy repaints the bar: the sweep starts there.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Paint)
            suivre();
        // The events are only watched; the bar still has to receive them.
        return false;
    }

private:
    QProgressBar *m_barre;
    QPointer<QVariantAnimation> m_animation;
};

} // namespace

// The proxy style owns the Fusion style it is given. Naming Fusion, instead of taking the
// platform's default, gives the same base on every system.
StyleBelvane::StyleBelvane()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{ }

void StyleBelvane::polish(QPalette &palette)
{
    // The palette comes from the theme; Fusion's standard palette must not replace it.
    Q_UNUSED(palette)
}

void StyleBelvane::polish(QWidget *w)
{
    using namespace style_belvane;
    // The base goes first, so that what is set below has the last word.
    QProxyStyle::polish(w);
    if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QTabBar *>(w)
        || qobject_cast<QScrollBar *>(w)) {
        // With WA_Hover the widget repaints when the mouse enters or leaves, which hover drawing
        // needs. A cursor that the widget already chose is kept, and scroll bars keep the arrow.
        w->setAttribute(Qt::WA_Hover);
        if (!w->testAttribute(Qt::WA_SetCursor) && !qobject_cast<QScrollBar *>(w))
            w->setCursor(Qt::PointingHandCursor);
    }
    // Only widgets without a font of their own get one, so a font set before polishing wins. Qt's
    // tooltip label is a private class, hence the test by class name.
    if (!w->testAttribute(Qt::WA_SetFont)) {
        if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w) || qobject_cast<QTabBar *>(w))
            w->setFont(typographie::police(StyleTexte::labelLarge));
        else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || estChampTexte(w))
            w->setFont(typographie::police(StyleTexte::bodyLarge));
        else if (qobject_cast<QMenu *>(w))
            w->setFont(typographie::police(StyleTexte::bodyMedium));
        else if (w->inherits("QTipLabel"))
            w->setFont(typographie::police(StyleTexte::bodySmall, 12, 500));
    }
    // These popups are windows: without a translucent background the corners outside a rounded
    // panel would be filled. Where translucent windows are not to be had, they stay opaque.
    if ((qobject_cast<QMenu *>(w) || w->inherits("QTipLabel") || w->inherits("QComboBoxPrivateContainer"))
        && fenetresTranslucides()) {
        w->setAttribute(Qt::WA_TranslucentBackground);
    }
    if (w->inherits("QTipLabel"))
        w->setContentsMargins(3, 0, 3, 0);
    if (auto *zone = qobject_cast<QAbstractScrollArea *>(w); zone && estChampTexte(w)) {
        // The viewport would otherwise paint its own rectangle over the field's background.
        zone->viewport()->setAutoFillBackground(false);
        // The text keeps clear of the rounded edge.
        if (auto *texte = qobject_cast<QTextEdit *>(w))
            texte->document()->setDocumentMargin(12);
        else if (auto *brut = qobject_cast<QPlainTextEdit *>(w))
            brut->document()->setDocumentMargin(12);
    }
    // Turns off the focus ring that macOS draws by itself.
    if (auto *ligne = qobject_cast<QLineEdit *>(w); ligne && !qobject_cast<QComboBox *>(w->parentWidget()))
        ligne->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A widget can be polished more than once; looking for the named child first keeps a single
    // sweep on each bar.
    if (auto *barre = qobject_cast<QProgressBar *>(w);
        barre && !barre->findChild<QObject *>(QLatin1String(kBalayage), Qt::FindDirectChildrenOnly))
        new BalayageBarre(barre);
}

void StyleBelvane::unpolish(QWidget *w)
{
    using namespace style_belvane;
    QProxyStyle::unpolish(w);
    // Undoes what polish() attached. Deleting a null result does nothing, so a bar without a sweep
    // needs no test.
    if (qobject_cast<QProgressBar *>(w))
        delete w->findChild<QObject *>(QLatin1String(kBalayage), Qt::FindDirectChildrenOnly);
}

void StyleBelvane::drawPrimitive(
    PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    using namespace style_belvane;
    const CouleursBelvane &k = couleurs(w);
    // In this switch, return means that the element is finished, even when nothing was drawn, and
    // break hands it to the base style.
    switch (element) {
    case PE_PanelLineEdit:
    case PE_Frame:
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp:
        if (dessinerPrimitiveChamp(element, o, p, w))
            return;
        break;
    // Returning without drawing suppresses the base style's frame and focus rectangle.
    case PE_FrameLineEdit:
        return;
    case PE_FrameFocusRect:
        return;
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton:
        if (dessinerPrimitiveBouton(element, o, p, w))
            return;
        break;
    case PE_PanelMenu:
    case PE_FrameMenu:
    case PE_PanelTipLabel:
        if (dessinerPrimitiveMenu(element, o, p, w))
            return;
        break;
    case PE_PanelItemViewItem: {
        // Selection wins over hover: a row that is both gets the selection colour. A row that is
        // neither draws nothing, so the view's background shows through. The inset leaves a gap
        // between rows: a row of 200 by 40 gives a rounded shape of 196 by 38.
        const bool choisi = o->state & State_Selected;
        if (!choisi && !survole(o))
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(choisi ? k.accentFond : voileEtat(k.textePrincipal, false, true, false));
        p->drawRoundedRect(QRectF(o->rect).adjusted(2, 1, -2, -1), 10, 10);
        p->restore();
        return;
    }
    case PE_FrameTabBarBase:
        if (dessinerPrimitiveBarre(element, o, p, w))
            return;
        break;
    case PE_FrameTabWidget:
        return;
    // Button backgrounds are left to the button helpers, reached through CE_PushButton,
    // CE_PushButtonBevel and CC_ToolButton; the base panel would add a second one.
    case PE_PanelButtonTool:
    case PE_PanelButtonCommand:
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, o, p, w);
}

void StyleBelvane::drawControl(
    ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const
{
    const CouleursBelvane &k = couleurs(w);
    switch (element) {
    case CE_PushButton:
    case CE_PushButtonBevel:
    case CE_PushButtonLabel:
    case CE_CheckBoxLabel:
    case CE_RadioButtonLabel:
        if (dessinerControleBouton(element, o, p, w))
            return;
        break;
    case CE_MenuItem:
        if (dessinerControleMenu(element, o, p, w))
            return;
        break;
    case CE_MenuEmptyArea:
    case CE_MenuBarEmptyArea:
        return;
    case CE_ProgressBar:
    case CE_TabBarTabShape:
    case CE_TabBarTabLabel:
        if (dessinerControleBarre(element, o, p, w))
            return;
        break;
    case CE_ItemViewItem:
        if (auto *v = qstyleoption_cast<const QStyleOptionViewItem *>(o)) {
            // The option is const, so the text colour is changed in a copy. The base then draws
            // the item with it, over the selection painted by PE_PanelItemViewItem.
            QStyleOptionViewItem copie(*v);
            copie.palette.setColor(QPalette::HighlightedText, k.accentTexte);
            QProxyStyle::drawControl(element, &copie, p, w);
            return;
        }
        break;
    case CE_ShapedFrame:
    case CE_ComboBoxLabel:
        if (dessinerControleChamp(element, o, p, w))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, o, p, w);
}

void StyleBelvane::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const
{
    switch (control) {
    case CC_ToolButton:
        if (dessinerComplexeBouton(control, o, p, w))
            return;
        break;
    case CC_ScrollBar:
        if (dessinerComplexeBarre(control, o, p, w))
            return;
        break;
    case CC_ComboBox:
    case CC_SpinBox:
        if (dessinerComplexeChamp(control, o, p, w))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, o, p, w);
}

QSize StyleBelvane::sizeFromContents(
    ContentsType type, const QStyleOption *o, const QSize &taille, const QWidget *w) const
{
    using namespace style_belvane;
    switch (type) {
    case CT_PushButton: {
        // Compact decides the margin and the height before the text variant does, but the minimum
        // width depends on the variant alone. A plain button whose content is 80 by 20 becomes 128
        // by 48; a compact one becomes 104 by 36.
        const bool texte = variante(w) == QLatin1String("texte");
        const bool compact = w && w->property("compact").toBool();
        const int marge = compact ? 12 : (texte ? 14 : 24);
        const int minL = texte ? 48 : 64;
        const int minH = compact ? 36 : (texte ? 44 : 48);
        int l = taille.width();
        // The button's own size hint counts a QIcon but knows nothing of the glyph, so its width
        // is added only when there is no icon. The 8 px gap is needed only beside a text.
        if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(o); b && glyphe(w) && b->icon.isNull())
            l += kIconeBouton + (b->text.isEmpty() ? 0 : 8);
        return QSize(std::max(minL, l + 2 * marge), std::max(minH, taille.height() + 8));
    }
    case CT_ToolButton: {
        auto *t = qstyleoption_cast<const QStyleOptionToolButton *>(o);
        // A failed cast counts as icon only, which is why t is used below without a test. An icon
        // of 24 by 24 gives 40 by 40, one of 32 by 32 gives 48 by 48.
        const bool seuleIcone = !t || t->toolButtonStyle == Qt::ToolButtonIconOnly || t->text.isEmpty();
        if (seuleIcone)
            return QSize(40, 40).expandedTo(taille + QSize(16, 16));
        // With a text the width is measured afresh and the given size is not used: a text of 60 px
        // with a 20 px icon gives 60 + 32 + 20 + 8 = 120.
        int l = QFontMetrics(t->font).horizontalAdvance(t->text) + 32;
        if (glyphe(w) || !t->icon.isNull())
            l += t->iconSize.width() + 8;
        return QSize(l, 40);
    }
    case CT_LineEdit:
        // The editor inside a combo or spin box gets no padding here, because the outer control
        // adds its own.
        if (w
            && (qobject_cast<const QComboBox *>(w->parentWidget())
                || qobject_cast<const QAbstractSpinBox *>(w->parentWidget())))
            break;
        return QSize(taille.width() + 32, std::max(kHauteurChamp, taille.height() + 20));
    case CT_ComboBox:
        // 16 px before the text and 44 after it, for the 40 px that SC_ComboBoxEditField leaves on
        // the right and 4 more.
        return QSize(taille.width() + 16 + 44, std::max(kHauteurChamp, taille.height() + 20));
    case CT_SpinBox:
        // These are the margins of SC_SpinBoxEditField: a content of 100 px gives a box of 152 and
        // leaves an edit field of exactly 100.
        return QSize(taille.width() + 16 + 36, std::max(kHauteurChamp, taille.height() + 20));
    case CT_MenuItem:
        if (auto *m = qstyleoption_cast<const QStyleOptionMenuItem *>(o)) {
            if (m->menuItemType == QStyleOptionMenuItem::Separator)
                return QSize(taille.width(), 9);
            // A text of 100 px gives 148, raised to 160. A checkable item or an icon in the menu
            // adds a 32 px column, giving 180, and a shortcut, which Qt puts after a tab in the
            // text, adds 24 more, giving 204.
            int l = taille.width() + 24 + 24;
            if (m->menuHasCheckableItems || m->maxIconWidth > 0)
                l += 32;
            if (m->text.contains(QLatin1Char('\t')))
                l += 24;
            return QSize(std::max(l, 160), 40);
        }
        break;
    case CT_TabBarTab:
        return QSize(taille.width() + 32, std::max(48, taille.height()));
    case CT_ProgressBar:
        if (auto *pb = qstyleoption_cast<const QStyleOptionProgressBar *>(o); pb && !pb->textVisible)
            return pb->state & State_Horizontal ? QSize(taille.width(), 4) : QSize(4, taille.height());
        break;
    case CT_CheckBox:
    case CT_RadioButton: {
        QSize t = QProxyStyle::sizeFromContents(type, o, taille, w);
        t.setHeight(std::max(t.height(), 24));
        return t;
    }
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, o, taille, w);
}

QRect StyleBelvane::subElementRect(SubElement element, const QStyleOption *o, const QWidget *w) const
{
    switch (element) {
    case SE_LineEditContents:
        // The combo or spin box has already inset its edit field, so a second margin would cut the
        // text. A line edit without a frame, which has a line width of 0, uses its whole rectangle
        // too.
        if (w
            && (qobject_cast<const QComboBox *>(w->parentWidget())
                || qobject_cast<const QAbstractSpinBox *>(w->parentWidget())))
            return o->rect;
        if (auto *f = qstyleoption_cast<const QStyleOptionFrame *>(o); f && f->lineWidth == 0)
            return o->rect;
        return o->rect.adjusted(16, 0, -16, 0);
    case SE_PushButtonFocusRect:
        return o->rect;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, o, w);
}

QRect StyleBelvane::subControlRect(
    ComplexControl control, const QStyleOptionComplex *o, SubControl sub, const QWidget *w) const
{
    switch (control) {
    case CC_ScrollBar:
        if (auto *s = qstyleoption_cast<const QStyleOptionSlider *>(o)) {
            const bool horizontal = s->orientation == Qt::Horizontal;
            const QRect r = s->rect;
            const int longueur = horizontal ? r.width() : r.height();
            // 64-bit arithmetic, since both the difference of two int bounds and the product below
            // can exceed an int.
            const qint64 etendue = qint64(s->maximum) - s->minimum;
            int taillePoignee = longueur;
            // The handle takes the visible share of the content: a bar of 400 px, a range of 0 to
            // 600 and a page of 200 give 400 * 200 / 800 = 100 px. With an empty range it fills
            // the bar.
            if (etendue > 0)
                taillePoignee = int(qint64(longueur) * s->pageStep / (etendue + s->pageStep));
            // The lower bound is itself limited by the length, because std::clamp needs its bounds
            // in order: a bar of 20 px gets a handle of 20, not 32.
            taillePoignee = std::clamp(taillePoignee, std::min(longueur, 32), longueur);
            // The handle travels over the length it leaves free. In the example above, value 300
            // gives position 150: the page areas are 0 to 150 and 250 to 400, with the handle
            // between them.
            const int position = sliderPositionFromValue(
                s->minimum, s->maximum, s->sliderPosition, longueur - taillePoignee, s->upsideDown);
            auto segment = [&](int debut, int fin) {
                return horizontal ? QRect(r.left() + debut, r.top(), fin - debut, r.height())
                                  : QRect(r.left(), r.top() + debut, r.width(), fin - debut);
            };
            switch (sub) {
            case SC_ScrollBarSlider:
                return segment(position, position + taillePoignee);
            case SC_ScrollBarSubPage:
                return segment(0, position);
            case SC_ScrollBarAddPage:
                return segment(position + taillePoignee, longueur);
            case SC_ScrollBarGroove:
                return r;
            // There are no arrow buttons, so these parts have empty rectangles.
            case SC_ScrollBarAddLine:
            case SC_ScrollBarSubLine:
            case SC_ScrollBarFirst:
            case SC_ScrollBarLast:
                return {};
            default:
                break;
            }
        }
        break;
    case CC_ComboBox:
        switch (sub) {
        case SC_ComboBoxEditField:
            return o->rect.adjusted(16, 2, -40, -2);
        case SC_ComboBoxArrow:
            return QRect(o->rect.right() - 40, o->rect.top(), 36, o->rect.height());
        case SC_ComboBoxFrame:
            return o->rect;
        case SC_ComboBoxListBoxPopup:
            return o->rect;
        default:
            break;
        }
        break;
    case CC_SpinBox: {
        const QRect r = o->rect;
        // Both buttons share one column at the right edge, up in the top half and down from the
        // centre; the edit field stops 4 px before the column's width.
        const int boutons = 32;
        switch (sub) {
        case SC_SpinBoxEditField:
            return r.adjusted(16, 2, -boutons - 4, -2);
        case SC_SpinBoxUp:
            return QRect(r.right() - boutons - 2, r.top() + 4, boutons, r.height() / 2 - 4);
        case SC_SpinBoxDown:
            return QRect(r.right() - boutons - 2, r.center().y(), boutons, r.height() / 2 - 4);
        case SC_SpinBoxFrame:
            return r;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QProxyStyle::subControlRect(control, o, sub, w);
}

QStyle::SubControl StyleBelvane::hitTestComplexControl(
    ComplexControl control, const QStyleOptionComplex *o, const QPoint &pos, const QWidget *w) const
{
    if (control == CC_ScrollBar) {
        // Only the parts that have an area are tested, with the rectangles used for the layout, so
        // a click always agrees with subControlRect().
        for (SubControl sc : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
            if (subControlRect(control, o, sc, w).contains(pos))
                return sc;
        return SC_None;
    }
    return QProxyStyle::hitTestComplexControl(control, o, pos, w);
}

int StyleBelvane::pixelMetric(PixelMetric metric, const QStyleOption *o, const QWidget *w) const
{
    using namespace style_belvane;
    switch (metric) {
    case PM_ButtonIconSize:
        return kIconeBouton;
    case PM_SmallIconSize:
    case PM_ToolBarIconSize:
        return kIconeOutil;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 18;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return 20;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return 10;
    case PM_ScrollBarExtent:
        return 12;
    // The same minimum as the clamp in subControlRect(); the two have to change together.
    case PM_ScrollBarSliderMin:
        return 32;
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 6;
    case PM_SubMenuOverlap:
        return 0;
    case PM_ToolTipLabelFrameWidth:
        return 6;
    // Only text fields get a frame width of their own, which keeps their content off the border;
    // other widgets use the base value.
    case PM_DefaultFrameWidth:
        if (estChampTexte(w))
            return 2;
        break;
    // No shift, so the content of a pressed button stays in place.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
        return 16;
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return 12;
    case PM_TabBarTabShiftVertical:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarBaseOverlap:
        return 0;
    case PM_TextCursorWidth:
        return 2;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, o, w);
}

int StyleBelvane::styleHint(
    StyleHint hint, const QStyleOption *o, const QWidget *w, QStyleHintReturn *r) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay:
        return 400;
    case SH_ToolTipLabel_Opacity:
        return 255;
    case SH_UnderlineShortcut:
        return 0;
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    // 0 makes the list open as a drop-down instead of a menu laid over the box.
    case SH_ComboBox_Popup:
        return 0;
    case SH_Menu_Scrollable:
        return 1;
    // Scroll bars keep their own space in the layout instead of fading in over the content.
    case SH_ScrollBar_Transient:
        return 0;
    // Qt's built-in animations follow the application's setting: a duration of 0 makes them end at
    // once.
    case SH_Widget_Animation_Duration:
        return Animation::actives() ? QProxyStyle::styleHint(hint, o, w, r) : 0;
    case SH_Widget_Animate:
        return Animation::actives() ? 1 : 0;
    // The selection covers the icon as well as the text, which suits the single shape drawn for
    // PE_PanelItemViewItem.
    case SH_ItemView_ShowDecorationSelected:
        return 1;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, o, w, r);
}
