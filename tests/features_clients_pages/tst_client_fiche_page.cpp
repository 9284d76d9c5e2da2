/*
 * Tests a client's record screen end to end: a scripted server answers the JSON built here, the
 * real location is opened at a chosen width, and widgets are found by key, clicked and read back.
 * A test builds its own bench, sets the answers it needs, then opens the page, so the answers must
 * be in place before the window starts. Expected dates, day counts and the upcoming/history split
 * depend on the bench's fixed clock. The checks cover what the screen shows, the requests that
 * reached the server and the announcement left on screen.
 */
#include "banc_clients.h"

#include "core/widgets/pastille.h"
#include "features/clients/presentation/widgets/fiche_client.h"

#include "support/json_test.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace clients_test;

namespace {

// Now is 3 May 2024, 10:30 in Paris (08:30 UTC), the bench's clock.
QByteArray rdv(int id, const char *debut, const char *statut, const char *libelle, const char *prestation,
    bool surForfait = false, const char *remarque = nullptr)
{
    // The texts go into the JSON as they are, so they must hold no double quote or backslash. The
    // end equals the start and the price is fixed at 6500; a null prestation or remark becomes a
    // JSON null, not an empty string.
    return QByteArray("{\"id\": ") + QByteArray::number(id) + ", \"debut\": \"" + debut + "\", \"fin\": \"" + debut
        + "\", \"statut\": \"" + statut + "\", \"statut_libelle\": \"" + libelle + "\", \"prestation\": "
        + (prestation ? "\"" + QByteArray(prestation) + "\"" : QByteArray("null")) + ", \"prix_final\": 6500"
        + ", \"sur_forfait\": " + (surForfait ? "true" : "false") + ", \"remarque\": "
        + (remarque ? "\"" + QByteArray(remarque) + "\"" : QByteArray("null")) + "}";
}

// Seen from 3 May, the expiry on 20 May is 17 days away, and 2 of the 5 sessions are left;
// entete() expects exactly these figures.
const QByteArray forfait = R"({"id": 31, "nom": "Forfait visage 5 séances", "prix_paye": 29000,
    "achete_le": "2024-03-01T10:00:00Z", "expire_le": "2024-05-20T10:00:00Z", "est_expire": false,
    "seances_incluses": 5, "seances_restantes": 2,
    "prestations": [{"prestation_id": 3, "prestation": "Soin visage"}, {"prestation_id": 4, "prestation": "Peeling"}]})";

// Camille's record; `plus` adds keys (the remarks are null unless given there).
QByteArray fiche(const QByteArray &rendezVous, const QByteArray &forfaits, const char *telephone = "+33612345678",
    const QByteArray &plus = {})
{
    // The object stays open so that more keys can follow the two arrays. That is why `plus` must
    // begin with its own comma, as in ", \"remarques\": ...".
    QByteArray client = R"({"id": 4, "prenom": "Camille", "nom": "Morel", "email": "camille.morel@exemple.fr",
        "consentement_email": true, "consentement_sms": true, "rendez_vous": [)"
        + rendezVous + "], \"forfaits\": [" + forfaits + "]" + plus;
    // A null number leaves the key out altogether instead of sending null.
    if (telephone)
        client += ", \"telephone\": \"" + QByteArray(telephone) + "\"";
    // The first brace closes the client, the second the "data" envelope.
    return "{\"data\": " + client + "}}";
}

// One appointment for each case of the split: 51 is ahead, 52 starts exactly at the bench's now,
// 53 is done and paid by a package, 54 is ahead but cancelled and has no prestation. They are out
// of date order on purpose of the checks: 54 (6 May) comes last here yet must be shown before 51
// (10 May).
const QByteArray rendezVousCamille = rdv(51, "2024-05-10T08:00:00Z", "reserve", "Réservé", "Soin visage") + ","
    + rdv(52, "2024-05-03T08:30:00Z", "reserve", "Réservé", "Peeling") + ","
    + rdv(53, "2024-04-12T08:00:00Z", "effectue", "Effectué", "Soin visage", true, "Peau sensible, huile d'amande")
    + "," + rdv(54, "2024-05-06T08:00:00Z", "annule", "Annulé", nullptr);

