// The agenda against the stand-in back end: one view reached by two roads with the animations on
// (the same picture, the same accessibility tree, nothing of the view left behind); a block of the
// week, and this week's partly mirrored unavailability, found in the accessibility tree and opened
// from the keyboard; a week forward and back, a practitioner's filter, the month, an appointment
// opened and the same period found again; the unavailability panel listing the appointments a new
// closing falls on, retrying a partial Cal.com mirroring, and refusing a range of hours that ends
// before it starts.

#include "support/arbre_accessible.h"
#include "support/banc_application.h"
#include "support/scenario_standin.h"

#include "core/animation.h"
#include "core/locale_francaise.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/transition_periode.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/agenda_page.h"
#include "features/rendez_vous/presentation/ouvrir_indisponibilite.h"
#include "features/rendez_vous/presentation/widgets/carte_rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include "toolkit/async/launch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

QCoro::Task<std::vector<RendezVous>> lister(std::shared_ptr<RendezVousRepository> depot, QDate du, QDate au)
{
    co_return co_await depot->lister(du, au);
}

QCoro::Task<std::vector<MembreEquipe>> equipe(std::shared_ptr<RendezVousRepository> depot)
{
    co_return co_await depot->equipe();
}

QCoro::Task<std::vector<Indisponibilite>> indisponibilites(
    std::shared_ptr<IndisponibilitesRepository> depot, QDate du, QDate au)
{
    co_return co_await depot->lister(du, au);
}

} // namespace

