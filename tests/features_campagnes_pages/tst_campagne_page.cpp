/*
 * Checks the page of one campaign: what it shows in each state, its recipients, its repeated
 * reading while the campaign is being sent, and its cancel and duplicate actions. The bench
 * scripts the first answers in its constructor, `ouvrir` loads the page, and a test then changes
 * the answers before the click or the jump in time that triggers the next read. The interval runs
 * on the bench's clock, moved by hand, so the numbers of requests can be compared exactly.
 */
#include "fiches_campagnes.h"

#include "core/animation.h"
#include "core/couleurs_belvane.h"
#include "features/campagnes/presentation/campagne_page.h"

#include <QAccessible>
#include <QPalette>

using fiches::BancCampagnes;
using namespace std::chrono_literals;

namespace {

// Full paths, for scripting the server and reading its requests; `nombre` takes the same routes
// without "/api/v1".
const QString cheminFiche = QStringLiteral("/api/v1/campagnes/7");
const QString cheminMessages = QStringLiteral("/api/v1/campagnes/7/destinataires");

// A campaign by SMS alone, with two messages waiting. `termineeLe` stays empty.
fiches::Campagne enCours()
{
    fiches::Campagne c;
    c.email = false;
    c.statut = QStringLiteral("en_cours");
    c.libelle = QStringLiteral("En cours d'envoi");
    c.lanceeLe = QStringLiteral("2025-05-05T08:00:00Z");
    c.enAttente = 2;
    return c;
}

// Derived from `enCours`, so it is also by SMS alone and keeps its launch date; the page must then
// show the end date instead.
fiches::Campagne terminee()
{
    fiches::Campagne c = enCours();
    c.statut = QStringLiteral("terminee");
    c.libelle = QStringLiteral("Terminée");
    c.termineeLe = QStringLiteral("2025-05-05T09:30:00Z");
    c.enAttente = 0;
    return c;
}

struct BancPage : BancCampagnes {
    // Turns the campaign into JSON here, so later changes to the caller's object have no effect.
    // The list route is scripted too, for the test that leaves the page.
    explicit BancPage(const fiches::Campagne &c, const QByteArray &messages = fiches::messages({}))
    {
        serveur.repondre("GET", cheminFiche, 200, fiches::donnees(c.json()));
        serveur.repondre("GET", cheminMessages, 200, messages);
        serveur.repondre("GET", fiches::api + QStringLiteral("/campagnes"), 200, fiches::liste({}));
    }
    void ouvrir()
    {
        demarrer(QStringLiteral("/campagnes/7"));
        // Either state ends the wait, so a page that opens on an error does not run into the
        // timeout.
        QTRY_VERIFY(
            trouver(QStringLiteral("campagne_contenu")) || trouver(QStringLiteral("campagne_erreur")));
    }
    // Moves time on by `duree` once the answers on their way have come in.
    void avancer(std::chrono::milliseconds duree)
    {
        // Real time for the answers, then a jump of the bench's clock: an interval of 30 s passes
        // without being waited for.
        QTest::qWait(200);
        horloge.advance(duree);
    }
    // Null once the page is destroyed, which is how a test sees that it has been left.
    CampagnePage *page() const { return vue->findChild<CampagnePage *>(); }
    QString etat() const { return texte(QStringLiteral("campagne_etat")); }
    QStringList tuiles() const
    {
        QStringList cles;
        if (QWidget *bilan = trouver(QStringLiteral("campagne_bilan")))
            for (QWidget *w : bilan->findChildren<QWidget *>())
                if (w->objectName().startsWith(QStringLiteral("campagne_bilan_")))
                    cles << w->objectName().mid(15);
        // 15 is the length of "campagne_bilan_": "campagne_bilan_en_attente" becomes "en_attente".
        return cles;
    }
    QStringList boutons() const
    {
        QStringList cles;
        // The order is that of this list and not of the screen, so expected lists put the cancel
        // button first.
        for (const char *cle : {"campagne_annuler", "campagne_dupliquer"})
            if (trouver(QLatin1String(cle)))
                cles << QLatin1String(cle);
        return cles;
    }
};

} // namespace

class TstCampagnePage : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests; the setting is static, so it holds for all of them. Widgets then
    // come and go without a transition to wait for.
    void initTestCase() { Animation::setDesactivees(true); }
    void selonLEtat_data();
    void selonLEtat();
    void destinataires();
    void suiviJusquALaFin();
    void suiviApresUnEchecEtFermeture();
    void annulation();
    void duplication();
    void refus_data();
    void refus();
};

