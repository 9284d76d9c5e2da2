// The catalogue and the staff page against the stand-in back end: reorder the services (also while
// a save runs, and from the keyboard), create, change and delete a service, archive one in use, create and
// change a package with the back end's refusals under their fields, and activate, promote and deactivate
// staff accounts.

#include "support/attente.h"
#include "support/banc_application.h"
#include "support/etape.h"
#include "support/gestes.h"
#include "support/standin_test.h"

#include "core/animation.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/liste_ordonnable.h"
#include "core/widgets/poignee_ordonnable.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/personnel/data/personnel_repository.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabBar>

#include <algorithm>

namespace {

// The parameters are taken by value: a coroutine keeps its own copies across co_await, so the
// controller and both strings outlive the temporaries the caller passed.
QCoro::Task<> connecter(std::shared_ptr<SessionControleur> session, QString email, QString motDePasse)
{
    co_await session->connexion(email, motDePasse);
}

// Wraps the repository call in a task that attendre() can run to its end; the shared pointer
// copied into the coroutine keeps the repository alive meanwhile.
QCoro::Task<std::vector<Prestation>> prestations(std::shared_ptr<PrestationsRepository> depot)
{
    co_return co_await depot->lister();
}

QCoro::Task<std::vector<Formule>> formules(std::shared_ptr<FormulesRepository> depot)
{
    co_return co_await depot->lister();
}

QCoro::Task<std::vector<Utilisateur>> personnel(std::shared_ptr<PersonnelRepository> depot)
{
    co_return co_await depot->lister();
}

QCoro::Task<> supprimerPrestation(std::shared_ptr<PrestationsRepository> depot, int id)
{
    co_await depot->supprimer(id);
}

} // namespace

class TstE2eCatalogue : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;

    // Asks the repository rather than reading the rows on screen, so a test can compare the two. A
    // failed read gives an empty list: a polling condition then does not match and tries again.
    std::vector<Prestation> lirePrestations()
    {
        auto r = attendre(prestations(m_banc->conteneur->read(prestationsRepositoryProvider)));
        return r.valeur.value_or(std::vector<Prestation>());
    }
    std::vector<Formule> lireFormules()
    {
        auto r = attendre(formules(m_banc->conteneur->read(formulesRepositoryProvider)));
        return r.valeur.value_or(std::vector<Formule>());
    }
    // Gives nullopt both when the read fails and when no account has this address. The result is a
    // copy, so a test must call again to see a later change.
    std::optional<Utilisateur> membre(const QString &email)
    {
        auto r = attendre(personnel(m_banc->conteneur->read(personnelRepositoryProvider)));
        for (const Utilisateur &u : r.valeur.value_or(std::vector<Utilisateur>()))
            if (u.email == email)
                return u;
        return std::nullopt;
    }
    // Keeps the order of the list received, so comparing two results compares the order of the
    // active services and not just which ones there are.
    static std::vector<int> idsActifs(const std::vector<Prestation> &liste)
    {
        std::vector<int> ids;
        for (const Prestation &p : liste)
            if (p.isActive)
                ids.push_back(p.id);
        return ids;
    }

    QString annonce() const { return gestes::annonce(*m_banc); }
    bool attendreCle(const QString &cle) { return gestes::attendre(*m_banc, cle); }
    bool presser(const QString &cle) { return gestes::presser(*m_banc, cle); }
    // A failed QVERIFY returns from this helper alone, not from the test that called it; that is
    // why the tests call it through ETAPE.
    void ouvrirCatalogue()
    {
        m_banc->routeur()->go(QStringLiteral("/catalogue"));
        QVERIFY(QTest::qWaitFor(
            [&] { return m_banc->trouver(QStringLiteral("catalogue_liste")) != nullptr; }, 10000));
    }
    // dy is in pixels and negative values drag upwards.
    void glisser(const QString &cle, int dy) { gestes::glisser(m_banc->trouver(cle), dy); }
    // Counts matching lines over the whole journal, the drags' saves included, so a test has to
    // compare with a count taken beforehand.
    qsizetype envoisOrdre()
    {
        return m_standin.journal().filter(QStringLiteral("PUT /api/v1/prestations/ordre ")).size();
    }
    // An empty name when nothing has the focus, so a comparison with a row's key fails instead of
    // reading a null widget.
    QString focus() const
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reordonnerLesPrestations();
    void creerModifierEtSupprimerUnePrestation();
    void archiverUnePrestationUtilisee();
    void creerEtModifierUnForfait();
    void activerPuisSeConnecter();
    void changerLeRoleEtDesactiver();
};