class TstE2eAgenda : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;

    AgendaPage *agenda() const { return m_banc->trouver<AgendaPage>(QStringLiteral("agenda_page")); }

    // The appointments the view shows: the time grid's (day and week), else the list's cards.
    std::vector<RendezVous> affiches() const
    {
        AgendaPage *page = agenda();
        if (auto *grille = page ? qobject_cast<GrilleHoraire *>(page->contenu()) : nullptr)
            return grille->entrees().rendezVous;
        std::vector<RendezVous> liste;
        for (CarteRendezVous *c : m_banc->vue->findChildren<CarteRendezVous *>())
            if (c->isVisible())
                liste.push_back(c->rendezVous());
        return liste;
    }

    bool presser(const QString &cle)
    {
        if (!QTest::qWaitFor([&] { return m_banc->trouver<QAbstractButton>(cle) != nullptr; }, 10000))
            return false;
        QTest::mouseClick(m_banc->trouver<QAbstractButton>(cle), Qt::LeftButton);
        return true;
    }

    void touche(Qt::Key cle, const QString &texte = {})
    {
        QWidget *cible = QApplication::focusWidget() ? QApplication::focusWidget() : m_banc->vue.get();
        QKeyEvent appui(QEvent::KeyPress, cle, {}, texte);
        QApplication::sendEvent(cible, &appui);
        QKeyEvent relache(QEvent::KeyRelease, cle, {}, texte);
        QApplication::sendEvent(cible, &relache);
    }

    // Loaded, with its content on show.
    bool charge() const { return agenda() && agenda()->contenu() != nullptr; }

    // Loaded, the switch over, the unavailabilities and the staff list come too.
    bool pose() const
    {
        if (!charge())
            return false;
        auto *transition = m_banc->trouver<TransitionPeriode>(QStringLiteral("agenda_contenu"));
        return transition && !transition->enTransition()
            && !m_banc->conteneur->read(indisponibilitesProvider(agenda()->periode())).isLoading()
            && m_banc->trouver(QStringLiteral("agenda_filtre_praticien_bouton"));
    }

    // A fresh agenda (the list of today), then these keys one after the other, each switch awaited;
    // what the window then shows and what assistive technologies read of it. False, with the
    // reason, at the first step that does not hold.
    bool parLesTouches(const QString &touches, QImage &image, QStringList &lu)
    {
        const auto echec = [](const char *etape) {
            qWarning("%s", etape);
            return false;
        };
        m_banc->routeur()->go(QStringLiteral("/"));
        m_banc->routeur()->go(QStringLiteral("/agenda"));
        if (!QTest::qWaitFor([&] { return pose(); }, 10000))
            return echec("agenda not loaded");
        for (QChar t : touches) {
            const bool depuisLaGrille = qobject_cast<GrilleHoraire *>(agenda()->contenu());
            touche(Qt::Key(t.toUpper().unicode()), QString(t));
            // The view left goes at once, for the eye and for assistive technologies.
            if (depuisLaGrille
                && arbreAccessible(m_banc->vue.get()).join(u'\n').contains(QStringLiteral("Grille horaire")))
                return echec("the time grid left behind is still read");
            if (!QTest::qWaitFor([&] { return pose(); }, 10000))
                return echec("view not loaded after a key");
        }
        image = imageStable(m_banc->vue.get());
        if (image.isNull())
            return echec("no stable picture");
        lu = arbreAccessible(m_banc->vue.get());
        return true;
    }

    bool ouvrirPanneau(std::optional<Indisponibilite> existante, std::optional<QDate> jour)
    {
        toolkit::launch([p = QPointer<QWidget>(agenda()), c = m_banc->conteneur.get(), existante, jour] {
            return ouvrirIndisponibilite(p, *c, existante, jour);
        });
        return QTest::qWaitFor(
            [&] { return m_banc->trouver(QStringLiteral("panneau_indisponibilite")) != nullptr; }, 10000);
    }

    // The partly mirrored unavailability still to come (the sample data always has one within two
    // weeks), with the unavailabilities around it.
    std::optional<Indisponibilite> partielleAVenir(std::vector<Indisponibilite> *autour = nullptr)
    {
        const QDate aujourdhui = QDate::currentDate();
        const std::vector<Indisponibilite> liste = attendreValeur(indisponibilites(
            m_banc->conteneur->read(indisponibilitesRepositoryProvider), aujourdhui, aujourdhui.addDays(13)));
        if (autour)
            *autour = liste;
        for (const Indisponibilite &i : liste)
            if (i.etatCalcom == EtatCalcomIndisponibilite::partielle)
                return i;
        return std::nullopt;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void memeVueParDeuxChemins_data();
    void memeVueParDeuxChemins();
    void blocDeLaSemaineAuClavier();
    void indisponibiliteDeLaSemaineAuClavier();
    void parcours();
    void fermetureSurDesRendezVous();
    void miroirPartielReessaye();
    void finAvantDebut();
};

void TstE2eAgenda::initTestCase()
{
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
    m_banc->demarrer(QStringLiteral("/connexion"), 1280);
    QVERIFY(attendreValeur(connecterAdmin(m_banc->conteneur->notifier(sessionProvider))));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
    m_banc->vue->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_banc->vue.get()));
}

void TstE2eAgenda::cleanupTestCase()
{
    m_banc.reset();
    m_standin.arreter();
}

void TstE2eAgenda::memeVueParDeuxChemins_data()
{
    QTest::addColumn<QString>("premier");
    QTest::addColumn<QString>("second");
    QTest::newRow("semaine puis mois, liste puis mois") << "sm"
                                                        << "m";
    QTest::newRow("mois puis semaine, jour puis semaine") << "ms"
                                                          << "js";
}

// With the animations on, the loopback answers come during the switch: the view reached is the
// same whatever the road, and nothing of the view left behind stays on screen or in the tree.
void TstE2eAgenda::memeVueParDeuxChemins()
{
    QFETCH(QString, premier);
    QFETCH(QString, second);
    Animation::setDesactivees(false);
    QImage imageA, imageB;
    QStringList luA, luB;
    for (int essai = 0; essai < 2; ++essai) {
        const QTime debut = QTime::currentTime();
        QVERIFY(parLesTouches(premier, imageA, luA));
        QVERIFY(parLesTouches(second, imageB, luB));
        // The grid's line of the current time moves every minute: both roads within one minute.
        if (QTime::currentTime().minute() == debut.minute())
            break;
    }
    Animation::setDesactivees(true);
    QCOMPARE(luA, luB);
    QVERIFY(imageA == imageB);
    QCOMPARE(int(luA.join(u'\n').count(QStringLiteral("Grille horaire"))), premier.endsWith(u's') ? 1 : 0);
}