// Each row is a campaign with the state line, tiles, buttons and text cards its page must show,
// and whether the recipients' section appears.
void TstCampagnePage::selonLEtat_data()
{
    QTest::addColumn<fiches::Campagne>("campagne");
    QTest::addColumn<QString>("etat");
    QTest::addColumn<QStringList>("tuiles");
    QTest::addColumn<QStringList>("boutons");
    QTest::addColumn<bool>("messages");
    QTest::addColumn<QStringList>("textes");

    fiches::Campagne planifiee;
    // By email alone: the SMS card must be missing and the state line must start with "Email".
    planifiee.sms = false;
    planifiee.smsDestinataires = 0;
    planifiee.statut = QStringLiteral("planifiee");
    planifiee.libelle = QStringLiteral("Programmée");
    // 08:00 in UTC is expected as 10:00, French summer time being two hours ahead.
    planifiee.envoyerLe = QStringLiteral("2025-05-05T08:00:00Z");
    planifiee.enAttente = 10;
    // At zero, the "recus" and "echecs" tiles go, while "envoyes" stays.
    planifiee.envoyes = planifiee.recus = planifiee.echecs = 0;
    QTest::newRow("programmée") << planifiee << "Email · Programmée le lundi 5 mai 2025 à 10:00"
                                << QStringList{"destinataires", "envoyes", "en_attente"}
                                << QStringList{"campagne_annuler", "campagne_dupliquer"} << true
                                << QStringList{"campagne_texte_email"};
    QTest::newRow("en cours") << enCours() << "SMS · Lancée le lundi 5 mai 2025 à 10:00 · envoi en cours"
                              << QStringList{"destinataires", "envoyes", "recus", "en_attente", "echecs"}
                              << QStringList{"campagne_annuler", "campagne_dupliquer"} << true
                              << QStringList{"campagne_texte_sms"};
    // With email back on, both cards show. "en_attente" keeps its tile at 0, and a finished
    // campaign has no cancel button.
    fiches::Campagne finie = terminee();
    finie.email = true;
    QTest::newRow("terminée") << finie << "Email + SMS · Terminée le lundi 5 mai 2025 à 11:30"
                              << QStringList{"destinataires", "envoyes", "recus", "en_attente", "echecs"}
                              << QStringList{"campagne_dupliquer"} << true
                              << QStringList{"campagne_texte_email", "campagne_texte_sms"};
    // No end date, so the state line stops at "Annulée" even though a launch date is known.
    fiches::Campagne annulee = enCours();
    annulee.statut = QStringLiteral("annulee");
    annulee.libelle = QStringLiteral("Annulée");
    // `recus` is still 4, so it is the lack of SMS recipients that takes its tile away here.
    annulee.smsDestinataires = 0;
    annulee.echecs = 0;
    // Above zero, this count brings a fifth kind of tile in place of the failures: "non_envoyes".
    annulee.nonEnvoyes = 3;
    QTest::newRow("annulée sans date")
        << annulee << "SMS · Annulée" << QStringList{"destinataires", "envoyes", "en_attente", "non_envoyes"}
        << QStringList{"campagne_dupliquer"} << true << QStringList{"campagne_texte_sms"};
    // A draft can still be opened on this page by typing its address. It has no recipients, so
    // their section is left out.
    fiches::Campagne brouillon;
    brouillon.statut = QStringLiteral("brouillon");
    brouillon.libelle = QStringLiteral("Brouillon");
    brouillon.destinataires = brouillon.smsDestinataires = brouillon.envoyes = brouillon.recus
        = brouillon.echecs = 0;
    QTest::newRow("brouillon par son adresse")
        << brouillon << "Email + SMS · Brouillon" << QStringList{"destinataires", "envoyes", "en_attente"}
        << QStringList{"campagne_dupliquer"} << false
        << QStringList{"campagne_texte_email", "campagne_texte_sms"};
}