void TstE2eCatalogue::initTestCase()
{
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrerAvecJournal(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
    m_banc->demarrer(QStringLiteral("/connexion"), 1100);
    // Signs in through the session controller instead of filling in the form. The tests that
    // follow rely on this administrator session.
    const auto connexion = attendre(connecter(m_banc->conteneur->notifier(sessionProvider),
        QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin")));
    QVERIFY2(connexion.valeur, qPrintable(connexion.description()));
    // The sign-in task ending is not enough: the tests start once the bench itself reports a user.
    QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
}

void TstE2eCatalogue::cleanupTestCase()
{
    // The client side goes first, so no page or provider is left calling a back end that has
    // stopped.
    m_banc.reset();
    m_standin.arreter();
}

// The third active service dragged to the top is stored there, the archived ones after; a second
// drag made while that save runs is sent once it has answered, and its order is the one stored.
void TstE2eCatalogue::reordonnerLesPrestations()
{
    ETAPE(ouvrirCatalogue());
    const std::vector<int> avant = idsActifs(lirePrestations());
    // Three are needed: avant[2] is read just below, and the drag passes two rows.
    QVERIFY(avant.size() >= 3);
    const QString troisieme = QStringLiteral("prestation_%1").arg(avant[2]);
    QVERIFY(attendreCle(troisieme));
    // Measured on the real row, so the distance follows the row height. For rows of 60 pixels the
    // drag is -2 * 60 - 10 = -130: two rows up and a little beyond.
    const int h = m_banc->trouver(troisieme)->height();
    glisser(troisieme, -2 * h - 10);
    // The services' list (a template, found by its base).
    auto *liste = static_cast<ListeOrdonnable<Prestation, int> *>(
        m_banc->trouver<ListeOrdonnableBase>(QStringLiteral("catalogue_liste")));
    QVERIFY(liste);
    // The save is on its way: the next drag waits for it.
    QVERIFY(liste->sauvegardeEnCours());
    // After the first drag this service is third on screen, although it was second in avant, so
    // the same distance takes it to the top.
    glisser(QStringLiteral("prestation_%1").arg(avant[1]), -2 * h - 10);
    // With active ids 11, 12, 13 the first drag gives 13, 11, 12 and the second 12, 13, 11.
    // Services from the fourth place on keep the places copied here.
    std::vector<int> attendu = avant;
    // [2, 0, 1, ...] then the second of those to the top: [1, 2, 0, ...]
    attendu[0] = avant[1];
    attendu[1] = avant[2];
    attendu[2] = avant[0];
    // Polled because two saves follow each other; the intermediate order of the first one does not
    // match and the wait goes on.
    QVERIFY(QTest::qWaitFor([&] { return idsActifs(lirePrestations()) == attendu; }, 10000));
    // The archived services stay last.
    const std::vector<Prestation> apres = lirePrestations();
    // With no archived service this is the end of the list, and the check below holds on an empty
    // range.
    const auto premierArchive = std::find_if(apres.begin(), apres.end(), [](const Prestation &p) { return !p.isActive; });
    QVERIFY(std::all_of(premierArchive, apres.end(), [](const Prestation &p) { return !p.isActive; }));

    // From the keyboard: Alt+Down on the first row, reached with Tab, stores it one place lower with
    // one request; the page opened again shows it there.
    QVERIFY(QTest::qWaitFor([&] { return !liste->sauvegardeEnCours() && !liste->ordreLocal(); }, 10000));
    const QString premier = QStringLiteral("prestation_%1").arg(attendu[0]);
    // Without an active window QApplication::focusWidget() can be null, and the key presses below
    // are sent to that widget.
    m_banc->vue->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_banc->vue.get()));
    // The tabs give a known starting point, whatever the drags left focused.
    m_banc->trouver(QStringLiteral("catalogue_onglets"))->setFocus(Qt::TabFocusReason);
    // Limited to 20 presses: if Tab does not reach the row, the comparison below fails and shows
    // the name that has the focus, instead of looping for ever.
    for (int i = 0; i < 20 && focus() != premier; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focus(), premier);
    // Taken after the drags' saves have ended and before the key press, so the difference counts
    // what the keyboard sent.
    const qsizetype envois = envoisOrdre();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    std::vector<int> descendu = attendu;
    // Continuing the example, 12, 13, 11 becomes 13, 12, 11.
    std::swap(descendu[0], descendu[1]);
    QVERIFY(QTest::qWaitFor([&] { return idsActifs(lirePrestations()) == descendu; }, 10000));
    // Leaves time for a surplus request to reach the journal; counting at once could miss it.
    QTest::qWait(200);
    QCOMPARE(envoisOrdre(), envois + 1);
    // Leaving the page destroys the list, so the order seen on return comes from a new one. The
    // pointer liste must not be used from here on.
    m_banc->routeur()->go(QStringLiteral("/clients"));
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->trouver(QStringLiteral("catalogue_liste")) == nullptr; }, 10000));
    ETAPE(ouvrirCatalogue());
    QVERIFY(attendreCle(premier));
    // Global coordinates make the rows comparable whichever widget holds each of them; a smaller y
    // is higher on screen.
    const auto hauteur = [&](int id) {
        return m_banc->trouver(QStringLiteral("prestation_%1").arg(id))->mapToGlobal(QPoint()).y();
    };
    QVERIFY(hauteur(descendu[0]) < hauteur(descendu[1]));
    QVERIFY(hauteur(descendu[1]) < hauteur(descendu[2]));
}

