/*
 * Drives the personnel page in a running application whose HTTP server is scripted. Each test
 * builds a bench that is signed in as an admin and already answers the member list, adds PATCH
 * replies where it needs them, and then opens the page. The replies have to be in place before the
 * request that uses them. The checks then read three things: the widgets, the announcement bar,
 * and the requests the server recorded. Since loading and writing are asynchronous, results are
 * polled with the QTRY macros, and counts taken beforehand show whether the list was read again.
 */
#include "support/banc_application.h"

#include "core/ui/libelle_elide.h"
#include "core/widgets/avatar_initiales.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "features/personnel/presentation/widgets/ligne_membre.h"

#include "support/arbre_accessible.h"
#include "support/json_test.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QToolButton>

namespace {

// Also the prefix of the single-member path: a PATCH for member 5 goes to this path followed by
// "/5".
const QString cheminListe = QStringLiteral("/api/v1/personnel");

QByteArray membre(int id, const char *prenom, const char *nom, const char *role, bool actif)
{
    return QStringLiteral(R"({"id": %1, "prenom": "%2", "nom": "%3", "email": "%4@belvane.test",
        "telephone": null, "role": "%5", "role_libelle": "", "is_active": %6})")
        .arg(id)
        .arg(QString::fromUtf8(prenom), QString::fromUtf8(nom),
            QString::fromUtf8(prenom).toLower() + QString::number(id), QLatin1String(role),
            actif ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

// Puts a comma before each member but the first; an empty list gives {"data": []}.
QByteArray liste(const QList<QByteArray> &membres)
{
    QByteArray corps = "{\"data\": [";
    for (qsizetype i = 0; i < membres.size(); ++i)
        corps += (i ? "," : "") + membres.at(i);
    return corps + "]}";
}

// Claire (1) is the signed-in admin; Inès (2) is active; Hugo (5) and a member without first name
// (6) wait for activation.
const QList<QByteArray> equipe
    = {membre(1, "Claire", "Dubois", "admin", true), membre(2, "Inès", "Moreau", "praticien", true),
        membre(5, "Hugo", "Lambert", "praticien", false), membre(6, "", "Sans", "praticien", false)};

struct BancPersonnel : banc::Banc {
    std::unique_ptr<QWidget> fenetre;

    // The list reply is registered here so that it is ready when the page makes its first read.
    explicit BancPersonnel(const QList<QByteArray> &membres = equipe)
        : Banc(banc::connecte(Role::admin))
    {
        serveur.repondre("GET", cheminListe, 200, liste(membres));
    }
    // Returns once the title of the active accounts exists, which means the list has been received
    // and laid out. Tests can then look up rows without waiting.
    void ouvrir(int largeur = 1000)
    {
        demarrer(QStringLiteral("/reglages/personnel"), largeur);
        QTRY_VERIFY(trouver(QStringLiteral("personnel_titre_actifs")));
    }
    // Gives an empty string while no announcement shows, so a test can poll it from before the bar
    // appears.
    QString annonce() const
    {
        BarreAnnonce *b = HoteAnnonces::pour(vue.get())->courante();
        return b ? b->message() : QString();
    }
    // An absent section gives an empty string instead of a failure; sections() relies on this for
    // its case with nobody to activate.
    QString titre(const char *cle) const
    {
        QWidget *t = trouver(QLatin1String(cle));
        auto *l = t ? t->findChild<QLabel *>(QStringLiteral("titre_section_texte")) : nullptr;
        return l ? l->text() : QString();
    }
    // Menu entries are found by object name in the view's tree, so a test can trigger them without
    // opening the menu. The result is null when the name belongs to no action, and changements()
    // uses that to choose between triggering and clicking.
    QAction *action(const QString &cle) const { return vue->findChild<QAction *>(cle); }
    // Checking that the button is enabled makes a disabled one fail here, and not later as a click
    // without effect.
    void cliquer(const QString &cle)
    {
        auto *b = trouver<QAbstractButton>(cle);
        QVERIFY2(b, qPrintable(cle));
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Counts the writes the server received for this member alone, so a test can also prove that
    // another member was left untouched.
    qsizetype patchs(int id) const
    {
        return serveur.requetes("PATCH", cheminListe + QLatin1Char('/') + QString::number(id)).size();
    }
    LigneMembre *ligne(int id) const
    {
        return trouver<LigneMembre>(QStringLiteral("personnel_membre_%1").arg(id));
    }
};

} // namespace

class TstPersonnelPage : public QObject {
    Q_OBJECT
private slots:
    void sections_data();
    void sections();
    void lignes();
    void lignesLuesParUnLecteurDEcran();
    void copierLeCode();
    void changements_data();
    void changements();
    void annulerLaDesactivation();
    void refus_data();
    void refus();
    void boutonActiverSousLeNomSurFenetreEtroite();
    void separateursEtErreur();
};

// Item 2 of the team is Hugo, who waits for activation: alone he gives the singular title, and
// with the member without a first name the plural one.
void TstPersonnelPage::sections_data()
{
    QTest::addColumn<QList<QByteArray>>("membres");
    QTest::addColumn<QString>("attente"); // empty: no section
    QTest::newRow("aucun") << QList<QByteArray>{equipe.at(0), equipe.at(1)} << QString();
    QTest::newRow("un") << QList<QByteArray>{equipe.at(0), equipe.at(2)} << "1 compte à activer";
    QTest::newRow("deux") << equipe << "2 comptes à activer";
}

void TstPersonnelPage::sections()
{
    QFETCH(QList<QByteArray>, membres);
    QFETCH(QString, attente);
    BancPersonnel banc(membres);
    banc.ouvrir();
    QCOMPARE(banc.titre("personnel_titre_attente"), attente);
    QCOMPARE(banc.titre("personnel_titre_actifs"), QStringLiteral("Comptes actifs"));
    QCOMPARE(banc.texte(QStringLiteral("barre_page_titre")), QStringLiteral("Personnel"));
}

void TstPersonnelPage::lignes()
{
    BancPersonnel banc;
    banc.ouvrir();
    // The signed-in user's own row: " (vous)", the pill alone.
    LigneMembre *moi = banc.ligne(1);
    QVERIFY(moi);
    QCOMPARE(moi->findChild<LibelleElide *>(QStringLiteral("personnel_nom"))->texte(),
        QStringLiteral("Claire Dubois (vous)"));
    // The signed-in admin gets neither the role button nor the menu on their own row.
    QVERIFY(!banc.trouver(QStringLiteral("personnel_role_1")));
    QVERIFY(!banc.trouver(QStringLiteral("personnel_menu_1")));
    // Another active member: both menus; a waiting one: "Activer" only.
    QVERIFY(banc.trouver(QStringLiteral("personnel_role_2")));
    QVERIFY(banc.trouver(QStringLiteral("personnel_menu_2")));
    QVERIFY(!banc.trouver(QStringLiteral("personnel_activer_2")));
    QCOMPARE(banc.bouton(QStringLiteral("personnel_activer_5"))->text(), QStringLiteral("Activer"));
    QVERIFY(!banc.trouver(QStringLiteral("personnel_role_5")));
    // The initials come from the first name alone: Hugo Lambert gives "H", not "HL", and an empty
    // first name gives "?" even though the last name is filled in.
    QCOMPARE(banc.ligne(5)->findChild<AvatarInitiales *>()->initiales(), QStringLiteral("H"));
    QCOMPARE(banc.ligne(6)->findChild<AvatarInitiales *>()->initiales(), QStringLiteral("?"));
    // The role menu ticks the current role.
    QVERIFY(banc.action(QStringLiteral("personnel_role_choix_praticien"))->isChecked());
    // The choice actions have no member id in their names, so this lookup is unambiguous only
    // while a single row, here that of Inès, has a role menu.
    QVERIFY(!banc.action(QStringLiteral("personnel_role_choix_admin"))->isChecked());
}

// The tree reads who each row is about, and each control says whose account it acts on.
void TstPersonnelPage::lignesLuesParUnLecteurDEcran()
{
    BancPersonnel banc;
    banc.serveur.repondre("PATCH", cheminListe + QStringLiteral("/5"), 200, "{}");
    banc.ouvrir();
    // Collects the non-empty accessible names found in a member's row. It is called again for each
    // check, so it reads the tree as it stands at that moment.
    const auto noms = [&banc](int id) {
        QStringList l;
        for (QAccessibleInterface *i : arbre::montres(arbre::interfaceDe(banc.ligne(id))))
            if (!i->text(QAccessible::Name).isEmpty())
                l << i->text(QAccessible::Name);
        return l;
    };
    QVERIFY2(noms(5).contains(QStringLiteral("Hugo Lambert")), qPrintable(noms(5).join(u'|')));
    QVERIFY(noms(5).contains(QStringLiteral("hugo5@belvane.test")));
    QVERIFY(noms(1).contains(QStringLiteral("Claire Dubois (vous)")));
    QWidget *fenetre = banc.vue.get();
    QVERIFY(arbre::controle(fenetre, QStringLiteral("Rôle de Inès Moreau : Praticien")));
    QVERIFY(arbre::controle(fenetre, QStringLiteral("Plus d'actions pour Inès Moreau")));
    // The button shows "Activer", but that must not be its accessible name: two members wait here,
    // and a bare verb would not tell their buttons apart.
    QVERIFY(!arbre::controle(fenetre, QStringLiteral("Activer")));
    arbre::presser(arbre::controle(fenetre, QStringLiteral("Activer le compte de Hugo Lambert")));
    QTRY_COMPARE(banc.patchs(5), 1);
    // Checked once the write for member 5 has arrived, this shows that the press reached Hugo's
    // button and not that of the other waiting member.
    QCOMPARE(banc.patchs(6), 0);
}

void TstPersonnelPage::copierLeCode()
{
    BancPersonnel banc;
    banc.ouvrir();
    QCOMPARE(banc.texte(QStringLiteral("personnel_code")), QStringLiteral("TILL35"));
    // Emptied first, so that text left over from before cannot satisfy the comparison below.
    QGuiApplication::clipboard()->clear();
    banc.cliquer(QStringLiteral("personnel_copier_code"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("TILL35"));
    QCOMPARE(banc.annonce(), QStringLiteral("Code copié"));

    // Without a code the card is left out.
    Utilisateur sansCode = banc::utilisateur(Role::admin);
    sansCode.institut->code.reset();
    // The session changes while the page is open, so the card has to follow the session's value
    // and not just the one read at opening.
    banc.session->definir(ValeurSession::data(sansCode));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("personnel_copier_code")));
}

void TstPersonnelPage::changements_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("declencheur"); // a button, or an action of a menu
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("annonce");
    QTest::newRow("activer") << 5 << "personnel_activer_5" << QByteArray(R"({"is_active": true})")
                             << "Compte de Hugo activé : il peut se connecter.";
    QTest::newRow("rôle administrateur")
        << 2 << "personnel_role_choix_admin" << QByteArray(R"({"role": "admin"})")
        << "Inès est maintenant administrateur.";
    // Choosing the role the member already has still sends the write and announces it.
    QTest::newRow("même rôle renvoyé")
        << 2 << "personnel_role_choix_praticien" << QByteArray(R"({"role": "praticien"})")
        << "Inès est maintenant praticien.";
    QTest::newRow("désactiver") << 2 << "personnel_desactiver_2" << QByteArray(R"({"is_active": false})")
                                << "Compte de Inès désactivé.";
}

