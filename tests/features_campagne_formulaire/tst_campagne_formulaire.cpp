/*
 * Drives the campaign wizard through the test bench and a scripted HTTP server, and checks the
 * step shown, the messages read and the requests sent. Each test builds a bench, scripts the
 * answers it needs, opens a page, then acts on widgets found by their object names. Answers come
 * back later, so the tests wait for their effects with the QTRY macros; two of them also wait a
 * fixed time before counting requests that must not have left. An answer has to be scripted before
 * the step that triggers its request. The tests share the route constant and no state.
 */
#include "banc_assistant.h"

#include "core/raccourcis/modificateurs.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QStackedWidget>

using assistant::api;
using namespace std::chrono_literals;

namespace {

// The route without the API prefix: the bench counts requests and reads bodies by this short form,
// while answers are scripted under `api + chemin`.
const QString chemin = QStringLiteral("/campagnes");

} // namespace

namespace {

// Asks Qt's accessibility layer for the name a screen reader would speak. A null widget, or one
// without an interface, gives an empty text, so a caller's isEmpty() check fails instead of
// crashing. Qt keeps the interface in its own cache, so it is not deleted here.
QString nomDe(QWidget *w)
{
    QAccessibleInterface *i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return i ? i->text(QAccessible::Name) : QString();
}

} // namespace

// QtTest runs the private slots in the order declared here and pairs `refus_data` with `refus` by
// name: the second runs once for each row of the first.
class TstCampagneFormulaire : public QObject {
    Q_OBJECT
private slots:
    void ouvertureNouvelle();
    void creationPuisModification();
    void nomObligatoireAvantDAvancer();
    void refus_data();
    void refus();
    void suppression();
    void prestationsOffertes();
    void raccourciPendantUnEnregistrement();
    void chargementEnEchec();
    void clavierDansLOrdrePeint();
};

// The channels set up are chosen; the three steps are built at once; the title of a new campaign.
void TstCampagneFormulaire::ouvertureNouvelle()
{
    assistant::Banc banc({.email = true, .sms = false});
    banc.ouvrir();
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Nouvelle campagne"));
    QVERIFY(banc.trouver<QAbstractButton>(QStringLiteral("campagne_canal_email"))->isChecked());
    auto *sms = banc.trouver<QAbstractButton>(QStringLiteral("campagne_canal_sms"));
    QVERIFY(!sms->isChecked());
    // Unchecked alone would also be true of a channel the user can still turn on; disabled shows
    // that it is not on offer.
    QVERIFY(!sms->isEnabled());
    QCOMPARE(banc.texte(QStringLiteral("campagne_canaux_non_configures")),
        QStringLiteral("La passerelle SMS n'est pas configurée (Réglages → Passerelle SMS)."));
    // findChild also returns widgets that are not visible, so both later steps are found while the
    // first one is shown.
    QVERIFY(banc.assistant()->findChild<QWidget *>(QStringLiteral("campagne_etape_ciblage")));
    QVERIFY(banc.assistant()->findChild<QWidget *>(QStringLiteral("campagne_etape_verifier")));
}