void TstE2eCatalogue::creerModifierEtSupprimerUnePrestation()
{
    ETAPE(ouvrirCatalogue());
    QVERIFY(presser(QStringLiteral("catalogue_ajouter")));
    QVERIFY(attendreCle(QStringLiteral("prestation_nom")));
    // Refused by the back end: the message under its field.
    m_banc->saisir(QStringLiteral("prestation_nom"), QString(300, QLatin1Char('a')));
    // Valid values, typed once: they must survive the refusal, since only the name is entered
    // again before the second save.
    m_banc->saisir(QStringLiteral("prestation_duree"), QStringLiteral("50"));
    m_banc->saisir(QStringLiteral("prestation_prix"), QStringLiteral("72,50"));
    QVERIFY(presser(QStringLiteral("prestation_enregistrer")));
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->erreurSous(QStringLiteral("prestation_nom")) == "Ce champ ne doit pas dépasser 255 caractères."; },
        10000));
    // The form gives the refusal twice: the general banner here, and the precise message under the
    // field.
    QCOMPARE(m_banc->trouver<BandeauMessage>(QStringLiteral("prestation_erreur"))->message(),
        QStringLiteral("Certains champs sont à corriger."));
    m_banc->saisir(QStringLiteral("prestation_nom"), QStringLiteral("Soin essai"));
    QVERIFY(presser(QStringLiteral("prestation_enregistrer")));
    // The return to the list is the sign that the save was accepted; a refusal leaves the form
    // open.
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/catalogue"); }, 10000));
    // Found by its name, as the form does not give the test the new id. The id is then used for
    // every later step on this service.
    std::optional<Prestation> creee;
    for (const Prestation &p : lirePrestations())
        if (p.nom == QStringLiteral("Soin essai"))
            creee = p;
    QVERIFY(creee);
    // Prices are whole cents: "72,50" typed in the form is stored as 7250.
    QCOMPARE(creee->prix, 7250);
    QCOMPARE(creee->dureeMinutes, 50);
    // No category was chosen, and it is stored as absent rather than as an empty text.
    QVERIFY(!creee->categorie);

    // Changed from its row.
    const QString cle = QStringLiteral("prestation_%1").arg(creee->id);
    QVERIFY(presser(cle));
    QVERIFY(attendreCle(QStringLiteral("prestation_prix")));
    m_banc->saisir(QStringLiteral("prestation_prix"), QStringLiteral("80"));
    QVERIFY(presser(QStringLiteral("prestation_enregistrer")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/catalogue"); }, 10000));
    // Reads the list again on each try until the price is 8000 cents, for the "80" typed. A failed
    // read or a missing id counts as not yet.
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const Prestation &p : lirePrestations())
                if (p.id == creee->id)
                    return p.prix == 8000;
            return false;
        },
        10000));

    // Unused: deleted.
    QVERIFY(presser(QStringLiteral("supprimer_prestation_%1").arg(creee->id)));
    QVERIFY(presser(QStringLiteral("confirmer_valider")));
    QVERIFY(QTest::qWaitFor([&] { return annonce() == QStringLiteral("Prestation supprimée."); }, 10000));
    // The announcement may come before the list is rebuilt, so the row's disappearance has its own
    // wait.
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(cle) == nullptr; }, 10000));
    for (const Prestation &p : lirePrestations())
        QVERIFY(p.id != creee->id);
}

