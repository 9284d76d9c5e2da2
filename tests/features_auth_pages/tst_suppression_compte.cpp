/*
 * Exercises the account deletion panel over a signed-in session, from the confirm button's state
 * to the end of the session. BancSuppression holds the bench, a visible window and the widget the
 * panel is opened from; ouvrir() waits for the user, then launches the coroutine that shows the
 * panel. That coroutine sets the shared flag fini when the panel has given its answer, and the
 * tests poll it to know that the panel is really over. Answers to the DELETE are scripted after
 * ouvrir() and before the click on the confirm button. A second repository, which throws on
 * deletion, covers the failure that no HTTP answer can produce.
 */
#include "support/banc_application.h"

#include "core/ui/surcouche_modale.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/data/http_auth_repository.h"
#include "features/auth/presentation/suppression_compte.h"

#include "support/json_test.h"

#include "toolkit/async/launch.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

const QString chemin = QStringLiteral("/api/v1/auth/compte");

// The profile the session is built from. The institute name in it matters: the panel later asks
// for "Institut Les Tilleuls" to be typed.
const QByteArray moi
    = R"({"data": {"id": 1, "nom": "Dubois", "prenom": "Claire", "email": "admin@belvane.test",
    "telephone": null, "role": "admin", "role_libelle": "Administratrice", "is_active": true,
    "institut": {"id": 1, "nom": "Institut Les Tilleuls", "code": "TILL35"}}})";

// Refusal sent with a 409. It does not end up as an ordinary error: the panel turns into the
// deletion of the whole institute and shows this message in a banner.
const QByteArray dernierAdmin
    = R"({"message": "Votre compte ne peut pas être supprimé tant que personne d'autre n'administre Institut Les Tilleuls.", "error": "dernier_admin"})";

// The real repository, except that the deletion fails with an error that is not an API one.
class AuthEnPanne final : public AuthRepository {
public:
    // Wraps a real HTTP repository, so reading the session still works against the test server and
    // only the deletion is replaced.
    explicit AuthEnPanne(std::shared_ptr<ClientHttp> http)
        : m_http(std::make_shared<HttpAuthRepository>(std::move(http)))
    { }
    QCoro::Task<Utilisateur> moi() override { return m_http->moi(); }
    QCoro::Task<ResultatConnexion> connexion(QString e, QString m) override
    {
        return m_http->connexion(e, m);
    }
    QCoro::Task<> deconnexion() override { return m_http->deconnexion(); }
    QCoro::Task<QString> inscription(DonneesInscription d) override { return m_http->inscription(d); }
    QCoro::Task<ResultatConnexion> creerInstitut(DonneesCreationInstitut d) override
    {
        return m_http->creerInstitut(d);
    }
    QCoro::Task<QString> motDePasseOublie(QString e) override { return m_http->motDePasseOublie(e); }
    QCoro::Task<> supprimerCompte(QString, std::optional<QString>) override
    {
        throw std::runtime_error("panne");
        // Unreachable, but it makes the function a coroutine. The exception is then kept in the
        // task and rethrown where the task is awaited; without this line it would leave the call
        // itself.
        co_return;
    }

private:
    std::shared_ptr<HttpAuthRepository> m_http;
};

// A signed-in administrator in a window, with the panel opened from a widget of that window.
struct BancSuppression {
    // Declared before the window, hence destroyed after it: the widgets go first, while the
    // container and the server they may use still exist.
    BancAuth banc;
    QWidget fenetre;
    QWidget *contexte;
    // Shared with the opening coroutine, which may resume after this bench is gone.
    std::shared_ptr<bool> fini = std::make_shared<bool>(false);

    explicit BancSuppression(bool enPanne = false)
    {
        // The override is put in place before the session's data is prepared and before the event
        // loop first runs, so the panel finds the failing repository from the start.
        if (enPanne)
            banc.conteneur->overrideWithValue(authRepositoryProvider,
                std::make_shared<AuthEnPanne>(std::make_shared<ClientHttp>(banc.serveur.urlApi())));
        // A stored token and an answer for the profile make the session a signed-in one. Both are
        // set before the window wait below lets events run.
        banc.plateforme.secureStore.insert(QStringLiteral("jeton_api"), QStringLiteral("jeton-admin"));
        banc.serveur.repondre("GET", QStringLiteral("/api/v1/auth/moi"), 200, moi);
        // Owned by the window through its parent, so it needs no delete.
        contexte = new QWidget(&fenetre);
        fenetre.resize(800, 700);
        fenetre.show();
        if (!QTest::qWaitForWindowExposed(&fenetre))
            qWarning("window not exposed");
    }

