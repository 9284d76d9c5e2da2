// The agenda page as the keyboard walks it: a practitioner chosen from "Praticien affiché" with
// Enter leaves the keyboard on the filter, "Aujourd'hui" hides itself and hands it to "Période
// suivante"; Tab follows what is painted (the filter before "Couleurs de l'agenda", the content,
// then "Nouveau rendez-vous" at the bottom), the week's days Monday to Sunday, for Tab and in the
// accessibility tree; the colour panel starts on its rows, not on "Fermer"; the list's cards say
// their day; and an empty day opened from the week leaves the keyboard on the view, named after
// that day.

#include "banc_agenda.h"
#include "support/arbre_accessible.h"

#include "core/locale_francaise.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/rendez_vous/data/filtre_praticien_agenda.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"
#include "features/rendez_vous/presentation/widgets/panneau_couleurs.h"

#include "toolkit/async/launch.h"

#include <QAbstractButton>

using banc::BancAgenda;
using banc::rdv;

namespace clavier_agenda {

const QDate kVendredi(2024, 5, 3); // the bench's clock
const QDate kLundi(2024, 4, 29);

QDateTime heureDu(QDate jour, int heure)
{
    return QDateTime(jour, QTime(heure, 0));
}

QString cleDuFocus()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Tab pressed from `depart` until `fin` is reached (at most 200 times): the keys met on the way,
// `fin` included.
QStringList tabJusqua(QWidget *depart, const QString &fin)
{
    depart->setFocus(Qt::TabFocusReason);
    QStringList cles;
    for (int i = 0; i < 200 && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        cles << cleDuFocus();
        if (cles.last() == fin)
            break;
    }
    return cles;
}

} // namespace clavier_agenda

using namespace clavier_agenda;

class TstAgendaClavier : public QObject {
    Q_OBJECT
private slots:

    // Chosen with the keys in the filter's menu, a practitioner (or every one again) shows on the
    // filter, which keeps the keyboard and says the choice.
    void filtreGardeLeClavier_data()
    {
        QTest::addColumn<QString>("entree");
        QTest::addColumn<QString>("nom");
        QTest::newRow("Claire") << "agenda_praticien_1"
                                << "Praticien affiché : Claire";
        QTest::newRow("tous") << "agenda_praticien_tous"
                              << "Praticien affiché : Tous les praticiens";
    }
    void filtreGardeLeClavier()
    {
        QFETCH(QString, entree);
        QFETCH(QString, nom);
        BancAgenda b;
        if (entree == QLatin1String("agenda_praticien_tous"))
            b.conteneur->notifier(filtrePraticienProvider)->choisir(FiltrePraticien::praticien(2));
        b.ouvrir(1280);
        auto *filtre = b.trouver<QAbstractButton>(QStringLiteral("agenda_filtre_praticien_bouton"));
        QVERIFY(filtre);
        QVERIFY(b.activer());
        filtre->setFocus(Qt::TabFocusReason);
        QTest::keyClick(filtre, Qt::Key_Space);
        QMenu *menu = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] { return (menu = b.menu(QStringLiteral("agenda_filtre_praticien"))); }, 2000));
        QAction *choix = BancAgenda::action(menu, entree);
        QVERIFY(choix);
        for (int i = 0; i < 10 && menu->activeAction() != choix; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor(
            [&] { return arbre::interfaceDe(filtre)->text(QAccessible::Name) == nom; }, 2000));
        // The offscreen platform leaves no window active once the menu's has closed: the window's
        // own keyboard holder says where the keys go once it is active again.
        QCOMPARE(b.vue->focusWidget(), filtre);
        QVERIFY(b.activer());
        QCOMPARE(QApplication::focusWidget(), filtre);
        QVERIFY(arbre::interfaceDe(filtre)->state().focused);
    }

    // "Aujourd'hui" shows only away from the current period: pressed, it hides, and "Période
    // suivante" takes the keyboard rather than the window.
    void aujourdhuiPasseLaMain()
    {
        BancAgenda b;
        b.ouvrir(1280);
        QVERIFY(b.activer());
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("periode_suivante")), Qt::LeftButton);
        QWidget *aujourdhui = b.trouver(QStringLiteral("agenda_aujourdhui"));
        QVERIFY(aujourdhui);
        aujourdhui->setFocus(Qt::TabFocusReason);
        QTest::keyClick(aujourdhui, Qt::Key_Space);
        QVERIFY(!aujourdhui->isVisible());
        QCOMPARE(b.agenda()->date(), kVendredi);
        QCOMPARE(cleDuFocus(), QStringLiteral("periode_suivante"));
    }

    // From the filter, Tab goes to the colour menu beside it, through the content, then to "Nouveau
    // rendez-vous" floating at its bottom; the assistive technologies read them in that order too.
    void ordreDeLaPage_data()
    {
        QTest::addColumn<QString>("vue");
        QTest::newRow("liste") << "l";
        QTest::newRow("semaine") << "s";
    }
    void ordreDeLaPage()
    {
        QFETCH(QString, vue);
        BancAgenda b;
        b.rendezVous = {rdv(1, heureDu(kLundi, 10)), rdv(2, heureDu(kVendredi, 11))};
        AgendaPage *page = b.ouvrir(1280);
        b.taper(vue);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return b.trouver(QStringLiteral("rendez_vous_2"))
                    || b.trouver(QStringLiteral("bloc_rendez_vous_2"));
            },
            2000));
        QVERIFY(b.activer());
        const QStringList cles = tabJusqua(
            b.trouver(QStringLiteral("agenda_filtre_praticien_bouton")), QStringLiteral("agenda_nouveau"));
        QVERIFY2(cles.size() > 2 && cles.first() == QStringLiteral("agenda_couleurs")
                && cles.last() == QStringLiteral("agenda_nouveau"),
            qPrintable(cles.join(u' ')));
        // Between the two, the content and nothing else.
        for (const QString &cle : cles.mid(1, cles.size() - 2)) {
            const QList<QWidget *> trouves = page->contenu()->findChildren<QWidget *>(cle);
            QVERIFY2(!cle.isEmpty() && !trouves.isEmpty(), qPrintable(cles.join(u' ')));
        }
        QVERIFY(cles.contains(vue == QLatin1String("l") ? QStringLiteral("rendez_vous_2")
                                                        : QStringLiteral("bloc_rendez_vous_2")));

        QList<QObject *> lus;
        for (QAccessibleInterface *i : arbre::montres(b.vue.get()))
            lus << i->object();
        const auto rang = [&](const QString &cle) { return lus.indexOf(b.trouver(cle)); };
        QVERIFY(rang(QStringLiteral("agenda_filtre_praticien_bouton")) >= 0);
        QVERIFY(
            rang(QStringLiteral("agenda_filtre_praticien_bouton")) < rang(QStringLiteral("agenda_couleurs")));
        QVERIFY(rang(QStringLiteral("agenda_couleurs")) < lus.indexOf(page->contenu()));
        QVERIFY(lus.indexOf(page->contenu()) < rang(QStringLiteral("agenda_nouveau")));
    }

    // The week with nothing on its Sunday: its header was the last control built, and Qt left it
    // before Monday's. Monday to Sunday, each day's header before what the day holds, for Tab as
    // for assistive technologies.
    void semaineDuLundiAuDimanche()
    {
        BancAgenda b;
        b.rendezVous = {rdv(1, heureDu(kLundi, 10)), rdv(2, heureDu(kVendredi, 11))};
        AgendaPage *page = b.ouvrir(1280);
        page->afficher(VueAgenda::semaine, kVendredi);
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("bloc_rendez_vous_2")) != nullptr; }, 2000));
        QVERIFY(b.activer());
        QStringList attendus;
        QStringList jours;
        for (QDate jour = kLundi; jour <= kLundi.addDays(6); jour = jour.addDays(1)) {
            jours << localeFrancaise().toString(jour, QStringLiteral("dddd d MMMM"));
            attendus << QStringLiteral("grille_jour_") + jour.toString(Qt::ISODate);
            if (jour == kLundi)
                attendus << QStringLiteral("bloc_rendez_vous_1");
            if (jour == kVendredi)
                attendus << QStringLiteral("bloc_rendez_vous_2");
        }
        attendus << QStringLiteral("agenda_nouveau");
        QCOMPARE(tabJusqua(b.trouver(QStringLiteral("agenda_couleurs")), QStringLiteral("agenda_nouveau")),
            attendus);

        QStringList lus;
        for (QAccessibleInterface *i : arbre::montres(b.vue.get()))
            if (jours.contains(i->text(QAccessible::Name)))
                lus << i->text(QAccessible::Name);
        QCOMPARE(lus, jours);
    }

    // Space on the header of a day with nothing in it opens that day: no control there, the view
    // keeps the keyboard, named after the day it shows.
    void jourVideOuvertDepuisLaSemaine()
    {
        BancAgenda b;
        b.rendezVous = {rdv(1, heureDu(kLundi, 10))};
        AgendaPage *page = b.ouvrir(1280);
        page->afficher(VueAgenda::semaine, kVendredi);
        const QString cle = QStringLiteral("grille_jour_") + kLundi.addDays(6).toString(Qt::ISODate);
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(cle) != nullptr; }, 2000));
        QVERIFY(b.activer());
        b.trouver(cle)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b.trouver(cle), Qt::Key_Space);
        QVERIFY(QTest::qWaitFor([&] { return page->vue() == VueAgenda::jour && page->contenu(); }, 2000));
        QCOMPARE(page->date(), kLundi.addDays(6));
        QWidget *tient = QApplication::focusWidget();
        QVERIFY(tient);
        QAccessibleInterface *lu = arbre::interfaceDe(tient);
        QCOMPARE(lu->text(QAccessible::Name), QStringLiteral("Dimanche 5 mai 2024"));
        QCOMPARE(lu->role(), QAccessible::Pane);
        QVERIFY(lu->state().focused);
        QVERIFY(tient->isAncestorOf(page->contenu()));
    }

    // The panel's rows come once the services have loaded, after "Fermer" was built: Tab still
    // reaches them first, and "Fermer" at the bottom last.
    void panneauDesCouleursCommenceParSesLignes()
    {
        BancAgenda b;
        Prestation soin;
        soin.id = 7;
        soin.nom = QStringLiteral("Soin");
        b.conteneur->overrideWith(prestationsProvider, [soin](toolkit::Ref &) {
            return banc::donnee(std::vector<Prestation>{soin}, std::chrono::milliseconds(30));
        });
        AgendaPage *page = b.ouvrir(1280);
        QVERIFY(b.activer());
        toolkit::launch(
            [p = QPointer<QWidget>(page), c = b.conteneur.get()] { return ouvrirCouleursAgenda(p, *c); });
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("couleur_prestation_7")) != nullptr; }, 2000));
        // The rows (the area that scrolls them is no stop), then "Fermer".
        QStringList attendus;
        for (const MembreEquipe &m : b.equipe)
            attendus << QStringLiteral("couleur_praticien_%1").arg(m.id);
        attendus << QStringLiteral("couleur_prestation_7") << QStringLiteral("couleurs_fermer");
        const QStringList lus
            = tabJusqua(b.trouver(QStringLiteral("panneau_dialogue")), QStringLiteral("couleurs_fermer"));
        QVERIFY2(lus == attendus, qPrintable(lus.join(u' ')));
    }

    // A card of the list read alone says its day: the day's headers are no stops. An absence of
    // two days says each day it shows under.
    void cartesDisentLeurJour()
    {
        BancAgenda b;
        b.rendezVous = {rdv(1, heureDu(kVendredi, 11))};
        b.indisponibilites
            = {banc::indispo(11, TypeIndisponibilite::absence, kVendredi, kVendredi.addDays(1), {2})};
        b.ouvrir(1280);
        QWidget *carte = b.trouver(QStringLiteral("rendez_vous_1"));
        QVERIFY(carte);
        QCOMPARE(arbre::interfaceDe(carte)->text(QAccessible::Name),
            QStringLiteral("Client1 Nom, vendredi 3 mai, 11:00 à 12:00"));
        QStringList absences;
        for (QWidget *w : b.vue->findChildren<QWidget *>(QStringLiteral("liste_indisponibilite_11")))
            absences << arbre::interfaceDe(w)->text(QAccessible::Name);
        QCOMPARE(absences,
            (QStringList{QStringLiteral("P2 absent(e) · Autre, vendredi 3 mai"),
                QStringLiteral("P2 absent(e) · Autre, samedi 4 mai")}));
    }
};

QTEST_MAIN(TstAgendaClavier)
#include "tst_agenda_clavier.moc"