void TstE2eCatalogue::archiverUnePrestationUtilisee()
{
    ETAPE(ouvrirCatalogue());
    std::optional<Prestation> utilisee;
    for (const Prestation &p : lirePrestations())
        if (p.isActive && p.nom == QStringLiteral("Massage relaxant"))
            utilisee = p;
    QVERIFY(utilisee);
    QVERIFY(presser(QStringLiteral("supprimer_prestation_%1").arg(utilisee->id)));
    QVERIFY(presser(QStringLiteral("confirmer_valider")));
    // The same confirmation button serves twice: first to ask for the deletion, then to accept
    // archiving. The new title must be awaited, or the second press could still answer the first
    // question.
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->texte(QStringLiteral("confirmer_titre")) == QStringLiteral("Impossible de la supprimer"); },
        10000));
    // Just the closing line is compared; the text before it is left free.
    QVERIFY(m_banc->texte(QStringLiteral("confirmer_message"))
                .endsWith(QStringLiteral("\nArchivée, elle ne sera plus proposée mais l'historique est conservé.")));
    QVERIFY(presser(QStringLiteral("confirmer_valider")));
    QVERIFY(QTest::qWaitFor([&] { return annonce() == QStringLiteral("Prestation archivée."); }, 10000));
    // Kept whole, only archived, and shown in the archived section.
    for (const Prestation &p : lirePrestations())
        if (p.id == utilisee->id) {
            QVERIFY(!p.isActive);
            // Compared with the copy read before archiving, to show that the change of state did
            // not alter the other values.
            QCOMPARE(p.prix, utilisee->prix);
            QCOMPARE(p.categorie, utilisee->categorie);
        }
    // The row has the same key in both sections, so finding it proves nothing; it must also sit
    // inside the archived section. Both lookups are tested for null as the page may be rebuilding.
    QVERIFY(QTest::qWaitFor(
        [&] {
            QWidget *archives = m_banc->trouver(QStringLiteral("catalogue_archives"));
            QWidget *rangee = m_banc->trouver(QStringLiteral("prestation_%1").arg(utilisee->id));
            return archives && rangee && archives->isAncestorOf(rangee);
        },
        10000));
}