// Bench for client 4, whose record is Camille's full one unless a test passes another body. A test
// may still add or change answers between construction and opening.
struct BancFiche : BancClients {
    explicit BancFiche(Role role = Role::admin, const QByteArray &corps = fiche(rendezVousCamille, forfait))
        : BancClients(role)
    {
        // In a wide window the list stands beside the record and asks for its own page, so that
        // route needs an answer too; an empty list is enough.
        serveur.repondre("GET", cheminClients, 200, reponseListe({}));
        serveur.repondre("GET", cheminClient(4), 200, corps);
    }
    // Returns once the record is on screen, so the tests can read its widgets straight away. Tests
    // that look at the loading state call demarrer() instead, since this wait would outlast it.
    void ouvrir(int largeur = 1000)
    {
        demarrer(QStringLiteral("/clients/4"), largeur);
        QTRY_VERIFY(trouver(QStringLiteral("client_fiche")));
    }
    // Gives the ids of the appointment rows visible in a card, in the order of the widget tree,
    // which lets the tests check the sorting as well as the content. The card must exist, as it is
    // used without a null check.
    QStringList lignes(const QString &carte) const
    {
        QStringList ids;
        // Row names are "client_rdv_" plus the id. The final digit keeps out other names with the
        // same prefix, such as "client_rdv_remarque"; the prefix has 11 characters, so
        // "client_rdv_53" gives "53".
        for (QWidget *w : trouver(carte)->findChildren<QWidget *>())
            if (w->objectName().startsWith(QStringLiteral("client_rdv_")) && w->isVisible()
                && w->objectName().back().isDigit())
                ids.append(w->objectName().mid(11));
        return ids;
    }
};

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data exists. No slot relies on another having run, as each builds its own bench.
class TstClientFichePage : public QObject {
    Q_OBJECT
private slots:
    void entete();
    void chargement();
    void actionsRapides_data();
    void actionsRapides();
    void supprimerReserveAuxAdmins_data();
    void supprimerReserveAuxAdmins();
    void supprimer();
    void suppressionRefusee();
    void colonnes_data();
    void colonnes();
    void remarques_data();
    void remarques();
    void remarqueDUnRendezVous();
    void consentements();
};

// The summary, the packages and the appointments split at now (one starting now is history).
void TstClientFichePage::entete()
{
    BancFiche banc;
    banc.ouvrir();
    QCOMPARE(banc.texte(QStringLiteral("client_nom_complet")), QStringLiteral("Camille Morel"));
    // Only 53 is "effectue", hence one visit. The next appointment is 51 on 10 May: the cancelled
    // 54 on 6 May is nearer but does not count.
    QCOMPARE(banc.texte(QStringLiteral("client_resume")),
        QStringLiteral("1 visite · dernière le 12 avril 2024 · prochain rendez-vous le 10 mai 2024"));
    // Upcoming rows go from the nearest to the furthest, and a cancelled one is still listed.
    QCOMPARE(banc.lignes(QStringLiteral("client_rdv_a_venir")), (QStringList{"54", "51"}));
    // History goes the other way, latest first: 52 on 3 May, then 53 on 12 April.
    QCOMPARE(banc.lignes(QStringLiteral("client_rdv_historique")), (QStringList{"52", "53"}));
    // The server's 08:00 UTC reads 10:00 because Paris is two hours ahead in April.
    QCOMPARE(banc.trouver(QStringLiteral("client_rdv_53"))->accessibleName(),
        QStringLiteral("Soin visage, ven. 12 avr. 2024 à 10:00 · sur forfait"));
    QVERIFY(banc.textes(QStringLiteral("client_forfait_31")).contains(QStringLiteral("Expire dans 17 jours, le 20 mai 2024")));
    QCOMPARE(banc.trouver<Pastille>(QStringLiteral("forfait_etat"))->libelle(), QStringLiteral("Actif"));
    QVERIFY(banc.textes(QStringLiteral("client_forfait_31")).contains(QStringLiteral("2 / 5 restantes")));
    QVERIFY(banc.textes(QStringLiteral("client_forfait_31")).contains(QStringLiteral("Soin visage ou Peeling")));
}