// A block of the week grid is in the accessibility tree with its appointment's time and client;
// Tab reaches it and Enter opens the appointment.
void TstE2eAgenda::blocDeLaSemaineAuClavier()
{
    m_banc->routeur()->go(QStringLiteral("/agenda"));
    QVERIFY(QTest::qWaitFor([&] { return charge(); }, 10000));
    touche(Qt::Key_S, QStringLiteral("s"));
    QVERIFY(QTest::qWaitFor(
        [&] { return charge() && qobject_cast<GrilleHoraire *>(agenda()->contenu()); }, 10000));
    const Periode semaine = agenda()->periode();
    std::optional<RendezVous> cherche;
    for (const RendezVous &r :
        attendreValeur(lister(m_banc->conteneur->read(rendezVousRepositoryProvider), semaine.du, semaine.au)))
        if (!cherche || r.debut > cherche->debut)
            cherche = r;
    QVERIFY(cherche);
    const QString debutNom = cherche->debut.toLocalTime().toString(QStringLiteral("HH:mm, "))
        + cherche->clientNomComplet() + u',';

    QAccessibleInterface *noeud = nullptr;
    const std::function<void(QAccessibleInterface *)> chercher = [&](QAccessibleInterface *i) {
        if (!i || i->state().invisible || noeud)
            return;
        if (i->text(QAccessible::Name).startsWith(debutNom))
            noeud = i;
        for (int n = 0; n < i->childCount(); ++n)
            chercher(i->child(n));
    };
    chercher(QAccessible::queryAccessibleInterface(m_banc->vue.get()));
    QVERIFY2(noeud, qPrintable(debutNom));
    QVERIFY(noeud->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    m_banc->vue->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_banc->vue.get()));
    m_banc->trouver(QStringLiteral("grille_defilement"))->setFocus(Qt::TabFocusReason);
    QVERIFY(QApplication::focusWidget());
    for (int n = 0; n < 500 && QApplication::focusWidget() && QApplication::focusWidget() != noeud->object();
         ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), noeud->object());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->location() == QStringLiteral("/agenda/%1").arg(cherche->id); }, 10000));
    m_banc->routeur()->pop();
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/agenda"); }, 10000));
}