void TstE2eCatalogue::creerEtModifierUnForfait()
{
    // A service that will disappear while the form is open.
    const auto creation = attendre(m_banc->conteneur->read(prestationsRepositoryProvider)
                                       ->creer(DonneesPrestation{.nom = QStringLiteral("Soin éphémère"),
                                           .categorie = std::nullopt,
                                           .description = std::nullopt,
                                           .dureeMinutes = 30,
                                           .prix = 3000,
                                           .isActive = true}));
    QVERIFY2(creation.valeur, qPrintable(creation.description()));
    const int ephemere = creation.valeur->id;
    // The service was created straight through the repository, so the list held by the provider
    // does not have it. Without this its checkbox might not appear in the form.
    m_banc->conteneur->invalidate(prestationsProvider);
    ETAPE(ouvrirCatalogue());
    // The second tab holds the packages, and the add button pressed next then opens the package
    // form.
    m_banc->trouver<QTabBar>(QStringLiteral("catalogue_onglets"))->setCurrentIndex(1);
    QVERIFY(presser(QStringLiteral("catalogue_ajouter")));
    QVERIFY(attendreCle(QStringLiteral("formule_prestation_%1").arg(ephemere)));
    m_banc->saisir(QStringLiteral("formule_nom"), QStringLiteral("Forfait essai"));
    m_banc->saisir(QStringLiteral("formule_seances"), QStringLiteral("5"));
    m_banc->saisir(QStringLiteral("formule_prix"), QStringLiteral("120"));
    gestes::cliquer(m_banc->trouver<QCheckBox>(QStringLiteral("formule_prestation_%1").arg(ephemere)));
    // Five sessions at 3000 cents make 15000, or 150,00 €. Less the price of 12000 this saves
    // 3000, which is 20 % of 15000. The spaces before the euro signs are non-breaking.
    QCOMPARE(m_banc->texte(QStringLiteral("formule_valeur")),
        QStringLiteral("À l'unité : 150,00\u00a0€, soit 30,00\u00a0€ d'économie (20 %)."));
    // Deleted behind the form's back, with its box still ticked, so the save sends an id that the
    // back end no longer knows.
    QVERIFY(attendre(supprimerPrestation(m_banc->conteneur->read(prestationsRepositoryProvider), ephemere)).valeur);
    QVERIFY(presser(QStringLiteral("formule_enregistrer")));
    // The back end names the service by its place in the list.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_banc->texte(QStringLiteral("formule_prestations_erreur"))
                == QStringLiteral("Cette prestation est introuvable.");
        },
        10000));
    QCOMPARE(m_banc->trouver<BandeauMessage>(QStringLiteral("formule_erreur"))->message(),
        QStringLiteral("Certains champs sont à corriger."));

    // With a service that exists, it goes.
    m_banc->conteneur->invalidate(prestationsProvider);
    std::optional<Prestation> soin;
    // Keeps the first active service: once soin is set, the later ones leave it as it is.
    for (const Prestation &p : lirePrestations())
        if (p.isActive)
            soin = soin ? soin : p;
    QVERIFY(soin);
    QVERIFY(attendreCle(QStringLiteral("formule_prestation_%1").arg(soin->id)));
    gestes::cliquer(m_banc->trouver<QCheckBox>(QStringLiteral("formule_prestation_%1").arg(soin->id)));
    QVERIFY(presser(QStringLiteral("formule_enregistrer")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/catalogue"); }, 10000));
    std::optional<Formule> creee;
    for (const Formule &f : lireFormules())
        if (f.nom == QStringLiteral("Forfait essai"))
            creee = f;
    QVERIFY(creee);
    QCOMPARE(creee->seances, 5);
    QCOMPARE(creee->prix, 12000);
    // The test enters no validity, so these 365 days are what a new package gets when the field is
    // left alone.
    QCOMPARE(creee->validiteJours, std::optional<int>(365));
    // One service, the second one ticked: the deleted one is no longer part of what the form
    // sends.
    QCOMPARE(creee->prestations.size(), size_t(1));
    QCOMPARE(creee->prestations.front().prestationId, soin->id);

    // Changed: no more validity, no longer sold.
    QVERIFY(presser(QStringLiteral("formule_%1").arg(creee->id)));
    QVERIFY(attendreCle(QStringLiteral("formule_active")));
    // These clicks toggle, so they rely on the package having been created with a limited validity
    // and on sale.
    gestes::cliquer(m_banc->trouver<QAbstractButton>(QStringLiteral("formule_validite_limitee")));
    gestes::cliquer(m_banc->trouver<QAbstractButton>(QStringLiteral("formule_active")));
    QVERIFY(presser(QStringLiteral("formule_enregistrer")));
    // The result is kept so that the failure message can give the current location and the errors
    // shown in the form.
    const bool ferme = QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/catalogue"); }, 10000);
    QVERIFY2(ferme,
        qPrintable(m_banc->location() + QLatin1Char('|') + m_banc->texte(QStringLiteral("formule_prestations_erreur"))
            + QLatin1Char('|') + m_banc->erreurSous(QStringLiteral("formule_nom"))
            + m_banc->erreurSous(QStringLiteral("formule_prix")) + m_banc->erreurSous(QStringLiteral("formule_seances"))));
    // Switching the limit off stores no number of days at all, not zero.
    for (const Formule &f : lireFormules())
        if (f.id == creee->id) {
            QVERIFY(!f.validiteJours);
            QVERIFY(!f.isActive);
        }
}

void TstE2eCatalogue::activerPuisSeConnecter()
{
    const QString email = QStringLiteral("attente@belvane.test");
    const std::optional<Utilisateur> hugo = membre(email);
    // The account must start inactive, otherwise the activation below would prove nothing.
    QVERIFY(hugo && !hugo->isActive);
    m_banc->routeur()->go(QStringLiteral("/personnel"));
    // The short address leads to the page under the settings, so the wait is for the final
    // location.
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/reglages/personnel"); }, 10000));
    QVERIFY(presser(QStringLiteral("personnel_activer_%1").arg(hugo->id)));
    QVERIFY(QTest::qWaitFor(
        [&] { return annonce() == QStringLiteral("Compte de Hugo activé : il peut se connecter."); }, 10000));
    // The row now offers a role where it offered activation, which shows that the page has
    // followed the change.
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("personnel_role_%1").arg(hugo->id)); }, 10000));
    QVERIFY(membre(email)->isActive);

    // The account now signs in, on another device.
    BancAuth autre(m_standin.urlApi());
    autre.demarrer(QStringLiteral("/connexion"));
    const auto connexion = attendre(
        connecter(autre.conteneur->notifier(sessionProvider), email, QStringLiteral("belvane-attente")));
    QVERIFY2(connexion.valeur, qPrintable(connexion.description()));
    QVERIFY(QTest::qWaitFor([&] { return autre.utilisateur().has_value(); }, 10000));
    QCOMPARE(autre.utilisateur()->email, email);
}