// Runs one write from its trigger to the reload: the control, the confirmation for a deactivation,
// the busy row, the announcement, the body sent and the new read of the list.
void TstPersonnelPage::changements()
{
    QFETCH(int, id);
    QFETCH(QString, declencheur);
    QFETCH(QByteArray, corps);
    QFETCH(QString, annonce);

    BancPersonnel banc;
    const QString chemin = cheminListe + QLatin1Char('/') + QString::number(id);
    // The 150 ms delay keeps the row busy long enough to be observed. The reply describes Inès as
    // a practitioner in each case, yet the expected announcements name Hugo when he is activated
    // and "administrateur" when that role is chosen, so the text must follow the requested change
    // and not the reply.
    banc.serveur.repondre("PATCH", chemin,
        {.statut = 200,
            .corps = "{\"data\": " + equipe.at(1) + "}",
            .delai = std::chrono::milliseconds(150)});
    banc.ouvrir();
    const qsizetype lectures = banc.serveur.requetes("GET", cheminListe).size();
    // One column names both kinds of trigger: a name that matches an action is triggered, and any
    // other is clicked as a button.
    if (QAction *a = banc.action(declencheur))
        a->trigger();
    else
        banc.cliquer(declencheur);
    if (declencheur.startsWith(QLatin1String("personnel_desactiver"))) {
        QTRY_VERIFY(banc.trouver(QStringLiteral("personnel_confirmer_desactivation")));
        QCOMPARE(
            banc.texte(QStringLiteral("confirmer_titre")), QStringLiteral("Désactiver le compte de Inès ?"));
        QCOMPARE(banc.texte(QStringLiteral("confirmer_message")),
            QStringLiteral(
                "Inès Moreau est déconnecté(e) de tous ses appareils et ne peut plus se connecter. "
                "Vous pourrez réactiver le compte à tout moment."));
        QCOMPARE(banc.bouton(QStringLiteral("confirmer_retour"))->text(), QStringLiteral("Retour"));
        banc.cliquer(QStringLiteral("personnel_confirmer_desactivation"));
    }
    // Busy while the write runs: the row's controls are disabled.
    QTRY_VERIFY(banc.ligne(id)->occupe());
    QTRY_COMPARE(banc.annonce(), annonce);
    // A single request is expected, so a trigger that fired twice would fail here.
    QCOMPARE(banc.patchs(id), 1);
    QCOMPARE_JSON(*banc.serveur.requetes("PATCH", chemin).constFirst().json, corps.toStdString());
    // The whole list reloads.
    QTRY_VERIFY(banc.serveur.requetes("GET", cheminListe).size() > lectures);
}