// The partly mirrored unavailability still to come is in its week grid's accessibility tree with
// its text; Tab reaches it from its day's header, Enter opens it (a strip opens the first of its
// day's absences) in the unavailability panel, and the keyboard is back on it once the panel is
// cancelled.
void TstE2eAgenda::indisponibiliteDeLaSemaineAuClavier()
{
    std::vector<Indisponibilite> liste;
    const std::optional<Indisponibilite> partielle = partielleAVenir(&liste);
    QVERIFY(partielle);
    m_banc->routeur()->go(QStringLiteral("/agenda"));
    QVERIFY(QTest::qWaitFor([&] { return charge(); }, 10000));
    touche(Qt::Key_S, QStringLiteral("s"));
    QVERIFY(
        QTest::qWaitFor([&] { return pose() && qobject_cast<GrilleHoraire *>(agenda()->contenu()); }, 10000));
    // Its week: this one or one of the next two.
    const QDate debutPartielle = partielle->debut.toLocalTime().date();
    for (int n = 0; n < 2 && agenda()->periode().au < debutPartielle; ++n) {
        const QDate avant = agenda()->periode().du;
        QVERIFY(presser(QStringLiteral("periode_suivante")));
        QVERIFY(QTest::qWaitFor([&] { return pose() && agenda()->periode().du > avant; }, 10000));
    }
    const Periode semaine = agenda()->periode();
    QVERIFY(semaine.du <= debutPartielle && debutPartielle <= semaine.au);
    const QDate jour = std::max(semaine.du, debutPartielle);
    const bool absence = partielle->type == TypeIndisponibilite::absence;
    const QString cle = absence ? QStringLiteral("grille_absences_") + jour.toString(Qt::ISODate)
                                : QStringLiteral("grille_indisponibilite_%1").arg(partielle->id);
    // What opens: the first of the day's absences for a strip (no practitioner is filtered).
    const auto premiere = std::find_if(liste.begin(), liste.end(), [&](const Indisponibilite &i) {
        return absence ? i.type == TypeIndisponibilite::absence && i.touche(jour) : i.id == partielle->id;
    });
    QVERIFY(premiere != liste.end());
    // A band shows on each day it covers, under the same key: that day's says so.
    QWidget *element = nullptr;
    for (QWidget *w : agenda()->contenu()->findChildren<QWidget *>(cle))
        if (w->accessibleName().contains(localeFrancaise().toString(jour, QStringLiteral("dddd d MMMM"))))
            element = w;
    QVERIFY(element);
    QVERIFY(arbre::dansLArbre(m_banc->vue.get(), element));
    QVERIFY2(arbre::interfaceDe(element)
                 ->text(QAccessible::Name)
                 .contains(partielle->titre() + QStringLiteral(" · ")
                     + motif_indisponibilite::libelle(partielle->motif)),
        qPrintable(element->accessibleName()));

    m_banc->trouver(QStringLiteral("grille_jour_") + jour.toString(Qt::ISODate))
        ->setFocus(Qt::TabFocusReason);
    for (int n = 0; n < 20 && QApplication::focusWidget() != element; ++n)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), element);
    QTest::keyClick(element, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->trouver(QStringLiteral("panneau_indisponibilite")) != nullptr; }, 10000));
    QCOMPARE(m_banc->texte(QStringLiteral("panneau_titre")), premiere->titre());
    QVERIFY(presser(QStringLiteral("indispo_annuler")));
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->trouver(QStringLiteral("panneau_indisponibilite")) == nullptr; }, 10000));
    QCOMPARE(QApplication::focusWidget(), element);
}