void TstE2eCatalogue::changerLeRoleEtDesactiver()
{
    const std::optional<Utilisateur> ines = membre(QStringLiteral("praticien@belvane.test"));
    const std::optional<Utilisateur> lea = membre(QStringLiteral("lea@belvane.test"));
    QVERIFY(ines && lea);
    m_banc->routeur()->go(QStringLiteral("/reglages/personnel"));
    QVERIFY(attendreCle(QStringLiteral("personnel_role_%1").arg(ines->id)));
    // The action's name carries no id, so it is looked up inside this member's row and not in the
    // whole window.
    auto *admin = m_banc->trouver(QStringLiteral("personnel_membre_%1").arg(ines->id))
                      ->findChild<QAction *>(QStringLiteral("personnel_role_choix_admin"));
    QVERIFY(admin);
    // Triggered directly, without opening the menu that holds it.
    admin->trigger();
    QVERIFY(QTest::qWaitFor([&] { return annonce() == QStringLiteral("Inès est maintenant administrateur."); }, 10000));
    QVERIFY(membre(QStringLiteral("praticien@belvane.test"))->role == Role::admin);

    // The row is looked up again after the role change, as the list may have been rebuilt since.
    QVERIFY(attendreCle(QStringLiteral("personnel_membre_%1").arg(lea->id)));
    QAction *desactiver = m_banc->trouver(QStringLiteral("personnel_membre_%1").arg(lea->id))
                              ->findChild<QAction *>(QStringLiteral("personnel_desactiver_%1").arg(lea->id));
    QVERIFY(desactiver);
    desactiver->trigger();
    // Triggering the action only asks the question; this answer carries out the deactivation.
    QVERIFY(presser(QStringLiteral("personnel_confirmer_desactivation")));
    QVERIFY(QTest::qWaitFor([&] { return annonce() == QStringLiteral("Compte de Léa désactivé."); }, 10000));
    QVERIFY(!membre(QStringLiteral("lea@belvane.test"))->isActive);
    // Back among the accounts to activate.
    QVERIFY(attendreCle(QStringLiteral("personnel_activer_%1").arg(lea->id)));
}

// Provides main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstE2eCatalogue)
#include "tst_e2e_catalogue.moc"