// The header, the tiles that say something, the actions that fit, the texts and the recipients'
// section once there are recipients.
void TstCampagnePage::selonLEtat()
{
    QFETCH(fiches::Campagne, campagne);
    QFETCH(QString, etat);
    QFETCH(QStringList, tuiles);
    QFETCH(QStringList, boutons);
    QFETCH(bool, messages);
    QFETCH(QStringList, textes);
    BancPage banc(campagne);
    banc.ouvrir();
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), campagne.nom);
    QCOMPARE(banc.texte(QStringLiteral("campagne_statut")), campagne.libelle);
    QCOMPARE(banc.etat(), etat);
    QCOMPARE(banc.tuiles(), tuiles);
    QCOMPARE(banc.boutons(), boutons);
    QCOMPARE(banc.trouver(QStringLiteral("campagne_destinataires")) != nullptr, messages);
    QStringList cartes;
    for (const char *cle : {"campagne_texte_email", "campagne_texte_sms"})
        if (banc.trouver(QLatin1String(cle)))
            cartes << QLatin1String(cle);
    QCOMPARE(cartes, textes);
    // The page reads itself again only for a campaign being sent; in the other rows it must be at
    // rest.
    QCOMPARE(banc.page()->suiviActif(), campagne.statut == QLatin1String("en_cours"));
}

// Each recipient: the number as the French read it, the error under it, the failure in the error
// colour, a deleted client; the filter on failures asks for them and says when there are none.
void TstCampagnePage::destinataires()
{
    // One SMS received, one email to a deleted client, and one SMS failed with its reason.
    BancPage banc(terminee(),
        fiches::messages({fiches::message(31, "Camille Morel", true, "+33612345678", "recu", "Reçu"),
            fiches::message(32, "", false, "ancien@exemple.fr", "envoye", "Envoyé"),
            fiches::message(
                33, "Zoé Martin", true, "+33700000000", "echec", "Échec", "Numéro non attribué.")}));
    banc.ouvrir();
    // The recipients come from a request of their own, so their rows are awaited after the page
    // itself.
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_message_33")));
    // "+33612345678" is shown as "06 12 34 56 78": 0 takes the place of +33 and the digits go in
    // pairs.
    QCOMPARE(banc.textes(QStringLiteral("campagne_message_31")),
        (QStringList{"Camille Morel", "06 12 34 56 78", "Reçu"}));
    QCOMPARE(banc.textes(QStringLiteral("campagne_message_32")),
        (QStringList{"Client supprimé", "ancien@exemple.fr", "Envoyé"}));
    // The reason is in the same label as the number, after a line break, so the row still has
    // three texts.
    QCOMPARE(banc.textes(QStringLiteral("campagne_message_33")),
        (QStringList{"Zoé Martin", "07 00 00 00 00\nNuméro non attribué.", "Échec"}));
    // Reads the colour from the palette of the status label; the row asked for must already be on
    // screen.
    const auto couleur = [&](int id) {
        return banc.trouver(QStringLiteral("campagne_message_%1").arg(id))
            ->findChild<QLabel *>(QStringLiteral("campagne_message_statut"))
            ->palette()
            .color(QPalette::WindowText);
    };
    QCOMPARE(couleur(33), CouleursBelvane::clair().erreur);
    QVERIFY(couleur(31) != CouleursBelvane::clair().erreur);
    // The first read carries no status filter at all.
    QVERIFY(!banc.serveur.requetes("GET", cheminMessages).constFirst().parametre(QStringLiteral("statut")));

    banc.toujours("GET", cheminMessages, 200, fiches::messages({}));
    banc.cliquer(QStringLiteral("campagne_messages_echecs"));
    QTRY_COMPARE(banc.texte(QStringLiteral("campagne_messages_vide")), QStringLiteral("Aucun échec."));
    // The failures are selected by the server, through the parameter, and not among the rows
    // already read.
    QCOMPARE(banc.serveur.requetes("GET", cheminMessages).constLast().parametre(QStringLiteral("statut")),
        QStringLiteral("echec"));

    // A success status with a recipient that lacks its fields: the section must show its error
    // instead of a half-empty row.
    banc.toujours("GET", cheminMessages, 200, R"({"data": [{"id": 1}]})");
    banc.cliquer(QStringLiteral("campagne_actualiser"));
    QTRY_COMPARE(
        banc.texte(QStringLiteral("campagne_messages_erreur")), QStringLiteral("Messages indisponibles."));
    // The rest of the page stays.
    QCOMPARE(banc.texte(QStringLiteral("campagne_statut")), QStringLiteral("Terminée"));
}