void TstE2eAgenda::parcours()
{
    m_banc->routeur()->go(QStringLiteral("/agenda"));
    QVERIFY(QTest::qWaitFor([&] { return charge(); }, 10000));
    QVERIFY(presser(QStringLiteral("agenda_vue_semaine")));
    QVERIFY(QTest::qWaitFor([&] { return charge() && !affiches().empty(); }, 10000));
    const Periode semaine = agenda()->periode();

    QVERIFY(presser(QStringLiteral("periode_suivante")));
    QVERIFY(QTest::qWaitFor([&] { return charge(); }, 10000));
    QCOMPARE(agenda()->periode().du, ajouterJours(semaine.du, 7));
    QVERIFY(presser(QStringLiteral("periode_precedente")));
    QVERIFY(QTest::qWaitFor([&] { return charge() && !affiches().empty(); }, 10000));
    QCOMPARE(agenda()->periode(), semaine);

    // Inès's appointments only.
    const std::vector<MembreEquipe> membres
        = attendreValeur(equipe(m_banc->conteneur->read(rendezVousRepositoryProvider)));
    const auto ines = std::find_if(membres.begin(), membres.end(),
        [](const MembreEquipe &m) { return m.prenom == QStringLiteral("Inès"); });
    QVERIFY(ines != membres.end());
    QVERIFY(presser(QStringLiteral("agenda_filtre_praticien_bouton")));
    QMenu *menu = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (QMenu *m : m_banc->vue->findChildren<QMenu *>(QStringLiteral("agenda_filtre_praticien")))
                if (m->isVisible())
                    menu = m;
            return menu != nullptr;
        },
        5000));
    menu->findChild<QAction *>(QStringLiteral("agenda_praticien_%1").arg(ines->id))->trigger();
    QVERIFY(QTest::qWaitFor(
        [&] {
            const std::vector<RendezVous> liste = affiches();
            return !liste.empty() && std::all_of(liste.begin(), liste.end(), [&](const RendezVous &r) {
                return r.praticien && r.praticien->id == ines->id;
            });
        },
        10000));

    // The month, a day of it, one appointment of that day, and back to that same day.
    touche(Qt::Key_M, QStringLiteral("m"));
    QVERIFY(QTest::qWaitFor([&] { return charge() && agenda()->vue() == VueAgenda::mois; }, 10000));
    QDate jourAvecRendezVous;
    for (const RendezVous &r :
        attendreValeur(lister(m_banc->conteneur->read(rendezVousRepositoryProvider), semaine.du, semaine.au)))
        if (r.praticien && r.praticien->id == ines->id && r.statut != StatutRendezVous::annule) {
            jourAvecRendezVous = r.debut.toLocalTime().date();
            break;
        }
    QVERIFY(jourAvecRendezVous.isValid());
    QVERIFY(presser(QStringLiteral("mois_") + jourAvecRendezVous.toString(Qt::ISODate)));
    QVERIFY(QTest::qWaitFor(
        [&] { return charge() && agenda()->vue() == VueAgenda::jour && !affiches().empty(); }, 10000));
    QCOMPARE(agenda()->date(), jourAvecRendezVous);
    AgendaPage *page = agenda();
    const int id = affiches().front().id;
    auto *grille = qobject_cast<GrilleHoraire *>(page->contenu());
    QVERIFY(grille);
    const auto bloc = grille->element(QStringLiteral("bloc_rendez_vous_%1").arg(id));
    QVERIFY(bloc);
    QTest::mouseClick(grille->corps(), Qt::LeftButton, {}, bloc->zone.center().toPoint());
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/agenda/%1").arg(id); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("rdv_contenu")) != nullptr; }, 10000));
    QVERIFY(presser(QStringLiteral("rdv_retour")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/agenda"); }, 10000));
    QCOMPARE(agenda(), page);
    QCOMPARE(page->vue(), VueAgenda::jour);
    QCOMPARE(page->date(), jourAvecRendezVous);
}

// A closing on a day of booked appointments lists them after the save.
void TstE2eAgenda::fermetureSurDesRendezVous()
{
    m_banc->routeur()->go(QStringLiteral("/agenda"));
    QVERIFY(QTest::qWaitFor([&] { return charge(); }, 10000));
    // A day of the coming weeks with booked appointments and no closing yet.
    const QDate debut = QDate::currentDate().addDays(1);
    const std::vector<RendezVous> rendezVous = attendreValeur(
        lister(m_banc->conteneur->read(rendezVousRepositoryProvider), debut, debut.addDays(20)));
    const std::vector<Indisponibilite> deja = attendreValeur(indisponibilites(
        m_banc->conteneur->read(indisponibilitesRepositoryProvider), debut, debut.addDays(20)));
    QDate jour;
    int attendus = 0;
    for (QDate d = debut; d <= debut.addDays(20) && !jour.isValid(); d = d.addDays(1)) {
        const bool ferme = std::any_of(deja.begin(), deja.end(), [&](const Indisponibilite &i) { return i.touche(d); });
        const auto n = std::count_if(rendezVous.begin(), rendezVous.end(), [&](const RendezVous &r) {
            return r.debut.toLocalTime().date() == d && r.statut == StatutRendezVous::reserve;
        });
        if (!ferme && n >= 2) {
            jour = d;
            attendus = int(n);
        }
    }
    QVERIFY(jour.isValid());
    QVERIFY(ouvrirPanneau(std::nullopt, jour));
    QVERIFY(presser(QStringLiteral("indispo_enregistrer")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("indispo_rdv_concernes")) != nullptr; }, 10000));
    int lignes = 0;
    for (QWidget *w : m_banc->trouver(QStringLiteral("indispo_rdv_concernes"))->findChildren<QAbstractButton *>())
        lignes += w->objectName().startsWith(QStringLiteral("indispo_rdv_")) ? 1 : 0;
    QVERIFY2(lignes >= attendus, qPrintable(QStringLiteral("%1 < %2").arg(lignes).arg(attendus)));
    QVERIFY(presser(QStringLiteral("indispo_compris")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("indispo_rdv_concernes")) == nullptr; }, 5000));
}

