// Every screen with the keys alone, as a screen reader reads it after each key: the whole
// application against the stand-in back end, the sign-in pages signed out, then the screens of the
// admin and of a practitioner, each opened the way a user opens it (a location reached from inside
// the page before, a row or button pressed with Space, a shortcut). On each: what has the keyboard
// once it has opened (a named control of the screen), exactly one object of the accessibility tree
// focused, the whole Tab cycle (every stop named, each once, the screen's stops in the order they
// are painted, the floating button last), Return and the keypad's Enter doing on its rows and cards
// what Space does, and Escape back to the control that opened it. The table of what was walked is
// written with qInfo at the end.
//
// Not walked here: the panels and forms that write, their dialogs, the menus and the account
// deletion (tst_e2e_clavier_ecrire.cpp, against a stand-in of their own), the offer to archive
// (tst_e2e_accessibilite), the update window (e2e_mise_a_jour: it needs an offer the stand-in does
// not make), the sign-up results (tst_e2e_inscription: they create an account).

#include "e2e_clavier/lecture_clavier.h"
#include "e2e_parcours/banc_parcours.h"

#include "core/ui/bouton_flottant.h"
#include "core/ui/entree_page.h"
#include "core/ui/retour_focus.h"
#include "core/ui/surcouche_modale.h"

#include "support/arbre_accessible.h"

#include "toolkit/router/frame_widget.h"

#include <QMenu>

#include <tuple>

using namespace parcours;
using namespace clavier;

namespace {

// A row, a card or a button that leads somewhere: what Return and Space are both asked to press.
// Those that write or destroy are left alone.
bool aPresser(QWidget *w)
{
    auto *b = qobject_cast<QAbstractButton *>(w);
    if (!b || b->isCheckable() || !b->isEnabled())
        return false;
    static const QRegularExpression risque(
        QStringLiteral("fermer|supprim|archiv|activer|déconnex|annuler|envoyer|encaisser|enregistr|valider|"
                       "créer mon|se connecter|vendre|lancer|dupliquer|copier"),
        QRegularExpression::CaseInsensitiveOption);
    return !risque.match(nomLu(w)).hasMatch();
}

// The kind of a row: its key without the identifier or the date it ends with.
QString sorte(const QString &cle)
{
    static const QRegularExpression fin(QStringLiteral("_[0-9-]+$"));
    QString s = cle;
    return s.remove(fin);
}

} // namespace