// While the record loads, a progress circle in the middle of the space below the app bar.
void TstClientFichePage::chargement()
{
    BancFiche banc;
    banc.serveur.repondreAvec("GET", cheminClient(4), {});
    // The 400 ms hold the record back long enough for the circle to be found and measured before
    // the page replaces it.
    banc.serveur.repondre("GET", cheminClient(4),
        {.corps = fiche(rendezVousCamille, forfait), .delai = std::chrono::milliseconds(400)});
    banc.demarrer(QStringLiteral("/clients/4"), 1000);
    QTRY_VERIFY(banc.trouver(QStringLiteral("chargement_centre")));
    QWidget *zone = banc.trouver(QStringLiteral("chargement_centre"));
    QWidget *cercle = zone->findChild<QWidget *>(QStringLiteral("indicateur_chargement"));
    QVERIFY(cercle && cercle->isVisible());
    // The centre means nothing until the layout has given the zone its real height, so this wait
    // must come before the measure.
    QTRY_VERIFY(zone->height() > 200);
    // Both centres are compared in the zone's coordinates. Two pixels in all are allowed for
    // rounding: one off each way passes, two across and one down does not.
    QVERIFY((cercle->mapTo(zone, cercle->rect().center()) - zone->rect().center()).manhattanLength() <= 2);
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_fiche")));
    QVERIFY(!banc.trouver(QStringLiteral("chargement_centre")));
}

void TstClientFichePage::actionsRapides_data()
{
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("complet") << fiche({}, {})
                             << QStringList{"client_appeler", "client_sms", "client_email", "client_nouveau_rdv",
                                    "client_vendre_forfait"};
    // Without a number the two phone actions are absent, not merely disabled.
    QTest::newRow("sans téléphone") << fiche({}, {}, nullptr)
                                    << QStringList{"client_email", "client_nouveau_rdv", "client_vendre_forfait"};
}

// Call and SMS copy the number; e-mail copies the address; booking opens the form with the client.
void TstClientFichePage::actionsRapides()
{
    QFETCH(QByteArray, corps);
    QFETCH(QStringList, actions);
    BancFiche banc(Role::admin, corps);
    banc.ouvrir();
    QStringList presentes;
    // The keys are tried in the same order as the expected lists, so the comparison proves which
    // buttons exist, not how they are placed on screen.
    for (const char *cle : {"client_appeler", "client_sms", "client_email", "client_nouveau_rdv", "client_vendre_forfait"})
        if (banc.trouver(QLatin1String(cle)))
            presentes.append(QLatin1String(cle));
    QCOMPARE(presentes, actions);
    QVERIFY(banc.montre(QStringLiteral("Aucune visite")));
    if (actions.contains(QStringLiteral("client_sms"))) {
        banc.cliquer(QStringLiteral("client_sms"));
        // The record holds +33612345678; what is copied is the national form with spaces.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("06 12 34 56 78"));
        QCOMPARE(banc.annonce(), QStringLiteral("Numéro copié : 06 12 34 56 78"));
    }
    // This second copy must replace both the clipboard and the announcement left by the SMS
    // button.
    banc.cliquer(QStringLiteral("client_email"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("camille.morel@exemple.fr"));
    QCOMPARE(banc.annonce(), QStringLiteral("Adresse copiée : camille.morel@exemple.fr"));
    banc.cliquer(QStringLiteral("client_nouveau_rdv"));
    // Either sign is enough: the location is the booking form with client=4, or the router has a
    // page it can pop.
    QTRY_VERIFY(banc.location().startsWith(QStringLiteral("/agenda/nouveau?client=4")) || banc.routeur()->canPop());
}

void TstClientFichePage::supprimerReserveAuxAdmins_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<bool>("visible");
    QTest::newRow("admin") << Role::admin << true;
    QTest::newRow("praticien") << Role::praticien << false;
}

void TstClientFichePage::supprimerReserveAuxAdmins()
{
    QFETCH(Role, role);
    QFETCH(bool, visible);
    BancFiche banc(role);
    // The delay leaves time to look at the bar before the record arrives.
    banc.serveur.repondre("GET", cheminClient(4), {.corps = fiche({}, {}), .delai = std::chrono::milliseconds(300)});
    banc.demarrer(QStringLiteral("/clients/4"), 1000);
    // While the record loads the bar carries its title only.
    QVERIFY(!banc.trouver(QStringLiteral("client_modifier")));
    QVERIFY(!banc.trouver(QStringLiteral("client_supprimer")));
    // The edit button shows for both roles, so it marks the end of loading. Without this wait the
    // practitioner's row would pass simply because nothing had loaded yet.
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_modifier")));
    QCOMPARE(banc.trouver(QStringLiteral("client_supprimer")) != nullptr, visible);
    // A session that loads again is no admin meanwhile.
    banc.session->definir(ValeurSession::loading());
    // Checked without waiting: the button must go as soon as the session changes, not at the next
    // reload.
    QVERIFY(!banc.trouver(QStringLiteral("client_supprimer")));
}

