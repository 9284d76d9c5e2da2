// The agenda page: periods and views from its bar and keys (whatever has the keyboard in the
// page), the practitioner filter and its fallback, the content kept while a period or the staff
// reloads, its error state, the month cells and the new-appointment locations; the switch from
// one view to another by its roads: answers before, during and after the animation, an error in
// their place, a second switch during the first, one view reached from two others; the Tab key's
// stops in the day and week views, and their closings and absences opened from the keyboard; and
// what its menus and the surfaces it opens tell assistive technologies and give back to the keyboard.

#include "banc_agenda.h"
#include "support/arbre_accessible.h"

#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include "core/ui/libelle_elide.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/message_erreur.h"
#include "core/widgets/transition_periode.h"
#include "features/rendez_vous/data/filtre_praticien_agenda.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/presentation/carte_indisponibilite.h"
#include "features/rendez_vous/presentation/widgets/carte_rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/vue_mois.h"

#include <QAbstractButton>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocumentFragment>

#include <stdexcept>

using banc::BancAgenda;
using banc::indispo;
using banc::rdv;

namespace {

const QDate kAujourdhui(2024, 5, 3); // the bench's clock, a Friday

QDateTime a(QDate jour, int heure)
{
    return QDateTime(jour, QTime(heure, 0));
}

QList<int> cartesAffichees(const BancAgenda &b)
{
    QList<int> ids;
    for (CarteRendezVous *c : b.vue->findChildren<CarteRendezVous *>())
        if (c->isVisible())
            ids << c->rendezVous().id;
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<int> indisponibilitesAffichees(const BancAgenda &b)
{
    QList<int> ids;
    for (CarteIndisponibilite *c : b.vue->findChildren<CarteIndisponibilite *>())
        if (c->isVisible())
            ids << c->indisponibilite().id;
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Deletes from the bench's list, as the back end would; nothing else is asked of it here.
struct DepotIndisponibilites : IndisponibilitesRepository {
    explicit DepotIndisponibilites(std::vector<Indisponibilite> &liste)
        : liste(liste)
    { }
    std::vector<Indisponibilite> &liste;

    QCoro::Task<std::vector<Indisponibilite>> lister(QDate, QDate) override { co_return liste; }
    QCoro::Task<IndisponibiliteEnregistree> creer(DonneesIndisponibilite) override
    {
        throw std::logic_error("creer");
    }
    QCoro::Task<IndisponibiliteEnregistree> modifier(int, DonneesIndisponibilite) override
    {
        throw std::logic_error("modifier");
    }
    QCoro::Task<> supprimer(int id) override
    {
        std::erase_if(liste, [id](const Indisponibilite &i) { return i.id == id; });
        co_return;
    }
    QCoro::Task<Indisponibilite> synchroniser(int) override { throw std::logic_error("synchroniser"); }
};

// The week of the bench's Friday: an appointment and the absence of P2 on the Friday, the
// institute closed on the Saturday.
void semaineFermee(BancAgenda &b)
{
    b.rendezVous = {rdv(1, a(kAujourdhui, 11))};
    b.indisponibilites = {indispo(11, TypeIndisponibilite::absence, kAujourdhui, kAujourdhui, {2}),
        indispo(10, TypeIndisponibilite::fermeture, kAujourdhui.addDays(1), kAujourdhui.addDays(1))};
}

// Animations on while it lives (after the bench, which turns them off), off again after.
struct AvecAnimations {
    AvecAnimations() { Animation::setDesactivees(false); }
    ~AvecAnimations() { Animation::setDesactivees(true); }
};

TransitionPeriode *transition(const BancAgenda &b)
{
    return b.trouver<TransitionPeriode>(QStringLiteral("agenda_contenu"));
}

// The switch is over: its content came (data or error) and the old one has faded out.
bool posee(const BancAgenda &b)
{
    TransitionPeriode *t = transition(b);
    return t && !t->enTransition() && !t->enfant()->findChild<QWidget *>(QStringLiteral("agenda_chargement"))
        && t->enfant()->objectName() != QStringLiteral("agenda_chargement");
}

// The children of the transition that show: the content alone once a switch is over.
QList<QWidget *> contenusMontres(const BancAgenda &b)
{
    QList<QWidget *> montres;
    for (QWidget *w : transition(b)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            montres << w;
    return montres;
}

// A tooltip as it shows: read as markup when Qt takes it for markup, else as written.
QString infobulleAffichee(const QString &infobulle)
{
    return Qt::mightBeRichText(infobulle) ? QTextDocumentFragment::fromHtml(infobulle).toPlainText()
                                          : infobulle;
}

} // namespace

class TstAgendaPage : public QObject {
    Q_OBJECT

private slots:
    void periodes_data()
    {
        QTest::addColumn<int>("vueDepart");
        QTest::addColumn<QDate>("dateDepart");
        QTest::addColumn<QString>("touches");
        QTest::addColumn<int>("vue");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("periode");
        QTest::addColumn<bool>("aujourdhui");

        const int liste = int(VueAgenda::liste), jour = int(VueAgenda::jour), semaine = int(VueAgenda::semaine),
                  mois = int(VueAgenda::mois);
        QTest::newRow("ouverture") << liste << QDate() << "" << liste << kAujourdhui
                                   << "2024-05-03 2024-05-16" << false;
        QTest::newRow("liste suivante") << liste << QDate() << ">" << liste << QDate(2024, 5, 17)
                                        << "2024-05-17 2024-05-30" << true;
        QTest::newRow("liste suivante puis précédente")
            << liste << QDate() << "><" << liste << kAujourdhui << "2024-05-03 2024-05-16" << false;
        QTest::newRow("liste commencée avant aujourd'hui")
            << liste << QDate(2024, 4, 30) << "" << liste << QDate(2024, 4, 30) << "2024-04-30 2024-05-13" << true;
        QTest::newRow("semaine courante, un autre jour")
            << semaine << QDate(2024, 4, 29) << "" << semaine << QDate(2024, 4, 29) << "2024-04-29 2024-05-05"
            << false;
        QTest::newRow("jour vers l'heure d'été") << jour << QDate(2024, 3, 30) << ">>" << jour << QDate(2024, 4, 1)
                                                 << "2024-04-01 2024-04-01" << true;
        QTest::newRow("semaine vers l'heure d'hiver") << semaine << QDate(2024, 10, 23) << ">" << semaine
                                                      << QDate(2024, 10, 30) << "2024-10-28 2024-11-03" << true;
        QTest::newRow("mois au-delà de l'année") << mois << QDate(2024, 12, 15) << ">" << mois << QDate(2025, 1, 1)
                                                 << "2024-12-30 2025-02-02" << true;
        QTest::newRow("mois en deçà de l'année") << mois << QDate(2025, 1, 31) << "<" << mois << QDate(2024, 12, 1)
                                                 << "2024-11-25 2025-01-05" << true;
        QTest::newRow("t garde la vue") << mois << QDate(2025, 1, 10) << "t" << mois << kAujourdhui
                                        << "2024-04-29 2024-06-02" << false;
        QTest::newRow("les vues gardent la date") << liste << QDate(2024, 3, 31) << "s" << semaine
                                                  << QDate(2024, 3, 31) << "2024-03-25 2024-03-31" << true;
        QTest::newRow("j puis m puis l") << liste << QDate() << "jml" << liste << kAujourdhui
                                         << "2024-05-03 2024-05-16" << false;
    }

    void periodes()
    {
        QFETCH(int, vueDepart);
        QFETCH(QDate, dateDepart);
        QFETCH(QString, touches);
        QFETCH(int, vue);
        QFETCH(QDate, date);
        QFETCH(QString, periode);
        QFETCH(bool, aujourdhui);

        BancAgenda b;
        AgendaPage *page = b.ouvrir();
        QVERIFY(page);
        if (dateDepart.isValid())
            page->afficher(VueAgenda(vueDepart), dateDepart);
        b.taper(touches);

        QCOMPARE(int(page->vue()), vue);
        QCOMPARE(page->date(), date);
        QVERIFY(QTest::qWaitFor([&] { return b.lectures.value(b.lectures.size() - 1) == periode; }, 2000));
        auto *titre = b.trouver<QPushButton>(QStringLiteral("agenda_periode"));
        QVERIFY(titre);
        QCOMPARE(titre->text(), libellePeriode(VueAgenda(vue), date));
        auto *segment = b.trouver<QAbstractButton>(QStringLiteral("agenda_vue_") + vue_agenda::nom(VueAgenda(vue)));
        QVERIFY(segment && segment->isChecked());
        QCOMPARE(b.bouton(QStringLiteral("agenda_aujourdhui")) != nullptr, aujourdhui);
    }

    // A week left open over midnight: on its day the page goes on to the new day, the mark of
    // today with it (to the next week after a Sunday, read then); a week the user chose stays,
    // and "Aujourd'hui" shows. The list's heading of today moves too.
    void minuit_data()
    {
        QTest::addColumn<int>("vue");
        QTest::addColumn<QDate>("veille");
        QTest::addColumn<int>("ecart"); // days from the eve to the date shown
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("periode");
        QTest::addColumn<bool>("aujourdhui");
        const int semaine = int(VueAgenda::semaine), liste = int(VueAgenda::liste);
        QTest::newRow("semaine, mardi soir")
            << semaine << QDate(2024, 4, 30) << 0 << QDate(2024, 5, 1) << "2024-04-29 2024-05-05" << false;
        QTest::newRow("semaine, dimanche soir")
            << semaine << QDate(2024, 5, 5) << 0 << QDate(2024, 5, 6) << "2024-05-06 2024-05-12" << false;
        QTest::newRow("semaine choisie")
            << semaine << QDate(2024, 4, 30) << -7 << QDate(2024, 4, 23) << "2024-04-22 2024-04-28" << true;
        QTest::newRow("liste du jour")
            << liste << QDate(2024, 4, 30) << 0 << QDate(2024, 5, 1) << "2024-05-01 2024-05-14" << false;
    }
    void minuit()
    {
        QFETCH(int, vue);
        QFETCH(QDate, veille);
        QFETCH(int, ecart);
        QFETCH(QDate, date);
        QFETCH(QString, periode);
        QFETCH(bool, aujourdhui);
        BancAgenda b;
        b.horloge.setNow(QDateTime(veille, QTime(23, 59)));
        b.rendezVous = {rdv(1, QDateTime(veille.addDays(1), QTime(9, 0)))};
        AgendaPage *page = b.ouvrir();
        QVERIFY(page);
        page->afficher(VueAgenda(vue), veille.addDays(ecart));
        const auto marque = [&](const QDate &jour) {
            auto *entete = b.trouver(QStringLiteral("grille_jour_") + jour.toString(Qt::ISODate));
            return entete && entete->property("aujourdhui").toBool();
        };
        if (vue == int(VueAgenda::semaine) && ecart == 0)
            QVERIFY(QTest::qWaitFor([&] { return marque(veille); }, 2000));

        b.horloge.advance(std::chrono::minutes(3));
        BancAgenda::attendreTour();
        QCOMPARE(page->date(), date);
        QCOMPARE(int(page->vue()), vue);
        QCOMPARE(page->periode().du.toString(Qt::ISODate) + QLatin1Char(' ')
                + page->periode().au.toString(Qt::ISODate),
            periode);
        QVERIFY(QTest::qWaitFor([&] { return b.lectures.contains(periode); }, 2000));
        QCOMPARE(b.bouton(QStringLiteral("agenda_aujourdhui")) != nullptr, aujourdhui);
        if (vue == int(VueAgenda::semaine)) {
            QVERIFY(!marque(veille));
            QVERIFY(QTest::qWaitFor([&] { return marque(veille.addDays(1)) != aujourdhui; }, 2000));
        } else {
            const QString titre = QStringLiteral("rdv_jour_") + veille.addDays(1).toString(Qt::ISODate);
            QVERIFY(QTest::qWaitFor(
                [&] { return b.texte(titre).startsWith(QStringLiteral("Aujourd'hui · ")); }, 2000));
        }
    }

    // The filter names a practitioner who left the staff: the page shows everyone, marks nothing,
    // while the provider keeps the choice; the other filters narrow appointments and absences.
    void filtre_data()
    {
        QTest::addColumn<std::optional<int>>("praticien");
        QTest::addColumn<bool>("sans");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("coche");
        QTest::addColumn<QList<int>>("cartes");
        QTest::addColumn<QList<int>>("indisponibilites");

        QTest::newRow("praticien parti") << std::optional<int>(99) << false << "Tous les praticiens"
                                         << "agenda_praticien_tous" << QList<int>{1, 2, 3} << QList<int>{10, 11, 12};
        QTest::newRow("Inès") << std::optional<int>(2) << false << "Inès" << "agenda_praticien_2"
                              << QList<int>{2} << QList<int>{10, 11};
        QTest::newRow("sans praticien") << std::optional<int>() << true << "Sans praticien"
                                        << "agenda_praticien_aucun" << QList<int>{3} << QList<int>{10};
    }

    void filtre()
    {
        QFETCH(std::optional<int>, praticien);
        QFETCH(bool, sans);
        QFETCH(QString, libelle);
        QFETCH(QString, coche);
        QFETCH(QList<int>, cartes);
        QFETCH(QList<int>, indisponibilites);

        BancAgenda b;
        b.rendezVous = {rdv(1, a(kAujourdhui, 11), 1), rdv(2, a(kAujourdhui, 12), 2), rdv(3, a(kAujourdhui, 14))};
        b.indisponibilites = {indispo(10, TypeIndisponibilite::fermeture, kAujourdhui.addDays(1), kAujourdhui.addDays(1)),
            indispo(11, TypeIndisponibilite::absence, kAujourdhui.addDays(2), kAujourdhui.addDays(2), {2}),
            indispo(12, TypeIndisponibilite::absence, kAujourdhui.addDays(3), kAujourdhui.addDays(3), {3})};
        b.ouvrir();
        b.conteneur->notifier(filtrePraticienProvider)->choisir(FiltrePraticien{praticien, sans});
        BancAgenda::attendreTour();

        auto *bouton = b.trouver<QAbstractButton>(QStringLiteral("agenda_filtre_praticien_bouton"));
        QVERIFY(bouton);
        QCOMPARE(bouton->text(), libelle);
        // Whole: the button is as wide as its label needs.
        auto *texte = b.trouver<LibelleElide>(QStringLiteral("agenda_filtre_praticien_libelle"));
        QVERIFY(texte);
        QCOMPARE(texte->texteAffiche(), libelle);
        QCOMPARE(cartesAffichees(b), cartes);
        QCOMPARE(indisponibilitesAffichees(b), indisponibilites);
        QTest::mouseClick(bouton, Qt::LeftButton);
        QMenu *menu = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (menu = b.menu(QStringLiteral("agenda_filtre_praticien"))); }, 2000));
        QStringList cochees;
        for (QAction *action : menu->actions())
            if (action->isChecked())
                cochees << action->objectName();
        QCOMPARE(cochees, QStringList{coche});
        menu->close();
        // The provider still holds what was chosen.
        QVERIFY(b.conteneur->read(filtrePraticienProvider).praticienId == praticien);
    }

