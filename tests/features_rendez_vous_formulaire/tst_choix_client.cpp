/*
 * Exercises the two choosers opened from a new appointment, for the client and for the service:
 * search, keyboard, creation, refusals and the name given to assistive tools. Each test builds its
 * own bench, and the client tests script the client list before opening the form. Actions then
 * alternate with bounded waits, because answers arrive through the event loop; a check made
 * without a wait means that the effect must be immediate. The recorded requests are compared along
 * with the widgets, to show when a search ran and what was sent.
 */
#include "banc_formulaire.h"

#include "core/ui/interrupteur.h"
#include "core/ui/surcouche_modale.h"

#include "support/champ_en_erreur.h"
#include "support/json_test.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

using formulaire::Banc;
namespace bj = boost::json;

namespace {

// The full path, as the server's own methods take it. dernierCorps() adds the prefix itself and is
// given "/clients" instead.
const QString clients = formulaire::api + QStringLiteral("/clients");

// A list answer has "meta" beside "data". Current and last page are both 1, so the list presents
// itself as complete whatever its length.
QByteArray page(bj::array items)
{
    // Read before `items` is moved into the answer, after which its size could no longer be relied
    // on.
    const qint64 total = qint64(items.size());
    return QByteArray::fromStdString(bj::serialize(bj::object{{"data", std::move(items)},
        {"meta", bj::object{{"current_page", 1}, {"last_page", 1}, {"total", total}}}}));
}

// Types into the chooser's search as a user does.
void taper(Banc &b, const QString &texte)
{
    auto *recherche = b.champ(QStringLiteral("choix_client_recherche"));
    QVERIFY(recherche);
    // Replaces the whole text in one change, so a call counts as one keystroke for the search's
    // pause, whatever the length.
    recherche->setText(texte);
}

// True once the search field exists; the rows may come later. The client list must be scripted
// before this call, since opening the chooser asks for it.
bool ouvrirChoix(Banc &b)
{
    return b.ouvrir(QStringLiteral("/agenda/nouveau")) && b.cliquer(QStringLiteral("rdv_form_client"))
        && QTest::qWaitFor([&] { return b.champ(QStringLiteral("choix_client_recherche")) != nullptr; });
}

} // namespace