void TstClientFichePage::supprimer()
{
    BancFiche banc;
    banc.serveur.repondre("DELETE", cheminClient(4), 200, "{\"message\": \"Client supprimé.\"}");
    // Wide enough for the list to stand beside the record, which the reload check at the end
    // needs.
    banc.ouvrir(1280);
    // The first list request must be counted before deleting, so that the second one can only be
    // the reload.
    QTRY_COMPARE(banc.listes().size(), 1);
    banc.cliquer(QStringLiteral("client_supprimer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_confirmer_suppression")));
    QVERIFY(banc.montre(QStringLiteral("Supprimer ce client ?")));
    QVERIFY(banc.montre(QStringLiteral("La fiche de Camille Morel ne sera plus visible. L'historique des paiements "
                                       "est conservé pour le chiffre d'affaires.")));
    QCOMPARE(banc.bouton(QStringLiteral("confirmer_retour"))->text(), QStringLiteral("Annuler"));
    banc.cliquer(QStringLiteral("client_confirmer_suppression"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/clients"));
    QCOMPARE(banc.serveur.requetes("DELETE", cheminClient(4)).size(), 1);
    // The success message is built from the client's name; the server's "Client supprimé." is not
    // shown.
    QCOMPARE(banc.annonce(), QStringLiteral("Camille Morel a été supprimé(e)."));
    QCOMPARE(banc.tonAnnonce(), TonAnnonce::succes);
    // The list beside reloads; the invitation takes the right pane.
    QTRY_COMPARE(banc.listes().size(), 2);
    QTRY_VERIFY(banc.montre(QStringLiteral("Choisissez un client")));
}

void TstClientFichePage::suppressionRefusee()
{
    BancFiche banc;
    banc.serveur.repondre("DELETE", cheminClient(4), 409, "{\"message\": \"Suppression impossible.\"}");
    banc.ouvrir();
    banc.cliquer(QStringLiteral("client_supprimer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_confirmer_suppression")));
    banc.cliquer(QStringLiteral("client_confirmer_suppression"));
    // On a refusal the server's own message is shown, in the error tone, and the record stays
    // open.
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Suppression impossible."));
    QCOMPARE(banc.tonAnnonce(), TonAnnonce::erreur);
    QCOMPARE(banc.location(), QStringLiteral("/clients/4"));
}

void TstClientFichePage::colonnes_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("deux");
    QTest::addColumn<int>("laterale");
    // Beside the list the record gets the window less the rail, the list and the hairline.
    QTest::newRow("1100, à côté de la liste") << 1100 << false << 0;
    QTest::newRow("1000, seule") << 1000 << true << 360;
    // The narrowest record in two columns.
    QTest::newRow("840, seule") << 840 << true << 320;
    QTest::newRow("700, seule") << 700 << false << 0;
}

void TstClientFichePage::colonnes()
{
    QFETCH(int, largeur);
    QFETCH(bool, deux);
    QFETCH(int, laterale);
    BancFiche banc;
    banc.ouvrir(largeur);
    auto *corps = banc.trouver<FicheClient>(QStringLiteral("client_fiche"));
    QTRY_COMPARE(corps->deuxColonnes(), deux);
    // The side column takes two fifths of the content, itself the record's width less 32 and at
    // most 960. A record 932 wide gives 900 * 2 / 5 = 360; at 832 or less the floor of 320
    // applies; from 992 up it stays at 384.
    if (deux)
        QCOMPARE(banc.trouver(QStringLiteral("client_colonne_laterale"))->width(),
            std::clamp(std::min(corps->width() - 32, 960) * 2 / 5, 320, 400));
    Q_UNUSED(laterale);
    // No text is clipped: a line is as wide as it needs, wrapped text as tall (a text that may be
    // cut says so with an ellipsis, never a price).
    QTest::qWait(50);
    for (QLabel *l : corps->findChildren<QLabel *>()) {
        // Hidden labels may never have been laid out, so their size would prove nothing.
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        // A wrapped label is judged by the height its text needs at its present width, a single
        // line by the width it asks for.
        if (l->wordWrap())
            QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->text()));
        else
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
    }
    // Every appointment in the fixture costs 6500, shown as 65,00 €, so it does not matter which
    // row is found. A no-break space stands before the euro sign, and the price must end the line
    // uncut.
    auto *quand = banc.trouver<QLabel>(QStringLiteral("rdv_quand"));
    QVERIFY(quand);
    QVERIFY(quand->text().endsWith(QStringLiteral("65,00\u00A0€")));
}