// The coming training is only partly mirrored into Cal.com: the panel says who failed, and its
// retry asks the back end again.
void TstE2eAgenda::miroirPartielReessaye()
{
    m_banc->routeur()->go(QStringLiteral("/agenda"));
    QVERIFY(QTest::qWaitFor([&] { return charge(); }, 10000));
    const std::optional<Indisponibilite> partielle = partielleAVenir();
    QVERIFY(partielle);
    QVERIFY(ouvrirPanneau(*partielle, std::nullopt));
    auto *bandeau = m_banc->trouver<BandeauMessage>(QStringLiteral("indispo_etat_calcom"));
    QVERIFY(bandeau);
    QVERIFY(bandeau->message().startsWith(QStringLiteral("Pas entièrement bloqué sur Cal.com :\n")));
    QVERIFY(presser(QStringLiteral("indispo_reessayer_calcom")));
    // Busy while it runs, then the block again with its answer and no error.
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->trouver<QAbstractButton>(QStringLiteral("indispo_reessayer_calcom")) != nullptr; },
        10000));
    QVERIFY(!m_banc->trouver(QStringLiteral("indispo_erreur")));
    QVERIFY(m_banc->trouver(QStringLiteral("indispo_etat_calcom")));
    QVERIFY(presser(QStringLiteral("indispo_annuler")));
}

// Hours that end before they start are refused under the end, and nothing is sent.
void TstE2eAgenda::finAvantDebut()
{
    m_banc->routeur()->go(QStringLiteral("/agenda"));
    QVERIFY(QTest::qWaitFor([&] { return charge(); }, 10000));
    const QDate jour = QDate::currentDate().addDays(30);
    const auto compter = [&] {
        return attendreValeur(
            indisponibilites(m_banc->conteneur->read(indisponibilitesRepositoryProvider), jour, jour))
            .size();
    };
    const size_t avant = compter();
    QVERIFY(ouvrirPanneau(std::nullopt, jour));
    QVERIFY(presser(QStringLiteral("indispo_journee_entiere")));
    QVERIFY(presser(QStringLiteral("indispo_heure_fin")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->champ(QStringLiteral("heure_heures")) != nullptr; }, 5000));
    m_banc->saisir(QStringLiteral("heure_heures"), QStringLiteral("13"));
    m_banc->saisir(QStringLiteral("heure_minutes"), QStringLiteral("00"));
    QVERIFY(presser(QStringLiteral("heure_valider")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *fin = m_banc->trouver<QAbstractButton>(QStringLiteral("indispo_heure_fin"));
            return fin && fin->text() == QStringLiteral("À 13:00");
        },
        5000));
    QVERIFY(presser(QStringLiteral("indispo_enregistrer")));
    QCOMPARE(m_banc->texte(QStringLiteral("indispo_heure_fin_erreur")), QStringLiteral("La fin doit être après le début."));
    QVERIFY(m_banc->trouver(QStringLiteral("panneau_indisponibilite")));
    QCOMPARE(compter(), avant);
    QVERIFY(presser(QStringLiteral("indispo_annuler")));
}

QTEST_MAIN(TstE2eAgenda)
#include "tst_e2e_agenda.moc"
