/*
 * Drives the catalogue page inside a whole application connected as an administrator, against a
 * test HTTP server, and checks both what is shown and which requests leave. The builders at the
 * top write the JSON of services and packages, and the bench serves it, opens the page and offers
 * lookups by object name, clicks, drags and Tab walks. A test builds its own bench, adds answers
 * for the writes it expects, opens the page, acts, then compares visible order, announcements and
 * recorded requests. Because requests and rebuilt rows arrive later, most steps wait with the QTRY
 * macros, and a widget held across a new read or layout must be looked up again.
 */
#include "support/banc_application.h"

#include "core/animation.h"

#include "core/ui/bouton_flottant.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/carte_catalogue_mobile.h"
#include "core/widgets/etat_vide.h"
#include "core/widgets/pastille.h"
#include "core/widgets/poignee_ordonnable.h"
#include "features/catalogue/presentation/catalogue_page.h"
#include "features/catalogue/presentation/widgets/ligne_catalogue.h"

#include "core/ui/surcouche_modale.h"

#include "support/arbre_accessible.h"
#include "support/espion_accessible.h"
#include "support/gestes.h"
#include "support/json_test.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabBar>

#include <algorithm>

namespace {

const QString cheminPrestations = QStringLiteral("/api/v1/prestations");
const QString cheminFormules = QStringLiteral("/api/v1/formules");

// The id is replaced first, then name, flag and event type in a single pass, so a "%3" inside the
// name would stay as it is. The name goes in unescaped and must hold no quote or backslash.
// Without `calcom` the event type is a JSON null, which makes the service one that can't be booked
// online.
QByteArray prestation(int id, const char *nom, bool actif, std::optional<int> calcom = {})
{
    return QStringLiteral(R"({"id": %1, "nom": "%2", "categorie": "Visage", "description": null,
        "duree_minutes": 60, "prix": 6500, "is_active": %3, "calcom_event_type_id": %4})")
        .arg(id)
        .arg(QString::fromUtf8(nom), actif ? QStringLiteral("true") : QStringLiteral("false"),
            calcom ? QString::number(*calcom) : QStringLiteral("null"))
        .toUtf8();
}

// Sessions are fixed at 10, so the value at unit price is 10 × `prixUnitaire`: 3500 gives 35000,
// and a price of 30000 is then 5000 / 35000, about 14 %, below it. Each `arg` call fills the
// lowest marker left in the text, so the order of the calls matters and the name must hold no
// marker of its own.
QByteArray formule(int id, const char *nom, bool actif, qint64 prix, qint64 prixUnitaire)
{
    return QStringLiteral(R"({"id": %1, "nom": "%2", "description": null, "prix": %3, "seances": 10,
        "validite_jours": 365, "is_active": %4,
        "prestations": [{"nom": "Massage", "prestation_id": 2, "prix_unitaire": %5}]})")
        .arg(id)
        .arg(QString::fromUtf8(nom))
        .arg(prix)
        .arg(actif ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(prixUnitaire)
        .toUtf8();
}

// The comma goes before each element but the first, so no trailing comma breaks the JSON. An empty
// list gives {"data": []}, a valid answer with nothing in it.
QByteArray liste(const QList<QByteArray> &elements)
{
    QByteArray corps = "{\"data\": [";
    for (qsizetype i = 0; i < elements.size(); ++i)
        corps += (i ? "," : "") + elements.at(i);
    return corps + "]}";
}

// Three active services, the first bookable online, and two archived, one of them with an event type.
const QList<QByteArray> prestations = {prestation(1, "Soin visage", true, 10),
    prestation(2, "Massage", true), prestation(3, "Épilation", true), prestation(8, "Ancien soin", false, 11),
    prestation(9, "Vieux soin", false)};

// 10 sessions at 35,00 € sold 300,00 € (−14 %), one at its value (no pill), an archived one.
const QList<QByteArray> formules = {formule(20, "Forfait 10 massages", true, 30000, 3500),
    formule(21, "Forfait égal", true, 35000, 3500), formule(29, "Ancien forfait", false, 30000, 3500)};