// POST first, then PUT on the id answered, with all seven keys; the title follows the first save.
void TstCampagneFormulaire::creationPuisModification()
{
    assistant::Banc banc;
    banc.serveur.repondre("POST", api + chemin, 201, assistant::donnees(assistant::campagne(42, QStringLiteral("Printemps"))));
    // The PUT route carries the id of the POST answer, 42: a second save sent under another id
    // would not reach it.
    banc.serveur.repondre("PUT", api + chemin + QStringLiteral("/42"), 200,
        assistant::donnees(assistant::campagne(42, QStringLiteral("Printemps"))));
    banc.ouvrir();
    // The spaces around the name and the SMS text are there to be trimmed: "  Printemps  " must
    // leave as "Printemps".
    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("  Printemps  "));
    banc.texteLong(QStringLiteral("campagne_sms_texte"))->setPlainText(QStringLiteral("  Bonjour {prenom} "));
    banc.cliquer(QStringLiteral("campagne_enregistrer"));
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Brouillon enregistré."));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Modifier la campagne"));
    const boost::json::object corps = banc.dernierCorps("POST", chemin);
    // The count catches a key added or dropped; six of the seven are read one by one below.
    QCOMPARE(corps.size(), 7u);
    QCOMPARE(QString::fromStdString(std::string(corps.at("nom").as_string())), QStringLiteral("Printemps"));
    // Fields left blank leave as JSON null, not as empty texts.
    QVERIFY(corps.at("sujet").is_null());
    QVERIFY(corps.at("email_texte").is_null());
    QCOMPARE(QString::fromStdString(std::string(corps.at("sms_texte").as_string())), QStringLiteral("Bonjour {prenom}"));
    QVERIFY(corps.at("email").as_bool());
    QVERIFY(corps.at("ciblage").is_object());

    // Ctrl+S from a field saves again, as a change of the campaign created.
    banc.champ(QStringLiteral("campagne_nom"))->setFocus();
    QTest::keyClick(banc.champ(QStringLiteral("campagne_nom")), Qt::Key_S, modificateurs::ctrl);
    QTRY_COMPARE(banc.nombre("PUT", chemin + QStringLiteral("/42")), 1);
    // Still one POST: the second save went out as a PUT and created no second campaign.
    QCOMPARE(banc.nombre("POST", chemin), 1);
}

// Leaving the first step forward checks the name, by the button or the header; from the second
// step on nothing is checked.
void TstCampagneFormulaire::nomObligatoireAvantDAvancer()
{
    assistant::Banc banc;
    banc.ouvrir();
    // A name made of spaces counts as missing, so neither way forward leaves step 0.
    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("   "));
    banc.cliquer(QStringLiteral("campagne_suivant"));
    // `etape()` counts from 0: the first step is 0 and the last is 2.
    QCOMPARE(banc.etape(), 0);
    QCOMPARE(banc.erreurSous(QStringLiteral("campagne_nom")), QStringLiteral("Donnez un nom à la campagne."));
    // The header could jump ahead without passing by the button, so it must be held by the same
    // check.
    banc.cliquer(QStringLiteral("campagne_etape_3"));
    QCOMPARE(banc.etape(), 0);
    // Nothing is sent by a save either.
    banc.cliquer(QStringLiteral("campagne_enregistrer"));
    // Nothing signals a request that is not sent, so the test leaves 50 ms for one to arrive
    // before it counts.
    QTest::qWait(50);
    QCOMPARE(banc.nombre("POST", chemin), 0);

    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("Été"));
    banc.cliquer(QStringLiteral("campagne_suivant"));
    QCOMPARE(banc.etape(), 1);
    // The button's text changes with the step: on step 1 it announces the check that comes next.
    QCOMPARE(banc.bouton(QStringLiteral("campagne_suivant"))->text(), QStringLiteral("Vérifier"));
    // Empties the name in the wizard's state without going back to its field. If step 1 checked
    // the name, the next click would stay on 1 instead of reaching 2.
    banc.assistant()->etat().nom->clear();
    banc.cliquer(QStringLiteral("campagne_suivant"));
    QCOMPARE(banc.etape(), 2);
    banc.cliquer(QStringLiteral("campagne_precedent"));
    QCOMPARE(banc.etape(), 1);
}

// Each row gives the status and body answered to the save, the step it is clicked from, the step
// expected afterwards, the banner, and the message under the subject. An empty last column ends
// the test after the common checks.
void TstCampagneFormulaire::refus_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<int>("depart");
    QTest::addColumn<int>("etape");
    QTest::addColumn<QString>("banniere");
    QTest::addColumn<QString>("sousSujet");

    // Two fields refused on two steps: the banner joins their messages with a line break and
    // leaves out the general "Données invalides.". Saved from step 2, the wizard goes back to 0,
    // the earlier of the two steps.
    const QByteArray deux = R"({"message": "Données invalides.", "errors": {"sujet": ["L'objet est requis."],
        "ciblage": ["Ciblage invalide."]}})";
    QTest::newRow("sujet et ciblage") << 422 << deux << 2 << 0 << "L'objet est requis.\nCiblage invalide."
                                      << "L'objet est requis.";
    // The targeting alone brings the wizard from step 2 back to 1, and nothing shows under the
    // subject.
    QTest::newRow("ciblage seul") << 422 << QByteArray(R"({"message": "Données invalides.", "errors": {"ciblage": ["Ciblage invalide."]}})")
                                  << 2 << 1 << "Ciblage invalide." << "";
    // Without an "errors" object no step can be blamed: the wizard stays on 2 and the general
    // message becomes the banner.
    QTest::newRow("sans message de champ") << 422 << QByteArray(R"({"message": "La campagne est incomplète."})") << 2
                                           << 2 << "La campagne est incomplète." << "";
    QTest::newRow("erreur serveur") << 500 << QByteArray(R"({"message": "Service indisponible."})") << 1 << 1
                                    << "Service indisponible." << "";
    // A success status is not enough: a body that cannot be parsed counts as a failure, with a
    // generic message, and the step is kept.
    QTest::newRow("réponse illisible") << 201 << QByteArray("pas du json") << 1 << 1 << "Une erreur est survenue."
                                       << "";
}