void TstPersonnelPage::annulerLaDesactivation()
{
    BancPersonnel banc;
    banc.ouvrir();
    banc.action(QStringLiteral("personnel_desactiver_2"))->trigger();
    QTRY_VERIFY(banc.trouver(QStringLiteral("confirmer_retour")));
    banc.cliquer(QStringLiteral("confirmer_retour"));
    QTRY_VERIFY(!banc.trouver(QStringLiteral("confirmer_retour")));
    // That no request was sent cannot be polled for, so the test leaves 50 ms for a stray one to
    // arrive before counting.
    QTest::qWait(50);
    QCOMPARE(banc.patchs(2), 0);
    QVERIFY(!banc.ligne(2)->occupe());
}

void TstPersonnelPage::refus_data()
{
    QTest::addColumn<int>("statut");
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("annonce");
    // Both texts are present in this reply, and the field's own error wins over the general
    // message.
    QTest::newRow("message de champ d'abord")
        << 422 << QByteArray(R"({"message": "Données invalides.", "errors": {"role": ["Rôle inconnu."]}})")
        << "Rôle inconnu.";
    QTest::newRow("message seul") << 403 << QByteArray(R"({"message": "Action réservée."})")
                                  << "Action réservée.";
    // A success status is not enough: "data" must be a member object, so the number 3 counts as a
    // failure and gives the generic message.
    QTest::newRow("réponse illisible") << 200 << QByteArray(R"({"data": 3})") << "Une erreur est survenue.";
}