    // Returns false if the user never loads or if the confirm button is not visible right after
    // the launch. Tests must check the result before they use the panel's widgets, whose finders
    // may return null.
    bool ouvrir()
    {
        if (!QTest::qWaitFor([this] { return banc.utilisateur().has_value(); }))
            return false;
        // The captures are copies and leave out "this": the coroutine may resume after the bench
        // is destroyed, and the copied shared pointer keeps the flag alive for the final write.
        toolkit::launch(
            [contexte = contexte, conteneur = banc.conteneur.get(), fini = fini]() -> QCoro::Task<> {
                // Returns when the panel is closed, whatever its answer, so the flag tells that
                // the panel is over and not that the account is deleted.
                co_await ouvrirSuppressionCompte(contexte, *conteneur);
                *fini = true;
            });
        return confirmer() != nullptr;
    }

    // Skips hidden widgets, so a null result means "not on screen" even if an object of that name
    // still exists. The checks that a field or a text is absent rely on this.
    template <class W = QWidget> W *trouver(const QString &cle) const
    {
        for (W *w : fenetre.findChildren<W *>(cle))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    QPushButton *confirmer() const { return trouver<QPushButton>(QStringLiteral("suppression_confirmer")); }
    QString titre() const
    {
        auto *l = trouver<QLabel>(QStringLiteral("panneau_titre"));
        return l ? l->text() : QString();
    }
    QString texte(const char *cle) const
    {
        auto *l = trouver<QLabel>(QLatin1String(cle));
        return l ? l->text() : QString();
    }
    void saisir(const char *cle, const QString &texte)
    {
        QLineEdit *e = trouver<QLineEdit>(QLatin1String(cle));
        // In a helper, QVERIFY marks the test as failed and returns from the helper only; the
        // calling test goes on to its next line.
        QVERIFY(e);
        e->setFocus();
        // Selecting all first makes del() empty the field. Inserting an empty string after that
        // leaves it empty, which is how a test clears the password.
        e->selectAll();
        e->del();
        e->insert(texte);
    }
    bool panneauOuvert() const { return confirmer() != nullptr; }
    QString annonce() const
    {
        // The const_cast is needed because this method is const and the window is therefore const
        // here, while the host is looked up from a plain QWidget pointer. No current announcement
        // reads as an empty string.
        BarreAnnonce *b = HoteAnnonces::pour(const_cast<QWidget *>(&fenetre))->courante();
        return b ? b->message() : QString();
    }
};

} // namespace

class TstSuppressionCompte : public QObject {
    Q_OBJECT
private slots:
    void boutonSuitLeMotDePasseEtRetour();
    void refus_data();
    void refus();
    void dernierAdministrateurPuisSuppressionDeLInstitut();
    void retourPendantLaSuppression();
};

void TstSuppressionCompte::boutonSuitLeMotDePasseEtRetour()
{
    BancSuppression b;
    QVERIFY(b.ouvrir());
    QCOMPARE(b.titre(), QStringLiteral("Supprimer mon compte"));
    QCOMPARE(b.confirmer()->text(), QStringLiteral("Supprimer mon compte"));
    QCOMPARE(b.texte("suppression_texte_compte"),
        QStringLiteral(
            "Votre nom, votre email et votre téléphone sont effacés, et vous êtes déconnecté de tous vos "
            "appareils. Les rendez-vous et encaissements que vous avez réalisés restent à l’institut. "
            "Cette action est définitive."));
    // The institute's name is asked for only after the server's 409, so the first form must not
    // show that field.
    QVERIFY(!b.trouver(QStringLiteral("suppression_nom_institut")));
    QCOMPARE(
        b.trouver<QLineEdit>(QStringLiteral("suppression_mot_de_passe"))->echoMode(), QLineEdit::Password);

    QVERIFY(!b.confirmer()->isEnabled());
    // One space is enough to enable the button: a password is not trimmed, since blanks can be
    // part of it. Only a truly empty field disables it again.
    b.saisir("suppression_mot_de_passe", QStringLiteral(" "));
    QVERIFY(b.confirmer()->isEnabled());
    b.saisir("suppression_mot_de_passe", QString());
    QVERIFY(!b.confirmer()->isEnabled());

    QTest::mouseClick(b.trouver<QPushButton>(QStringLiteral("suppression_retour")), Qt::LeftButton);
    // Waiting for the flag first gives the coroutine time to finish; an announcement made after
    // the panel closes would otherwise be missed by the checks below.
    QTRY_VERIFY(*b.fini);
    QVERIFY(!b.panneauOuvert());
    QCOMPARE(b.annonce(), QString());
    QVERIFY(b.banc.utilisateur());
    QVERIFY(b.banc.serveur.requetes("DELETE", chemin).isEmpty());
}

