#pragma once

// The walk of one surface with the keys alone, for the walkers: the keys that open it (a control
// pressed with Space, a key typed, an item of the open menu, a day of the open calendar), what it
// is once open (the menu, the dialog or sheet on top, else the page), its Tab cycle, and what a
// surface that closes leaves the keyboard on.

#include "e2e_clavier/lecture_clavier.h"
#include "e2e_parcours/banc_parcours.h"

#include "core/locale_francaise.h"
#include "core/ui/accessibilite.h"
#include "core/ui/retour_focus.h"
#include "core/ui/surcouche_modale.h"

#include "toolkit/router/frame_widget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include <tuple>

namespace clavier {

class Marche {
public:
    explicit Marche(parcours::BancParcours &banc)
        : m_b(banc)
    { }

    QWidget *fenetre() const { return m_b.fenetre.get(); }
    QWidget *clavier() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : fenetre()->focusWidget();
    }
    bool activer()
    {
        if (QApplication::activePopupWidget())
            return true;
        fenetre()->activateWindow();
        return QTest::qWaitForWindowActive(fenetre());
    }
    bool charge()
    {
        return QTest::qWaitFor([&] { return m_b.charge(); }, 15000);
    }
    int surfaces() const { return int(m_b.tous<SurcoucheModale>().size()); }

    // The first visible control that takes the keyboard whose key matches, those of the page shown
    // (or of the surface on top) first; on a period that shows none, the periods after it.
    QWidget *chercher(const QString &motif)
    {
        const QRegularExpression re(QStringLiteral("^(%1)$").arg(motif));
        const auto ici = [&]() -> QWidget * {
            SurcoucheModale *dessus = SurcoucheModale::auDessus(fenetre());
            QWidget *page = dessus ? dessus->carte() : m_b.banc->page();
            QWidget *trouve = nullptr;
            for (QWidget *w : m_b.tous()) {
                if (!re.match(w->objectName()).hasMatch() || !w->isEnabled()
                    || w->focusPolicy() == Qt::NoFocus)
                    continue;
                if (page && page->isAncestorOf(w))
                    return w;
                trouve = trouve ? trouve : w;
            }
            return trouve;
        };
        for (int periode = 0; periode < 6; ++periode) {
            QWidget *trouve = nullptr;
            if (QTest::qWaitFor(
                    [&] { return m_b.charge() && (trouve = ici()) != nullptr; }, periode == 0 ? 10000 : 2000))
                return trouve;
            auto *suivante = m_b.trouver<QAbstractButton>(QStringLiteral("periode_suivante"));
            if (!suivante || SurcoucheModale::auDessus(fenetre()))
                return nullptr;
            suivante->click();
            QTest::qWait(50);
            if (!charge())
                return nullptr;
        }
        return nullptr;
    }