class TstE2eClavier : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalAvertissements> m_avertissements;
    std::unique_ptr<BancParcours> m_b;
    QString m_role;
    QStringList m_tableau;
    // The location under the screen walked, when it was pushed over it.
    QString m_lieuSous;
    QString m_ouvreurSous;

    QWidget *fenetre() const { return m_b->fenetre.get(); }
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
        return QTest::qWaitFor([&] { return m_b->charge(); }, 15000);
    }

    // Signed out ("visiteur"), or signed in as the admin or the practitioner.
    bool assurerRole(const QString &role)
    {
        if (role == m_role)
            return true;
        if (!m_role.isEmpty() && m_role != QLatin1String("visiteur")) {
            if (!m_b->choisirDansMenuCompte(QStringLiteral("compte_deconnexion")))
                return false;
        }
        if (m_role == QLatin1String("visiteur") && m_b->location() != QLatin1String("/connexion"))
            m_b->banc->routeur()->go(QStringLiteral("/connexion"));
        if (!m_b->attendreLieu(QStringLiteral("/connexion")) || !activer())
            return false;
        m_role = QStringLiteral("visiteur");
        if (role == QLatin1String("visiteur"))
            return true;
        const bool admin = role == QLatin1String("admin");
        if (!m_b->connecter(
                admin ? QStringLiteral("admin@belvane.test") : QStringLiteral("praticien@belvane.test"),
                admin ? QStringLiteral("belvane-admin") : QStringLiteral("belvane-praticien")))
            return false;
        m_role = role;
        return charge();
    }

    // The first visible widget whose key matches, those of the page shown first; on a period that
    // shows none, the periods after it.
    QWidget *chercher(const QString &motif)
    {
        const QRegularExpression re(QStringLiteral("^(%1)$").arg(motif));
        const auto ici = [&]() -> QWidget * {
            QWidget *page = m_b->banc->page();
            QWidget *trouve = nullptr;
            for (QWidget *w : m_b->tous()) {
                if (!re.match(w->objectName()).hasMatch() || !w->isEnabled()
                    || w->focusPolicy() == Qt::NoFocus)
                    continue;
                if (page && page->isAncestorOf(w))
                    return w;
                trouve = trouve ? trouve : w;
            }
            return trouve;
        };
        for (int periode = 0; periode < 9; ++periode) {
            // A page just shown may not have started loading yet: its period is looked at for a
            // while (long for the first, which the data is made for) before the next one.
            QWidget *trouve = nullptr;
            if (QTest::qWaitFor([&] { return m_b->charge() && (trouve = ici()) != nullptr; },
                    periode == 0 ? 20000 : 3000))
                return trouve;
            auto *suivante = m_b->trouver<QAbstractButton>(QStringLiteral("periode_suivante"));
            if (!suivante)
                return nullptr;
            suivante->click();
            QTest::qWait(50);
            if (!charge())
                return nullptr;
        }
        return nullptr;
    }

    // What the keyboard changed: the location, the popup and the surfaces shown, the state of `cle`.
    QString etat(const QString &cle)
    {
        QString e = m_b->location();
        if (QWidget *popup = QApplication::activePopupWidget())
            e += u'|' + popup->objectName();
        e += QStringLiteral("|%1").arg(m_b->tous<SurcoucheModale>().size());
        QWidget *w = m_b->trouver(cle);
        QAccessibleInterface *i = w ? arbre::interfaceDe(w) : nullptr;
        if (!i)
            return e + QStringLiteral("|gone");
        const QAccessible::State s = i->state();
        return e + QStringLiteral("|%1%2%3").arg(int(s.checked)).arg(int(s.expanded)).arg(int(s.selected));
    }

    // The key pressed on the control `cle`: what it changed, then undone. With `attendu` (what
    // another key did), the change is awaited as long as a busy machine may take.
    QString effet(
        const QString &cle, Qt::Key touche, Qt::KeyboardModifiers modificateurs, const QString &attendu = {})
    {
        QWidget *w = m_b->trouver(cle);
        if (!w)
            return QStringLiteral("gone before");
        const QString lieu = m_b->location();
        const bool avaitPile = m_b->banc->routeur()->canPop();
        // A surface closed just before (what the key before opened) leaves the page out of reach
        // until it has gone.
        std::ignore = QTest::qWaitFor([&] { return RetourFocus::aPortee(w); }, 3000);
        w->setFocus(Qt::TabFocusReason);
        const QString avant = etat(cle);
        QTest::keyClick(w, touche, modificateurs);
        if (attendu.isEmpty())
            std::ignore = QTest::qWaitFor([&] { return etat(cle) != avant; }, 800);
        else
            std::ignore = QTest::qWaitFor([&] { return m_b->charge() && etat(cle) == attendu; }, 10000);
        charge();
        const QString apres = etat(cle);
        const bool disparu = !m_b->trouver(cle);
        // Undone: the popup or the surface closed, the location left, the state changed back.
        for (int i = 0; i < 3 && QApplication::activePopupWidget(); ++i) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            std::ignore = QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000);
        }
        const auto surfaces = [&] { return m_b->tous<SurcoucheModale>().size(); };
        for (int i = 0; i < 3 && surfaces() > 0; ++i) {
            QTest::keyClick(clavier() ? clavier() : fenetre(), Qt::Key_Escape);
            // Closed once the keyboard is back on the control that opened it.
            std::ignore = QTest::qWaitFor(
                [&] { return surfaces() == 0 && clavier() && clavier() == m_b->trouver(cle); }, 3000);
        }
        // A screen of the same page that took its place (a path chosen): Escape goes back.
        if (disparu && m_b->location() == lieu) {
            QTest::keyClick(clavier() ? clavier() : fenetre(), Qt::Key_Escape);
            std::ignore = QTest::qWaitFor([&] { return m_b->trouver(cle) || m_b->location() != lieu; }, 2000);
        }
        if (m_b->location() != lieu) {
            // Back as it was: the page pushed over it leaves, the page it left is pushed again.
            const auto routeur = m_b->banc->routeur();
            if (routeur->lastChange() == toolkit::router::Router::Change::push) {
                routeur->pop();
            } else if (avaitPile && !m_lieuSous.isEmpty()) {
                // Opened again by its own opener, which it gives the keyboard back to.
                routeur->go(m_lieuSous);
                m_b->attendreLieu(m_lieuSous);
                charge();
                QWidget *ouvreur = m_ouvreurSous.isEmpty() ? nullptr : chercher(m_ouvreurSous);
                if (ouvreur) {
                    ouvreur->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(ouvreur, Qt::Key_Space);
                } else {
                    routeur->push(lieu);
                }
            } else {
                routeur->go(lieu);
            }
            m_b->attendreLieu(lieu);
            charge();
        } else if (!disparu && apres != avant && apres.section(u'|', 0, -2) == avant.section(u'|', 0, -2)) {
            if (QWidget *encore = m_b->trouver(cle)) {
                encore->setFocus(Qt::TabFocusReason);
                QTest::keyClick(encore, Qt::Key_Space);
                std::ignore = QTest::qWaitFor([&] { return etat(cle) == avant; }, 1500);
            }
        }
        activer();
        // The time a user leaves before the next key: what closed is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return apres == avant ? QString() : apres;
    }