void TstSuppressionCompte::refus_data()
{
    QTest::addColumn<int>("statut"); // 0: the server is gone; -1: a failure that is not an API error
    QTest::addColumn<QByteArray>("corps");
    QTest::addColumn<QString>("message");
    // Uses the throwing repository instead of an answer. The exception's own text, "panne", must
    // not reach the user, who reads the generic message.
    QTest::newRow("panne hors API") << -1 << QByteArray() << "Une erreur est survenue.";
    // The message attached to the password field wins over the general "Données invalides.".
    QTest::newRow("mot de passe incorrect")
        << 422
        << QByteArray(
               R"({"message": "Données invalides.", "errors": {"password": ["Le mot de passe est incorrect."]}})")
        << "Le mot de passe est incorrect.";
    QTest::newRow("message général") << 500 << QByteArray(R"({"message": "Service indisponible."})")
                                     << "Service indisponible.";
    QTest::newRow("sans réseau") << 0 << QByteArray()
                                 << "Impossible de joindre le serveur. Vérifiez votre connexion internet.";
}

void TstSuppressionCompte::refus()
{
    QFETCH(int, statut);
    QFETCH(QByteArray, corps);
    QFETCH(QString, message);
    // Only a negative status asks for the throwing repository; with 0 or an HTTP status the real
    // one is used.
    BancSuppression b(statut < 0);
    QVERIFY(b.ouvrir());
    // Done after ouvrir(), which needs a living server to load the profile. Closing it earlier
    // would leave no user and no panel.
    if (statut > 0)
        b.banc.serveur.repondre("DELETE", chemin, statut, corps);
    else if (statut == 0)
        b.banc.serveur.fermer();
    b.saisir("suppression_mot_de_passe", QStringLiteral("mauvais"));
    QTest::mouseClick(b.confirmer(), Qt::LeftButton);
    // (The failing fake fails at once, before anything could be seen busy.)
    if (statut >= 0)
        QVERIFY(!b.confirmer()->isEnabled());
    QTRY_COMPARE(b.texte("suppression_erreur"), message);
    // After a refusal the panel stays open and ready for another attempt: the button is enabled
    // again, the session is kept and the coroutine has not finished.
    QVERIFY(b.confirmer()->isEnabled());
    QCOMPARE(b.titre(), QStringLiteral("Supprimer mon compte"));
    QVERIFY(b.banc.utilisateur());
    QVERIFY(!*b.fini);
    // The sent body can be checked only for the rows where a server received it.
    if (statut > 0)
        QCOMPARE_JSON(b.banc.serveur.derniere().json, R"({"password": "mauvais"})");
}