    // One step of an opening, as a user does it:
    //   "touche:Ctrl+N"          a key typed where the keyboard is ("?touche:" unless a menu is
    //                            open already);
    //   "sur:rendez_vous_\\d+"    that control given the keyboard, not pressed;
    //   "dans:vente_formule_\\d+" that control pressed inside the surface open (not its opener);
    //   "menu:compte_supprimer"  the item of the open menu reached with Down, chosen with Return;
    //   "jour:2027-02-10"        that day chosen in the open calendar with its arrows;
    //   "texte:Zoe"              typed where the keyboard is;
    //   "?agenda_aujourdhui"     that control pressed if it shows;
    //   "parmi:rows>key"         the rows opened one after the other until one shows that key
    //                            ("parmi-:", "parmi+:" in the periods before or after too);
    //   a key (a regular expression): that control, given the keyboard and pressed with Space.
    // Answers the key of the control acted on, or what went wrong after a '!'.
    QString etape(const QString &etape)
    {
        if (etape.startsWith(QLatin1String("dans:")))
            return appuyer(etape.mid(5));
        if (etape.startsWith(QLatin1String("sur:"))) {
            QWidget *w = chercher(etape.mid(4));
            if (!w)
                return QStringLiteral("!no control %1 at %2").arg(etape.mid(4), m_b.location());
            std::ignore = QTest::qWaitFor([&] { return RetourFocus::aPortee(w); }, 3000);
            w->setFocus(Qt::TabFocusReason);
            if (!QTest::qWaitFor([&] { return clavier() == w; }, 5000))
                return QStringLiteral("!%1 does not take the keyboard").arg(etape.mid(4));
            return w->objectName();
        }
        if (etape.startsWith(QLatin1String("?touche:"))) {
            // Typed unless a menu opened already.
            if (QApplication::activePopupWidget())
                return {};
            return this->etape(etape.mid(1));
        }
        if (etape.startsWith(QLatin1String("touche:"))) {
            QWidget *focus = clavier();
            const QKeyCombination c = QKeySequence(etape.mid(7))[0];
            QTest::keyClick(focus ? focus : fenetre(), c.key(), c.keyboardModifiers());
            return focus ? focus->objectName() : QString();
        }
        if (etape.startsWith(QLatin1String("texte:"))) {
            QWidget *focus = clavier();
            QTest::keyClicks(focus ? focus : fenetre(), etape.mid(6));
            return focus ? focus->objectName() : QString();
        }
        if (etape.startsWith(QLatin1String("menu:"))) {
            const QString cle = etape.mid(5);
            QMenu *menu = nullptr;
            if (!QTest::qWaitFor(
                    [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 3000))
                return QStringLiteral("!no menu open for %1").arg(cle);
            for (int n = 0; n < 30 && !(menu->activeAction() && menu->activeAction()->objectName() == cle);
                 ++n)
                QTest::keyClick(menu, Qt::Key_Down);
            if (!menu->activeAction() || menu->activeAction()->objectName() != cle)
                return QStringLiteral("!no item %1 in %2").arg(cle, menu->objectName());
            QTest::keyClick(menu, Qt::Key_Return);
            return cle;
        }
        if (etape.startsWith(u'?')) {
            // Pressed when it shows (a button shown only away from today).
            QWidget *w
                = QTest::qWaitFor([&] { return m_b.charge(); }, 10000) ? m_b.trouver(etape.mid(1)) : nullptr;
            return w && w->isEnabled() ? appuyer(etape.mid(1)) : QString();
        }
        if (etape.startsWith(QLatin1String("parmi"))) {
            // The rows of that key opened one after the other until one shows the control wanted;
            // "parmi-:" and "parmi+:" look in the periods before or after too.
            const int sens = etape.at(5) == u'-' ? -1 : etape.at(5) == u'+' ? 1 : 0;
            const QString lignes = etape.section(u':', 1).section(u'>', 0, 0);
            const QString voulu = etape.section(u'>', 1);
            const QRegularExpression re(QStringLiteral("^(%1)$").arg(lignes));
            QStringList essayees;
            for (int periode = 0; periode < (sens ? 4 : 1); ++periode) {
                if (periode > 0) {
                    const QString fleche = sens < 0 ? QStringLiteral("periode_precedente")
                                                    : QStringLiteral("periode_suivante");
                    if (appuyer(fleche).startsWith(u'!'))
                        break;
                    QTest::qWait(50);
                    charge();
                }
                const QString lieu = m_b.location();
                for (int n = 0; n < 40; ++n) {
                    QWidget *ligne = nullptr;
                    for (QWidget *w : m_b.tous())
                        if (re.match(w->objectName()).hasMatch() && w->isEnabled()
                            && w->focusPolicy() != Qt::NoFocus && !essayees.contains(w->objectName())) {
                            ligne = w;
                            break;
                        }
                    if (!ligne)
                        break;
                    essayees << ligne->objectName();
                    const QString r = appuyer(ligne->objectName());
                    if (r.startsWith(u'!'))
                        return r;
                    if (QTest::qWaitFor(
                            [&] { return m_b.location() != lieu && m_b.charge() && m_b.present(voulu); },
                            4000))
                        return r;
                    if (m_b.location() != lieu) {
                        // Back as it came: a page pushed leaves, one reached by its location is left.
                        if (m_b.banc->routeur()->canPop())
                            m_b.banc->routeur()->pop();
                        else
                            m_b.banc->routeur()->go(lieu);
                        if (!m_b.attendreLieu(lieu) || !charge())
                            return QStringLiteral("!back to %1 from %2").arg(lieu, m_b.location());
                    }
                }
            }
            return QStringLiteral("!none of %1 rows shows %2").arg(essayees.size()).arg(voulu);
        }
        if (etape.startsWith(QLatin1String("jour:"))) {
            // The calendar's arrows move its chosen day, which its heading shows ("Mer. 23 déc.").
            const QDate cible = QDate::fromString(etape.mid(5), Qt::ISODate);
            QString voulu = localeFrancaise().toString(cible, QStringLiteral("ddd d MMM"));
            voulu[0] = voulu[0].toUpper();
            const auto titre = [&] {
                auto *l = m_b.trouver<QLabel>(QStringLiteral("date_titre"));
                return l ? l->text() : QString();
            };
            if (titre().isEmpty())
                return QStringLiteral("!no calendar open for %1").arg(etape.mid(5));
            for (const Qt::Key fleche : {Qt::Key_Right, Qt::Key_Left})
                for (int n = 0; n < (fleche == Qt::Key_Right ? 90 : 180) && titre() != voulu; ++n) {
                    QWidget *focus = clavier();
                    QTest::keyClick(focus ? focus : fenetre(), fleche);
                    QCoreApplication::processEvents();
                }
            if (titre() != voulu)
                return QStringLiteral("!the calendar does not reach %1 (at %2)").arg(voulu, titre());
            return QString();
        }
        return appuyer(etape);
    }

    // Gives the keyboard to the control of that key and presses Space on it.
    QString appuyer(const QString &motif)
    {
        QWidget *w = chercher(motif);
        if (!w && m_b.present(motif))
            return QStringLiteral("!%1 is disabled").arg(motif);
        if (!w)
            return QStringLiteral("!no control %1 at %2").arg(motif, m_b.location());
        std::ignore = QTest::qWaitFor([&] { return RetourFocus::aPortee(w); }, 3000);
        w->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([&] { return clavier() == w; }, 5000))
            return QStringLiteral("!%1 does not take the keyboard").arg(motif);
        const QString cle = w->objectName();
        QTest::keyClick(w, Qt::Key_Space);
        return cle;
    }