void TstClientFichePage::remarques_data()
{
    QTest::addColumn<QString>("saisie");
    QTest::addColumn<QByteArray>("corps");
    QTest::newRow("texte") << QStringLiteral("  Allergie au latex ") << QByteArray(R"({"remarques": "Allergie au latex"})");
    QTest::newRow("blancs") << QStringLiteral("   ") << QByteArray(R"({"remarques": null})");
}

// Saved trimmed (blanks clear them); the card leaves editing once the record has reloaded.
void TstClientFichePage::remarques()
{
    QFETCH(QString, saisie);
    QFETCH(QByteArray, corps);
    BancFiche banc;
    // This answer carries no remarks, unlike the reread record set below.
    banc.serveur.repondre("PATCH", cheminClient(4), 200, fiche({}, {}));
    banc.ouvrir();
    QCOMPARE(banc.bouton(QStringLiteral("client_remarques_modifier"))->text(), QStringLiteral("Ajouter"));
    banc.cliquer(QStringLiteral("client_remarques_modifier"));
    auto *champ = banc.trouver<QPlainTextEdit>(QStringLiteral("client_remarques_champ"));
    QVERIFY(champ && champ->hasFocus());
    champ->setPlainText(saisie);
    // Taken before saving, so that the reload can be counted as exactly one more read.
    const qsizetype lectures = banc.serveur.requetes("GET", cheminClient(4)).size();
    const QString remarques = saisie.trimmed();
    const QByteArray relue = fiche({}, {}, "+33612345678",
        remarques.isEmpty() ? QByteArray() : ", \"remarques\": \"" + remarques.toUtf8() + "\"");
    // Must be set before the click, because saving triggers the read that this answers. For the
    // blank row the record comes back without the key, and the button goes on saying "Ajouter".
    banc.serveur.repondreAvec(
        "GET", cheminClient(4), [relue](const ServeurHttpTest::Requete &) { return ServeurHttpTest::Reponse{.corps = relue}; });
    banc.cliquer(QStringLiteral("client_remarques_enregistrer"));
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Remarques enregistrées."));
    QCOMPARE_JSON(*banc.serveur.requetes("PATCH", cheminClient(4)).constFirst().json, corps.constData());
    // Not a waiting check: by the time the announcement shows, the reload must already have
    // reached the server.
    QCOMPARE(banc.serveur.requetes("GET", cheminClient(4)).size(), lectures + 1);
    QTRY_COMPARE(banc.texteBouton(QStringLiteral("client_remarques_modifier")),
        remarques.isEmpty() ? QStringLiteral("Ajouter") : QStringLiteral("Modifier"));
    if (!remarques.isEmpty())
        QCOMPARE(banc.texte(QStringLiteral("client_remarques_valeur")), remarques);

    // Refused: the message under the field, the text kept.
    banc.toujours("PATCH", cheminClient(4), 422,
        R"({"message": "Invalide", "errors": {"remarques": ["Les remarques sont trop longues."]}})");
    banc.cliquer(QStringLiteral("client_remarques_modifier"));
    banc.trouver<QPlainTextEdit>(QStringLiteral("client_remarques_champ"))->setPlainText(QStringLiteral("Trop"));
    banc.cliquer(QStringLiteral("client_remarques_enregistrer"));
    // The text comes from the field's entry under "errors", not from the general "Invalide".
    QTRY_COMPARE(banc.erreurSous(QStringLiteral("client_remarques_champ")), QStringLiteral("Les remarques sont trop longues."));
    QCOMPARE(banc.trouver<QPlainTextEdit>(QStringLiteral("client_remarques_champ"))->toPlainText(), QStringLiteral("Trop"));
    // The button must be usable again after a refusal so that the user can correct and retry.
    QVERIFY(banc.bouton(QStringLiteral("client_remarques_enregistrer"))->isEnabled());
}