void TstSuppressionCompte::dernierAdministrateurPuisSuppressionDeLInstitut()
{
    BancSuppression b;
    QVERIFY(b.ouvrir());
    // Answers to the same route are used in order: the first click gets the 409 that changes the
    // panel, the second gets the 200 that ends it.
    b.banc.serveur.repondre("DELETE", chemin, 409, dernierAdmin);
    b.banc.serveur.repondre(
        "DELETE", chemin, 200, R"({"message": "L'institut et votre compte ont été supprimés."})");
    b.saisir("suppression_mot_de_passe", QStringLiteral("belvane-admin"));
    QTest::mouseClick(b.confirmer(), Qt::LeftButton);

    QTRY_COMPARE(b.titre(), QStringLiteral("Supprimer l’institut"));
    QCOMPARE(b.confirmer()->text(), QStringLiteral("Supprimer l’institut"));
    auto *bandeau = b.trouver<BandeauMessage>(QStringLiteral("suppression_dernier_admin"));
    QVERIFY(bandeau);
    QCOMPARE(bandeau->message(),
        QStringLiteral("Votre compte ne peut pas être supprimé tant que personne d'autre n'administre "
                       "Institut Les Tilleuls."));
    // The banner's title is looked for by its text among the child labels, since message() gives
    // only the sentence under it.
    bool titreBandeau = false;
    for (QLabel *l : bandeau->findChildren<QLabel *>())
        titreBandeau = titreBandeau || l->text() == QStringLiteral("Vous êtes le dernier administrateur");
    QVERIFY(titreBandeau);
    QCOMPARE(b.texte("suppression_texte_institut"),
        QStringLiteral(
            "Plus personne ne pourra se connecter à l’institut. Clients, rendez-vous, forfaits, paiements "
            "et comptes de l’équipe sont effacés définitivement au bout de 30 jours."));
    QVERIFY(!b.trouver(QStringLiteral("suppression_texte_compte")));
    auto *champ = b.trouver(QStringLiteral("suppression_nom_institut_champ"));
    QVERIFY(champ);
    QCOMPARE(champ->findChild<QLabel *>(QStringLiteral("champ_aide"))->text(),
        QStringLiteral("Tapez : Institut Les Tilleuls"));
    // What was typed stays; the name is still missing.
    QCOMPARE(b.trouver<QLineEdit>(QStringLiteral("suppression_mot_de_passe"))->text(),
        QStringLiteral("belvane-admin"));
    // The password is kept but is no longer sufficient: in this second form the button also waits
    // for the institute's name.
    QVERIFY(!b.confirmer()->isEnabled());
    // The window has room for the grown panel: no inner scroll bar, the password field uncut.
    // The layout settles in more than one pass on a busy machine: wait for the whole outcome.
    auto *zone = b.trouver<QScrollArea>(QStringLiteral("panneau_contenu"));
    auto *motDePasse = b.trouver(QStringLiteral("suppression_mot_de_passe"));
    QVERIFY(zone && motDePasse);
    // The content as high as the viewport means there is nothing to scroll. The password field's
    // rectangle is then mapped to the viewport's coordinates, because its own position is relative
    // to its parent.
    const auto panneauEntier = [&] {
        return zone->widget()->height() == zone->viewport()->height()
            && !zone->verticalScrollBar()->isVisible()
            && zone->viewport()->rect().contains(
                QRect(motDePasse->mapTo(zone->viewport(), QPoint()), motDePasse->size()));
    };
    QTRY_VERIFY(panneauEntier());
    b.saisir("suppression_nom_institut", QStringLiteral("   "));
    QVERIFY(!b.confirmer()->isEnabled());
    // The blanks around the name are accepted by the panel, while blanks alone are not. They are
    // not removed either, as the second request below shows.
    b.saisir("suppression_nom_institut", QStringLiteral(" Institut Les Tilleuls "));
    QVERIFY(b.confirmer()->isEnabled());

    QTest::mouseClick(b.confirmer(), Qt::LeftButton);
    QTRY_VERIFY(*b.fini);
    const auto requetes = b.banc.serveur.requetes("DELETE", chemin);
    QCOMPARE(requetes.size(), 2);
    // The first request carries the password alone. The institute's deletion is asked for only in
    // the second, after the user has seen the changed panel and typed the name.
    QCOMPARE_JSON(requetes.at(0).json, R"({"password": "belvane-admin"})");
    QCOMPARE_JSON(requetes.at(1).json,
        R"({"password": "belvane-admin", "supprimer_institut": true, "nom_institut": " Institut Les Tilleuls "})");
    QVERIFY(!b.panneauOuvert());
    // Requiring a loaded session rules out a user who is absent merely because the session is
    // being read again.
    QTRY_VERIFY(b.banc.sessionChargee() && !b.banc.utilisateur());
    // The token is polled separately, since it may leave the store after the session has already
    // lost its user.
    QTRY_VERIFY_WITH_TIMEOUT(!b.banc.plateforme.secureStore.contains(QStringLiteral("jeton_api")), 5000);
    QCOMPARE(b.annonce(), QStringLiteral("Votre compte a été supprimé."));
    // The comparison above has just found a message, so there is a current announcement to read
    // the tone from.
    QCOMPARE(HoteAnnonces::pour(&b.fenetre)->courante()->ton(), TonAnnonce::info);
}

void TstSuppressionCompte::retourPendantLaSuppression()
{
    BancSuppression b;
    QVERIFY(b.ouvrir());
    b.banc.serveur.repondre("DELETE", chemin, 200, R"({"message": "Votre compte a été supprimé."})");
    b.saisir("suppression_mot_de_passe", QStringLiteral("belvane-admin"));
    QTest::mouseClick(b.confirmer(), Qt::LeftButton);
    // The deletion must still be running for the rest of the test to mean anything, so the busy
    // property is checked right after the click.
    QVERIFY(b.confirmer()->property("occupe").toBool());

    // While the deletion runs, Escape does not dismiss the panel; "Retour" still closes it.
    QTest::keyClick(b.trouver<QLineEdit>(QStringLiteral("suppression_mot_de_passe")), Qt::Key_Escape);
    QVERIFY(b.panneauOuvert());
    QPushButton *retour = b.trouver<QPushButton>(QStringLiteral("suppression_retour"));
    QVERIFY(retour->isEnabled());
    QTest::mouseClick(retour, Qt::LeftButton);
    // The flag is reached through the back button here: the panel's coroutine ends without waiting
    // for the deletion to finish.
    QTRY_VERIFY(*b.fini);

    // The deletion completes anyway and the session ends; the panel answered false: no announcement.
    QTRY_VERIFY(b.banc.sessionChargee() && !b.banc.utilisateur());
    // Neither Escape nor the back button may cancel the request or send it again.
    QCOMPARE(b.banc.serveur.requetes("DELETE", chemin).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!b.banc.plateforme.secureStore.contains(QStringLiteral("jeton_api")), 5000);
    QCOMPARE(b.annonce(), QString());
}

QTEST_MAIN(TstSuppressionCompte)
#include "tst_suppression_compte.moc"