    // What shows on top: the open menu, else the card of the surface on top, else the page (with
    // the frame of its section when it shows inside one).
    QWidget *dessus() const
    {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
            return menu;
        if (SurcoucheModale *s = SurcoucheModale::auDessus(fenetre()))
            return s->carte();
        QWidget *page = m_b.banc->page();
        for (QWidget *w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
            if (qobject_cast<toolkit::router::FrameWidget *>(w)
                && w->objectName() != QLatin1String("cadre_navigation"))
                return w;
        return page;
    }

    // The whole Tab cycle from where the keyboard is; faults of the cycle itself go to `pannes`.
    QList<QWidget *> cycle(QStringList &pannes)
    {
        QList<QWidget *> arrets;
        for (int n = 0; n < 900; ++n) {
            QWidget *avant = clavier();
            QTest::keyClick(avant ? avant : fenetre(), Qt::Key_Tab);
            QCoreApplication::sendPostedEvents();
            QWidget *w = clavier();
            if (!w || w == avant) {
                if (!arrets.isEmpty() || n > 0)
                    pannes << QStringLiteral("Tab stays on %1").arg(decrire(w));
                break;
            }
            if (!arrets.isEmpty() && w == arrets.first())
                break;
            if (arrets.contains(w)) {
                pannes << QStringLiteral("Tab reaches %1 twice").arg(decrire(w));
                break;
            }
            arrets << w;
        }
        return arrets;
    }

    // What the keyboard may be left on once a surface closed: its opener while it stands, else a
    // control of the page shown (not the navigation, not a scroll area). Empty when it is fine.
    QString rendu(const QString &ouvreur)
    {
        const auto juste = [&] {
            QWidget *w = clavier();
            // On the opener, or else on a control of what shows now, in reach (a panel under the
            // dialog that closed is what shows).
            if (!w || !RetourFocus::aPortee(w))
                return false;
            if (!ouvreur.isEmpty() && w->objectName() == ouvreur)
                return true;
            // The opener still shown: it should have it.
            if (!ouvreur.isEmpty() && m_b.present(ouvreur))
                return false;
            SurcoucheModale *dessous = SurcoucheModale::auDessus(fenetre());
            QWidget *montre = dessous ? dessous->carte() : m_b.banc->page();
            return !dansNavigation(w) && !qobject_cast<QScrollArea *>(w) && montre && montre->isAncestorOf(w);
        };
        if (QTest::qWaitFor(juste, 10000))
            return {};
        return QStringLiteral("the keyboard goes to %1, not %2")
            .arg(decrire(clavier()),
                m_b.present(ouvreur) || ouvreur.isEmpty() ? ouvreur
                                                          : QStringLiteral("a control of the page"));
    }

    static bool dansNavigation(const QWidget *w)
    {
        for (; w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("rail_navigation")
                || w->objectName() == QLatin1String("barre_navigation"))
                return true;
        return false;
    }

private:
    parcours::BancParcours &m_b;
};

// The faults of a stop by the kind of control it is: never a surface, an overlay or a scroll area;
// a single choice read as a radio button that tells it is checked, a multiple choice as a check box.
inline QStringList pannesDArret(QWidget *w)
{
    QStringList pannes;
    if (qobject_cast<QScrollArea *>(w) || qobject_cast<SurcoucheModale *>(w)
        || (SurcoucheModale::de(w) && SurcoucheModale::de(w)->carte() == w) || w->inherits("QDialog"))
        pannes << QStringLiteral("%1 is a Tab stop").arg(decrire(w));
    auto *b = qobject_cast<QAbstractButton *>(w);
    QAccessibleInterface *i = arbre::interfaceDe(w);
    if (b && b->isCheckable() && i) {
        const bool exclusif
            = b->autoExclusive() || (b->group() && b->group()->exclusive()) || accessibilite::choixUnique(b);
        const QAccessible::Role attendu = exclusif ? QAccessible::RadioButton : QAccessible::CheckBox;
        // A switch reads as a check box or as a button that tells it is checked.
        const bool lu
            = i->role() == attendu || (!exclusif && i->role() == QAccessible::Button && i->state().checkable);
        if (!lu || !i->state().checkable)
            pannes << QStringLiteral("%1 is a %2 choice read as role %3%4")
                          .arg(decrire(w), exclusif ? QStringLiteral("single") : QStringLiteral("multiple"))
                          .arg(int(i->role()))
                          .arg(i->state().checkable ? QString() : QStringLiteral(" without a checked state"));
    }
    return pannes;
}

} // namespace clavier