void TstPersonnelPage::refus()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, annonce);
    BancPersonnel banc;
    banc.serveur.repondre("PATCH", cheminListe + QStringLiteral("/2"), statut, corps);
    banc.ouvrir();
    // Taken after opening, so the equality at the end means that a refused write does not reload
    // the list.
    const qsizetype lectures = banc.serveur.requetes("GET", cheminListe).size();
    banc.action(QStringLiteral("personnel_role_choix_admin"))->trigger();
    QTRY_COMPARE(banc.annonce(), annonce);
    QTRY_VERIFY(!banc.ligne(2)->occupe());
    QVERIFY(banc.trouver<QToolButton>(QStringLiteral("personnel_role_2"))->isEnabled());
    QCOMPARE(banc.serveur.requetes("GET", cheminListe).size(), lectures);
}

void TstPersonnelPage::boutonActiverSousLeNomSurFenetreEtroite()
{
    BancPersonnel banc;
    banc.ouvrir(420);
    // Tells whether a control starts at or below the bottom of the name. Both positions are mapped
    // to the row, as the widgets may have different parents. With a name from y 10 to 30, a
    // control at 30 is under it and one at 29 is not.
    const auto sous = [&banc](int id, const QString &cle) {
        QWidget *b = banc.trouver(cle);
        auto *nom = banc.ligne(id)->findChild<LibelleElide *>(QStringLiteral("personnel_nom"));
        return b->mapTo(banc.ligne(id), QPoint()).y()
            >= nom->mapTo(banc.ligne(id), QPoint(0, nom->height())).y();
    };
    QTRY_VERIFY(sous(5, QStringLiteral("personnel_activer_5")));
    // At the same narrow width the role button of an active member stays beside the name; only the
    // activation button moves down.
    QVERIFY(!sous(2, QStringLiteral("personnel_role_2")));
    banc.vue->resize(700, 900);
    QTRY_VERIFY(!sous(5, QStringLiteral("personnel_activer_5")));
}