    // Chosen from the menu, kept when the agenda is left and reopened, back to everyone when
    // another user signs in.
    void filtreEtSession()
    {
        BancAgenda b;
        b.ouvrir();
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("agenda_filtre_praticien_bouton")), Qt::LeftButton);
        QMenu *menu = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (menu = b.menu(QStringLiteral("agenda_filtre_praticien"))); }, 2000));
        BancAgenda::action(menu, QStringLiteral("agenda_praticien_3"))->trigger();
        BancAgenda::attendreTour();
        const auto libelle = [&] {
            auto *bouton = b.trouver<QAbstractButton>(QStringLiteral("agenda_filtre_praticien_bouton"));
            return bouton ? bouton->text() : QString();
        };
        QCOMPARE(libelle(), QStringLiteral("Léa"));

        b.routeur()->go(QStringLiteral("/"));
        b.routeur()->go(QStringLiteral("/agenda"));
        QVERIFY(QTest::qWaitFor([&] { return libelle() == QStringLiteral("Léa"); }, 2000));

        b.session->definir(ValeurSession::data(banc::utilisateur(Role::praticien, 2)));
        QVERIFY(QTest::qWaitFor([&] { return libelle() == QStringLiteral("Tous les praticiens"); }, 2000));
    }

    void reloadKeepsContent()
    {
        BancAgenda b;
        b.rendezVous = {rdv(1, a(kAujourdhui, 11))};
        AgendaPage *page = b.ouvrir();
        QWidget *avant = page->contenu();
        QVERIFY(avant);
        b.delai = std::chrono::milliseconds(300);
        b.rendezVous.push_back(rdv(2, a(kAujourdhui, 12)));
        b.conteneur->invalidate(agendaProvider);
        QTest::qWait(100);
        QCOMPARE(page->contenu(), avant);
        QVERIFY(!b.trouver(QStringLiteral("agenda_chargement")));
        QVERIFY(QTest::qWaitFor([&] { return cartesAffichees(b) == QList<int>({1, 2}); }, 3000));
    }

    void erreur_data()
    {
        QTest::addColumn<bool>("api");
        QTest::addColumn<QString>("message");
        QTest::newRow("du serveur") << true << "Service en maintenance.";
        QTest::newRow("autre") << false << "Impossible de charger l'agenda.";
    }

    void erreur()
    {
        QFETCH(bool, api);
        QFETCH(QString, message);
        BancAgenda b;
        b.erreurAgenda = api ? std::make_exception_ptr(ApiException(QStringLiteral("Service en maintenance."), 503))
                             : std::make_exception_ptr(std::runtime_error("illisible"));
        b.demarrer(QStringLiteral("/agenda"));
        // Shown as soon as a read fails, between the container's own retries.
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("agenda_erreur")); }, 5000));
        bool trouve = false;
        for (QLabel *l : b.trouver(QStringLiteral("agenda_erreur"))->findChildren<QLabel *>())
            trouve = trouve || l->text() == message;
        QVERIFY(trouve);
        b.erreurAgenda = nullptr;
        const qsizetype lectures = b.lectures.size();
        QPushButton *reessayer = b.bouton(QStringLiteral("message_erreur_reessayer"));
        QVERIFY(reessayer);
        QTest::mouseClick(reessayer, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return b.agenda()->contenu() != nullptr; }, 3000));
        QVERIFY(b.lectures.size() > lectures);
    }

    // Month cells: the lines a cell holds and its overflow or its badge, by size and count.
    void caseDuMois_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<int>("nombre");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<int>("debordement");
        QTest::addColumn<bool>("badge");
        QTest::newRow("110 de haut, 6") << QSize(120, 110) << 6 << 3 << 3 << false;
        QTest::newRow("110 de haut, 4") << QSize(120, 110) << 4 << 4 << 0 << false;
        QTest::newRow("110 de haut, 5") << QSize(120, 110) << 5 << 3 << 2 << false;
        QTest::newRow("très haute, 9") << QSize(120, 300) << 9 << 3 << 6 << false;
        QTest::newRow("basse, 2") << QSize(120, 50) << 2 << 0 << 2 << false;
        QTest::newRow("basse, 1") << QSize(120, 50) << 1 << 0 << 1 << false;
        QTest::newRow("80 de large") << QSize(80, 110) << 3 << 0 << 0 << true;
        QTest::newRow("vide et étroite") << QSize(80, 110) << 0 << 0 << 0 << false;
    }

    void caseDuMois()
    {
        QFETCH(QSize, taille);
        QFETCH(int, nombre);
        QFETCH(int, lignes);
        QFETCH(int, debordement);
        QFETCH(bool, badge);
        CaseJour::Entrees e{.jour = kAujourdhui, .aujourdhui = kAujourdhui};
        for (int i = 0; i < nombre; ++i)
            e.rendezVous.push_back(rdv(i + 1, a(kAujourdhui, 9 + i)));
        CaseJour cellule(e);
        cellule.resize(taille);
        cellule.show();
        QCOMPARE(cellule.lignesAffichees(), lignes);
        QCOMPARE(cellule.debordement(), debordement);
        auto *nombreBadge = cellule.findChild<QWidget *>(QStringLiteral("mois_nombre_2024-05-03"));
        QCOMPARE(nombreBadge && nombreBadge->isVisible(), badge);
    }

    // A month cell's name says what it paints: today's mark, a day the institute is closed, an
    // absence, whole-day ones filling the cell for the filter, and the appointments.
    void nomDeLaCaseDuMois_data()
    {
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<int>("rendezVous");
        // "f": the institute closed all day; "a": P2 away all day; "h": P2 away for two hours.
        QTest::addColumn<QString>("indisponibilites");
        QTest::addColumn<std::optional<int>>("filtre");
        QTest::addColumn<QString>("nom");
        const QDate mercredi(2024, 5, 8);
        QTest::newRow("un jour") << mercredi << 0 << "" << std::optional<int>() << "mercredi 8 mai";
        QTest::newRow("aujourd'hui, 2 rendez-vous") << kAujourdhui << 2 << "" << std::optional<int>()
                                                    << "Aujourd'hui · vendredi 3 mai, 2 rendez-vous";
        QTest::newRow("fermé") << mercredi << 1 << "f" << std::optional<int>()
                               << "mercredi 8 mai, Institut fermé toute la journée, 1 rendez-vous";
        QTest::newRow("absence, tous les praticiens")
            << mercredi << 0 << "a" << std::optional<int>() << "mercredi 8 mai, P2 absent(e)";
        QTest::newRow("absence du praticien filtré") << mercredi << 0 << "a" << std::optional<int>(2)
                                                     << "mercredi 8 mai, P2 absent(e) toute la journée";
        QTest::newRow("absence de deux heures, aujourd'hui")
            << kAujourdhui << 0 << "h" << std::optional<int>(2)
            << "Aujourd'hui · vendredi 3 mai, P2 absent(e)";
        QTest::newRow("fermé et absence") << mercredi << 0 << "fa" << std::optional<int>()
                                          << "mercredi 8 mai, Institut fermé toute la journée, P2 absent(e)";
    }
    void nomDeLaCaseDuMois()
    {
        QFETCH(QDate, jour);
        QFETCH(int, rendezVous);
        QFETCH(QString, indisponibilites);
        QFETCH(std::optional<int>, filtre);
        QFETCH(QString, nom);
        CaseJour::Entrees e{.jour = jour,
            .filtre = filtre ? FiltrePraticien::praticien(*filtre) : FiltrePraticien{},
            .aujourdhui = kAujourdhui};
        for (int i = 0; i < rendezVous; ++i)
            e.rendezVous.push_back(rdv(i + 1, a(jour, 9 + i)));
        for (const QChar c : indisponibilites)
            e.indisponibilites.push_back(c == u'f'
                    ? indispo(10, TypeIndisponibilite::fermeture, jour, jour)
                    : indispo(11, TypeIndisponibilite::absence, jour, jour, {2}, c == u'a'));
        CaseJour cellule(e);
        cellule.resize(120, 110);
        cellule.show();
        QAccessibleInterface *i = arbre::interfaceDe(&cellule);
        QCOMPARE(i->text(QAccessible::Name), nom);
        QCOMPARE(cellule.bloque(), nom.contains(QStringLiteral("toute la journée")));
    }

    // A month over a change of clocks, cancelled appointments left out, a whole-day absence
    // filling its cell only when the filter names the absent practitioner, and a tap on a day of
    // the previous month showing that day, as Enter on a day does.
    void mois()
    {
        BancAgenda b;
        b.rendezVous = {rdv(1, a(QDate(2025, 3, 30), 10)),
            rdv(2, a(QDate(2025, 3, 30), 11), std::nullopt, StatutRendezVous::annule)};
        b.indisponibilites = {indispo(5, TypeIndisponibilite::absence, QDate(2025, 3, 12), QDate(2025, 3, 12), {2})};
        // A name with an ampersand reads as written.
        b.indisponibilites[0].praticiens[0].prenom = QStringLiteral("Anne & Marie");
        AgendaPage *page = b.ouvrir(1280);
        page->afficher(VueAgenda::mois, QDate(2025, 3, 15));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("mois_2025-02-24")); }, 2000));
        QVERIFY(b.trouver(QStringLiteral("mois_2025-04-06")));
        QVERIFY(!b.trouver(QStringLiteral("mois_2025-04-07")));
        auto *vueMois = b.trouver<VueMois>(QStringLiteral("agenda_mois"));
        QCOMPARE(vueMois->rangees(), 6);
        auto *dimanche = b.trouver<CaseJour>(QStringLiteral("mois_2025-03-30"));
        QCOMPARE(dimanche->lignesAffichees() + dimanche->debordement(), 1);

        auto *absence = b.trouver<CaseJour>(QStringLiteral("mois_2025-03-12"));
        QVERIFY(!absence->bloque());
        QCOMPARE(infobulleAffichee(b.trouver(QStringLiteral("mois_indisponibilite_2025-03-12"))->toolTip()),
            QStringLiteral("Anne & Marie absent(e)"));
        b.conteneur->notifier(filtrePraticienProvider)->choisir(FiltrePraticien::praticien(2));
        BancAgenda::attendreTour();
        QVERIFY(b.trouver<CaseJour>(QStringLiteral("mois_2025-03-12"))->bloque());

        QTest::mouseClick(b.trouver<CaseJour>(QStringLiteral("mois_2025-02-25")), Qt::LeftButton);
        QCOMPARE(page->vue(), VueAgenda::jour);
        QCOMPARE(page->date(), QDate(2025, 2, 25));

        page->afficher(VueAgenda::mois, QDate(2025, 3, 15));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("mois_2025-03-18")); }, 2000));
        QVERIFY(b.activer());
        auto *mardi = b.trouver<CaseJour>(QStringLiteral("mois_2025-03-18"));
        mardi->setFocus(Qt::TabFocusReason);
        QTest::keyClick(mardi, Qt::Key_Return);
        QCOMPARE(page->vue(), VueAgenda::jour);
        QCOMPARE(page->date(), QDate(2025, 3, 18));
    }

    void nouveauRendezVous_data()
    {
        QTest::addColumn<int>("vue");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("touche");
        QTest::addColumn<QString>("location");
        QTest::newRow("bouton, période d'aujourd'hui") << int(VueAgenda::semaine) << kAujourdhui << false
                                                       << "/agenda/nouveau?jour=2024-05-03";
        QTest::newRow("bouton, mois passé") << int(VueAgenda::mois) << QDate(2024, 2, 10) << false
                                            << "/agenda/nouveau?jour=2024-02-01";
        QTest::newRow("n, mois passé") << int(VueAgenda::mois) << QDate(2024, 2, 10) << true
                                       << "/agenda/nouveau?jour=2024-01-29";
        QTest::newRow("n, liste suivante") << int(VueAgenda::liste) << QDate(2024, 5, 17) << true
                                           << "/agenda/nouveau?jour=2024-05-17";
    }

    void nouveauRendezVous()
    {
        QFETCH(int, vue);
        QFETCH(QDate, date);
        QFETCH(bool, touche);
        QFETCH(QString, location);
        BancAgenda b;
        AgendaPage *page = b.ouvrir();
        page->afficher(VueAgenda(vue), date);
        BancAgenda::attendreTour();
        if (touche)
            b.taper(QStringLiteral("n"));
        else
            QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("agenda_nouveau")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return b.location() == location; }, 2000));
        // The agenda stays underneath with its view and date.
        b.routeur()->pop();
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda"); }, 2000));
        QCOMPARE(b.agenda(), page);
        QCOMPARE(page->date(), date);
    }

    // The day and week views show the time grid; a reload of the same week feeds the same grid
    // (its scroll stays), a tap on a free quarter books it, a day's header opens that day.
    void grille()
    {
        BancAgenda b;
        b.rendezVous = {rdv(1, a(kAujourdhui, 11))};
        AgendaPage *page = b.ouvrir();
        page->afficher(VueAgenda::semaine, kAujourdhui);
        QVERIFY(QTest::qWaitFor([&] { return qobject_cast<GrilleHoraire *>(page->contenu()); }, 2000));
        auto *grille = qobject_cast<GrilleHoraire *>(page->contenu());
        QCOMPARE(grille->entrees().jours.size(), size_t(7));
        QCOMPARE(grille->entrees().jours.front(), QDate(2024, 4, 29));
        QVERIFY(grille->element(QStringLiteral("bloc_rendez_vous_1")));

        b.rendezVous.push_back(rdv(2, a(kAujourdhui, 15)));
        b.conteneur->invalidate(agendaProvider);
        QVERIFY(QTest::qWaitFor([&] { return grille->element(QStringLiteral("bloc_rendez_vous_2")).has_value(); }, 2000));
        QCOMPARE(page->contenu(), grille);

        const QRectF colonne = grille->element(QStringLiteral("grille_colonne_2024-04-30"))->zone;
        const QPointF quart(colonne.center().x(), colonne.top() + (14.25 - 8) * 64 + 4);
        QTest::mouseClick(grille->corps(), Qt::LeftButton, {}, quart.toPoint());
        QVERIFY(QTest::qWaitFor(
            [&] { return b.location() == QStringLiteral("/agenda/nouveau?jour=2024-04-30&heure=14:15"); }, 2000));
        b.routeur()->pop();
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda"); }, 2000));

        QTest::mouseClick(b.trouver<QWidget>(QStringLiteral("grille_jour_2024-04-30")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return page->vue() == VueAgenda::jour; }, 2000));
        QCOMPARE(page->date(), QDate(2024, 4, 30));
        QVERIFY(QTest::qWaitFor([&] { return qobject_cast<GrilleHoraire *>(page->contenu()); }, 2000));
        QCOMPARE(qobject_cast<GrilleHoraire *>(page->contenu())->entrees().jours,
            std::vector<QDate>{QDate(2024, 4, 30)});
    }

    // The switch to another view or period, whenever the answer comes (at once, during the 220 ms
    // of the animation, after it), with an error in its place, and with a second switch during the
    // first: the old view leaves the widget tree and the accessibility tree at once, and once the
    // animation is over one content shows, in its place, at full opacity, under the right title.
    void bascules_data()
    {
        QTest::addColumn<int>("delai");
        QTest::addColumn<bool>("erreur");
        QTest::addColumn<QString>("touches");
        QTest::addColumn<int>("vue");
        QTest::addColumn<QDate>("date");
        QTest::newRow("réponse à 0 ms") << 0 << false << "m" << int(VueAgenda::mois) << kAujourdhui;
        QTest::newRow("réponse pendant l'animation")
            << 110 << false << "m" << int(VueAgenda::mois) << kAujourdhui;
        QTest::newRow("réponse après l'animation")
            << 400 << false << "m" << int(VueAgenda::mois) << kAujourdhui;
        QTest::newRow("erreur à 0 ms") << 0 << true << "m" << int(VueAgenda::mois) << kAujourdhui;
        QTest::newRow("erreur pendant l'animation")
            << 110 << true << ">" << int(VueAgenda::semaine) << kAujourdhui.addDays(7);
        QTest::newRow("seconde bascule pendant la première")
            << 110 << false << "m>" << int(VueAgenda::mois) << QDate(2024, 6, 1);
        QTest::newRow("flèches tenues")
            << 30 << false << "<<<<<<" << int(VueAgenda::semaine) << kAujourdhui.addDays(-42);
    }
    void bascules()
    {
        QFETCH(int, delai);
        QFETCH(bool, erreur);
        QFETCH(QString, touches);
        QFETCH(int, vue);
        QFETCH(QDate, date);
        BancAgenda b;
        AvecAnimations animations;
        b.rendezVous = {rdv(1, a(kAujourdhui, 11)), rdv(2, a(kAujourdhui.addDays(-1), 14))};
        AgendaPage *page = b.ouvrir(1280);
        b.taper(QStringLiteral("s"));
        QVERIFY(QTest::qWaitFor(
            [&] { return posee(b) && qobject_cast<GrilleHoraire *>(page->contenu()); }, 3000));
        QVERIFY(arbreAccessible(page).join(QLatin1Char('\n')).contains(QStringLiteral("Grille horaire")));

        b.delai = std::chrono::milliseconds(delai);
        if (erreur)
            b.erreurAgenda
                = std::make_exception_ptr(ApiException(QStringLiteral("Service en maintenance."), 503));
        for (QChar t : touches) {
            b.taper(QString(t));
            // The week leaves at once: nothing of it to read or to reach while the new content comes.
            QCOMPARE(contenusMontres(b).size(), 1);
            QVERIFY(arbreAccessible(page).join(QLatin1Char('\n')).count(QStringLiteral("Grille horaire"))
                <= (vue == int(VueAgenda::semaine) ? 1 : 0));
            QTest::qWait(40);
        }
        QVERIFY(QTest::qWaitFor([&] { return posee(b); }, 5000));
        BancAgenda::attendreTour();

        QCOMPARE(int(page->vue()), vue);
        QCOMPARE(page->date(), date);
        QCOMPARE(b.trouver<QPushButton>(QStringLiteral("agenda_periode"))->text(),
            libellePeriode(VueAgenda(vue), date));
        const QList<QWidget *> montres = contenusMontres(b);
        QCOMPARE(montres.size(), 1);
        QWidget *contenu = montres.front();
        QCOMPARE(contenu, transition(b)->enfant());
        QCOMPARE(contenu->geometry(), transition(b)->rect());
        QVERIFY(!contenu->graphicsEffect());
        if (erreur)
            QCOMPARE(contenu->objectName(), QStringLiteral("agenda_erreur"));
        else
            QCOMPARE(page->contenu(), contenu);
        // Nothing of the week left behind, on screen or for assistive technologies.
        const QList<GrilleHoraire *> grilles = page->findChildren<GrilleHoraire *>();
        const int grillesMontrees
            = int(std::count_if(grilles.begin(), grilles.end(), [](QWidget *g) { return g->isVisible(); }));
        const int attendues = vue == int(VueAgenda::semaine) && !erreur ? 1 : 0;
        QCOMPARE(grillesMontrees, attendues);
        const QString lu = arbreAccessible(page).join(QLatin1Char('\n'));
        QCOMPARE(int(lu.count(QStringLiteral("Grille horaire"))), attendues);
        if (erreur)
            QVERIFY(!lu.contains(QStringLiteral("Client1 Nom")));
    }

    // One view reached by two roads is the same for the eye and for assistive technologies, with
    // the answer at once, during the animation, or after it.
    void memeVueParDeuxChemins_data()
    {
        QTest::addColumn<QString>("premier");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("cible");
        QTest::addColumn<int>("delai");
        for (int delai : {0, 110, 400}) {
            QTest::addRow("semaine et liste vers mois, %d ms", delai) << "s"
                                                                      << "l"
                                                                      << "m" << delai;
            QTest::addRow("mois et jour vers semaine, %d ms", delai) << "m"
                                                                     << "j"
                                                                     << "s" << delai;
        }
    }
    void memeVueParDeuxChemins()
    {
        QFETCH(QString, premier);
        QFETCH(QString, second);
        QFETCH(QString, cible);
        QFETCH(int, delai);
        const auto par = [&](const QString &depart, QStringList &lu, QImage &image) {
            BancAgenda b;
            AvecAnimations animations;
            b.rendezVous = {rdv(1, a(kAujourdhui, 11)), rdv(2, a(kAujourdhui.addDays(-1), 14), 2),
                rdv(3, a(kAujourdhui.addDays(9), 9), 3)};
            b.indisponibilites = {
                indispo(10, TypeIndisponibilite::fermeture, kAujourdhui.addDays(1), kAujourdhui.addDays(1))};
            b.delai = std::chrono::milliseconds(delai);
            AgendaPage *page = b.ouvrir(1280);
            b.taper(depart);
            QVERIFY(QTest::qWaitFor([&] { return posee(b) && page->contenu(); }, 3000));
            b.taper(cible);
            QVERIFY(QTest::qWaitFor([&] { return posee(b) && page->contenu(); }, 3000));
            BancAgenda::attendreTour();
            lu = arbreAccessible(page);
            image = b.trouver(QStringLiteral("agenda_zone"))->grab().toImage();
        };
        QStringList luA, luB;
        QImage imageA, imageB;
        par(premier, luA, imageA);
        par(second, luB, imageB);
        QCOMPARE(luA, luB);
        QVERIFY(imageA == imageB);
    }

    // The period keys act whatever has the keyboard in the page (a card of the list, the list,
    // a block of the grid, the grid, a day of the month, the filter button), but not a text field.
    void touchesDePeriode_data()
    {
        QTest::addColumn<QString>("vue");
        QTest::addColumn<QString>("cible");
        QTest::addColumn<bool>("agit");
        QTest::newRow("carte de la liste") << "l"
                                           << "rendez_vous_1" << true;
        QTest::newRow("liste") << "l"
                               << "agenda_liste_defilement" << true;
        QTest::newRow("bloc de la semaine") << "s"
                                            << "bloc_rendez_vous_1" << true;
        QTest::newRow("grille") << "s"
                                << "grille_defilement" << true;
        QTest::newRow("jour du mois") << "m"
                                      << "mois_2024-05-03" << true;
        QTest::newRow("bouton du filtre") << "l"
                                          << "agenda_filtre_praticien_bouton" << true;
        QTest::newRow("champ de texte") << "l"
                                        << "" << false;
    }
    void touchesDePeriode()
    {
        QFETCH(QString, vue);
        QFETCH(QString, cible);
        QFETCH(bool, agit);
        BancAgenda b;
        b.rendezVous = {rdv(1, a(kAujourdhui, 11))};
        AgendaPage *page = b.ouvrir(1280);
        b.taper(vue);
        QVERIFY(QTest::qWaitFor([&] { return page->contenu(); }, 2000));
        QWidget *controle
            = cible.isEmpty() ? new QLineEdit(b.trouver(QStringLiteral("agenda_filtres"))) : b.trouver(cible);
        QVERIFY(controle);
        controle->show();
        controle->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), controle);
        const QDate depart = page->date();
        const VueAgenda v = page->vue();

        b.touche(Qt::Key_Right);
        QCOMPARE(page->date(), agit ? deplacerPeriode(v, depart, 1) : depart);
        // The keyboard stays in the page, so the next key acts too.
        QVERIFY(page->isAncestorOf(QApplication::focusWidget()));
        b.touche(Qt::Key_Left);
        b.touche(Qt::Key_Left);
        QCOMPARE(page->date(), agit ? deplacerPeriode(v, depart, -1) : depart);
    }

    // A reload of the staff list keeps the content as it is (the list where it was scrolled), a
    // reload of the period keeps the list where it was scrolled; when the staff list loses the
    // practitioner of the filter, the content follows the filter.
    void rechargements()
    {
        BancAgenda b;
        for (int i = 0; i < 24; ++i)
            b.rendezVous.push_back(rdv(i + 1, a(kAujourdhui.addDays(i % 12), 9 + i / 12), 1 + i % 2));
        AgendaPage *page = b.ouvrir(1000);
        const QPointer<QScrollArea> zone = b.trouver<QScrollArea>(QStringLiteral("agenda_liste_defilement"));
        QVERIFY(zone && zone->verticalScrollBar()->maximum() > 300);
        zone->verticalScrollBar()->setValue(300);
        const QPointer<QWidget> contenu = page->contenu();
        b.conteneur->invalidate(equipeProvider);
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("agenda_filtre_praticien_bouton")); }, 2000));
        BancAgenda::attendreTour();
        QVERIFY(contenu && page->contenu() == contenu);
        QVERIFY(zone);
        QCOMPARE(zone->verticalScrollBar()->value(), 300);

        b.rendezVous.push_back(rdv(99, a(kAujourdhui.addDays(13), 18)));
        b.conteneur->invalidate(agendaProvider);
        QVERIFY(QTest::qWaitFor([&] { return cartesAffichees(b).size() == 25; }, 2000));
        BancAgenda::attendreTour();
        QCOMPARE(
            b.trouver<QScrollArea>(QStringLiteral("agenda_liste_defilement"))->verticalScrollBar()->value(),
            300);

        b.conteneur->notifier(filtrePraticienProvider)->choisir(FiltrePraticien::praticien(2));
        BancAgenda::attendreTour();
        QCOMPARE(cartesAffichees(b).size(), 12);
        b.equipe.erase(b.equipe.begin() + 1);
        b.conteneur->invalidate(equipeProvider);
        QVERIFY(QTest::qWaitFor([&] { return cartesAffichees(b).size() == 25; }, 2000));
    }

    // An appointment opened from the keyboard takes the keyboard to its page, and back to the
    // agenda when it closes; not to whatever follows the page (the rail's search).
    void clavierApresOuverture()
    {
        BancAgenda b;
        b.rendezVous = {rdv(1, a(kAujourdhui, 11))};
        AgendaPage *page = b.ouvrir(1280);
        QWidget *carte = b.trouver(QStringLiteral("rendez_vous_1"));
        QVERIFY(carte);
        carte->setFocus(Qt::TabFocusReason);
        QTest::keyClick(carte, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/1"); }, 2000));
        QWidget *ouverte = b.routeur()->currentPage();
        QVERIFY(ouverte && ouverte != page);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == ouverte || ouverte->isAncestorOf(focus)));
        b.routeur()->pop();
        QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda"); }, 2000));
        focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == page || page->isAncestorOf(focus)));
    }

    // In the day and week views every stop of the Tab key, in the whole window, says what it is, and
    // each one in the grid acts: no container of the grid stops it.
    void arretsNommes_data()
    {
        QTest::addColumn<QString>("vue");
        QTest::newRow("jour") << "j";
        QTest::newRow("semaine") << "s";
    }
    void arretsNommes()
    {
        QFETCH(QString, vue);
        BancAgenda b;
        semaineFermee(b);
        AgendaPage *page = b.ouvrir(1280);
        b.taper(vue);
        GrilleHoraire *grille = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                grille = qobject_cast<GrilleHoraire *>(page->contenu());
                return grille
                    && grille->corps()->findChild<QWidget *>(QStringLiteral("grille_absences_2024-05-03"));
            },
            2000));
        QWidget *depart = grille->corps()->findChild<QWidget *>(QStringLiteral("grille_absences_2024-05-03"));
        QVERIFY(b.activer());
        depart->setFocus(Qt::TabFocusReason);
        QStringList dansLaGrille;
        QWidget *w = depart;
        for (int n = 0; n < 300; ++n) {
            QAccessibleInterface *i = arbre::interfaceDe(w);
            QVERIFY2(!i->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
            if (grille->isAncestorOf(w)) {
                QVERIFY2(arbre::agit(i), qPrintable(w->objectName()));
                dansLaGrille << w->objectName();
            }
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
            QVERIFY(w);
            if (w == depart)
                break;
        }
        QCOMPARE(w, depart);
        QVERIFY(dansLaGrille.contains(QStringLiteral("bloc_rendez_vous_1")));
        QCOMPARE(
            dansLaGrille.contains(QStringLiteral("grille_indisponibilite_10")), vue == QStringLiteral("s"));
    }

    // On the week, Enter on the strip of absences and on the band of the closing opens each in the
    // unavailability panel; the keyboard comes back to the strip when the panel is cancelled and,
    // once the closing is deleted, goes to its day's header rather than to the grid.
    void indisponibilitesAuClavier()
    {
        BancAgenda b;
        semaineFermee(b);
        b.conteneur->overrideWithValue(indisponibilitesRepositoryProvider,
            std::shared_ptr<IndisponibilitesRepository>(
                std::make_shared<DepotIndisponibilites>(b.indisponibilites)));
        // Read again after a deletion, the period comes on a later turn, as it does over the network.
        b.delai = b.delaiIndisponibilites = std::chrono::milliseconds(5);
        AgendaPage *page = b.ouvrir(1280);
        b.taper(QStringLiteral("s"));
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("grille_indisponibilite_10")) != nullptr; }, 2000));
        const auto focus = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        const auto suivant = [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return focus();
        };
        const auto ouvrir = [&](const QString &titre) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(QTest::qWaitFor(
                [&] { return b.trouver(QStringLiteral("panneau_indisponibilite")) != nullptr; }, 2000));
            QCOMPARE(b.texte(QStringLiteral("panneau_titre")), titre);
        };

        QVERIFY(b.activer());
        b.trouver(QStringLiteral("grille_jour_2024-05-03"))->setFocus(Qt::TabFocusReason);
        QCOMPARE(suivant(), QStringLiteral("grille_absences_2024-05-03"));
        ouvrir(QStringLiteral("P2 absent(e)"));
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("indispo_annuler")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !b.trouver(QStringLiteral("panneau_indisponibilite")); }, 2000));
        QCOMPARE(focus(), QStringLiteral("grille_absences_2024-05-03"));

        QCOMPARE(suivant(), QStringLiteral("bloc_rendez_vous_1"));
        QCOMPARE(suivant(), QStringLiteral("grille_jour_2024-05-04"));
        QCOMPARE(suivant(), QStringLiteral("grille_indisponibilite_10"));
        ouvrir(QStringLiteral("Institut fermé"));
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("indispo_supprimer")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("indispo_confirmer_suppression")) != nullptr; }, 2000));
        QTest::mouseClick(
            b.trouver<QAbstractButton>(QStringLiteral("indispo_confirmer_suppression")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !b.trouver(QStringLiteral("panneau_indisponibilite"))
                    && !b.trouver(QStringLiteral("grille_indisponibilite_10"));
            },
            2000));
        BancAgenda::attendreTour();
        QCOMPARE(focus(), QStringLiteral("grille_jour_2024-05-04"));
        QVERIFY(page->isAncestorOf(QApplication::focusWidget()));
    }

    // Opened from a control (with the keyboard, the pointer or a screen reader's action, which
    // leave the keyboard in different places: for the latter, on the week's closing band) and
    // closed with Escape, the appointment's page, the colour panel and the colour menu give the
    // keyboard back to that control, not to the page's container, the band nor the window.
    void focusRenduApresFermeture_data()
    {
        QTest::addColumn<QString>("ouverture");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("voie");
        QTest::newRow("bloc, clavier") << "rendez-vous"
                                       << "bloc_rendez_vous_1"
                                       << "clavier";
        QTest::newRow("bloc, lecteur d'écran") << "rendez-vous"
                                               << "bloc_rendez_vous_1"
                                               << "lecteur";
        QTest::newRow("carte, clavier") << "rendez-vous"
                                        << "rendez_vous_1"
                                        << "clavier";
        QTest::newRow("couleurs, clavier") << "couleurs"
                                           << "agenda_couleurs"
                                           << "clavier";
        QTest::newRow("couleurs, souris") << "couleurs"
                                          << "agenda_couleurs"
                                          << "souris";
        QTest::newRow("couleurs, lecteur d'écran") << "couleurs"
                                                   << "agenda_couleurs"
                                                   << "lecteur";
        QTest::newRow("menu des couleurs, lecteur d'écran") << "menu"
                                                            << "agenda_couleurs"
                                                            << "lecteur";
    }
    void focusRenduApresFermeture()
    {
        QFETCH(QString, ouverture);
        QFETCH(QString, cle);
        QFETCH(QString, voie);
        BancAgenda b;
        semaineFermee(b);
        AgendaPage *page = b.ouvrir(1280);
        if (cle.startsWith(QLatin1String("bloc_")) || voie == QLatin1String("lecteur")) {
            page->afficher(VueAgenda::semaine, kAujourdhui);
            QVERIFY(QTest::qWaitFor(
                [&] { return b.trouver(cle) && b.trouver(QStringLiteral("grille_indisponibilite_10")); },
                2000));
        }
        QWidget *ouvreur = b.trouver(cle);
        QVERIFY(ouvreur);
        if (voie == QLatin1String("clavier"))
            ouvreur->setFocus(Qt::TabFocusReason);
        if (voie == QLatin1String("lecteur")) {
            QVERIFY(b.activer());
            b.trouver(QStringLiteral("grille_indisponibilite_10"))->setFocus(Qt::TabFocusReason);
        }
        if (ouverture == QLatin1String("menu")) {
            arbre::presser(QAccessible::queryAccessibleInterface(ouvreur));
            QMenu *menu = nullptr;
            QVERIFY(QTest::qWaitFor(
                [&] { return (menu = b.menu(QStringLiteral("agenda_couleurs_menu"))); }, 2000));
            QTest::keyClick(menu, Qt::Key_Escape);
            QVERIFY(QTest::qWaitFor([&] { return !b.menu(QStringLiteral("agenda_couleurs_menu")); }, 2000));
            QTest::qWait(20);
            b.vue->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(b.vue.get()));
            QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == ouvreur; }, 2000));
            return;
        }
        if (ouverture == QLatin1String("rendez-vous")) {
            if (voie == QLatin1String("lecteur"))
                arbre::presser(QAccessible::queryAccessibleInterface(ouvreur));
            else
                QTest::keyClick(ouvreur, Qt::Key_Return);
            QVERIFY(QTest::qWaitFor([&] { return b.location() == QStringLiteral("/agenda/1"); }, 2000));
        } else {
            if (voie == QLatin1String("souris"))
                QTest::mouseClick(ouvreur, Qt::LeftButton);
            else if (voie == QLatin1String("lecteur"))
                arbre::presser(QAccessible::queryAccessibleInterface(ouvreur));
            else
                QTest::keyClick(ouvreur, Qt::Key_Space);
            QMenu *menu = nullptr;
            QVERIFY(QTest::qWaitFor(
                [&] { return (menu = b.menu(QStringLiteral("agenda_couleurs_menu"))); }, 2000));
            QAction *choisir = BancAgenda::action(menu, QStringLiteral("agenda_couleurs_choisir"));
            if (voie == QLatin1String("souris")) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(choisir).center());
            } else {
                for (int i = 0; i < 10 && menu->activeAction() != choisir; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            }
            QVERIFY(QTest::qWaitFor(
                [&] { return b.trouver(QStringLiteral("panneau_couleurs")) != nullptr; }, 2000));
            // The offscreen platform leaves no window active once the menu's has closed; a window
            // manager gives the activation back.
            QTest::qWait(20);
            b.vue->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(b.vue.get()));
        }
        QVERIFY(QApplication::focusWidget() != ouvreur);

        QTest::keyClick(
            QApplication::focusWidget() ? QApplication::focusWidget() : b.vue.get(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return b.location() == QStringLiteral("/agenda")
                    && !b.trouver(QStringLiteral("panneau_couleurs"));
            },
            2000));
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == ouvreur; }, 2000));
        QVERIFY(ouvreur->isVisible());
    }

    // Every entry of the appointment's menu, the practitioner filter and the colour menu says
    // what it does; their dividers are separators, not entries without a name.
    void menusSansEntreeMuette_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow("rendez-vous") << "menu_rendez_vous";
        QTest::newRow("praticien") << "agenda_filtre_praticien";
        QTest::newRow("couleurs") << "agenda_couleurs_menu";
    }
    void menusSansEntreeMuette()
    {
        QFETCH(QString, menu);
        BancAgenda b;
        b.rendezVous = {rdv(1, a(kAujourdhui, 11))};
        AgendaPage *page = b.ouvrir(1280);
        if (menu == QLatin1String("menu_rendez_vous")) {
            page->afficher(VueAgenda::semaine, kAujourdhui);
            QVERIFY(QTest::qWaitFor([&] { return qobject_cast<GrilleHoraire *>(page->contenu()); }, 2000));
            auto *grille = qobject_cast<GrilleHoraire *>(page->contenu());
            QVERIFY(QTest::qWaitFor(
                [&] { return grille->element(QStringLiteral("bloc_rendez_vous_1")).has_value(); }, 2000));
            const QRectF zone = grille->element(QStringLiteral("bloc_rendez_vous_1"))->zone;
            QTest::mouseClick(grille->corps(), Qt::RightButton, {}, zone.center().toPoint());
        } else {
            const QString bouton = menu == QLatin1String("agenda_filtre_praticien")
                ? QStringLiteral("agenda_filtre_praticien_bouton")
                : QStringLiteral("agenda_couleurs");
            QVERIFY(QTest::qWaitFor([&] { return b.trouver(bouton) != nullptr; }, 2000));
            QTest::mouseClick(b.trouver<QAbstractButton>(bouton), Qt::LeftButton);
        }
        QMenu *ouvert = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (ouvert = b.menu(menu)); }, 2000));
        QAccessibleInterface *arbre = QAccessible::queryAccessibleInterface(ouvert);
        int separateurs = 0;
        QStringList entrees;
        for (int i = 0; i < arbre->childCount(); ++i) {
            QAccessibleInterface *enfant = arbre->child(i);
            QVERIFY(enfant);
            if (enfant->state().invisible)
                continue;
            if (enfant->role() == QAccessible::Separator) {
                ++separateurs;
                continue;
            }
            QCOMPARE(enfant->role(), QAccessible::MenuItem);
            QVERIFY2(!enfant->text(QAccessible::Name).isEmpty(), qPrintable(entrees.join(QLatin1Char('|'))));
            entrees << enfant->text(QAccessible::Name);
        }
        QCOMPARE(separateurs, 1);
        QVERIFY(entrees.size() >= 2);
        // The keys step over the divider: from the last entry up, the one before it.
        const QList<QAction *> actions = ouvert->actions();
        const auto trait
            = std::find_if(actions.begin(), actions.end(), [](QAction *x) { return x->isSeparator(); });
        QVERIFY(trait != actions.begin() && trait + 1 != actions.end());
        // It still shows as the 16 px hairline between the entries.
        QCOMPARE(ouvert->actionGeometry(*trait).height(), 16);
        auto *ligne = ouvert->findChild<QWidget *>(QStringLiteral("menu_separateur"));
        QVERIFY(ligne && ligne->isVisible() && ligne->geometry() == ouvert->actionGeometry(*trait));
        ouvert->setActiveAction(*(trait + 1));
        QTest::keyClick(ouvert, Qt::Key_Up);
        QCOMPARE(ouvert->activeAction(), *(trait - 1));
        ouvert->close();
    }

    void menuDesCouleurs_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("libelle");
        QTest::newRow("admin") << int(Role::admin) << "Choisir les couleurs…";
        QTest::newRow("praticien") << int(Role::praticien) << "Légende des couleurs";
    }

    void menuDesCouleurs()
    {
        QFETCH(int, role);
        QFETCH(QString, libelle);
        BancAgenda b{Role(role)};
        b.ouvrir();
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("agenda_couleurs")), Qt::LeftButton);
        QMenu *menu = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (menu = b.menu(QStringLiteral("agenda_couleurs_menu"))); }, 2000));
        QCOMPARE(BancAgenda::action(menu, QStringLiteral("agenda_couleurs_choisir"))->text(), libelle);
        QVERIFY(BancAgenda::action(menu, QStringLiteral("agenda_couleurs_statut"))->isChecked());
        BancAgenda::action(menu, QStringLiteral("agenda_couleurs_praticien"))->trigger();
        QVERIFY(QTest::qWaitFor(
            [&] { return b.conteneur->read(couleursAgendaProvider) == ModeCouleursAgenda::praticien; }, 2000));
    }
};

QTEST_MAIN(TstAgendaPage)
#include "tst_agenda_page.moc"