private slots:
    void initTestCase()
    {
        m_avertissements = std::make_unique<JournalAvertissements>();
        m_b = std::make_unique<BancParcours>();
        QVERIFY(m_b->demarrer(1440));
        m_role = QStringLiteral("visiteur");
        QVERIFY(activer());
    }
    void cleanupTestCase()
    {
        qInfo().noquote() << QStringLiteral("\n| role | screen | keyboard on opening | stops (screen/cycle) "
                                            "| faults |\n|---|---|---|---|---|\n")
                + m_tableau.join(u'\n');
        m_b.reset();
        m_avertissements.reset();
    }

    void ecran_data();
    void ecran();
};

void TstE2eClavier::ecran_data()
{
    QTest::addColumn<QString>("role");
    // Where the walk starts, reached from inside the page shown before.
    QTest::addColumn<QString>("depart");
    // The keys of the controls pressed with Space one after the other ("touche:" a key typed),
    // none for the starting page itself.
    QTest::addColumn<QStringList>("ouvreurs");
    // The location the screen shows at, and a key that shows once it is there.
    QTest::addColumn<QString>("lieu");
    QTest::addColumn<QString>("cle");
    // Whether Escape leads back to the control that opened it.
    QTest::addColumn<bool>("retour");

    const QString v = QStringLiteral("visiteur");
    // Signed out: the pages go back by their links (there is no frame to go back with Escape),
    // which the rows after them walk.
    QTest::newRow("Connexion") << v << "/connexion" << QStringList{} << "/connexion"
                               << "connexion_email" << false;
    QTest::newRow("Mot de passe oublié")
        << v << "/connexion" << QStringList{"connexion_mot_de_passe_oublie"} << "/mot-de-passe-oublie"
        << "oubli_email" << false;
    QTest::newRow("Mot de passe oublié, retour à la connexion")
        << v << "/connexion" << QStringList{"connexion_mot_de_passe_oublie", "oubli_retour"} << "/connexion"
        << "connexion_email" << false;
    QTest::newRow("Créer un compte") << v << "/connexion" << QStringList{"connexion_inscription"}
                                     << "/inscription"
                                     << "inscription_choix_creer" << false;
    QTest::newRow("Créer un compte, déjà un compte")
        << v << "/connexion" << QStringList{"connexion_inscription", "inscription_deja_compte"}
        << "/connexion"
        << "connexion_email" << false;
    // Escape goes back to the choice, on the card chosen.
    QTest::newRow("Créer mon institut")
        << v << "/connexion" << QStringList{"connexion_inscription", "inscription_choix_creer"}
        << "/inscription"
        << "inscription_nom_institut" << true;
    QTest::newRow("Rejoindre un institut")
        << v << "/connexion" << QStringList{"connexion_inscription", "inscription_choix_rejoindre"}
        << "/inscription"
        << "inscription_code_institut" << true;

    for (const QString &role : {QStringLiteral("admin"), QStringLiteral("praticien")}) {
        const bool admin = role == QLatin1String("admin");
        const auto ligne
            = [&role](const QString &nom) { return (role + QStringLiteral(": ") + nom).toUtf8(); };
        QTest::newRow(ligne("Accueil").constData()) << role << "/" << QStringList{} << "/"
                                                    << "" << false;
        QTest::newRow(ligne("Agenda").constData()) << role << "/agenda" << QStringList{} << "/agenda"
                                                   << "" << false;
        QTest::newRow(ligne("Clients").constData()) << role << "/clients" << QStringList{} << "/clients"
                                                    << "" << false;
        QTest::newRow(ligne("Rendez-vous").constData())
            << role << "/agenda" << QStringList{"(bloc_)?rendez_vous_\\d+"} << "/agenda/\\d+"
            << "" << true;
        QTest::newRow(ligne("Nouveau rendez-vous").constData())
            << role << "/agenda" << QStringList{"touche:Ctrl+N"} << "/agenda/nouveau.*"
            << "" << true;
        QTest::newRow(ligne("Fiche client").constData())
            << role << "/clients" << QStringList{"client_\\d+"} << "/clients/\\d+"
            << "client_modifier" << true;
        QTest::newRow(ligne("Modifier un client").constData())
            << role << "/clients" << QStringList{"client_\\d+", "client_modifier"} << "/clients/\\d+/modifier"
            << "client_prenom" << true;
        QTest::newRow(ligne("Nouveau client").constData())
            << role << "/clients" << QStringList{"clients_nouveau"} << "/clients/nouveau"
            << "" << true;
        QTest::newRow(ligne("Menu du compte").constData())
            << role << "/" << QStringList{"bouton_compte"} << "/"
            << "menu_compte" << true;
        QTest::newRow(ligne("Palette").constData()) << role << "/" << QStringList{"touche:Ctrl+K"} << "/"
                                                    << "palette_recherche" << true;
        QTest::newRow(ligne("Aide des raccourcis").constData())
            << role << "/agenda" << QStringList{"touche:?"} << "/agenda"
            << "aide_raccourcis" << true;
        QTest::newRow(ligne("Filtre des praticiens").constData())
            << role << "/agenda" << QStringList{"agenda_filtre_praticien_bouton"} << "/agenda"
            << "agenda_filtre_praticien" << true;
        if (!admin)
            continue;
        QTest::newRow(ligne("Catalogue").constData()) << role << "/catalogue" << QStringList{} << "/catalogue"
                                                      << "" << false;
        QTest::newRow(ligne("Prestation").constData())
            << role << "/catalogue" << QStringList{"prestation_\\d+"} << "/catalogue/prestations/\\d+"
            << "" << true;
        QTest::newRow(ligne("Nouvelle prestation").constData())
            << role << "/catalogue" << QStringList{"catalogue_ajouter"} << "/catalogue/prestations/nouvelle"
            << "" << true;
        QTest::newRow(ligne("Nouveau forfait").constData())
            << role << "/catalogue/forfaits/nouveau" << QStringList{} << "/catalogue/forfaits/nouveau"
            << "" << false;
        QTest::newRow(ligne("Chiffre d'affaires").constData())
            << role << "/chiffre-affaires" << QStringList{} << "/chiffre-affaires"
            << "" << false;
        QTest::newRow(ligne("Campagnes").constData()) << role << "/campagnes" << QStringList{} << "/campagnes"
                                                      << "" << false;
        // A campaign and the wizard are reached by their location, not pushed: their "Retour" goes back.
        QTest::newRow(ligne("Campagne").constData())
            << role << "/campagnes" << QStringList{"campagne_\\d+"} << "/campagnes/\\d+(/modifier)?"
            << "" << false;
        QTest::newRow(ligne("Nouvelle campagne").constData())
            << role << "/campagnes" << QStringList{"campagnes_nouvelle"} << "/campagnes/nouvelle"
            << "" << false;
        QTest::newRow(ligne("Réglages").constData()) << role << "/reglages" << QStringList{} << "/reglages"
                                                     << "" << false;
        for (const char *page : {"entreprise", "calcom", "personnel", "messages", "email", "sms"})
            QTest::newRow(ligne(QStringLiteral("Réglages, %1").arg(QLatin1String(page).constData())))
                << role << "/reglages" << QStringList{QStringLiteral("reglages_") + QLatin1String(page)}
                << QStringLiteral("/reglages/") + QLatin1String(page) << "" << true;
    }
}