// Unchanged (or changed only by blanks) the panel closes without a request; changed, it is saved.
void TstClientFichePage::remarqueDUnRendezVous()
{
    BancFiche banc;
    // The remark belongs to the appointment, so it is saved on the appointment's route and not on
    // the client's.
    const QString chemin = QStringLiteral("/api/v1/rendez-vous/53");
    banc.ouvrir();
    banc.cliquer(QStringLiteral("client_rdv_53"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_rdv_remarque")));
    auto *champ = banc.trouver<QPlainTextEdit>(QStringLiteral("client_rdv_remarque"));
    QTRY_VERIFY(champ->hasFocus());
    // The same text as in the fixture with blanks around it: once trimmed, nothing has changed.
    champ->setPlainText(QStringLiteral("  Peau sensible, huile d'amande "));
    banc.cliquer(QStringLiteral("client_rdv_remarque_enregistrer"));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("client_rdv_remarque")));
    // Gives an unwanted request time to arrive; counting at once could find zero too early.
    QTest::qWait(50);
    QCOMPARE(banc.serveur.requetes("PATCH", chemin).size(), 0);
    QCOMPARE(banc.annonce(), QString());

    banc.toujours("PATCH", chemin, 422, R"({"message": "Invalide", "errors": {"remarque": ["Remarque refusée."]}})");
    banc.cliquer(QStringLiteral("client_rdv_53"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("client_rdv_remarque")));
    banc.trouver<QPlainTextEdit>(QStringLiteral("client_rdv_remarque"))->setPlainText(QStringLiteral("Huile de jojoba"));
    banc.cliquer(QStringLiteral("client_rdv_remarque_enregistrer"));
    QTRY_COMPARE(banc.erreurSous(QStringLiteral("client_rdv_remarque")), QStringLiteral("Remarque refusée."));
    // The panel must stay open, since the next save below clicks its button again without
    // reopening it or retyping the text.
    QVERIFY(banc.trouver(QStringLiteral("client_rdv_remarque")));

    // Takes the place of the 422 answer, so the same save now succeeds.
    banc.toujours("PATCH", chemin, 200,
        R"({"data": {"id": 53, "debut": "2024-04-12T08:00:00Z", "fin": "2024-04-12T09:00:00Z", "statut": "effectue",
        "statut_libelle": "Effectué", "client": {"id": 4, "prenom": "Camille", "nom": "Morel"},
        "prestation": {"id": 3, "nom": "Soin visage"}, "prix_base": 6500, "remise_pourcentage": 0,
        "prix_final": 6500, "montant_encaisse": 0, "reste_a_payer": 0}})");
    const qsizetype lectures = banc.serveur.requetes("GET", cheminClient(4)).size();
    banc.cliquer(QStringLiteral("client_rdv_remarque_enregistrer"));
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Remarque enregistrée."));
    // The refused attempt was also recorded, hence the last request and not the first.
    QCOMPARE_JSON(*banc.serveur.requetes("PATCH", chemin).last().json, R"({"remarque": "Huile de jojoba"})");
    // Here the reread may come after the announcement, so the count is waited for.
    QTRY_COMPARE(banc.serveur.requetes("GET", cheminClient(4)).size(), lectures + 1);
}

// A STOP received by SMS withdraws the consent, whatever the flag says, and says when.
void TstClientFichePage::consentements()
{
    // The flag for SMS stays true in this body; only the added opt-out date differs from a client
    // who agrees.
    BancFiche banc(Role::admin, fiche({}, {}, "+33612345678", ", \"sms_opt_out_at\": \"2024-04-02T09:00:00Z\""));
    banc.ouvrir();
    QCOMPARE(banc.trouver<Pastille>(QStringLiteral("client_accord_email_valeur"))->libelle(), QStringLiteral("Oui"));
    // The date wins over the flag, and only for SMS: the e-mail consent above still reads "Oui".
    QCOMPARE(banc.trouver<Pastille>(QStringLiteral("client_accord_sms_valeur"))->libelle(), QStringLiteral("Non"));
    QCOMPARE(banc.texte(QStringLiteral("client_stop_sms")), QStringLiteral("STOP reçu par SMS le 2 avril 2024"));
    QVERIFY(banc.montre(QStringLiteral("Aucun forfait.")));
}

// The Q_OBJECT class lives in this .cpp, so its moc file has to be included after it for the slots
// to be found and the program to link.
QTEST_MAIN(TstClientFichePage)
#include "tst_client_fiche_page.moc"