// Being sent, the campaign and its recipients are read again at each interval, until a read brings
// it finished; a text the user unfolded stays so.
void TstCampagnePage::suiviJusquALaFin()
{
    BancPage banc(enCours());
    banc.ouvrir();
    // `ouvrir` waits for the content only, so the first read of the recipients is awaited here
    // before time moves on.
    QTRY_COMPARE(banc.nombre("GET", QStringLiteral("/campagnes/7/destinataires")), 1);
    QVERIFY(banc.page()->suiviActif());
    // Unfolds the text, which the rebuilt page must remember.
    banc.cliquer(QStringLiteral("campagne_texte_entete"));
    QVERIFY(banc.trouver(QStringLiteral("campagne_texte_corps")));
    // Kept only to be compared with the rebuilt content; it must not be used after the reload,
    // when it may be gone.
    QWidget *avant = banc.trouver(QStringLiteral("campagne_contenu"));
    // One interval of 30 s: the campaign and its recipients each go from one read to two.
    banc.avancer(30s);
    QTRY_COMPARE(banc.nombre("GET", QStringLiteral("/campagnes/7")), 2);
    QTRY_COMPARE(banc.nombre("GET", QStringLiteral("/campagnes/7/destinataires")), 2);
    QVERIFY(banc.page()->suiviActif());
    // Built again from the new read, the page keeps the text the user unfolded.
    // (The new content shows on the turn after the old one hides: wait for it, not for the old to go.)
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_contenu"))
        && banc.trouver(QStringLiteral("campagne_contenu")) != avant);
    QVERIFY(banc.trouver(QStringLiteral("campagne_texte_corps")));
    // And says so to assistive technologies.
    const QAccessible::State entete
        = QAccessible::queryAccessibleInterface(banc.trouver(QStringLiteral("campagne_texte_entete")))
              ->state();
    // The three flags are checked together: a header can be expandable and yet announce the wrong
    // side.
    QVERIFY(entete.expandable && entete.expanded && !entete.collapsed);

    // Scripted before the jump, so the third read is the one that brings the campaign finished.
    banc.toujours("GET", cheminFiche, 200, fiches::donnees(terminee().json()));
    banc.avancer(30s);
    QTRY_COMPARE(banc.texte(QStringLiteral("campagne_statut")), QStringLiteral("Terminée"));
    QCOMPARE(banc.etat(), QStringLiteral("SMS · Terminée le lundi 5 mai 2025 à 11:30"));
    QVERIFY(!banc.page()->suiviActif());
    QVERIFY(!banc.trouver(QStringLiteral("campagne_annuler")));
    // Three more intervals without a read: the count stays at 3, for the opening, the read while
    // sending and the read that ended it.
    banc.avancer(90s);
    QTest::qWait(50);
    QCOMPARE(banc.nombre("GET", QStringLiteral("/campagnes/7")), 3);
}

// A failed read shows the error and the follow-up goes on with the campaign last read; leaving
// the page stops it.
void TstCampagnePage::suiviApresUnEchecEtFermeture()
{
    BancPage banc(enCours());
    banc.ouvrir();
    // Set after the opening, so the page has a campaign in hand when the next read fails.
    banc.toujours("GET", cheminFiche, {.statut = 500, .corps = R"({"message": "Serveur en panne."})"});
    banc.avancer(30s);
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_erreur")));
    QVERIFY(banc.textes(QStringLiteral("campagne_erreur")).contains(QStringLiteral("Serveur en panne.")));
    // The title still has the name, taken from the last read that succeeded.
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), enCours().nom);
    QVERIFY(banc.page()->suiviActif());

    banc.toujours("GET", cheminFiche, 200, fiches::donnees(enCours().json()));
    banc.avancer(30s);
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_contenu")));
    // Three reads: the opening, the one that failed and the one that recovered, without a click
    // from the user.
    QCOMPARE(banc.nombre("GET", QStringLiteral("/campagnes/7")), 3);

    // Destroying the page must stop its interval, or the 90 s below would add reads.
    banc.routeur()->go(QStringLiteral("/campagnes"));
    QTRY_VERIFY(!banc.page());
    banc.avancer(90s);
    QTest::qWait(50);
    QCOMPARE(banc.nombre("GET", QStringLiteral("/campagnes/7")), 3);
}

