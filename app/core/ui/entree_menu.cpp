/*
 * Paints a menu's rows by hand while QMenu keeps handling the mouse and the keys. ajouter makes a
 * QWidgetAction and the row that shows it, and the row holds both the menu and the action so that
 * paintEvent can ask whether it is the active one. Colours are kept as roles and looked up at each
 * paint.
 */
#include "core/ui/entree_menu.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {

// A hairline across the middle of 16 px, 8 px in from the sides as the style draws a menu's
// separator.
class TraitMenu : public QWidget {
public:
    explicit TraitMenu(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(16);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A menu leaves out a row whose size is empty: it spans whatever width the menu has.
    QSize sizeHint() const override { return {1, 16}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // In a menu 248 px wide the line runs from x = 8 for 232 px.
        p.fillRect(QRect(8, height() / 2, width() - 16, 1), couleurs(this).bordure);
    }
};

} // namespace

// Roles are pointers to members of CouleursBelvane; a null couleurGlyphe gives the glyph the
// text's colour.
EntreeMenu::EntreeMenu(QMenu *menu, QWidgetAction *action, char32_t glyphe, const QString &texte,
    RoleCouleur couleur, RoleCouleur couleurGlyphe)
    : QWidget(menu)
    , m_menu(menu)
    , m_action(action)
    , m_glyphe(glyphe)
    , m_texte(texte)
    , m_couleur(couleur)
    , m_couleurGlyphe(couleurGlyphe ? couleurGlyphe : couleur)
{
    // The mouse passes through to the menu, which then highlights and triggers the action as for a
    // plain entry.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(48);
    setMinimumWidth(248);
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 16, 0);
    // Takes the spare width, so widgets added later gather at the right end.
    rangee->addStretch(1);
    m_fin = rangee;
    // The signal names only the newly active entry, so each row repaints: the one just left has to
    // erase its highlight.
    connect(menu, &QMenu::hovered, this, [this] { update(); });
}

// paintEvent keeps the text 48 px from the right edge, which leaves 32 px here inside the margin;
// the tick is painted in that same space.
void EntreeMenu::ajouterFin(QWidget *widget)
{
    m_fin->addWidget(widget);
}

void EntreeMenu::setCoche(bool coche)
{
    // Also on the action, where assistive technologies and tests read it.
    m_action->setCheckable(true);
    m_action->setChecked(coche);
    // paintEvent draws the tick from this flag, not from the action's checked state.
    m_coche = coche;
    update();
}

EntreeMenu *EntreeMenu::ajouter(QMenu *menu, const QString &cle, char32_t glyphe, const QString &texte,
    RoleCouleur couleur, RoleCouleur couleurGlyphe)
{
    auto *action = new QWidgetAction(menu);
    action->setObjectName(cle);
    action->setText(texte);
    auto *ligne = new EntreeMenu(menu, action, glyphe, texte, couleur, couleurGlyphe);
    // The action takes ownership of the row, and the menu owns the action as its parent.
    action->setDefaultWidget(ligne);
    menu->addAction(action);
    return ligne;
}

void EntreeMenu::ajouterSeparateur(QMenu *menu)
{
    auto *action = new QWidgetAction(menu);
    auto *trait = new TraitMenu(menu);
    trait->setObjectName(QStringLiteral("menu_separateur"));
    action->setDefaultWidget(trait);
    // Skipped by the keys and announced as a separator, not as an entry without a name.
    action->setSeparator(true);
    menu->addAction(action);
}

void EntreeMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    // Painted first, so that the glyph and the text lie over the highlight.
    if (m_menu->activeAction() == m_action) {
        p.setPen(Qt::NoPen);
        p.setBrush(voileEtat(k.textePrincipal, false, true, false));
        p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 10, 10);
    }
    const QColor couleur = k.*m_couleur;
    icones::dessiner(p, QRectF(16, (height() - 18) / 2.0, 18, 18), 18, m_glyphe, k.*m_couleurGlyphe);
    const QFont police = typographie::police(StyleTexte::bodyLarge, 14, 500);
    p.setFont(police);
    p.setPen(couleur);
    // The text starts at 46, 12 px after the glyph (16 + 18 + 12). A row 248 px wide leaves it 154
    // px, beyond which it is elided.
    const int largeur = width() - 46 - 48;
    p.drawText(QRectF(46, 0, largeur, height()), Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(police).elidedText(m_texte, Qt::ElideRight, largeur));
    if (m_coche)
        icones::dessiner(
            p, QRectF(width() - 16 - 18, (height() - 18) / 2.0, 18, 18), 18, glyphes::coche, k.accent);
}
