// The root application: the theme that the theme-mode preference and the desktop's appearance
// choose, French only, and the one-time notice of a machine without a key store.

#include "support/banc_application.h"

#include "app.h"
#include "core/theme.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"

#include "toolkit/channels/platform_channels.h"

#include "support/attente.h"

#include <QTest>
#include <QVBoxLayout>

namespace {

// The window is declared after the bench, so it is destroyed first: the application inside it goes
// before the container that it was given by reference. Moving `fenetre` above `banc` would turn
// that order round.
struct Racine {
    banc::Banc banc;
    // Not owned: the source itself is moved into the application, so this pointer is good only
    // while `app` lives.
    ApparenceFixe *apparence;
    std::unique_ptr<QWidget> fenetre = std::make_unique<QWidget>();
    TavrineApp *app = nullptr;

    // By default the session is a fake that is signed out. Passing std::nullopt for `session`
    // leaves the bench's override out, so the real session provider runs.
    explicit Racine(std::optional<QString> modeStocke, bool bureauSombre = false,
        std::optional<ValeurSession> session = banc::deconnecte(), bool sansTrousseau = false)
        : banc(session)
    {
        // The key store's failure and the stored preference are both set before TavrineApp is
        // built, so that its first reads already meet them.
        if (sansTrousseau)
            banc.plateforme.secureStoreError
                = QString::fromLatin1(toolkit::platform_channels::error::unavailable);
        if (modeStocke)
            banc.plateforme.preferences.insert(QStringLiteral("mode_theme"), *modeStocke);
        auto source = std::make_unique<ApparenceFixe>(bureauSombre);
        // The pointer has to be taken here, before the move below empties `source`.
        apparence = source.get();
        auto *disposition = new QVBoxLayout(fenetre.get());
        app = new TavrineApp(*banc.conteneur, std::move(source), fenetre.get());
        disposition->addWidget(app);
        fenetre->resize(1000, 700);
        fenetre->show();
    }
    bool sombre() const { return app->theme()->sombre(); }
};

} // namespace

class TstRacine : public QObject {
    Q_OBJECT
private slots:
    void themeSelonLaPreference_data();
    void themeSelonLaPreference();
    void modeSystemeSuitLeBureau();
    void francaisSeulement();
    void trousseauIndisponibleSignaleUneFois();
};

// A stored "light" or "dark" wins over the desktop. No preference, or one that is not known,
// follows the desktop: "sepia" on a dark desktop gives dark.
void TstRacine::themeSelonLaPreference_data()
{
    QTest::addColumn<std::optional<QString>>("stocke");
    QTest::addColumn<bool>("bureauSombre");
    QTest::addColumn<bool>("sombre");
    QTest::newRow("rien, bureau clair") << std::optional<QString>() << false << false;
    QTest::newRow("rien, bureau sombre") << std::optional<QString>() << true << true;
    QTest::newRow("dark") << std::optional(QStringLiteral("dark")) << false << true;
    QTest::newRow("light sur bureau sombre") << std::optional(QStringLiteral("light")) << true << false;
    QTest::newRow("inconnu") << std::optional(QStringLiteral("sepia")) << true << true;
}

void TstRacine::themeSelonLaPreference()
{
    QFETCH(std::optional<QString>, stocke);
    QFETCH(bool, bureauSombre);
    QFETCH(bool, sombre);
    Racine r(stocke, bureauSombre);
    // The preference comes through a platform channel, so the theme may settle only after some
    // turns of the event loop; QTRY_COMPARE keeps running it until then.
    QTRY_COMPARE(r.sombre(), sombre);
    // The tokens that components read follow.
    QCOMPARE(couleurs(r.app).fondPage,
        sombre ? CouleursBelvane::sombre().fondPage : CouleursBelvane::clair().fondPage);
}

void TstRacine::modeSystemeSuitLeBureau()
{
    Racine r(QStringLiteral("system"));
    QTRY_VERIFY(!r.sombre());
    r.apparence->setApparence(true, false);
    // A plain QVERIFY, without waiting: the theme has to change within the call to setApparence.
    QVERIFY(r.sombre());
    r.apparence->setApparence(false, false);
    QVERIFY(!r.sombre());

    // A chosen mode holds whatever the desktop does.
    r.banc.plateforme.preferences.insert(QStringLiteral("mode_theme"), QStringLiteral("dark"));
    Racine choisi(QStringLiteral("dark"));
    // This second application has its own bench and a light desktop from the start, so a dark
    // theme can come only from the stored mode.
    QTRY_VERIFY(choisi.sombre());
    choisi.apparence->setApparence(false, false);
    QVERIFY(choisi.sombre());
}

void TstRacine::francaisSeulement()
{
    Racine r(std::nullopt);
    QCOMPARE(r.app->locale(), QLocale(QLocale::French, QLocale::France));
    QCOMPARE(r.fenetre->windowTitle(), QStringLiteral("Belvane"));
    // Qt's own texts, such as the fields' context menus, come in French.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("Cop&ier"));
}

void TstRacine::trousseauIndisponibleSignaleUneFois()
{
    // The real session, on a machine without a key store.
    Racine r(std::nullopt, false, std::nullopt, true);
    // A key store that fails must count as signed out. Were it taken as a failed session, the
    // router would stay on "/chargement".
    QTRY_COMPARE(r.banc.routeur()->location(), QStringLiteral("/connexion"));
    BarreAnnonce *annonce = HoteAnnonces::pour(r.app)->courante();
    QVERIFY(annonce);
    QCOMPARE(annonce->ton(), TonAnnonce::info);
    QCOMPARE(annonce->message(),
        QStringLiteral(
            "Le trousseau sécurisé est indisponible : vous devrez vous reconnecter au prochain démarrage."));
    annonce->sortir();
    // The notice may take some time to leave, hence the wait. The host has to be empty before
    // signing in, or the last check could find this first notice.
    QTRY_VERIFY(!HoteAnnonces::pour(r.app)->courante());

    // Signing in, which keeps the token in memory only, says nothing more.
    r.banc.serveur.repondre("POST", QStringLiteral("/api/v1/auth/connexion"), 200,
        "{\"token\": \"t\", \"utilisateur\": {\"id\": 3, \"nom\": \"Moreau\", \"prenom\": \"Inès\", "
        "\"email\": \"praticien@belvane.test\", \"role\": \"praticien\", \"role_libelle\": \"Praticienne\", "
        "\"is_active\": true}}");
    // The answer has to be registered before this call, which sends the request.
    // `secureStoreError` is still set, so the key store stays unavailable during the sign-in.
    QVERIFY(attendre(r.banc.conteneur->notifier(sessionProvider)
                         ->connexion(QStringLiteral("praticien@belvane.test"), QStringLiteral("pw")))
                .valeur);
    QCOMPARE(r.banc.routeur()->location(), QStringLiteral("/"));
    QVERIFY(!HoteAnnonces::pour(r.app)->courante());
}

QTEST_MAIN(TstRacine)
#include "tst_racine.moc"