// Extends the common bench with the two catalogue routes and with helpers that find widgets by
// object name, such as "prestation_3" or "supprimer_prestation_3". Answers are set in the
// constructor, before `ouvrir` starts the application, so that the first reads already find them.
struct BancCatalogue : banc::Banc {
    // Each route answers first as given here; a status other than 200 refuses the services.
    explicit BancCatalogue(const QList<QByteArray> &lesPrestations = prestations,
        const QList<QByteArray> &lesFormules = formules, int statut = 200)
        : Banc(banc::connecte(Role::admin))
    {
        // A refusal carries a JSON message instead of a list, and the "refus du serveur" row of
        // `etats` expects that same text on the page. Packages are still served with 200 in that
        // case.
        serveur.repondre("GET", cheminPrestations, statut,
            statut == 200 ? liste(lesPrestations) : QByteArray(R"({"message": "Panne."})"));
        serveur.repondre("GET", cheminFormules, 200, liste(lesFormules));
    }
    // `attendu` is the key that proves the page has its content. The default only suits a list
    // that holds service 1: with an empty, refused or archived-only list the caller must pass
    // another key, or the wait runs out.
    void ouvrir(int largeur = 1000, const QString &attendu = QStringLiteral("prestation_1"))
    {
        demarrer(QStringLiteral("/catalogue"), largeur);
        QTRY_VERIFY(trouver(attendu));
    }
    QString annonce() const { return gestes::annonce(*this); }
    void cliquer(const QString &cle)
    {
        // The lookup is typed, so a widget of that name that isn't a button fails here, with the
        // key as the message.
        auto *b = trouver<QAbstractButton>(cle);
        QVERIFY2(b, qPrintable(cle));
        gestes::cliquer(b);
    }
    void confirmer(bool oui)
    {
        // The button is waited for because a dialog can follow a server answer. A second dialog
        // uses the same keys, so a caller that expects one must first wait for its title, as
        // `supprimer` does, or it could click the first dialog again.
        const QString cle = oui ? QStringLiteral("confirmer_valider") : QStringLiteral("confirmer_retour");
        QTRY_VERIFY(trouver<QAbstractButton>(cle));
        cliquer(cle);
    }
    // Selects the tab through the bar itself, not with a mouse click. The rows of the new tab may
    // come later, so callers wait for one of them before going on.
    void onglet(int index)
    {
        auto *barre = trouver<QTabBar>(QStringLiteral("catalogue_onglets"));
        QVERIFY(barre);
        barre->setCurrentIndex(index);
    }
    // The keys of the active rows from top to bottom, as the user sees them.
    QStringList ordreVisible(const QString &prefixe) const
    {
        // Only rows with a handle count, which leaves out the archived ones. The prefix test also
        // leaves out the delete buttons, whose names start with "supprimer_".
        QList<QWidget *> rangees;
        for (QWidget *w : vue->findChildren<QWidget *>())
            if (w->isVisible() && w->objectName().startsWith(prefixe) && w->findChild<PoigneeOrdonnable *>())
                rangees.append(w);
        // `findChildren` follows the object tree, which need not match the layout after a move, so
        // rows are sorted by their height on screen. Global coordinates keep the comparison right
        // even if the rows have different parents.
        std::sort(rangees.begin(), rangees.end(),
            [](QWidget *a, QWidget *b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        QStringList r;
        // Cuts the prefix off, so "prestation_3" becomes "3" and tests can compare short lists of
        // ids.
        for (QWidget *w : rangees)
            r.append(w->objectName().mid(prefixe.size()));
        return r;
    }
    // A negative `dy` drags upwards. The key must name a row that is shown.
    void glisser(const QString &cle, int dy) { gestes::glisser(trouver(cle), dy); }
    int hauteur(const QString &cle) const { return trouver(cle)->height(); }
    // The saves of the order received so far, oldest first: its size tells how many were sent, and
    // `at(1)` is the body of the second one.
    QList<ServeurHttpTest::Requete> ordres(const QString &chemin) const
    {
        return serveur.requetes("PUT", chemin + QStringLiteral("/ordre"));
    }
    // The back end keeps the order it is sent: the next reads of `chemin` list `elements` in it.
    void garderLOrdre(const QString &chemin, const QList<QByteArray> &elements)
    {
        // Both handlers outlive this call and work on the same list, so they share its ownership:
        // what the PUT handler writes is what the next GET reads.
        auto gardes = std::make_shared<QList<QByteArray>>(elements);
        serveur.repondreAvec("GET", chemin, [gardes](const ServeurHttpTest::Requete &) {
            return ServeurHttpTest::Reponse{.corps = liste(*gardes)};
        });
        serveur.repondreAvec(
            "PUT", chemin + QStringLiteral("/ordre"), [gardes](const ServeurHttpTest::Requete &r) {
                // The list is rebuilt from the ids sent, in their order: [2, 1, 3, 8, 9] puts
                // Massage first and keeps the archived ones last. An id left out of the request
                // would vanish from later reads, so a page that forgot the archived rows would
                // lose them here.
                QList<QByteArray> ordonnes;
                for (const QJsonValue id :
                    QJsonDocument::fromJson(r.corps).object().value(QStringLiteral("ids")).toArray())
                    for (const QByteArray &e : std::as_const(*gardes))
                        if (QJsonDocument::fromJson(e).object().value(QStringLiteral("id")).toInt()
                            == id.toInt())
                            ordonnes.append(e);
                *gardes = ordonnes;
                return ServeurHttpTest::Reponse{.statut = 204};
            });
    }
    QString focus() const
    {
        // Without a focused widget the result is an empty string, so comparisons fail plainly
        // instead of reading a null pointer.
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    // Tab from the tabs until the control of key `cle` has the focus; false when it never does.
    bool tabulerVers(const QString &cle)
    {
        // A widget holds the keyboard focus only in an active window. Without this wait
        // `focusWidget` could be null when the keys are sent.
        vue->activateWindow();
        if (!QTest::qWaitForWindowActive(vue.get()))
            return false;
        trouver(QStringLiteral("catalogue_onglets"))->setFocus(Qt::TabFocusReason);
        // The focus is checked before each press, so the walk stops on the target without stepping
        // past it. Twenty presses bound it when the target is out of reach of Tab.
        for (int i = 0; i < 20 && focus() != cle; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return focus() == cle;
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in `_data`
// supplies the rows for the one of the same name. No state passes between tests through this
// class, which has no fields.
class TstCataloguePage : public QObject {
    Q_OBJECT
private slots:
    // Called once before the first test, so the setting holds for the whole run.
    void initTestCase() { Animation::setDesactivees(true); }
    void ongletsEtBoutonFlottant();
    void sectionsEtPastilles();
    void etats_data();
    void etats();
    void largeurDeFenetre_data();
    void largeurDeFenetre();
    void reordonner_data();
    void reordonner();
    void reordonnerPendantUnEnvoi();
    void reordonnerAuClavier_data();
    void reordonnerAuClavier();
    void reordonnerRefuse_data();
    void reordonnerRefuse();
    void supprimer_data();
    void supprimer();
    void supprimerUnForfait();
    void archiverCeQuiEstNomme();
    void ajouterApresLaListe_data();
    void ajouterApresLaListe();
};

// Follows the floating button through both tabs: its label and the form it opens depend on the tab
// shown. Each form is left with `pop`, which must bring back the catalogue before the next step
// looks for a row.
void TstCataloguePage::ongletsEtBoutonFlottant()
{
    BancCatalogue banc;
    banc.ouvrir();
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Catalogue"));
    auto *onglets = banc.trouver<QTabBar>(QStringLiteral("catalogue_onglets"));
    QCOMPARE(onglets->count(), 2);
    QCOMPARE(onglets->tabText(0), QStringLiteral("Prestations"));
    QCOMPARE(onglets->tabText(1), QStringLiteral("Forfaits"));
    QCOMPARE(onglets->currentIndex(), 0);

    // Looks the button up at each call, so that one rebuilt by a tab change or a return from a
    // form isn't reached through an old pointer.
    const auto bouton = [&banc] { return banc.trouver<BoutonFlottant>(QStringLiteral("catalogue_ajouter")); };
    QCOMPARE(bouton()->text(), QStringLiteral("Nouvelle prestation"));
    banc.onglet(1);
    QTRY_VERIFY(banc.trouver(QStringLiteral("formule_20")));
    QCOMPARE(bouton()->text(), QStringLiteral("Nouveau forfait"));
    QTest::mouseClick(bouton(), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/catalogue/forfaits/nouveau"));
    // Closing the form comes back on the tab that was shown.
    banc.routeur()->pop();
    QTRY_COMPARE(banc.location(), QStringLiteral("/catalogue"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("formule_20")));
    banc.onglet(0);
    QTRY_COMPARE(bouton()->text(), QStringLiteral("Nouvelle prestation"));
    QTest::mouseClick(bouton(), Qt::LeftButton);
    QTRY_COMPARE(banc.location(), QStringLiteral("/catalogue/prestations/nouvelle"));
    banc.routeur()->pop();
    // A row opens its form.
    QTRY_VERIFY(banc.trouver(QStringLiteral("prestation_2")));
    banc.cliquer(QStringLiteral("prestation_2"));
    QTRY_COMPARE(banc.location(), QStringLiteral("/catalogue/prestations/2"));
}

// Checks what a row shows according to its data: handle, pill, subtitle and section heading. The
// fixtures hold a counterexample for each pill, such as an archived service that still has an
// event type.
void TstCataloguePage::sectionsEtPastilles()
{
    BancCatalogue banc;
    banc.ouvrir();
    // Services 8 and 9 are missing here because they have no handle, although they are on the
    // page.
    QCOMPARE(banc.ordreVisible(QStringLiteral("prestation_")), (QStringList{"1", "2", "3"}));
    auto *archives = banc.trouver(QStringLiteral("catalogue_archives"));
    QVERIFY(archives);
    QCOMPARE(archives->findChild<QLabel *>(QStringLiteral("titre_section_texte"))->text(),
        QStringLiteral("Archivées (plus proposées)"));
    // Archived rows sit under their heading, without handle.
    for (const char *cle : {"prestation_8", "prestation_9"}) {
        QWidget *rangee = banc.trouver(QLatin1String(cle));
        QVERIFY(rangee && archives->isAncestorOf(rangee));
        QVERIFY(!rangee->findChild<PoigneeOrdonnable *>());
    }
    // "En ligne" only on an active service with an event type, with its tooltip on wide windows.
    auto *enLigne = banc.trouver(QStringLiteral("prestation_1"))->findChild<Pastille *>();
    QVERIFY(enLigne);
    QCOMPARE(enLigne->libelle(), QStringLiteral("En ligne"));
    QCOMPARE(enLigne->toolTip(), texte_brut::infobulle(QStringLiteral("Se réserve en ligne (Cal.com)")));
    // Service 8 has event type 11 but is archived, so the event type alone must not bring the
    // pill.
    QVERIFY(!banc.trouver(QStringLiteral("prestation_8"))->findChild<Pastille *>());
    // The subtitle comes from the fixture: 60 minutes give "1 h", 6500 cents give "65,00 €", then
    // the category. The space before the euro sign is a no-break space, so an ordinary space would
    // fail the comparison.
    QCOMPARE(banc.trouver(QStringLiteral("prestation_2"))
                 ->findChild<QLabel *>(QStringLiteral("rangee_catalogue_sous_titre"))
                 ->text(),
        QStringLiteral("1 h · 65,00\u00a0€ · Visage"));

    banc.onglet(1);
    QTRY_VERIFY(banc.trouver(QStringLiteral("formule_20")));
    auto *remise = banc.trouver(QStringLiteral("formule_20"))->findChild<Pastille *>();
    QVERIFY(remise);
    // The price of 30000 against a value of 35000 gives 14.28 %, shown as 14 with the true minus
    // sign U+2212, not a hyphen.
    QCOMPARE(remise->libelle(), QStringLiteral("\u221214 %"));
    // The value at unit price is 10 sessions × 3500 = 35000 cents, hence 350,00 €.
    QCOMPARE(remise->toolTip(), texte_brut::infobulle(QStringLiteral("À l'unité : au moins 350,00\u00a0€")));
    // Package 21 costs exactly its value, so there is no discount to show. Package 29 has the same
    // figures as package 20 but is archived, which alone removes the pill.
    QVERIFY(!banc.trouver(QStringLiteral("formule_21"))->findChild<Pastille *>());
    QVERIFY(!banc.trouver(QStringLiteral("formule_29"))->findChild<Pastille *>());
    QCOMPARE(banc.trouver(QStringLiteral("formule_20"))
                 ->findChild<QLabel *>(QStringLiteral("rangee_catalogue_sous_titre"))
                 ->text(),
        QStringLiteral("10 séances · Massage\n300,00\u00a0€ · valable 1 an"));
    // The heading is searched from the row's parent, so the row and its heading must stay in the
    // same section. The wording is masculine here, for "forfaits", unlike the one for services.
    QCOMPARE(banc.trouver(QStringLiteral("formule_29"))
                 ->parentWidget()
                 ->findChild<QLabel *>(QStringLiteral("titre_section_texte"))
                 ->text(),
        QStringLiteral("Archivés (plus proposés)"));
}

void TstCataloguePage::etats_data()
{
    QTest::addColumn<QList<QByteArray>>("lesPrestations");
    QTest::addColumn<int>("statut");
    QTest::addColumn<QString>("attendu"); // a key shown
    QTest::addColumn<QString>("texte");
    QTest::newRow("aucune prestation")
        << QList<QByteArray>{} << 200 << "etat_vide" << "Aucune prestation.";
    // `prestations.at(3)` is service 8, which is archived. The empty text means that no label is
    // searched for in this row.
    QTest::newRow("seulement des archivées")
        << QList<QByteArray>{prestations.at(3)} << 200 << "catalogue_archives" << "";
    QTest::newRow("refus du serveur") << QList<QByteArray>{} << 500 << "message_erreur_reessayer" << "Panne.";
}

void TstCataloguePage::etats()
{
    QFETCH(QList<QByteArray>, lesPrestations);
    QFETCH(int, statut);
    QFETCH(QString, attendu);
    QFETCH(QString, texte);
    BancCatalogue banc(lesPrestations, formules, statut);
    // Each row waits for its own key, since the default one, service 1, is in none of these lists.
    banc.ouvrir(1000, attendu);
    if (!texte.isEmpty()) {
        // The text may sit in any label of the window, so all are scanned. The visibility test
        // keeps a hidden label with the same words from passing.
        bool trouve = false;
        for (QLabel *l : banc.vue->findChildren<QLabel *>())
            trouve = trouve || (l->isVisible() && l->text() == texte);
        QVERIFY2(trouve, qPrintable(texte));
    }
    // With archived services only, the section is shown with its row, and no row can be reordered.
    if (attendu == QLatin1String("catalogue_archives")) {
        QVERIFY(banc.ordreVisible(QStringLiteral("prestation_")).isEmpty());
        QVERIFY(banc.trouver(QStringLiteral("prestation_8")));
    }
}

void TstCataloguePage::largeurDeFenetre_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("large");
    // The two widths sit on either side of the limit: 719 is the last narrow one and 720 the first
    // wide one.
    QTest::newRow("719") << 719 << false;
    QTest::newRow("720") << 720 << true;
}

void TstCataloguePage::largeurDeFenetre()
{
    QFETCH(int, largeur);
    QFETCH(bool, large);
    BancCatalogue banc;
    banc.ouvrir(largeur);
    QWidget *rangee = banc.trouver(QStringLiteral("prestation_1"));
    // Both layouts give the row the same object name, so its class tells which one was built.
    // Testing both classes also rules out a row of some third kind.
    QCOMPARE(qobject_cast<LigneCatalogue *>(rangee) != nullptr, large);
    QCOMPARE(qobject_cast<CarteCatalogueMobile *>(rangee) != nullptr, !large);
    // The pill's tooltip and the chevron only on the wide row; the delete button on both.
    QCOMPARE(rangee->findChild<Pastille *>()->toolTip().isEmpty(), !large);
    QCOMPARE(rangee->findChild<QWidget *>(QStringLiteral("rangee_catalogue_chevron")) != nullptr, large);
    QVERIFY(banc.trouver(QStringLiteral("supprimer_prestation_1")));
    // Resizing across 720 lays the rows out again.
    banc.vue->resize(large ? 600 : 900, 900);
    // The row is looked up again because the new layout replaces the widget, and `rangee` may be
    // gone by now. A wide start goes down to 600 and expects the card, a narrow one goes up to 900
    // and expects the line.
    QTRY_COMPARE(qobject_cast<LigneCatalogue *>(banc.trouver(QStringLiteral("prestation_1"))) != nullptr, !large);
}

void TstCataloguePage::reordonner_data()
{
    QTest::addColumn<int>("onglet");
    QTest::addColumn<QString>("prefixe");
    QTest::addColumn<QString>("chemin");
    QTest::addColumn<QString>("glisse");
    // The exact body expected. It lists the archived ids after the active ones, although only
    // active rows can be dragged.
    QTest::addColumn<QByteArray>("ids");
    QTest::newRow("la troisième prestation en tête, les archivées à la fin")
        << 0 << "prestation_" << cheminPrestations << "prestation_3" << QByteArray(R"({"ids": [3, 1, 2, 8, 9]})");
    QTest::newRow("un forfait au-dessus de l'autre")
        << 1 << "formule_" << cheminFormules << "formule_21" << QByteArray(R"({"ids": [21, 20, 29]})");
}

// Drags one row to the top of its list and follows the result from the request sent to the order
// shown and the new read.
void TstCataloguePage::reordonner()
{
    QFETCH(int, onglet);
    QFETCH(QString, prefixe);
    QFETCH(QString, chemin);
    QFETCH(QString, glisse);
    QFETCH(QByteArray, ids);
    BancCatalogue banc;
    banc.serveur.repondre("PUT", chemin + QStringLiteral("/ordre"), 204);
    banc.ouvrir();
    banc.onglet(onglet);
    QTRY_VERIFY(banc.trouver(glisse));
    // Counted before the drag, once the tab has its rows, so that only a read made after the save
    // can raise the number.
    const int lectures = int(banc.serveur.requetes("GET", chemin).size());
    // The distance comes from the row's rank: service 3 has index 2, so it moves up by two row
    // heights plus 10 pixels, just past the top row. Package 21 has index 1 and moves by one
    // height plus 10. This takes the rows to be of equal height.
    const int rang = int(banc.ordreVisible(prefixe).indexOf(glisse.mid(prefixe.size())));
    banc.glisser(glisse, -rang * banc.hauteur(glisse) - 10);
    QTRY_COMPARE(banc.ordres(chemin).size(), 1);
    QCOMPARE_JSON(banc.ordres(chemin).constFirst().json, ids.toStdString());
    QTRY_COMPARE(banc.ordreVisible(prefixe).constFirst(), glisse.mid(prefixe.size()));
    // Stored: the list is read again.
    QTRY_VERIFY(banc.serveur.requetes("GET", chemin).size() > lectures);
}

// Two moves in a row, the second while the first save is unanswered: the page must show the second
// at once but hold its request back. The 300 ms delay of the answer keeps the first save open long
// enough for this.
void TstCataloguePage::reordonnerPendantUnEnvoi()
{
    BancCatalogue banc;
    banc.serveur.repondre(
        "PUT", cheminPrestations + QStringLiteral("/ordre"), {.statut = 204, .delai = std::chrono::milliseconds(300)});
    banc.ouvrir();
    const int h = banc.hauteur(QStringLiteral("prestation_1"));
    banc.glisser(QStringLiteral("prestation_3"), -2 * h - 10); // 3 1 2
    // The first request must have reached the server before the second drag, or the test wouldn't
    // prove that a save was running.
    QTRY_COMPARE(banc.ordres(cheminPrestations).size(), 1);
    // After the first move service 2 is last, at index 2, so the same distance brings it to the
    // top.
    banc.glisser(QStringLiteral("prestation_2"), -2 * h - 10); // 2 3 1, while the first save runs
    QTRY_COMPARE(banc.ordreVisible(QStringLiteral("prestation_")), (QStringList{"2", "3", "1"}));
    // 100 ms is well within the 300 ms delay: a second request sent too early would show up here.
    QTest::qWait(100);
    QCOMPARE(banc.ordres(cheminPrestations).size(), 1);
    // Sent once the first save has answered, and only then.
    QTRY_COMPARE(banc.ordres(cheminPrestations).size(), 2);
    // The second save holds the final order, both moves together, with the archived ids still at
    // the end.
    QCOMPARE_JSON(banc.ordres(cheminPrestations).at(1).json, R"({"ids": [2, 3, 1, 8, 9]})");
}

void TstCataloguePage::reordonnerAuClavier_data()
{
    QTest::addColumn<int>("onglet");
    QTest::addColumn<QString>("prefixe");
    QTest::addColumn<QString>("chemin");
    // The full list the server holds for the tab, archived items included, from which it answers
    // once it has stored the new order.
    QTest::addColumn<QList<QByteArray>>("elements");
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<QStringList>("attendu");
    // The total counts the active rows only: 3 of the 5 services, 2 of the 3 packages.
    QTest::addColumn<QString>("annonce");
    QTest::newRow("la première prestation descend d'une place")
        << 0 << "prestation_" << cheminPrestations << prestations << QByteArray(R"({"ids": [2, 1, 3, 8, 9]})")
        << QStringList{"2", "1", "3"} << "Déplacé en position 2 sur 3.";
    QTest::newRow("le premier forfait descend d'une place")
        << 1 << "formule_" << cheminFormules << formules << QByteArray(R"({"ids": [21, 20, 29]})")
        << QStringList{"21", "20"} << "Déplacé en position 2 sur 2.";
}

// Alt+Down on the first row, reached with Tab, whose description says those keys (the handle, which
// never has the keyboard, does not): one request, the one a drop sends; announced, as a notification
// told to assistive technologies; the focus stays on the row once the list is read again; the page
// left and opened again shows it there.
void TstCataloguePage::reordonnerAuClavier()
{
    QFETCH(int, onglet);
    QFETCH(QString, prefixe);
    QFETCH(QString, chemin);
    QFETCH(QList<QByteArray>, elements);
    QFETCH(QByteArray, ids);
    QFETCH(QStringList, attendu);
    QFETCH(QString, annonce);
    BancCatalogue banc;
    // A fixed answer would bring the first order back at the next read. Here the server has to
    // remember the move, since the order is checked again after the new read and after the page is
    // reopened.
    banc.garderLOrdre(chemin, elements);
    banc.ouvrir();
    banc.onglet(onglet);
    const QString premier = prefixe + (onglet == 0 ? QStringLiteral("1") : QStringLiteral("20"));
    QTRY_VERIFY(banc.trouver(premier));
    QVERIFY(banc.tabulerVers(premier));
    // The pointer turns null when the row is deleted. A plain pointer could equal the address of a
    // new row and hide that the rows were rebuilt.
    const QPointer<QWidget> rangee = banc.trouver(premier);
    const QString indication = QStringLiteral("Alt+↑ ou Alt+↓ pour déplacer");
    QVERIFY2(arbre::interfaceDe(rangee)->text(QAccessible::Description).endsWith(indication),
        qPrintable(arbre::interfaceDe(rangee)->text(QAccessible::Description)));
    auto *poignee = rangee->findChild<PoigneeOrdonnable *>();
    QVERIFY(poignee && !arbre::interfaceDe(poignee)->text(QAccessible::Description).contains(indication));

    // Created just before the key press, so events from opening the page or walking with Tab
    // aren't counted.
    arbre::EspionEvenements espion;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    // Compared without waiting: the move and its announcement must be there as soon as the key is
    // handled, before the server answers.
    QCOMPARE(banc.ordreVisible(prefixe), attendu);
    QCOMPARE(banc.annonce(), annonce);
    const auto alertes = espion.du(QAccessible::Alert);
    QCOMPARE(alertes.size(), 1);
    QCOMPARE(alertes[0].nom, annonce);
    QVERIFY(alertes[0].objet);
    QCOMPARE(arbre::interfaceDe(alertes[0].objet)->role(), QAccessible::Notification);
    QTRY_COMPARE(banc.ordres(chemin).size(), 1);
    QCOMPARE_JSON(banc.ordres(chemin).constFirst().json, ids.toStdString());
    // Stored, the list is read again and its rows built anew: the focus goes to the new row.
    QTRY_VERIFY(banc.trouver(premier) && banc.trouver(premier) != rangee);
    QCOMPARE(banc.focus(), premier);
    QCOMPARE(QApplication::focusWidget(), banc.trouver(premier));
    QCOMPARE(banc.ordreVisible(prefixe), attendu);

    banc.routeur()->go(QStringLiteral("/clients"));
    // Waiting for the row to go proves that the page was left, so the order seen afterwards comes
    // from a page opened again.
    QTRY_VERIFY(!banc.trouver(premier));
    banc.routeur()->go(QStringLiteral("/catalogue"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("catalogue_onglets")));
    // The tab is chosen again, so the check doesn't depend on which one the page opens on.
    banc.onglet(onglet);
    QTRY_COMPARE(banc.ordreVisible(prefixe), attendu);
    // Still one save: opening the page again must send no order.
    QCOMPARE(banc.ordres(chemin).size(), 1);
}

void TstCataloguePage::reordonnerRefuse_data()
{
    QTest::addColumn<bool>("clavier");
    QTest::newRow("glissée") << false;
    QTest::newRow("Alt+Haut") << true;
}

// Refused, dragged or moved by key: the message, the order received back, nothing sent again.
void TstCataloguePage::reordonnerRefuse()
{
    QFETCH(bool, clavier);
    BancCatalogue banc;
    banc.serveur.repondre("PUT", cheminPrestations + QStringLiteral("/ordre"), 403,
        R"({"message": "Action réservée aux administrateurs."})");
    banc.ouvrir();
    if (clavier) {
        QVERIFY(banc.tabulerVers(QStringLiteral("prestation_3")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
        // Checked without waiting, while the refusal is still to be handled: the row moves up
        // first, from 1 2 3 to 1 3 2, and goes back afterwards.
        QCOMPARE(banc.ordreVisible(QStringLiteral("prestation_")), (QStringList{"1", "3", "2"}));
    } else {
        banc.glisser(QStringLiteral("prestation_3"), -2 * banc.hauteur(QStringLiteral("prestation_3")) - 10);
    }
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Action réservée aux administrateurs."));
    // The order received at the start returns in both cases. The count of saves that follows shows
    // that the refused order wasn't tried a second time.
    QTRY_COMPARE(banc.ordreVisible(QStringLiteral("prestation_")), (QStringList{"1", "2", "3"}));
    QCOMPARE(banc.ordres(cheminPrestations).size(), 1);
    // A refused move by key must leave the keyboard user on the row being moved. A drag sets no
    // such expectation.
    if (clavier)
        QCOMPARE(banc.focus(), QStringLiteral("prestation_3"));
}

void TstCataloguePage::supprimer_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("statut");
    QTest::addColumn<bool>("archiver"); // the answer to the archive offer, when it comes
    QTest::addColumn<QString>("annonce");
    QTest::addColumn<QByteArray>("modification"); // the body of the archiving, empty when none
    QTest::newRow("inutilisée") << 2 << 204 << false << "Prestation supprimée." << QByteArray();
    // The archiving sends the fields of the service with `is_active` turned to false, without its
    // id or its event type. The comparison is on the whole body, so a field added to the request
    // must be added here.
    QTest::newRow("utilisée et active, archivée")
        << 2 << 409 << true << "Prestation archivée."
        << QByteArray(R"({"nom": "Massage", "categorie": "Visage", "description": null,
            "duree_minutes": 60, "prix": 6500, "is_active": false})");
    // The empty announcement means that none is checked: declining is expected to end with no
    // write at all.
    QTest::newRow("utilisée et active, offre déclinée") << 2 << 409 << false << "" << QByteArray();
    // Service 9 is already archived, so archiving can't be offered and the server's message is
    // announced directly.
    QTest::newRow("utilisée et archivée: le message seul")
        << 9 << 409 << false << "Cette prestation est utilisée." << QByteArray();
}

// Walks the whole deletion: confirmation, DELETE, then either success, the offer to archive or a
// plain message. Status 409 together with id 2, the active service, is the case with a second
// dialog.
void TstCataloguePage::supprimer()
{
    QFETCH(int, id);
    QFETCH(int, statut);
    QFETCH(bool, archiver);
    QFETCH(QString, annonce);
    QFETCH(QByteArray, modification);
    BancCatalogue banc;
    const QString chemin = cheminPrestations + QLatin1Char('/') + QString::number(id);
    banc.serveur.repondre("DELETE", chemin, statut,
        statut == 409 ? R"({"message": "Cette prestation est utilisée.", "error": "prestation_utilisee"})" : "");
    // Set for each row of data, even those that expect no change, so an unwanted PUT would be
    // answered normally and then counted. The test looks at the request sent, not at this body,
    // which still says active.
    banc.serveur.repondre("PUT", chemin, 200, "{\"data\": " + prestations.at(1) + "}");
    banc.ouvrir();
    const qsizetype lectures = banc.serveur.requetes("GET", cheminPrestations).size();
    banc.cliquer(QStringLiteral("supprimer_prestation_%1").arg(id));
    QTRY_VERIFY(banc.trouver(QStringLiteral("confirmer_titre")));
    QCOMPARE(banc.texte(QStringLiteral("confirmer_titre")),
        QStringLiteral("Supprimer « %1 » ?").arg(id == 2 ? QStringLiteral("Massage") : QStringLiteral("Vieux soin")));
    QCOMPARE(banc.texte(QStringLiteral("confirmer_message")), QStringLiteral("Elle disparaîtra du catalogue."));
    banc.confirmer(true);
    QTRY_COMPARE(banc.serveur.requetes("DELETE", chemin).size(), 1);
    if (statut == 409 && id == 2) {
        // The title is waited for because the second dialog uses the same keys as the first. Once
        // it has changed, the message and the button can be compared at once.
        QTRY_COMPARE(banc.texte(QStringLiteral("confirmer_titre")), QStringLiteral("Impossible de la supprimer"));
        QCOMPARE(banc.texte(QStringLiteral("confirmer_message")),
            QStringLiteral("Cette prestation est utilisée.\nArchivée, elle ne sera plus proposée mais "
                           "l'historique est conservé."));
        QCOMPARE(banc.bouton(QStringLiteral("confirmer_valider"))->text(), QStringLiteral("Archiver"));
        banc.confirmer(archiver);
    }
    if (!annonce.isEmpty())
        QTRY_COMPARE(banc.annonce(), annonce);
    // Where no PUT is expected nothing can be waited for, so a short pause gives a stray one time
    // to arrive before the count.
    QTest::qWait(50);
    QCOMPARE(banc.serveur.requetes("PUT", chemin).size(), modification.isEmpty() ? 0 : 1);
    if (!modification.isEmpty())
        QCOMPARE_JSON(banc.serveur.requetes("PUT", chemin).constFirst().json, modification.toStdString());
    // Only a write that went through reads the list again.
    const bool ecrit = statut == 204 || !modification.isEmpty();
    // True for the plain deletion and for the accepted archiving, false for the declined offer and
    // the archived service. In the false cases the comparison holds at its first try, after the
    // pause above.
    QTRY_COMPARE(banc.serveur.requetes("GET", cheminPrestations).size() > lectures, ecrit);
}

// Tries to delete the same package twice, first refused and then accepted, on one open page. This
// also shows that a refusal leaves the page usable.
void TstCataloguePage::supprimerUnForfait()
{
    BancCatalogue banc;
    const QString chemin = cheminFormules + QStringLiteral("/21");
    banc.serveur.repondre(
        "DELETE", chemin, {.statut = 409, .corps = R"({"message": "Ce forfait a été vendu."})"});
    banc.ouvrir();
    banc.onglet(1);
    QTRY_VERIFY(banc.trouver(QStringLiteral("supprimer_formule_21")));
    banc.cliquer(QStringLiteral("supprimer_formule_21"));
    QTRY_COMPARE(banc.texte(QStringLiteral("confirmer_message")),
        QStringLiteral("Il ne sera plus proposé à la vente. Les forfaits déjà vendus restent valables."));
    banc.confirmer(true);
    // No archive offer for a package: the message alone.
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Ce forfait a été vendu."));
    // The dialog must be gone before the next click on the bin, or the second confirmation could
    // be taken for the first.
    QTRY_VERIFY(!banc.trouver(QStringLiteral("confirmer_titre")));
    // Accepted by the back end: gone once the list is read again.
    banc.serveur.repondreAvec("DELETE", chemin, {});
    banc.serveur.repondre("DELETE", chemin, 204);
    banc.serveur.repondreAvec("GET", cheminFormules, {});
    // The list served from now on has packages 20 and 29 only, so package 21 can leave the page
    // through the new read.
    banc.serveur.repondre("GET", cheminFormules, 200, liste({formules.at(0), formules.at(2)}));
    banc.cliquer(QStringLiteral("supprimer_formule_21"));
    banc.confirmer(true);
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Forfait supprimé."));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("formule_21")));
}

// Through the accessibility tree: while the offer to archive a service is open, the bin of another
// service under it does nothing, and "Archiver" archives the service it was asked about.
void TstCataloguePage::archiverCeQuiEstNomme()
{
    BancCatalogue banc;
    const QByteArray utilisee
        = R"({"message": "Cette prestation est utilisée.", "error": "prestation_utilisee"})";
    // Both services get the refusal that leads to the offer, so a wrong deletion of service 2
    // would open a dialog of its own and be noticed.
    for (const char *id : {"1", "2"})
        banc.serveur.repondre(
            "DELETE", cheminPrestations + QStringLiteral("/") + QLatin1String(id), 409, utilisee);
    banc.serveur.repondre(
        "PUT", cheminPrestations + QStringLiteral("/1"), 200, "{\"data\": " + prestations.at(0) + "}");
    banc.ouvrir();
    QWidget *fenetre = banc.vue.get();
    // Taken while the page is within reach, because its control can no longer be found in the tree
    // once the offer is open.
    auto *corbeilleMassage = banc.trouver<QAbstractButton>(QStringLiteral("supprimer_prestation_2"));
    QVERIFY(corbeilleMassage);

    arbre::presser(arbre::controle(fenetre, QStringLiteral("Supprimer « Soin visage »")));
    // The confirmation button is named "Supprimer" alone, while the bins carry the name of their
    // service, which keeps the two apart in the lookup.
    QTRY_VERIFY(arbre::controle(fenetre, QStringLiteral("Supprimer")));
    arbre::presser(arbre::controle(fenetre, QStringLiteral("Supprimer")));
    QTRY_VERIFY(arbre::controle(fenetre, QStringLiteral("Archiver")));
    QCOMPARE(banc.serveur.requetes("DELETE", cheminPrestations + QStringLiteral("/1")).size(), 1);

    // The page under the offer is out of the tree, and its controls held from before do nothing.
    QVERIFY(!arbre::controle(fenetre, QStringLiteral("Supprimer « Massage »")));
    QVERIFY(arbre::interfaceDe(corbeilleMassage)->state().disabled);
    arbre::presserQuandMeme(corbeilleMassage);
    QTest::qWait(100);
    // The title is read only if the dialog is there. If it had closed, the empty string would fail
    // the comparison with a clear difference.
    QCOMPARE(banc.trouver(QStringLiteral("confirmer_titre")) ? banc.texte(QStringLiteral("confirmer_titre"))
                                                             : QString(),
        QStringLiteral("Impossible de la supprimer"));
    // One overlay exactly: a second dialog opened by the bin underneath would make it two, even if
    // the title were the same.
    QCOMPARE(banc.vue->findChildren<SurcoucheModale *>().size(), 1);

    arbre::presser(arbre::controle(fenetre, QStringLiteral("Archiver")));
    QTRY_COMPARE(banc.annonce(), QStringLiteral("Prestation archivée."));
    // The counts tie the archiving to the service that was named: one PUT for service 1, and
    // neither PUT nor DELETE for service 2.
    QCOMPARE(banc.serveur.requetes("PUT", cheminPrestations + QStringLiteral("/1")).size(), 1);
    QCOMPARE(banc.serveur.requetes("PUT", cheminPrestations + QStringLiteral("/2")).size(), 0);
    QCOMPARE(banc.serveur.requetes("DELETE", cheminPrestations + QStringLiteral("/2")).size(), 0);
    // Closed, the page is within reach again.
    QTRY_VERIFY(arbre::controle(fenetre, QStringLiteral("Supprimer « Massage »")));
}

void TstCataloguePage::ajouterApresLaListe_data()
{
    QTest::addColumn<int>("onglet");
    QTest::addColumn<QString>("archivee");
    QTest::addColumn<QString>("bouton");
    // The archived key is the last row of the tab, so meeting it with Tab shows that the walk
    // reached the archived section.
    QTest::newRow("prestations") << 0 << "prestation_9"
                                 << "Nouvelle prestation";
    QTest::newRow("forfaits") << 1 << "formule_29"
                              << "Nouveau forfait";
}

// On each tab, Tab goes from the tabs through the list, its archived rows included, to the button
// floating at its bottom: the list, read once it came, and its archived rows, built again when the
// window takes its width, came after it.
void TstCataloguePage::ajouterApresLaListe()
{
    QFETCH(int, onglet);
    QFETCH(QString, archivee);
    QFETCH(QString, bouton);
    BancCatalogue banc;
    banc.ouvrir();
    if (onglet == 1) {
        banc.onglet(1);
        QTRY_VERIFY(banc.trouver(QStringLiteral("formule_20")));
    }
    QTRY_VERIFY(banc.trouver(archivee));
    banc.vue->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(banc.vue.get()));
    // Looked up after the tab change and the wait, so that it is the list now shown. Inside this
    // test the name hides the `liste` function.
    QWidget *liste = banc.trouver(QStringLiteral("catalogue_liste"));
    banc.trouver(QStringLiteral("catalogue_onglets"))->setFocus(Qt::TabFocusReason);
    QStringList parcourus;
    // Forty presses bound the walk if the button can't be reached. In that case the name compared
    // at the end is that of another control and the test fails.
    for (int i = 0; i < 40 && QApplication::focusWidget()->objectName() != QLatin1String("catalogue_ajouter");
         ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        parcourus << focus->objectName();
        // Checked after each press: between the tabs and the button the focus may only be on the
        // list or inside it. The path walked so far is the failure message, which shows where it
        // strayed.
        QVERIFY2(focus == liste || liste->isAncestorOf(focus)
                || focus->objectName() == QLatin1String("catalogue_ajouter"),
            qPrintable(parcourus.join(u' ')));
    }
    QVERIFY2(parcourus.contains(archivee), qPrintable(parcourus.join(u' ')));
    QCOMPARE(arbre::interfaceDe(QApplication::focusWidget())->text(QAccessible::Name), bouton);
}

// Supplies `main`, which creates the application and runs the slots. The include below it is
// needed because a class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(TstCataloguePage)
#include "tst_catalogue_page.moc"
