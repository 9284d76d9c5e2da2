/*
 * Drives the campaigns list page against a test server and checks what a user would see and where
 * clicks lead. A test registers the server's answer first, then calls ouvrir(), which goes to the
 * page and waits for an outcome, and finally finds widgets by their key. The card test is driven
 * by data rows, one campaign to a row; the other two follow a longer path through navigation,
 * errors and retries, changing the server's answer between steps.
 */
#include "fiches_campagnes.h"

#include "core/animation.h"
#include "core/glyphes.h"
#include "core/ui/icone_glyphe.h"
#include "core/widgets/pastille.h"
#include "features/campagnes/presentation/widgets/carte_campagne.h"

using fiches::BancCampagnes;

namespace {

// Full path as the server sees it; the navigation routes used below are shorter and have no
// /api/v1 prefix.
const QString chemin = QStringLiteral("/api/v1/campagnes");

// Sets just the id, state and label. The other fields keep the defaults of fiches::Campagne, and
// several expected lines rely on them, such as "7 envoyés sur 10 · 1 échec".
fiches::Campagne fiche(int id, const char *statut, const char *libelle)
{
    fiches::Campagne c;
    c.id = id;
    c.statut = QLatin1String(statut);
    c.libelle = QString::fromUtf8(libelle);
    return c;
}

// The page, once its list, its empty state or its error shows.
bool ouvrir(BancCampagnes &banc)
{
    // The three outcomes end the wait alike, so true means the page has settled, not that the list
    // loaded. It returns false after ten seconds with none of them.
    banc.demarrer(QStringLiteral("/campagnes"));
    return QTest::qWaitFor(
        [&] {
            return banc.trouver(QStringLiteral("campagnes_liste")) || banc.trouver(QStringLiteral("campagnes_vide"))
                || banc.trouver(QStringLiteral("message_erreur_reessayer"));
        },
        10000);
}

} // namespace

class TstCampagnesPage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other tests, so animations are already off when the first
    // page is built.
    void initTestCase() { Animation::setDesactivees(true); }
    void carte_data();
    void carte();
    void ordreEtDestinations();
    void videErreurEtActualiser();
};

void TstCampagnesPage::carte_data()
{
    QTest::addColumn<fiches::Campagne>("campagne");
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<double>("barre"); // -1: no bar
    QTest::addColumn<int>("ton");
    QTest::addColumn<bool>("glypheSms");

    fiches::Campagne brouillon = fiche(1, "brouillon", "Brouillon");
    brouillon.envoyes = 5; // a draft shows no bar whatever its figures
    QTest::newRow("brouillon") << brouillon << "Email + SMS · Brouillon · créé le 1 mars 2025 à 10:00" << -1.0
                               << int(TonPastille::neutre) << false;

    fiches::Campagne planifiee = fiche(2, "planifiee", "Programmée");
    // With email off, SMS is the sole channel, which switches the badge to the SMS glyph. The
    // 08:00Z sending time is shown as 10:00, two hours ahead as in Paris in summer.
    planifiee.email = false;
    planifiee.envoyerLe = QStringLiteral("2025-05-05T08:00:00Z");
    // Nothing has gone out yet, but the bar is still expected, empty at 0.0; that differs from
    // -1.0, which means no bar.
    planifiee.envoyes = planifiee.echecs = 0;
    QTest::newRow("programmée, SMS seul")
        << planifiee << "SMS · Programmée le 5 mai 2025 à 10:00" << 0.0 << int(TonPastille::info) << true;

    // Failures count as progress: 7 sent and 1 failed out of 10 give 0.8.
    fiches::Campagne enCours = fiche(3, "en_cours", "En cours d'envoi");
    QTest::newRow("envoi avec un échec") << enCours << "Email + SMS · 7 envoyés sur 10 · 1 échec" << 0.8
                                         << int(TonPastille::attention) << false;

    // Covers the singular "1 envoyé" and the failure part, which disappears from the line at zero.
    fiches::Campagne un = fiche(4, "en_cours", "En cours d'envoi");
    un.sms = false;
    un.destinataires = 1;
    un.smsDestinataires = 0;
    un.envoyes = 1;
    un.echecs = 0;
    QTest::newRow("un envoyé sur un")
        << un << "Email · 1 envoyé sur 1" << 1.0 << int(TonPastille::attention) << false;

    // Here (9 + 2) / 12 fills the bar to about 0.917, and two failures take the plural.
    fiches::Campagne terminee = fiche(5, "terminee", "Terminée");
    terminee.destinataires = 12;
    terminee.envoyes = 9;
    terminee.echecs = 2;
    QTest::newRow("terminée, deux échecs") << terminee << "Email + SMS · 9 envoyés sur 12 · 2 échecs"
                                           << 11.0 / 12 << int(TonPastille::succes) << false;

    // Without recipients there is no ratio to draw, so no bar is expected; zero takes the
    // singular, "0 envoyé".
    fiches::Campagne annulee = fiche(6, "annulee", "Annulée");
    annulee.destinataires = annulee.envoyes = annulee.echecs = annulee.smsDestinataires = 0;
    QTest::newRow("annulée sans destinataire")
        << annulee << "Email + SMS · 0 envoyé sur 0" << -1.0 << int(TonPastille::neutre) << false;

    // With no channel at all the badge stays the general one, and the bar still follows the
    // figures: 3 / 4 = 0.75.
    fiches::Campagne sansCanal = fiche(7, "en_cours", "En cours d'envoi");
    sansCanal.email = sansCanal.sms = false;
    sansCanal.destinataires = 4;
    sansCanal.envoyes = 3;
    sansCanal.echecs = 0;
    QTest::newRow("aucun canal") << sansCanal << "Aucun canal · 3 envoyés sur 4" << 0.75
                                 << int(TonPastille::attention) << false;
}