void TstE2eClavier::ecran()
{
    QFETCH(QString, role);
    QFETCH(QString, depart);
    QFETCH(QStringList, ouvreurs);
    QFETCH(QString, lieu);
    QFETCH(QString, cle);
    QFETCH(bool, retour);
    QStringList pannes;
    const auto ecrire = [&](const QString &ouverture, const QString &arrets) {
        m_tableau << QStringLiteral("| %1 | %2 | %3 | %4 | %5 |")
                         .arg(role,
                             QString::fromUtf8(QTest::currentDataTag()).section(QStringLiteral(": "), -1),
                             ouverture, arrets,
                             pannes.isEmpty() ? QStringLiteral("0") : pannes.join(QStringLiteral("; ")));
    };

    QVERIFY2(assurerRole(role), qPrintable(role));
    QVERIFY(activer());
    // The starting page, reached from inside the page shown before it (a user's shortcut).
    if (m_b->location() != depart) {
        if (QWidget *page = m_b->banc->page())
            entree_page::entrer(page);
        m_b->banc->routeur()->go(depart);
        QVERIFY2(m_b->attendreLieu(depart), qPrintable(m_b->location()));
    }
    QVERIFY(charge());

    // Opened with the keys.
    QString ouvreur;
    QString lieuOuvreur = m_b->location();
    for (const QString &etape : std::as_const(ouvreurs)) {
        lieuOuvreur = m_b->location();
        const QString avant = m_b->location();
        if (etape.startsWith(QLatin1String("touche:"))) {
            QWidget *focus = clavier();
            ouvreur = focus ? focus->objectName() : QString();
            const QKeySequence sequence(etape.mid(7));
            const QKeyCombination combinaison = sequence[0];
            QTest::keyClick(focus ? focus : fenetre(), combinaison.key(), combinaison.keyboardModifiers());
        } else {
            QWidget *w = chercher(etape);
            QVERIFY2(w, qPrintable(QStringLiteral("no control %1 at %2").arg(etape, m_b->location())));
            ouvreur = w->objectName();
            w->setFocus(Qt::TabFocusReason);
            QVERIFY(QTest::qWaitFor([&] { return clavier() == w; }, 10000));
            QTest::keyClick(w, Qt::Key_Space);
        }
        std::ignore = QTest::qWaitFor(
            [&] { return m_b->location() != avant || QApplication::activePopupWidget(); }, 1500);
        QVERIFY(charge());
    }
    const QRegularExpression lieuAttendu(QStringLiteral("^(%1)$").arg(lieu));
    QVERIFY2(QTest::qWaitFor([&] { return lieuAttendu.match(m_b->location()).hasMatch(); }, 10000),
        qPrintable(m_b->location()));
    if (!cle.isEmpty())
        QVERIFY2(m_b->attendrePresent(cle), qPrintable(cle));
    QVERIFY(charge());

    // The screen: the menu, the surface or the page shown.
    QWidget *ecranMontre = nullptr;
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    const QList<SurcoucheModale *> surfaces = m_b->tous<SurcoucheModale>();
    if (menu)
        ecranMontre = menu;
    else if (!surfaces.isEmpty())
        ecranMontre = surfaces.last()->carte();
    else
        ecranMontre = m_b->banc->page();
    QVERIFY(ecranMontre);
    // A page shown inside a section's own frame (a client's record beside the list) is read with it.
    for (QWidget *w = ecranMontre->parentWidget(); !menu && surfaces.isEmpty() && w; w = w->parentWidget())
        if (qobject_cast<toolkit::router::FrameWidget *>(w)
            && w->objectName() != QLatin1String("cadre_navigation")) {
            ecranMontre = w;
            break;
        }
    QPointer<QWidget> ecranGarde(ecranMontre);
    // Whether there is a way back with Escape: a page pushed or a surface over the opener.
    const bool pousse
        = menu || !surfaces.isEmpty() || m_b->banc->routeur()->canPop() || m_b->location() == lieuOuvreur;
    m_lieuSous = !menu && surfaces.isEmpty() && m_b->location() != lieuOuvreur ? lieuOuvreur : QString();
    m_ouvreurSous = !ouvreurs.isEmpty() && !ouvreurs.last().startsWith(QLatin1String("touche:"))
        ? ouvreurs.last()
        : QString();

    const auto dansEcran
        = [&](QWidget *w) { return w && ecranGarde && (w == ecranGarde || ecranGarde->isAncestorOf(w)); };

    // What has the keyboard once it has opened: a named control of the screen.
    const bool nomme = QTest::qWaitFor(
        [&] {
            return menu ? menu->activeAction() != nullptr
                        : dansEcran(clavier()) && !nomLu(clavier()).isEmpty();
        },
        15000);
    const QString ouverture = menu
        ? (menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("no item"))
        : decrire(clavier());
    if (!nomme)
        pannes << QStringLiteral("on opening: %1").arg(ouverture);

    // Exactly one object reports the keyboard.
    if (!menu) {
        const QStringList focus = focalises();
        if (focus.size() != 1)
            pannes
                << QStringLiteral("%1 focused: %2").arg(focus.size()).arg(focus.join(QStringLiteral(", ")));
    }

    QString compte;
    if (menu) {
        // A menu's stops are its items, each with a name.
        int n = 0;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            ++n;
            if (a->text().remove(u'&').trimmed().isEmpty())
                pannes << QStringLiteral("an item without a name");
        }
        compte = QString::number(n);
    } else {
        // The whole Tab cycle, from where the keyboard is.
        QList<QWidget *> cycle;
        QHash<QWidget *, QRect> places;
        for (int n = 0; n < 900; ++n) {
            QWidget *avant = clavier();
            QTest::keyClick(avant ? avant : fenetre(), Qt::Key_Tab);
            // The time a user leaves between two keys: what the key asked for (a scroll, a layout) is done.
            QCoreApplication::sendPostedEvents();
            QWidget *w = clavier();
            // A surface with a single stop (a search whose rows the arrows walk, a lone button):
            // Tab stays on it, which is its whole cycle.
            if (w && w == avant && n == 0) {
                cycle << w;
                places.insert(w, placeLue(w, ecranMontre));
                break;
            }
            if (!w || w == avant) {
                pannes << QStringLiteral("Tab stays on %1").arg(decrire(w));
                break;
            }
            if (!cycle.isEmpty() && w == cycle.first())
                break;
            if (cycle.contains(w)) {
                pannes << QStringLiteral("Tab reaches %1 twice").arg(decrire(w));
                break;
            }
            cycle << w;
            places.insert(w, placeLue(w, ecranMontre));
        }
        QList<QWidget *> arretsEcran;
        for (QWidget *w : std::as_const(cycle)) {
            if (nomLu(w).isEmpty())
                pannes << QStringLiteral("stop without a name: %1").arg(decrire(w));
            if (dansEcran(w))
                arretsEcran << w;
        }
        // The screen's stops, from its first after a stop outside it.
        if (!arretsEcran.isEmpty() && arretsEcran.size() < cycle.size()) {
            qsizetype debut = 0;
            for (qsizetype i = 0; i < cycle.size(); ++i)
                if (dansEcran(cycle[i]) && !dansEcran(cycle[(i + cycle.size() - 1) % cycle.size()]))
                    debut = i;
            QList<QWidget *> tournes;
            for (qsizetype i = 0; i < cycle.size(); ++i)
                if (QWidget *w = cycle[(debut + i) % cycle.size()]; dansEcran(w))
                    tournes << w;
            arretsEcran = tournes;
        } else if (!arretsEcran.isEmpty()) {
            // The whole cycle is the screen's: it starts at the stop read first.
            qsizetype debut = 0;
            for (qsizetype i = 1; i < arretsEcran.size(); ++i) {
                const QRect a = places.value(arretsEcran[i]);
                const QRect b = places.value(arretsEcran[debut]);
                if (std::pair(a.top(), a.left()) < std::pair(b.top(), b.left()))
                    debut = i;
            }
            std::rotate(arretsEcran.begin(), arretsEcran.begin() + debut, arretsEcran.end());
        }
        pannes += horsOrdre(arretsEcran, places);
        compte = QStringLiteral("%1/%2").arg(arretsEcran.size()).arg(cycle.size());

        // Return and the keypad's Enter do on rows, cards and buttons what Space does: one of each kind.
        QStringList sortes;
        QStringList cles;
        for (QWidget *w : std::as_const(arretsEcran))
            if (aPresser(w) && !w->objectName().isEmpty() && !sortes.contains(sorte(w->objectName()))
                && sortes.size() < 3) {
                sortes << sorte(w->objectName());
                cles << w->objectName();
            }
        for (const QString &c : std::as_const(cles)) {
            const QString espace = effet(c, Qt::Key_Space, Qt::NoModifier);
            if (espace.isEmpty())
                continue;
            // What Space did cannot always be undone (a screen of the page in place of another).
            if (!m_b->trouver(c))
                continue;
            const QString entree = effet(c, Qt::Key_Return, Qt::NoModifier, espace);
            const QString pave
                = m_b->trouver(c) ? effet(c, Qt::Key_Enter, Qt::KeypadModifier, espace) : espace;
            if (entree != espace || pave != espace)
                pannes << QStringLiteral("%1: Space %2, Return %3, Enter %4").arg(c, espace, entree, pave);
        }
    }

    // Escape leads back to the control that opened the screen, where there is a way back: over a
    // page pushed or a surface; a page reached by its location has its "Retour" instead.
    if (retour && !pousse)
        pannes << QStringLiteral("Escape: %1 is not pushed").arg(m_b->location());
    if (retour && pousse) {
        // A screen that the keys above changed in place (a path of the page left) is opened again.
        if (!menu && !cle.isEmpty() && !m_b->present(cle) && !ouvreurs.isEmpty()
            && !ouvreurs.last().startsWith(QLatin1String("touche:")))
            if (QWidget *w = chercher(ouvreurs.last())) {
                w->setFocus(Qt::TabFocusReason);
                QTest::keyClick(w, Qt::Key_Space);
                QVERIFY2(m_b->attendrePresent(cle), qPrintable(cle));
            }
        if (!menu) {
            // From a stop that takes no text, Tab on as a user does: a field keeps Escape for itself.
            for (int n = 0; n < 120 && clavier() && prendTexte(clavier()); ++n) {
                QTest::keyClick(clavier(), Qt::Key_Tab);
                QCoreApplication::sendPostedEvents();
            }
        }
        QWidget *cible = menu ? static_cast<QWidget *>(menu) : clavier();
        const QString depuisEchap = decrire(cible);
        QTest::keyClick(cible ? cible : fenetre(), Qt::Key_Escape);
        const bool ferme = QTest::qWaitFor(
            [&] {
                return menu                                 ? !QApplication::activePopupWidget()
                    : !cle.isEmpty() && !surfaces.isEmpty() ? !m_b->present(cle)
                                                            : m_b->location() == lieuOuvreur;
            },
            5000);
        activer();
        if (!ferme)
            pannes << QStringLiteral("Escape on %1 stays at %2").arg(depuisEchap, m_b->location());
        else if (!ouvreur.isEmpty()
            && !QTest::qWaitFor([&] { return clavier() && clavier()->objectName() == ouvreur; }, 15000))
            pannes
                << QStringLiteral("Escape gives the keyboard to %1, not %2").arg(decrire(clavier()), ouvreur);
    }

    ecrire(ouverture, compte);
    QVERIFY2(pannes.isEmpty(), qPrintable(pannes.join(u'\n')));
}

QTEST_MAIN(TstE2eClavier)

#include "tst_e2e_clavier.moc"