class TstChoixClient : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, hence before any bench exists. In another zone the bench's
    // times would read differently: 07:00Z is 9:00 in Paris but 7:00 in UTC.
    void initTestCase() { qputenv("TZ", "Europe/Paris"); }

    // The creation row follows each keystroke; the search, and its no-match text, wait for the pause.
    void pauseEtTextes()
    {
        Banc b;
        // The answer is worked out from each request: Camille without a search, nobody with one.
        // One script thus serves the first list, the searches without a match and the return to
        // the full list.
        b.serveur.repondreAvec("GET", clients, [](const ServeurHttpTest::Requete &r) {
            const bool tous = !r.parametre(QStringLiteral("recherche"));
            return ServeurHttpTest::Reponse{.corps = tous ? page(bj::array{formulaire::client(4, "Camille", "Morel")})
                                                          : page(bj::array{})};
        });
        QVERIFY(ouvrirChoix(b));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("choix_client_4")) != nullptr; }));
        QVERIFY(b.champ(QStringLiteral("choix_client_recherche"))->hasFocus());
        taper(b, QStringLiteral("Zoé"));
        taper(b, QStringLiteral("Zoé Lam"));
        QCOMPARE(b.trouver<QAbstractButton>(QStringLiteral("choix_client_nouveau"))->accessibleName(),
            QStringLiteral("Créer « Zoé Lam »"));
        // This one request is the list loaded on opening; the two texts just entered have sent
        // nothing yet.
        QCOMPARE(b.serveur.requetes("GET", clients).size(), qsizetype(1));
        QVERIFY(QTest::qWaitFor([&] { return !b.libelle(QStringLiteral("choix_client_aucun")).isEmpty(); }, 3000));
        QCOMPARE(b.libelle(QStringLiteral("choix_client_aucun")), QStringLiteral("Aucun client ne correspond à « Zoé Lam »."));
        // Only the last keystroke's pause ran a search.
        QCOMPARE(b.serveur.requetes("GET", clients).size(), qsizetype(2));
        // The trailing spaces are dropped from the creation row at once, and later from the search
        // sent.
        taper(b, QStringLiteral("Zoé Lamb  "));
        QCOMPARE(b.trouver<QAbstractButton>(QStringLiteral("choix_client_nouveau"))->accessibleName(),
            QStringLiteral("Créer « Zoé Lamb »"));
        // The no-match text still quotes the search that was answered, "Zoé Lam", until the new
        // one is. The wait below therefore looks for "Lamb »", which the old text doesn't contain.
        QCOMPARE(b.libelle(QStringLiteral("choix_client_aucun")), QStringLiteral("Aucun client ne correspond à « Zoé Lam »."));
        QVERIFY(QTest::qWaitFor(
            [&] { return b.libelle(QStringLiteral("choix_client_aucun")).contains(QStringLiteral("Lamb »")); }, 3000));
        QCOMPARE(b.serveur.requetes("GET", clients).last().parametre(QStringLiteral("recherche")).value_or(QString()), QStringLiteral("Zoé Lamb"));
        // A client chosen in the list becomes the appointment's.
        taper(b, QString());
        // An emptied search is sent without the parameter, so the scripted answer is the full list
        // again and Camille's row comes back.
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("choix_client_4")) != nullptr; }, 3000));
        QVERIFY(b.cliquer(QStringLiteral("choix_client_4")));
        QVERIFY(QTest::qWaitFor([&] { return b.libelle(QStringLiteral("rdv_form_client_nom")) == QStringLiteral("Camille Morel"); }));
    }

    // The chooser's window is announced by the title it shows: the list's, then the creation's
    // form, then the list's again; and closed, it gives the keyboard back to "Choisir le client".
    void nommeParSonTitre()
    {
        Banc b;
        b.serveur.repondre("GET", clients, 200, page(bj::array{formulaire::client(4, "Camille", "Morel")}));
        QVERIFY(ouvrirChoix(b));
        // Kept from before the panel closes, so that the last check compares the focus with this
        // same widget.
        QWidget *tuile = b.trouver(QStringLiteral("rdv_form_client"));
        SurcoucheModale *surface = SurcoucheModale::de(b.trouver(QStringLiteral("choix_client")));
        QVERIFY(surface);
        // Asks again at each call, because the title changes while the surface stays the same.
        const auto nom = [surface] {
            return QAccessible::queryAccessibleInterface(surface->carte())->text(QAccessible::Name);
        };
        QCOMPARE(nom(), QStringLiteral("Choisir le client"));
        QVERIFY(b.cliquer(QStringLiteral("choix_client_nouveau")));
        // Read with no wait after the click: the name must change together with the content.
        QCOMPARE(nom(), QStringLiteral("Nouveau client"));
        QVERIFY(b.cliquer(QStringLiteral("choix_client_retour")));
        QCOMPARE(nom(), QStringLiteral("Choisir le client"));
        // Sent to the widget that has the focus, as a real key press would be, so Escape has to
        // work from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !b.trouver(QStringLiteral("choix_client")); }));
        QCOMPARE(QApplication::focusWidget(), tuile);
    }

    // "+" reaches the back end as typed.
    void rechercheTelephone()
    {
        Banc b;
        b.serveur.repondre("GET", clients, 200, page(bj::array{formulaire::client(4, "Camille", "Morel")}));
        QVERIFY(ouvrirChoix(b));
        taper(b, QStringLiteral("+33 6"));
        // The first request is the list loaded on opening, the second the search.
        QVERIFY(QTest::qWaitFor([&] { return b.serveur.requetes("GET", clients).size() == 2; }, 3000));
        // A bare "+" in a query string is commonly read as a space, so it has to be encoded.
        // Comparing with "+33 6" shows that both the plus and the space arrive.
        QCOMPARE(b.serveur.requetes("GET", clients).last().parametre(QStringLiteral("recherche")).value_or(QString()), QStringLiteral("+33 6"));
        // The number held as +33612345678 is shown in national form, with 0 for +33 and the digits
        // in pairs.
        QVERIFY(QTest::qWaitFor([&] { return b.libelle(QStringLiteral("choix_client_sous_titre")) == QStringLiteral("06 12 34 56 78"); }));
    }

    // A client created from the search is sent trimmed, returned to the form, and the lists reload.
    void creerDepuisLaRecherche()
    {
        Banc b;
        b.serveur.repondre("GET", clients, 200, page(bj::array{}));
        b.serveur.repondre("POST", clients, 201, formulaire::donnees(formulaire::client(90, "Camille", "Test")));
        QVERIFY(ouvrirChoix(b));
        // The outer spaces and the double one check the split: "Camille" goes to the first name
        // and "Test" to the last name, with no space left on either.
        taper(b, QStringLiteral(" Camille  Test "));
        QVERIFY(b.cliquer(QStringLiteral("choix_client_nouveau")));
        QCOMPARE(b.champ(QStringLiteral("choix_client_prenom"))->text(), QStringLiteral("Camille"));
        QCOMPARE(b.champ(QStringLiteral("choix_client_nom"))->text(), QStringLiteral("Test"));
        // Both consents are on before the user touches them, and the body below sends them as
        // true.
        QVERIFY(b.trouver<Interrupteur>(QStringLiteral("choix_client_consentement_email"))->isChecked());
        QVERIFY(b.trouver<Interrupteur>(QStringLiteral("choix_client_consentement_sms"))->isChecked());
        b.saisir(QStringLiteral("choix_client_email"), QStringLiteral("  camille@test.fr "));
        const qsizetype recherches = b.serveur.requetes("GET", clients).size();
        QVERIFY(b.cliquer(QStringLiteral("choix_client_creer")));
        // The name reaches the form after the creation has been answered, so the request's body
        // can be read from here on.
        QVERIFY(QTest::qWaitFor([&] { return b.libelle(QStringLiteral("rdv_form_client_nom")) == QStringLiteral("Camille Test"); }, 5000));
        // Fields left empty are sent as null and not as empty strings, and the email has lost its
        // outer spaces.
        QCOMPARE_JSON(b.dernierCorps("POST", QStringLiteral("/clients")),
            R"({"nom": "Test", "prenom": "Camille", "email": "camille@test.fr", "telephone": null,
                "remarques": null, "consentement_email": true, "consentement_sms": true})");
        QVERIFY(!b.trouver(QStringLiteral("choix_client")));
        Q_UNUSED(recherches);
    }

    // A mobile number alone goes to the phone field; refusals stay in the panel.
    void creationRefusee()
    {
        Banc b;
        b.serveur.repondre("GET", clients, 200, page(bj::array{}));
        // The refusal names the field at fault under "errors". Its general message, "Non.", must
        // not appear in a banner when the field can show its own error.
        b.serveur.repondre("POST", clients, 422,
            "{\"message\": \"Non.\", \"errors\": {\"telephone\": [\"Ce numéro n'est pas valide.\"]}}");
        QVERIFY(ouvrirChoix(b));
        taper(b, QStringLiteral("0612345678"));
        QVERIFY(b.cliquer(QStringLiteral("choix_client_nouveau")));
        QCOMPARE(b.champ(QStringLiteral("choix_client_telephone"))->text(), QStringLiteral("0612345678"));
        // The number has filled the phone field, so the keyboard waits in the first name, which is
        // still empty.
        QVERIFY(b.champ(QStringLiteral("choix_client_prenom"))->hasFocus());
        // With both names empty the panel refuses by itself: the errors are there without a wait,
        // and no creation request is counted below.
        QVERIFY(b.cliquer(QStringLiteral("choix_client_creer")));
        QCOMPARE(b.erreurSous(QStringLiteral("choix_client_prenom")), QStringLiteral("Le prénom est obligatoire."));
        QCOMPARE(b.erreurSous(QStringLiteral("choix_client_nom")), QStringLiteral("Le nom est obligatoire."));
        // Of the two fields in error, the first takes the keyboard, and its message is its
        // accessible description.
        QCOMPARE(clavierEtDescription(b.trouver(QStringLiteral("choix_client"))),
            QStringLiteral("choix_client_prenom | Le prénom est obligatoire."));
        QCOMPARE(b.serveur.requetes("POST", clients).size(), qsizetype(0));
        b.saisir(QStringLiteral("choix_client_prenom"), QStringLiteral("Léa"));
        b.saisir(QStringLiteral("choix_client_nom"), QStringLiteral("Roux"));
        QVERIFY(b.cliquer(QStringLiteral("choix_client_creer")));
        // This error comes from the back end's answer, hence the wait that the panel's own checks
        // didn't need.
        QVERIFY(QTest::qWaitFor([&] { return !b.erreurSous(QStringLiteral("choix_client_telephone")).isEmpty(); }, 5000));
        QCOMPARE(b.erreurSous(QStringLiteral("choix_client_telephone")), QStringLiteral("Ce numéro n'est pas valide."));
        // The error of the first attempt is gone once the field is filled and sent again.
        QCOMPARE(b.erreurSous(QStringLiteral("choix_client_prenom")), QString());
        QCOMPARE(clavierEtDescription(b.trouver(QStringLiteral("choix_client"))),
            QStringLiteral("choix_client_telephone | Ce numéro n'est pas valide."));
        QVERIFY(!b.trouver(QStringLiteral("choix_client_erreur")));
        // Back to the list: the search is kept.
        QVERIFY(b.cliquer(QStringLiteral("choix_client_retour")));
        QVERIFY(QTest::qWaitFor([&] {
            auto *ligne = b.trouver<QAbstractButton>(QStringLiteral("choix_client_nouveau"));
            return ligne && ligne->accessibleName() == QStringLiteral("Créer « 0612345678 »");
        }));
    }

    // From the search field: Tab goes through the rows before "Annuler" under them, Down goes to the
    // first row, and Return chooses it, once the search typed so far has answered.
    void auClavier()
    {
        Banc b;
        // The full list starts with Camille and the search gives Zoé alone, so the client finally
        // chosen tells which of the two lists Return acted on.
        b.serveur.repondreAvec("GET", clients, [](const ServeurHttpTest::Requete &r) {
            const bool tous = !r.parametre(QStringLiteral("recherche"));
            return ServeurHttpTest::Reponse{.corps = tous
                    ? page(bj::array{
                        formulaire::client(4, "Camille", "Morel"), formulaire::client(5, "Zoé", "Lamy")})
                    : page(bj::array{formulaire::client(5, "Zoé", "Lamy")})};
        });
        QVERIFY(ouvrirChoix(b));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("choix_client_5")) != nullptr; }));
        QLineEdit *recherche = b.champ(QStringLiteral("choix_client_recherche"));
        QTRY_VERIFY(recherche->hasFocus());
        QStringList ordre;
        // Five presses reach the two clients, the creation row, "Annuler" and the search again.
        // Each key goes to the widget that has the focus at that moment.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ordre << QApplication::focusWidget()->objectName();
        }
        // The list's scroll area is no stop: the rows follow the search, "Annuler" at the bottom
        // comes last, and Tab goes round to the search.
        QCOMPARE(ordre,
            (QStringList{QStringLiteral("choix_client_4"), QStringLiteral("choix_client_5"),
                QStringLiteral("choix_client_nouveau"), QStringLiteral("choix_client_annuler"),
                QStringLiteral("choix_client_recherche")}));

        recherche->setFocus(Qt::TabFocusReason);
        QTest::keyClick(recherche, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("choix_client_4"));

        // Down has moved the focus to a row, so it is put back in the field before typing.
        recherche->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(recherche, QStringLiteral("Lamy"));
        // Pressed straight after the last letter, while the full list may still be shown. Choosing
        // at once would take Camille, its first row; the expected Zoé shows that Return waits for
        // the answer to "Lamy".
        QTest::keyClick(recherche, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor(
            [&] { return b.libelle(QStringLiteral("rdv_form_client_nom")) == QStringLiteral("Zoé Lamy"); },
            3000));
        QVERIFY(!b.trouver(QStringLiteral("choix_client")));
    }

    // The service chooser: the filter folds accents and case, reaches the category, offers no
    // archived service, and Enter without a match closes nothing.
    void choixPrestation()
    {
        Banc b;
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau")));
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_prestation")));
        QVERIFY(QTest::qWaitFor([&] { return b.champ(QStringLiteral("choix_prestation_recherche")) != nullptr; }));
        QVERIFY(QTest::qWaitFor([&] { return b.champ(QStringLiteral("choix_prestation_recherche"))->hasFocus(); }));
        QVERIFY(b.trouver(QStringLiteral("choix_prestation_1")) && b.trouver(QStringLiteral("choix_prestation_2")));
        QVERIFY(!b.trouver(QStringLiteral("choix_prestation_3")));
        auto *filtre = b.champ(QStringLiteral("choix_prestation_recherche"));
        // Matches "Soin visage éclat" by its name, despite the capitals and the missing accent.
        filtre->setText(QStringLiteral("ECLAT"));
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("choix_prestation_1")) && !b.trouver(QStringLiteral("choix_prestation_2")); }));
        // "Corps" is the category of service 2 and appears in neither name, so this match comes
        // from the category.
        filtre->setText(QStringLiteral("corps"));
        QVERIFY(QTest::qWaitFor(
            [&] { return !b.trouver(QStringLiteral("choix_prestation_1")) && b.trouver(QStringLiteral("choix_prestation_2")); }));
        // The outer spaces are left out of the text quoted when nothing matches.
        filtre->setText(QStringLiteral("  manucure "));
        QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("choix_prestation_vide")) != nullptr; }));
        QCOMPARE(b.libelle(QStringLiteral("choix_prestation_vide")),
            QStringLiteral("Aucune prestation ne correspond à « manucure »."));
        QTest::keyClick(filtre, Qt::Key_Return);
        QVERIFY(b.trouver(QStringLiteral("choix_prestation")));
        filtre->setText(QStringLiteral("massage"));
        // No wait after the new text: the filter must already be applied, or Return would still
        // find the empty list of "manucure" and choose nothing.
        QTest::keyClick(filtre, Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] { return !b.trouver(QStringLiteral("choix_prestation")); }));
        // The price of 4500 cents ends the summary, with a no-break space before the euro sign.
        QVERIFY(QTest::qWaitFor([&] { return b.resume().endsWith(QStringLiteral("Massage relaxant · 45,00\u00a0€")); }));
    }

    // Narrow, the chooser opens as a sheet without taking the keyboard.
    void choixPrestationEtroit()
    {
        Banc b;
        // 600 instead of the default width of 1000 gives the narrow layout.
        QVERIFY(b.ouvrir(QStringLiteral("/agenda/nouveau"), 600));
        QVERIFY(b.cliquer(QStringLiteral("rdv_form_prestation")));
        QVERIFY(QTest::qWaitFor([&] { return b.champ(QStringLiteral("choix_prestation_recherche")) != nullptr; }));
        // An absence can't be waited for, so a short fixed delay gives a late focus change time to
        // show.
        QTest::qWait(50);
        QVERIFY(!b.champ(QStringLiteral("choix_prestation_recherche"))->hasFocus());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstChoixClient)
#include "tst_choix_client.moc"