// The banner, the step and the message under its field; that message blocks moving on until the
// next save, which forgets it.
void TstCampagneFormulaire::refus()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(int, depart);
    QFETCH(int, etape);
    QFETCH(QString, banniere);
    QFETCH(QString, sousSujet);
    assistant::Banc banc;
    banc.serveur.repondre("POST", api + chemin, statut, corps);
    banc.ouvrir();
    // The name has to be filled first, or the clicks below would not leave step 0.
    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("Été"));
    for (int i = 0; i < depart; ++i)
        banc.cliquer(QStringLiteral("campagne_suivant"));
    QCOMPARE(banc.etape(), depart);
    banc.cliquer(QStringLiteral("campagne_enregistrer"));
    // The banner marks the arrival of the answer; the checks after it read the screen at once.
    QTRY_VERIFY(!banc.banniere().isEmpty());
    QCOMPARE(banc.banniere(), banniere);
    QCOMPARE(banc.etape(), etape);
    // After a refusal the wizard must be usable again, with what was typed still in place.
    QVERIFY(!banc.assistant()->occupe());
    QCOMPARE(banc.nom(), QStringLiteral("Été"));
    // Only the first row goes further, since it is the one with a message under the subject.
    if (sousSujet.isEmpty())
        return;
    QCOMPARE(banc.erreurSous(QStringLiteral("campagne_sujet")), sousSujet);
    // The server's message is still under the subject, so moving on is refused and the step stays
    // 0.
    banc.cliquer(QStringLiteral("campagne_suivant"));
    QCOMPARE(banc.etape(), 0);

    // Replaces the refusal for the saves to come: the next POST is accepted and answers campaign
    // 9.
    banc.serveur.repondreAvec("POST", api + chemin, [](const auto &) {
        return ServeurHttpTest::Reponse{.statut = 201, .corps = assistant::donnees(assistant::campagne(9, QStringLiteral("Été")))};
    });
    banc.cliquer(QStringLiteral("campagne_enregistrer"));
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Brouillon enregistré."));
    QVERIFY(banc.banniere().isEmpty());
    // Nobody edited the subject: the message went away because of the save, and the next click can
    // reach step 1.
    QCOMPARE(banc.erreurSous(QStringLiteral("campagne_sujet")), QString());
    banc.cliquer(QStringLiteral("campagne_suivant"));
    QCOMPARE(banc.etape(), 1);
}