// "Retour" sends nothing; confirmed, the campaign is cancelled, announced, and read again without
// its cancel button.
void TstCampagnePage::annulation()
{
    // Starts from `enCours` and changes what makes it scheduled; the cancel button is shown in
    // both states.
    fiches::Campagne planifiee = enCours();
    planifiee.statut = QStringLiteral("planifiee");
    planifiee.libelle = QStringLiteral("Programmée");
    planifiee.envoyerLe = QStringLiteral("2025-05-06T08:00:00Z");
    BancPage banc(planifiee);
    // A separate object, for the answer to the cancellation and the read that follows; the bench
    // already holds the scheduled one as JSON.
    fiches::Campagne annulee = planifiee;
    annulee.statut = QStringLiteral("annulee");
    annulee.libelle = QStringLiteral("Annulée");
    annulee.termineeLe = QStringLiteral("2025-05-04T08:00:00Z");
    banc.serveur.repondre(
        "POST", cheminFiche + QStringLiteral("/annuler"), 200, fiches::donnees(annulee.json()));
    banc.ouvrir();

    banc.cliquer(QStringLiteral("campagne_annuler"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("confirmer_retour")));
    QCOMPARE(banc.texte(QStringLiteral("confirmer_titre")), QStringLiteral("Annuler la campagne ?"));
    banc.cliquer(QStringLiteral("confirmer_retour"));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("confirmer_retour")));
    // Time for a wrongly sent request to arrive before the count of 0 is read.
    QTest::qWait(50);
    QCOMPARE(banc.nombre("POST", QStringLiteral("/campagnes/7/annuler")), 0);

    // The page reads the campaign again after cancelling. The route must give the cancelled one
    // before the confirmation, or that read would bring back "Programmée" and its button.
    banc.toujours("GET", cheminFiche, 200, fiches::donnees(annulee.json()));
    banc.cliquer(QStringLiteral("campagne_annuler"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_confirmer_annulation")));
    banc.cliquer(QStringLiteral("campagne_confirmer_annulation"));
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Campagne annulée."));
    QCOMPARE(banc.nombre("POST", QStringLiteral("/campagnes/7/annuler")), 1);
    QTRY_COMPARE(banc.texte(QStringLiteral("campagne_statut")), QStringLiteral("Annulée"));
    QVERIFY(!banc.trouver(QStringLiteral("campagne_annuler")));
}

// At once, without a question: the copy opens in the wizard.
void TstCampagnePage::duplication()
{
    BancPage banc(terminee());
    fiches::Campagne copie = terminee();
    // An id different from 7, so the address opened can only come from the answer.
    copie.id = 42;
    copie.statut = QStringLiteral("brouillon");
    copie.libelle = QStringLiteral("Brouillon");
    banc.serveur.repondre(
        "POST", cheminFiche + QStringLiteral("/dupliquer"), 201, fiches::donnees(copie.json()));
    banc.ouvrir();
    banc.cliquer(QStringLiteral("campagne_dupliquer"));
    // Waits for the move to the copy; the announcement must have survived the change of page.
    QTRY_COMPARE(banc.location(), QStringLiteral("/campagnes/42/modifier"));
    QCOMPARE(banc.annonce(), QStringLiteral("Copie créée : vous pouvez la modifier."));
    QVERIFY(!banc.trouver(QStringLiteral("confirmer_retour")));
}

// A refusal shows the server's own message. The second row has a success status but a campaign
// without its fields, so it counts as a failure and gets the generic message.
void TstCampagnePage::refus_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("annonce");
    QTest::newRow("refus du serveur")
        << 409 << QByteArray(R"({"message": "Déjà envoyée."})") << "Déjà envoyée.";
    QTest::newRow("réponse illisible")
        << 201 << QByteArray(R"({"data": {"id": 1}})") << "Une erreur est survenue.";
}

// The message in the error tone, the page as it was and the buttons back.
void TstCampagnePage::refus()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, annonce);
    BancPage banc(terminee());
    banc.serveur.repondre("POST", cheminFiche + QStringLiteral("/dupliquer"), statut, corps);
    banc.ouvrir();
    banc.cliquer(QStringLiteral("campagne_dupliquer"));
    QTRY_COMPARE(banc.annonce(), annonce);
    // No copy was obtained, so the page must not have moved.
    QCOMPARE(banc.location(), QStringLiteral("/campagnes/7"));
    // The button comes back once the answer is handled; the page must then no longer be busy.
    QTRY_VERIFY(banc.actif(QStringLiteral("campagne_dupliquer")));
    QVERIFY(!banc.page()->occupe());
}

QTEST_MAIN(TstCampagnePage)
#include "tst_campagne_page.moc"
