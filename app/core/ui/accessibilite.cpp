#include "core/ui/accessibilite.h"

#include "core/ui/retour_focus.h"
#include "core/ui/surcouche_modale.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace {

constexpr char kForme[] = "belvane_accessibilite";
constexpr char kDeplie[] = "belvane_accessibilite_deplie";
constexpr char kSelectionne[] = "belvane_accessibilite_selectionne";
constexpr char kTexte[] = "belvane_texte";
constexpr char kIndication[] = "belvane_accessibilite_indication";

// The text as shown: "&&" is an ampersand, a lone "&" marks a mnemonic.
QString sansMnemonique(const QString &texte)
{
    QString r;
    r.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] == u'&') {
            if (i + 1 < texte.size() && texte[i + 1] == u'&')
                r.append(u'&');
            else
                continue;
            ++i;
        } else {
            r.append(texte[i]);
        }
    }
    return r;
}

QString texteInfobulle(const QString &infobulle)
{
    if (!Qt::mightBeRichText(infobulle))
        return infobulle;
    return QTextDocumentFragment::fromHtml(infobulle).toPlainText().simplified();
}

// What the button's own texts say beyond its name (a row's subtitle), in their order.
QString textesEnPlus(const QWidget *bouton, const QString &nom)
{
    QStringList textes;
    for (QWidget *w : bouton->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(bouton))
            continue;
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
        if (!i || i->role() != QAccessible::StaticText)
            continue;
        const QString texte = i->text(QAccessible::Name).simplified();
        if (!texte.isEmpty() && !nom.contains(texte) && !textes.contains(texte))
            textes << texte;
    }
    return textes.join(QStringLiteral(", "));
}

// Whether anything listens to a signal of the object: QObject keeps the question to its subclasses,
// a public using-declaration gives the member's address to everyone.
struct Ecoute : QObject {
    using QObject::isSignalConnected;
};
constexpr bool (QObject::*kEstEcoute)(const QMetaMethod &) const = &Ecoute::isSignalConnected;

class BoutonAccessible : public QAccessibleWidget {
public:
    explicit BoutonAccessible(QAbstractButton *bouton)
        : QAccessibleWidget(bouton, QAccessible::Button)
    { }

