/*
 * Keeps a row of chips and the values they stand for in two parallel lists, m_puces and m_valeurs,
 * where the same index means the same choice. A press goes to basculer(), which alone decides what
 * becomes checked and then emits change(); setValeurs() sets the same state without that signal.
 * The chosen values are read from the chips themselves, so there is no second copy to keep in
 * step.
 */
#include "core/ui/groupe_puces.h"

#include "core/ui/accessibilite.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/puce.h"

GroupePuces::GroupePuces(Mode mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    new DispositionFlux(this, 8, 8);
}

Puce *GroupePuces::ajouter(const QString &valeur, const QString &libelle, const QString &cle, char32_t glyphe)
{
    auto *puce = new Puce(libelle, m_mode == Mode::multiple, glyphe, this);
    puce->setObjectName(cle.isEmpty() ? valeur : cle);
    puce->setBasculeAutomatique(false);
    if (m_mode == Mode::unique)
        accessibilite::setChoixUnique(puce);
    // The index caught by the click stays right because chips are only appended, or all removed
    // together by vider().
    const int index = int(m_puces.size());
    m_puces.append(puce);
    m_valeurs.append(valeur);
    layout()->addWidget(puce);
    connect(puce, &QAbstractButton::clicked, this, [this, index] { basculer(index); });
    // A chip added once the window is built would come last for the Tab key: it follows the
    // group's previous chip, or the control before the group.
    if (QWidget *avant = index > 0 ? m_puces.at(index - 1) : controlePrecedent())
        QWidget::setTabOrder(avant, puce);
    return puce;
}

void GroupePuces::vider()
{
    for (Puce *puce : std::as_const(m_puces)) {
        layout()->removeWidget(puce);
        // Gone for whoever looks a chip up by its key until it is deleted.
        puce->setObjectName(QString());
        puce->hide();
        // Deferred, since vider() may be called from a change() handler while the pressed chip is
        // still emitting its click.
        puce->deleteLater();
    }
    m_puces.clear();
    m_valeurs.clear();
}

QWidget *GroupePuces::controlePrecedent() const
{
    QWidget *w = const_cast<GroupePuces *>(this);
    for (int garde = 0; garde < 10000; ++garde) {
        w = w->previousInFocusChain();
        if (!w || w == this)
            return nullptr;
        // Chips removed by vider() remain children until deleted, so the group's descendants are
        // skipped. The loop's bound keeps a broken chain from hanging the window.
        if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

void GroupePuces::basculer(int index)
{
    Puce *puce = m_puces[index];
    const bool choisi = puce->isChecked();
    if (m_mode == Mode::multiple) {
        puce->setChecked(!choisi);
    } else {
        // With A chosen, pressing B leaves B alone. Pressing B again clears the choice and emits
        // an empty list, or does nothing at all when a value is required.
        if (choisi && m_obligatoire)
            return;
        for (Puce *autre : std::as_const(m_puces))
            autre->setChecked(autre == puce && !choisi);
    }
    emit change(valeurs());
}

QStringList GroupePuces::valeurs() const
{
    QStringList r;
    for (int i = 0; i < m_puces.size(); ++i)
        if (m_puces[i]->isChecked())
            r.append(m_valeurs[i]);
    return r;
}

QString GroupePuces::valeur() const
{
    const QStringList v = valeurs();
    return v.isEmpty() ? QString() : v.constFirst();
}

void GroupePuces::setValeurs(const QStringList &valeurs)
{
    bool libre = true;
    for (int i = 0; i < m_puces.size(); ++i) {
        bool choisi = valeurs.contains(m_valeurs[i]);
        if (m_mode == Mode::unique) {
            // Single choice keeps the first match in chip order, not in the order of `valeurs`:
            // for chips a, b, c, the list {c, b} checks b.
            choisi = choisi && libre;
            libre = libre && !choisi;
        }
        m_puces[i]->setChecked(choisi);
    }
}

Puce *GroupePuces::puce(const QString &valeur) const
{
    const qsizetype i = m_valeurs.indexOf(valeur);
    return i < 0 ? nullptr : m_puces[i];
}