// Never saved: back to the list without a question. Saved: asked, deleted, back to the list.
void TstCampagneFormulaire::suppression()
{
    {
        // The inner scope destroys this bench before the second one is built.
        assistant::Banc banc;
        banc.ouvrir();
        banc.cliquer(QStringLiteral("campagne_supprimer"));
        QTRY_COMPARE(banc.location(), QStringLiteral("/campagnes"));
        // No question was asked, as there was nothing on the server to delete.
        QVERIFY(!banc.trouver(QStringLiteral("confirmer_dialogue")));
    }
    assistant::Banc banc;
    banc.serveur.repondre("GET", api + chemin + QStringLiteral("/12"), 200,
        assistant::donnees(assistant::campagne(12, QStringLiteral("Rentrée"))));
    // A deletion is answered with 204 and no body, which must be taken as a success.
    banc.serveur.repondre("DELETE", api + chemin + QStringLiteral("/12"), 204);
    banc.ouvrir(QStringLiteral("/campagnes/12/modifier"));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Modifier la campagne"));
    QCOMPARE(banc.champ(QStringLiteral("campagne_nom"))->text(), QStringLiteral("Rentrée"));
    banc.cliquer(QStringLiteral("campagne_supprimer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_confirmer_suppression")));
    // Showing the question sends nothing yet; the single DELETE leaves with the confirmation.
    QCOMPARE(banc.nombre("DELETE", chemin + QStringLiteral("/12")), 0);
    banc.cliquer(QStringLiteral("campagne_confirmer_suppression"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/campagnes"));
    QCOMPARE(banc.nombre("DELETE", chemin + QStringLiteral("/12")), 1);
}

// The active services, and an archived one only when the loaded campaign targets it.
void TstCampagneFormulaire::prestationsOffertes()
{
    // Service 3 is active, 4 and 6 are archived. Two archived ones are needed to tell the targeted
    // one from the other.
    const QByteArray catalogue = "[" + assistant::prestation(3, "Soin visage") + ","
        + assistant::prestation(4, "Ancien soin", false) + "," + assistant::prestation(6, "Autre ancien", false) + "]";
    {
        assistant::Banc banc({}, catalogue);
        banc.ouvrir();
        QVERIFY(banc.assistant()->findChild<QWidget *>(QStringLiteral("campagne_prestation_3")));
        QVERIFY(!banc.assistant()->findChild<QWidget *>(QStringLiteral("campagne_prestation_4")));
    }
    assistant::Banc banc({}, catalogue);
    // The loaded campaign targets service 4, which is what brings this archived service into the
    // list.
    banc.serveur.repondre("GET", api + chemin + QStringLiteral("/12"), 200,
        assistant::donnees(assistant::campagne(12, QStringLiteral("Rentrée"), true, true,
            R"({"prestations": [4], "forfait": null, "inactifs_jours": 45})")));
    banc.ouvrir(QStringLiteral("/campagnes/12/modifier"));
    QVERIFY(banc.assistant()->findChild<QWidget *>(QStringLiteral("campagne_prestation_4")));
    // Service 6 is archived like 4 but not targeted: opening an existing campaign does not bring
    // back every archived service.
    QVERIFY(!banc.assistant()->findChild<QWidget *>(QStringLiteral("campagne_prestation_6")));
}

// While a save runs, Ctrl+S, the save and the delete buttons start nothing; editing goes on.
void TstCampagneFormulaire::raccourciPendantUnEnregistrement()
{
    assistant::Banc banc;
    // The 400 ms delay keeps the save running while the checks below are made; they depend on it
    // being longer than they take.
    banc.serveur.repondre("POST", api + chemin,
        {.statut = 201, .corps = assistant::donnees(assistant::campagne(42, QStringLiteral("Printemps"))), .delai = 400ms});
    banc.ouvrir();
    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("Printemps"));
    banc.cliquer(QStringLiteral("campagne_enregistrer"));
    // Read without waiting: the wizard must be busy as soon as the click returns, or a second save
    // could slip in before the first is answered.
    QVERIFY(banc.assistant()->occupe());
    QTest::keyClick(banc.champ(QStringLiteral("campagne_nom")), Qt::Key_S, modificateurs::ctrl);
    QVERIFY(!banc.trouver<QAbstractButton>(QStringLiteral("campagne_enregistrer"))->isEnabled());
    QVERIFY(!banc.trouver<QAbstractButton>(QStringLiteral("campagne_supprimer"))->isEnabled());
    QVERIFY(banc.champ(QStringLiteral("campagne_nom"))->isEnabled());
    QTRY_VERIFY(!banc.assistant()->occupe());
    // Leaves time for a save that the shortcut might have put off until the first one ended; the
    // count must still be 1.
    QTest::qWait(100);
    QCOMPARE(banc.nombre("POST", chemin), 1);
}