    QAccessible::Role role() const override
    {
        if (image())
            return QAccessible::Graphic;
        if (!agit())
            return QAccessible::StaticText;
        if (menu())
            return QAccessible::ButtonMenu;
        if (bouton()->isCheckable())
            return bouton()->autoExclusive() || accessibilite::choixUnique(bouton())
                ? QAccessible::RadioButton
                : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        const QAbstractButton *b = bouton();
        etat.checkable = b->isCheckable();
        etat.checked = b->isChecked();
        etat.pressed = b->isDown();
        etat.hasPopup = menu();
        if (const QVariant deplie = b->property(kDeplie); deplie.isValid()) {
            etat.expandable = true;
            etat.expanded = deplie.toBool();
            etat.collapsed = !etat.expanded;
        }
        if (const QVariant selectionne = b->property(kSelectionne); selectionne.isValid()) {
            etat.selectable = true;
            etat.selected = selectionne.toBool();
        }
        if (SurcoucheModale::horsDePortee(b))
            etat.disabled = true;
        // A menu it opened has the keyboard's attention: its entry alone says it has the focus.
        if (const QWidget *popup = QApplication::activePopupWidget(); popup && popup != b->window())
            etat.focused = false;
        return etat;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString nom = widget()->accessibleName();
            if (nom.isEmpty())
                nom = sansMnemonique(bouton()->text());
            if (nom.isEmpty())
                nom = texteInfobulle(widget()->toolTip());
            if (!nom.isEmpty())
                return nom;
        }
        if (t == QAccessible::Description) {
            QString description = widget()->accessibleDescription();
            if (description.isEmpty())
                description = textesEnPlus(widget(), text(QAccessible::Name));
            if (description.isEmpty())
                description = QAccessibleWidget::text(t);
            const QString indication = widget()->property(kIndication).toString();
            if (indication.isEmpty() || description.isEmpty())
                return indication.isEmpty() ? description : indication;
            return description + QStringLiteral(". ") + indication;
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        if (SurcoucheModale::horsDePortee(widget()) || image() || !agit())
            return {};
        QStringList noms;
        if (widget()->isEnabled())
            noms << (menu() ? showMenuAction() : bouton()->isCheckable() ? toggleAction() : pressAction());
        return noms + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // Under an open modal surface, as for the mouse and the keyboard.
        if (SurcoucheModale::horsDePortee(widget()) || image() || !agit())
            return;
        if (action == pressAction() || action == toggleAction() || action == showMenuAction()) {
            // The owner decides what the state becomes, as for a click; a disabled button ignores it.
            RetourFocus::noterAction(bouton());
            bouton()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction() || action == toggleAction() || action == showMenuAction()) {
            const QKeySequence raccourci = bouton()->shortcut();
            if (!raccourci.isEmpty())
                return {raccourci.toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    QAbstractButton *bouton() const { return static_cast<QAbstractButton *>(widget()); }
    // The glyph a field shows at its edge (QLineEdit::addAction) with nothing to say: a picture
    // that does nothing, not a control.
    bool image() const
    {
        return qobject_cast<const QLineEdit *>(widget()->parentWidget())
            && widget()->accessibleName().isEmpty() && bouton()->text().isEmpty()
            && widget()->toolTip().isEmpty();
    }
    bool menu() const { return widget()->property(kForme).toInt() == int(accessibilite::Forme::menu); }
    // Whether pressing it does something: it holds a state, belongs to a group, opens a menu, or
    // something listens to it. A row that only shows (a message sent, a payment without a page)
    // is read as its text, not offered as a button that does nothing.
    bool agit() const
    {
        const QAbstractButton *b = bouton();
        if (b->isCheckable() || b->group() || menu())
            return true;
        // A tool button presses and opens its menu through its own signals.
        if (qobject_cast<const QToolButton *>(b))
            return true;
        if (const auto *poussoir = qobject_cast<const QPushButton *>(b); poussoir && poussoir->menu())
            return true;
        static const QMetaMethod signaux[] = {QMetaMethod::fromSignal(&QAbstractButton::clicked),
            QMetaMethod::fromSignal(&QAbstractButton::pressed),
            QMetaMethod::fromSignal(&QAbstractButton::released),
            QMetaMethod::fromSignal(&QAbstractButton::toggled)};
        for (const QMetaMethod &signal : signaux)
            if ((b->*kEstEcoute)(signal))
                return true;
        return false;
    }
};

// The viewport of a scroll area hands the keyboard to its area, and Qt has it report the area's
// focus as its own: only the area, which has the name, says it has the keyboard.
class VueDefilementAccessible : public QAccessibleWidget {
public:
    explicit VueDefilementAccessible(QWidget *vue)
        : QAccessibleWidget(vue)
    { }
    QAccessible::State state() const override
    {
        QAccessible::State etat = QAccessibleWidget::state();
        etat.focused = QApplication::focusWidget() == widget();
        return etat;
    }
};

QAccessibleInterface *fabriqueVuesDefilement(const QString &, QObject *objet)
{
    if (!objet || !objet->isWidgetType() || objet->objectName() != QLatin1String("qt_scrollarea_viewport"))
        return nullptr;
    auto *vue = static_cast<QWidget *>(objet);
    // Item views read their viewport as their cells.
    if (!qobject_cast<QAbstractScrollArea *>(vue->parentWidget())
        || qobject_cast<QAbstractItemView *>(vue->parentWidget()))
        return nullptr;
    return new VueDefilementAccessible(vue);
}

// A widget that paints a text: read as that text, never as a window, even when it was first read
// before it was placed in one.
class TexteAccessible : public QAccessibleWidget {
public:
    explicit TexteAccessible(QWidget *w)
        : QAccessibleWidget(w, QAccessible::StaticText)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *fabriqueTextes(const QString &, QObject *objet)
{
    if (!objet || !objet->isWidgetType() || !objet->property(kTexte).toBool())
        return nullptr;
    return new TexteAccessible(static_cast<QWidget *>(objet));
}

// The controls that Tab reaches under `parent`, in the order of the children, depth first.
void controlesDans(QWidget *parent, QList<QWidget *> &ordre)
{
    for (QObject *objet : parent->children()) {
        auto *w = qobject_cast<QWidget *>(objet);
        if (!w || w->isWindow())
            continue;
        if (accessibilite::prendTabulation(w))
            ordre.append(w);
        controlesDans(w, ordre);
    }
}

// The control that comes just before `w` in that order, over the whole window.
QWidget *controlePrecedent(QWidget *w)
{
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget *parent = w->parentWidget();
        if (!parent)
            break;
        const QObjectList &freres = parent->children();
        for (qsizetype i = freres.indexOf(w) - 1; i >= 0; --i) {
            auto *frere = qobject_cast<QWidget *>(freres.at(i));
            if (!frere || frere->isWindow())
                continue;
            QList<QWidget *> dedans;
            controlesDans(frere, dedans);
            if (!dedans.isEmpty())
                return dedans.constLast();
            if (accessibilite::prendTabulation(frere))
                return frere;
        }
        if (accessibilite::prendTabulation(parent))
            return parent;
    }
    return nullptr;
}

// Whether no widget that takes the keyboard comes after `w` in its window's chain.
bool dernierDeLaChaine(QWidget *w)
{
    const QWidget *fenetre = w->window();
    for (QWidget *n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
        if (n == fenetre)
            return true;
        if (n->focusPolicy() != Qt::NoFocus)
            return false;
    }
    return true;
}

// Each widget of `ordre` right after the one before.
void enchainer(const QList<QWidget *> &ordre)
{
    // Qt reads the chain as a ring: after its last widget that takes the keyboard comes the first,
    // and it moves nothing to where it already stands on the ring. A mark that takes the keyboard
    // (hidden, never reached) ends the chain while the widgets move.
    std::unique_ptr<QWidget> marque;
    for (qsizetype i = 1; i < ordre.size(); ++i) {
        QWidget *avant = ordre[i - 1];
        if (!marque && dernierDeLaChaine(avant)) {
            marque = std::make_unique<QWidget>(avant->window());
            marque->setFocusPolicy(Qt::TabFocus);
        }
        QWidget::setTabOrder(avant, ordre[i]);
    }
}

QAccessibleInterface *fabriqueBoutons(const QString &, QObject *objet)
{
    auto *bouton = qobject_cast<QAbstractButton *>(objet);
    return bouton ? new BoutonAccessible(bouton) : nullptr;
}

QList<QAccessible::InterfaceFactory> &fabriques()
{
    static QList<QAccessible::InterfaceFactory> liste;
    return liste;
}

bool g_installees = false;

// Return, Enter and the keypad's Enter on `bouton` press it, as Space does; answers whether the key
// was taken. A shortcut of the page (Ctrl+Return saves a form) goes on to the page.
bool cliquerParEntree(QAbstractButton *bouton, QKeyEvent *event)
{
    const Qt::KeyboardModifiers autres = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || autres != Qt::NoModifier)
        return false;
    // A key held down presses once, as Space does; the repeats go nowhere else.
    if (!event->isAutoRepeat() && bouton->isEnabled() && !SurcoucheModale::horsDePortee(bouton))
        bouton->click();
    return true;
}

// Return and Enter on the buttons it watches press them.
class EntreeSurBouton : public QObject {
protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *bouton = qobject_cast<QAbstractButton *>(objet);
        return bouton && cliquerParEntree(bouton, static_cast<QKeyEvent *>(event));
    }
};

// Every button of the application, row, card and chip alike, is watched from the moment it is
// polished (before it first shows), so that no control has to ask for it. The watcher sits on the
// button itself: what the application notes of a key (the control acted on, RetourFocus) has seen
// it before.
class EntreeCommeEspace : public QObject {
public:
    static void installer()
    {
        static QPointer<EntreeCommeEspace> instance;
        if (instance || !qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        instance = new EntreeCommeEspace(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(instance);
    }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && qobject_cast<QAbstractButton *>(objet))
            objet->installEventFilter(&m_entree);
        return false;
    }

private:
    using QObject::QObject;