// The rows' dividers start where the text does, 72 px in; a list that cannot load says so 48 px
// below the top, and reads again on "Réessayer".
void TstPersonnelPage::separateursEtErreur()
{
    {
        BancPersonnel banc;
        banc.ouvrir();
        auto *trait = banc.trouver<QFrame>(QStringLiteral("separateur"));
        QVERIFY(trait);
        QWidget *carte = trait->parentWidget();
        QImage image(carte->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The default flags would also draw the window background; leaving it out keeps the pixels
        // to what the card and its children paint.
        carte->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const int y = trait->mapTo(carte, trait->rect().center()).y();
        // The background reference is taken 6 px above the divider, at mid-width of the card.
        const QRgb fond = image.pixel(carte->width() / 2, y - 6);
        int debut = -1;
        // Finds the first column where the divider's line differs from the background while the
        // pixel 6 px above does not. The second condition skips anything that crosses both
        // heights, such as a vertical edge. If columns 1 to 71 match the background and 72 does
        // not, the result is 72; with no match it stays -1 and the comparison fails.
        for (int x = 1; x < carte->width() / 2 && debut < 0; ++x)
            if (image.pixel(x, y) != fond && image.pixel(x, y - 6) == fond)
                debut = x;
        QCOMPARE(debut, 72);
    }
    BancPersonnel banc;
    banc.serveur.repondreAvec("GET", cheminListe, {});
    banc.serveur.repondre("GET", cheminListe, 500, R"({"message": "Le serveur a rencontré une erreur."})");
    // Started directly and not through ouvrir(), which would wait for a title that appears only
    // once the list has loaded.
    banc.demarrer(QStringLiteral("/reglages/personnel"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("message_erreur")));
    QWidget *vue = banc.trouver(QStringLiteral("vue_asynchrone"));
    auto *icone = banc.trouver(QStringLiteral("message_erreur"))->findChild<QWidget *>();
    QTRY_COMPARE(icone->mapTo(vue, QPoint()).y(), 48);
    const qsizetype lectures = banc.serveur.requetes("GET", cheminListe).size();
    // The successful reply replaces the error before the click, so the retry's read finds it.
    banc.serveur.repondreAvec("GET", cheminListe, {});
    banc.serveur.repondre("GET", cheminListe, 200, liste(equipe));
    banc.cliquer(QStringLiteral("message_erreur_reessayer"));
    QTRY_VERIFY(banc.trouver(QStringLiteral("personnel_titre_actifs")));
    QVERIFY(banc.serveur.requetes("GET", cheminListe).size() > lectures);
}

// Widgets, the clipboard and rendering need the full QApplication that this macro creates.
QTEST_MAIN(TstPersonnelPage)
#include "tst_personnel_page.moc"