// What a card says of its campaign: channels and state line, pill, badge and progress bar.
void TstCampagnesPage::carte()
{
    QFETCH(fiches::Campagne, campagne);
    QFETCH(QString, ligne);
    QFETCH(double, barre);
    QFETCH(int, ton);
    QFETCH(bool, glypheSms);
    BancCampagnes banc;
    banc.serveur.repondre("GET", chemin, 200, fiches::liste({campagne}));
    QVERIFY(ouvrir(banc));
    const QString cle = QStringLiteral("campagne_%1").arg(campagne.id);
    QWidget *carte = banc.trouver(cle);
    // Stops the row here if the card is missing, before the lookups below go through the pointer.
    QVERIFY(carte);
    QCOMPARE(carte->findChild<QLabel *>(QStringLiteral("campagne_etat"))->text(), ligne);
    auto *pastille = carte->findChild<Pastille *>(QStringLiteral("campagne_pastille"));
    QCOMPARE(pastille->libelle(), campagne.libelle);
    QCOMPARE(int(pastille->ton()), ton);
    QCOMPARE(uint(carte->findChild<IconeGlyphe *>(QStringLiteral("campagne_badge"))->code()),
        uint(glypheSms ? glyphes::sms : glyphes::campagnes));
    auto *progression = carte->findChild<BarreProgressionCampagne *>(QStringLiteral("campagne_progression"));
    // The bar must be absent when the row says -1 and present from 0 upwards; an empty bar is not
    // the same as none.
    QCOMPARE(progression != nullptr, barre >= 0);
    if (progression) {
        // 11.0 / 12 has no exact binary form, and an absolute tolerance also works for the 0.0
        // row.
        QVERIFY(qAbs(progression->valeur() - barre) < 1e-9);
        // The colour is a pointer to a palette member, so the choice itself is compared, whatever
        // shade the theme gives it.
        QVERIFY(progression->couleur()
            == (campagne.statut == QLatin1String("terminee") ? &CouleursBelvane::sauge
                                                             : &CouleursBelvane::accent));
    }
}

// Cards in the answer's order; a draft opens in the wizard, the others on their page; the floating
// button starts a new campaign.
void TstCampagnesPage::ordreEtDestinations()
{
    BancCampagnes banc;
    // The ids 9, 3, 5 are neither rising nor falling, so a page that sorted them either way would
    // fail.
    banc.serveur.repondre("GET", chemin, 200,
        fiches::liste({fiche(9, "terminee", "Terminée"), fiche(3, "brouillon", "Brouillon"),
            fiche(5, "en_cours", "En cours d'envoi")}));
    QVERIFY(ouvrir(banc));
    QList<int> ordre;
    // Positions are mapped to the whole view, which makes cards comparable even if their parents
    // differ.
    for (const int id : {9, 3, 5})
        ordre << banc.trouver(QStringLiteral("campagne_%1").arg(id))->mapTo(banc.vue.get(), QPoint()).y();
    QVERIFY(ordre.at(0) < ordre.at(1) && ordre.at(1) < ordre.at(2));

    for (const auto &[cle, destination] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("campagne_3"), QStringLiteral("/campagnes/3/modifier")},
             {QStringLiteral("campagne_5"), QStringLiteral("/campagnes/5")},
             {QStringLiteral("campagnes_nouvelle"), QStringLiteral("/campagnes/nouvelle")}}) {
        // The previous click left the list, so the loop returns to it and waits for the widget
        // before clicking again.
        banc.routeur()->go(QStringLiteral("/campagnes"));
        QTRY_VERIFY(banc.trouver(cle));
        banc.cliquer(cle);
        QTRY_COMPARE(banc.location(), destination);
    }
}

// Nothing yet, a refusal, an unreadable answer with its retry, and "Actualiser".
void TstCampagnesPage::videErreurEtActualiser()
{
    BancCampagnes banc;
    banc.serveur.repondre("GET", chemin, 200, fiches::liste({}));
    QVERIFY(ouvrir(banc));
    QTRY_VERIFY_WITH_TIMEOUT(
        banc.textes(QStringLiteral("campagnes_vide")).contains(QStringLiteral("Aucune campagne pour le moment.")),
        10000);

    // The message in the body of the 500 has to reach the page as it is.
    banc.toujours("GET", chemin, {.statut = 500, .corps = R"({"message": "Service indisponible."})"});
    banc.cliquer(QStringLiteral("campagnes_actualiser"));
    QTRY_VERIFY(
        banc.textes(QStringLiteral("campagnes_page")).contains(QStringLiteral("Service indisponible.")));

    // The status is 200 but the campaign has nothing except an id, so decoding fails and the page
    // falls back to its own general message.
    banc.toujours("GET", chemin, 200, R"({"data": [{"id": 1}]})");
    banc.cliquer(QStringLiteral("message_erreur_reessayer"));
    QTRY_VERIFY(banc.textes(QStringLiteral("campagnes_page"))
                    .contains(QStringLiteral("Impossible de charger les campagnes.")));

    banc.toujours("GET", chemin, 200, fiches::liste({fiche(4, "terminee", "Terminée")}));
    banc.cliquer(QStringLiteral("message_erreur_reessayer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("campagne_4")));
    // One request for the opening, one for "Actualiser" and one for each of the two retries: a
    // hidden extra reload would make this more than 4.
    QCOMPARE(banc.nombre("GET", QStringLiteral("/campagnes")), 4);
}

// Real widgets are built here, which takes a full QApplication.
QTEST_MAIN(TstCampagnesPage)
#include "tst_campagnes_page.moc"
