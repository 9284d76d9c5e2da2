#pragma once

// The whole application in this process, as start-up composes it (the composition root's modules,
// the root application object in a window), against a real stand-in back end started on ports
// chosen at run time. The test drives it as a user does: sign-in page, account menu, navigation
// by location. It also keeps what the stand-in logged (one line per request, "METHOD path ->
// status") and every warning that Qt or the application wrote while it ran.

#include "support/banc_application.h"
#include "support/scenario_standin.h"

#include "core/animation.h"
#include "core/theme.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/squelette.h"
#include "core/widgets/squelette_liste.h"

#include "toolkit/async/launch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QWidgetAction>

#include <exception>
#include <memory>
#include <optional>

namespace parcours {

// Warnings written while the application runs (Qt's own and the application's), kept in order.
// Messages go on to the handler that was there before.
class JournalAvertissements {
public:
    JournalAvertissements()
    {
        s_instance = this;
        s_precedent = qInstallMessageHandler(&JournalAvertissements::recevoir);
    }
    ~JournalAvertissements()
    {
        qInstallMessageHandler(s_precedent);
        s_instance = nullptr;
    }

    QStringList depuis(qsizetype marque) const { return m_messages.mid(marque); }
    qsizetype marque() const { return m_messages.size(); }

private:
    static void recevoir(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
    {
        // The offscreen platform of the tests says this of every window it shows: nothing of ours.
        const bool plateforme = message == QLatin1String("This plugin does not support propagateSizeHints()");
        if (s_instance && type != QtDebugMsg && type != QtInfoMsg && !plateforme)
            s_instance->m_messages << QStringLiteral("%1: %2").arg(
                QString::fromLatin1(contexte.category ? contexte.category : "default"), message);
        if (s_precedent)
            s_precedent(type, contexte, message);
    }

    QStringList m_messages;
    static inline JournalAvertissements *s_instance = nullptr;
    static inline QtMessageHandler s_precedent = nullptr;
};

class BancParcours {
public:
    static constexpr int hauteur = 900;

    ~BancParcours()
    {
        fenetre.reset();
        banc.reset();
        m_standin.arreter();
    }

    // Starts the stand-in (logging its requests) and the application at the sign-in page.
    bool demarrer(int largeur)
    {
        Animation::setDesactivees(true);
        if (!m_standin.demarrerAvecJournal(QStringLiteral(BELVANE_STANDIN)))
            return false;
        banc = std::make_unique<BancAuth>(m_standin.urlApi());
        fenetre = banc->fenetre(largeur, hauteur);
        return attendreLieu(QStringLiteral("/connexion"));
    }

    // ---- What shows

    // Every visible widget of that key: in the window, then in the windows opened over it.
    template <class W = QWidget> QList<W *> tous(const QString &cle = {}) const
    {
        QList<W *> liste;
        for (QWidget *haut : QApplication::topLevelWidgets()) {
            if (!haut->isVisible())
                continue;
            if (auto *w = qobject_cast<W *>(haut); w && (cle.isEmpty() || haut->objectName() == cle))
                liste << w;
            for (W *w : haut->findChildren<W *>(cle))
                if (w->isVisible())
                    liste << w;
        }
        return liste;
    }
    template <class W = QWidget> W *trouver(const QString &cle) const
    {
        const QList<W *> liste = tous<W>(cle);
        return liste.isEmpty() ? nullptr : liste.first();
    }
    bool present(const QString &cle) const { return trouver(cle) != nullptr; }
    bool attendrePresent(const QString &cle, int limiteMs = 10000) const
    {
        return QTest::qWaitFor([&] { return present(cle); }, limiteMs);
    }

    // The texts of the visible labels and buttons of the application's windows.
    QStringList textes() const
    {
        QStringList liste;
        for (QLabel *l : tous<QLabel>())
            liste << l->text();
        for (QAbstractButton *b : tous<QAbstractButton>())
            liste << b->text();
        return liste;
    }

    // The message of the announcement on show, empty when none.
    QString annonce() const
    {
        for (BarreAnnonce *b : tous<BarreAnnonce>())
            if (!b->sortante())
                return b->message();
        return {};
    }

    // Nothing is loading any more: no asynchronous view waits for its first value and no
    // placeholder shows.
    bool charge() const
    {
        for (VueAsynchroneBase *v : tous<VueAsynchroneBase>())
            if (v->affichage() == VueAsynchroneBase::Affichage::chargement)
                return false;
        return tous<Squelette>().isEmpty() && tous<SqueletteListe>().isEmpty();
    }
    // Asynchronous views that show a load error.
    int erreursDeChargement() const
    {
        int n = 0;
        for (VueAsynchroneBase *v : tous<VueAsynchroneBase>())
            n += v->affichage() == VueAsynchroneBase::Affichage::erreur ? 1 : 0;
        return n;
    }