// A source that cannot be read: the error state; its retry reads them again.
void TstCampagneFormulaire::chargementEnEchec()
{
    assistant::Banc banc;
    // The configuration is one of the sources read before the wizard is built. This failure is
    // given at every read until the route is scripted again.
    banc.serveur.repondreAvec("GET", api + QStringLiteral("/campagnes/configuration"), [](const auto &) {
        return ServeurHttpTest::Reponse{.statut = 500, .corps = R"({"message": "Configuration illisible."})"};
    });
    banc.ouvrir();
    // With a source missing the wizard is not built at all, so `assistant()` is null.
    QVERIFY(!banc.assistant());
    auto *erreur = banc.trouver(QStringLiteral("campagne_formulaire_erreur"));
    QVERIFY(erreur);
    QVERIFY(banc.textesSous(erreur).contains(QStringLiteral("Configuration illisible.")));
    // The good answer has to be in place before the click, since the retry reads the sources
    // straight away.
    banc.serveur.repondreAvec("GET", api + QStringLiteral("/campagnes/configuration"), [](const auto &) {
        return ServeurHttpTest::Reponse{.corps = assistant::donnees(assistant::Configuration{}.json())};
    });
    // Found by its type, not by a name: the first button inside the error state is taken as the
    // retry.
    auto *reessayer = erreur->findChild<QAbstractButton *>();
    QVERIFY(reessayer);
    QTest::mouseClick(reessayer, Qt::LeftButton, {}, reessayer->rect().center());
    QTRY_VERIFY(banc.assistant());
}

// Tab goes as the page is read: the bar (back, then "Supprimer le brouillon" at its right) before the
// step and the bottom bar. Moving on by the keys puts the keyboard on the step shown, never on the
// destructive button.
void TstCampagneFormulaire::clavierDansLOrdrePeint()
{
    assistant::Banc banc;
    banc.ouvrir();
    banc.saisir(QStringLiteral("campagne_nom"), QStringLiteral("Printemps"));
    banc.texteLong(QStringLiteral("campagne_sms_texte"))->setPlainText(QStringLiteral("Bonjour {prenom}"));
    QWidget *retour = banc.trouver(QStringLiteral("barre_page_retour"));
    QVERIFY(retour && retour->isVisible());
    // The walk starts on the back button, so it has index 0 in `trajet`.
    retour->setFocus(Qt::TabFocusReason);
    QStringList trajet;
    // The limit of 80 stops the walk if Tab never comes back to its start.
    for (int i = 0; i < 80; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The first turn is already on `retour`, hence the test on `i`; meeting it again closes
        // the loop.
        if (i > 0 && focus == retour)
            break;
        trajet << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    const QString lu = trajet.join(QStringLiteral(" → "));
    // Index 1 means straight after the back button. The whole route is printed on failure, to show
    // where the order went wrong.
    QVERIFY2(trajet.indexOf(QStringLiteral("campagne_supprimer")) == 1, qPrintable(lu));
    // indexOf gives -1 for a name not met, so this also proves that Tab reached the field; the
    // comparison that follows does the same for the button.
    QVERIFY2(trajet.indexOf(QStringLiteral("campagne_nom")) > 1, qPrintable(lu));
    QVERIFY2(trajet.indexOf(QStringLiteral("campagne_suivant")) > trajet.indexOf(QStringLiteral("campagne_nom")),
        qPrintable(lu));

    auto *pages = banc.trouver<QStackedWidget>(QStringLiteral("campagne_pages"));
    QVERIFY(pages);
    // Return on the focused button goes to step 1, then to step 2, and the focus is checked after
    // each move.
    for (int etape : {1, 2}) {
        QWidget *suivant = banc.trouver(QStringLiteral("campagne_suivant"));
        suivant->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), suivant);
        QTest::keyClick(suivant, Qt::Key_Return);
        QTRY_COMPARE(banc.etape(), etape);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // Focus left on a widget outside the page shown would fail here.
        QVERIFY2(pages->currentWidget()->isAncestorOf(focus), qPrintable(focus->objectName()));
        // The control that receives the keyboard must also have a name to announce.
        QVERIFY(!nomDe(focus).isEmpty());
    }
    // On the step's first control, never on the area that scrolls it.
    QVERIFY(!qobject_cast<QAbstractScrollArea *>(QApplication::focusWidget()));
}

// Supplies main() with a QApplication, which widgets need. The .moc is included after it because
// the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TstCampagneFormulaire)
#include "tst_campagne_formulaire.moc"