    EntreeSurBouton m_entree;
};

// Sets a state held in the property `nom`; a change of a state already set is told.
void changerEtat(QWidget *w, const char *nom, bool valeur, QAccessible::State change)
{
    const QVariant avant = w->property(nom);
    w->setProperty(nom, valeur);
    if (!avant.isValid() || avant.toBool() == valeur)
        return;
    QAccessibleStateChangeEvent evenement(w, change);
    accessibilite::signaler(evenement);
}

// QApplication installs the factory of Qt's own widgets as it starts, and the last installed is
// asked first: the application's go in at the first turn of the event loop, unless a widget that
// needs them is built before. The keys go in at once, before the first button is polished.
void programmerInstallation()
{
    EntreeCommeEspace::installer();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { accessibilite::installerFabriques(); }, Qt::QueuedConnection);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(programmerInstallation)

namespace accessibilite {

bool prendTabulation(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

bool prendSaisie(const QWidget *w)
{
    if (const auto *ligne = qobject_cast<const QLineEdit *>(w))
        return !ligne->isReadOnly();
    if (const auto *texte = qobject_cast<const QTextEdit *>(w))
        return !texte->isReadOnly();
    if (const auto *texte = qobject_cast<const QPlainTextEdit *>(w))
        return !texte->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
}

void activerParClic(QAbstractButton *bouton, Forme forme)
{
    installerFabriques();
    bouton->setProperty(kForme, int(forme));
}

void annoncerCommeTexte(QWidget *widget)
{
    installerFabriques();
    widget->setProperty(kTexte, true);
}

void ordonnerTabulation(QWidget *racine)
{
    QList<QWidget *> ordre;
    if (QWidget *precedent = controlePrecedent(racine))
        ordre.append(precedent);
    if (prendTabulation(racine))
        ordre.append(racine);
    controlesDans(racine, ordre);
    enchainerTabulation(ordre);
}

void enchainerTabulation(const QList<QWidget *> &controles)
{
    QList<QWidget *> ordre;
    for (QWidget *w : controles)
        if (w && w->focusPolicy() != Qt::NoFocus)
            ordre.append(w);
    enchainer(ordre);
}

void placerTabulation(QWidget *place, QWidget *contenu)
{
    if (!place || !contenu || place->window() != contenu->window())
        return;
    QList<QWidget *> ordre{place};
    // The whole chain of the window: what a widget holds is not always in one stretch of it.
    QWidget *fenetre = contenu->window();
    for (QWidget *w = fenetre->nextInFocusChain(); w && w != fenetre; w = w->nextInFocusChain())
        if (w != place && (w == contenu || contenu->isAncestorOf(w)) && w->focusPolicy() != Qt::NoFocus
            && !w->focusProxy())
            ordre.append(w);
    if (ordre.size() < 2)
        return;
    // Qt moves nothing after a widget that takes no keyboard: the place does, while they move.
    const Qt::FocusPolicy politique = place->focusPolicy();
    if (politique == Qt::NoFocus)
        place->setFocusPolicy(Qt::TabFocus);
    enchainer(ordre);
    if (politique == Qt::NoFocus)
        place->setFocusPolicy(Qt::NoFocus);
}

QWidget *precedent(QWidget *w)
{
    return controlePrecedent(w);
}

void signaler(QAccessibleEvent &evenement)
{
    if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(&evenement);
        return;
    }
    // Qt keeps its handler to itself: reading it means putting it back.
    const QAccessible::UpdateHandler gestionnaire = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(gestionnaire);
    if (gestionnaire)
        gestionnaire(&evenement);
}

bool enregistrerFabrique(QAccessible::InterfaceFactory fabrique)
{
    fabriques().append(fabrique);
    if (g_installees)
        QAccessible::installFactory(fabrique);
    return true;
}

void installerFabriques()
{
    if (g_installees || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    g_installees = true;
    // Every button by default; the controls with an interface of their own are asked before, and
    // the painted texts first of all, whatever else their class is taken for.
    QAccessible::installFactory(fabriqueBoutons);
    QAccessible::installFactory(fabriqueVuesDefilement);
    for (QAccessible::InterfaceFactory fabrique : std::as_const(fabriques()))
        QAccessible::installFactory(fabrique);
    QAccessible::installFactory(fabriqueTextes);
}

void setIndication(QWidget *controle, const QString &indication)
{
    if (qobject_cast<QAbstractButton *>(controle)) {
        controle->setProperty(kIndication, indication.isEmpty() ? QVariant() : QVariant(indication));
        return;
    }
    // Other controls are described by their own interface: the hint is their description, unless
    // they have one of their own.
    const QString avant = controle->property(kIndication).toString();
    if (controle->accessibleDescription().isEmpty() || controle->accessibleDescription() == avant)
        controle->setAccessibleDescription(indication);
    controle->setProperty(kIndication, indication.isEmpty() ? QVariant() : QVariant(indication));
}

void setDeplie(QAbstractButton *bouton, bool deplie)
{
    QAccessible::State change;
    change.expanded = true;
    change.collapsed = true;
    changerEtat(bouton, kDeplie, deplie, change);
}

void setSelectionne(QAbstractButton *bouton, bool selectionne)
{
    QAccessible::State change;
    change.selected = true;
    changerEtat(bouton, kSelectionne, selectionne, change);
}

void alerter(QWidget *source)
{
    if (!source || !source->isVisible())
        return;
    QAccessibleEvent alerte(source, QAccessible::Alert);
    signaler(alerte);
}

} // namespace accessibilite

// ---- Fields in error and single choices ----------------------------------------------------

namespace {

constexpr char kErreurChamp[] = "belvane_accessibilite_erreur";
constexpr char kDescriptionPropre[] = "belvane_accessibilite_description_propre";
constexpr char kChoixUnique[] = "belvane_accessibilite_choix_unique";

// The message as the control's description; its own description comes back once the error clears.
void decrireErreur(QWidget *w, const std::optional<QString> &message)
{
    const bool enErreur = w->property(kErreurChamp).isValid();
    if (message) {
        if (!enErreur)
            w->setProperty(kDescriptionPropre, w->accessibleDescription());
        w->setProperty(kErreurChamp, *message);
        w->setAccessibleDescription(*message);
    } else if (enErreur) {
        w->setAccessibleDescription(w->property(kDescriptionPropre).toString());
        w->setProperty(kDescriptionPropre, QVariant());
        w->setProperty(kErreurChamp, QVariant());
    }
}

bool prendClavier(const QWidget *w)
{
    return w->focusPolicy() != Qt::NoFocus || w->focusProxy();
}

// The arrow keys on a button of a single choice: the sibling before or after it, chosen.
class FlechesChoixUnique : public QObject {
public:
    static FlechesChoixUnique *instance()
    {
        static QPointer<FlechesChoixUnique> filtre;
        if (!filtre)
            filtre = new FlechesChoixUnique(QCoreApplication::instance());
        return filtre;
    }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *touche = static_cast<QKeyEvent *>(event);
        if ((touche->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        bool avant = false;
        switch (touche->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            avant = true;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            break;
        default:
            return false;
        }
        auto *bouton = qobject_cast<QAbstractButton *>(objet);
        if (!bouton || !bouton->parentWidget() || SurcoucheModale::horsDePortee(bouton))
            return false;
        QList<QAbstractButton *> groupe;
        for (QObject *enfant : bouton->parentWidget()->children())
            if (auto *autre = qobject_cast<QAbstractButton *>(enfant);
                autre && accessibilite::choixUnique(autre) && autre->isVisible() && autre->isEnabled())
                groupe.append(autre);
        const qsizetype i = groupe.indexOf(bouton);
        if (i < 0)
            return false;
        const qsizetype n = groupe.size();
        QAbstractButton *suivant = groupe.at((i + (avant ? n - 1 : 1)) % n);
        if (suivant != bouton) {
            suivant->setFocus(Qt::TabFocusReason);
            if (!suivant->isChecked())
                suivant->click();
        }
        return true;
    }

private:
    using QObject::QObject;
};

} // namespace

namespace accessibilite {

void setErreurChamp(QWidget *controle, const std::optional<QString> &message)
{
    if (!controle)
        return;
    decrireErreur(controle, message);
    if (prendClavier(controle))
        return;
    // Whichever of its controls the user stands on says what is wrong.
    for (QWidget *w : controle->findChildren<QWidget *>())
        if (prendTabulation(w) || w->property(kErreurChamp).isValid())
            decrireErreur(w, message);
}

std::optional<QString> erreurChamp(const QWidget *controle)
{
    const QVariant message = controle ? controle->property(kErreurChamp) : QVariant();
    return message.isValid() ? std::optional<QString>(message.toString()) : std::nullopt;
}

QWidget *cibleClavier(QWidget *champ)
{
    if (!champ || prendClavier(champ))
        return champ;
    QList<QWidget *> ordre;
    controlesDans(champ, ordre);
    for (QWidget *w : std::as_const(ordre))
        if (w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

void setChoixUnique(QAbstractButton *bouton)
{
    bouton->setProperty(kChoixUnique, true);
    bouton->installEventFilter(FlechesChoixUnique::instance());
}

bool choixUnique(const QAbstractButton *bouton)
{
    return bouton->property(kChoixUnique).toBool();
}

} // namespace accessibilite

// ---- end of fields in error and single choices ---------------------------------------------