    bool sombre() const
    {
        auto *app = fenetre->findChild<TavrineApp *>();
        return app && app->theme() && app->theme()->sombre();
    }

    // ---- Acting

    QString location() { return banc->location(); }
    bool attendreLieu(const QString &lieu, int limiteMs = 15000)
    {
        return QTest::qWaitFor([&] { return banc->location() == lieu; }, limiteMs);
    }

    bool presser(const QString &cle, int limiteMs = 10000)
    {
        if (!QTest::qWaitFor(
                [&] {
                    auto *b = trouver<QAbstractButton>(cle);
                    return b && b->isEnabled();
                },
                limiteMs))
            return false;
        QTest::mouseClick(trouver<QAbstractButton>(cle), Qt::LeftButton);
        return true;
    }

    // Types into the line edit of that key as a user does (it is emptied first).
    bool saisir(const QString &cle, const QString &texte)
    {
        if (!attendrePresent(cle))
            return false;
        auto *e = trouver<QLineEdit>(cle);
        if (!e)
            return false;
        e->setFocus();
        e->selectAll();
        e->del();
        e->insert(texte);
        return true;
    }

    void touche(Qt::Key cle, Qt::KeyboardModifiers modificateurs = {})
    {
        QWidget *cible = QApplication::focusWidget() ? QApplication::focusWidget() : fenetre.get();
        QTest::keyClick(cible, cle, modificateurs);
    }

    // A screen's minimum width follows its layout, which follows the width: a narrowing is asked
    // again once the layout has switched. False when the window does not take the width.
    bool redimensionner(int largeur)
    {
        for (int i = 0; i < 3 && fenetre->width() != largeur; ++i) {
            fenetre->resize(largeur, hauteur);
            if (QTest::qWaitFor([&] { return fenetre->width() == largeur; }, 1000))
                break;
        }
        return fenetre->width() == largeur;
    }

    // Signs in through the sign-in page.
    bool connecter(const QString &email, const QString &motDePasse)
    {
        if (!attendreLieu(QStringLiteral("/connexion")) || !saisir(QStringLiteral("connexion_email"), email)
            || !saisir(QStringLiteral("connexion_mot_de_passe"), motDePasse)
            || !presser(QStringLiteral("connexion_valider")))
            return false;
        return attendreLieu(QStringLiteral("/")) && banc->utilisateur().has_value();
    }

    // Opens the account menu from the account button on show; the menu, or none.
    QMenu *ouvrirMenuCompte()
    {
        if (!presser(QStringLiteral("bouton_compte"), 3000))
            return nullptr;
        QMenu *menu = nullptr;
        const bool ouvert = QTest::qWaitFor(
            [&] {
                menu = trouver<QMenu>(QStringLiteral("menu_compte"));
                return menu != nullptr;
            },
            3000);
        return ouvert ? menu : nullptr;
    }
    // Chooses an entry of the account menu ("compte_theme_sombre", "compte_deconnexion"...).
    bool choisirDansMenuCompte(const QString &cle)
    {
        QMenu *menu = ouvrirMenuCompte();
        auto *action = menu ? menu->findChild<QAction *>(cle) : nullptr;
        if (!action)
            return false;
        action->trigger();
        return true;
    }

    // The window as it shows, into `fichier` (folders made as needed).
    bool capturer(const QString &fichier)
    {
        QDir().mkpath(QFileInfo(fichier).absolutePath());
        return fenetre->grab().save(fichier, "PNG", 80);
    }

    // ---- The stand-in's log

    qsizetype marqueStandin() { return m_standin.journal().size(); }
    // The logged requests since `marque` answered with a status that matches `statut` (a regular
    // expression such as "403|5\\d\\d").
    QStringList requetesStandin(qsizetype marque, const QString &statut)
    {
        const QRegularExpression ligne(QStringLiteral("^.* -> (%1)$").arg(statut));
        QStringList trouvees;
        for (const QString &requete : m_standin.journal().mid(marque))
            if (ligne.match(requete).hasMatch())
                trouvees << requete;
        return trouvees;
    }

    std::unique_ptr<BancAuth> banc;
    std::unique_ptr<QWidget> fenetre;

private:
    StandInTest m_standin;
};

} // namespace parcours
