/*
 * Checks the settings hub at two levels. The first test calls the etats_reglages functions
 * directly with provider states, to fix which pill each state gives. The others run the whole
 * application on a BancReglages, whose constructor registers the server's answers but does not
 * start the application, so that each test can choose its answers, session and width before
 * calling demarrer. Pills, shortcuts and routes are then read from the widgets, with waits
 * wherever an answer or a layout pass has to come first.
 */
#include "support/banc_application.h"

#include "core/api/api_exception.h"
#include "core/preferences.h"
#include "core/ui/boutons_segmentes.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "core/widgets/pastille.h"
#include "features/institut/data/institut_repository.h"
#include "features/institut/domain/etats_reglages.h"

#include "reponses_reglages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>

namespace {

using toolkit::AsyncValue;

const QString api = QStringLiteral("/api/v1");

// The hub of an admin, every provider answered as given.
struct BancReglages : banc::Banc {
    using Reponses = std::map<QString, ServeurHttpTest::Reponse>;

    // `autres`: answers in place of the usual ones, by path under the API.
    explicit BancReglages(Reponses autres = {}, ValeurSession session = banc::connecte(Role::admin))
        : Banc(std::move(session))
    {
        // The usual answers describe an institute with each service set up and its gateway
        // reachable; a test states only what differs.
        Reponses reponses{{QStringLiteral("/calcom"), {.corps = reponses::calcom(true)}},
            {QStringLiteral("/messages/reglages"), {.corps = reponses::messages(true)}},
            {QStringLiteral("/email"), {.corps = reponses::email(true)}},
            {QStringLiteral("/sms"), {.corps = reponses::passerelle(true)}},
            {QStringLiteral("/sms/etat"), {.corps = reponses::etatPasserelle(true)}}};
        // Merged before anything is registered, so each path gets a single answer. A test passing
        // "/sms" replaces the usual gateway configuration instead of adding a second answer behind
        // it.
        for (auto &[chemin, reponse] : autres)
            reponses[chemin] = reponse;
        for (const auto &[chemin, reponse] : reponses)
            serveur.repondre("GET", api + chemin, reponse);
    }

    // The pill of an entry: its label and tone, or none when it shows none.
    std::optional<EtatEntree> pastille(const char *entree)
    {
        // The pill's object name derives from its entry: "reglages_sms" gives "reglages_sms_etat".
        // Tests wait for a value before dereferencing the result, since the pill is missing until
        // its data arrives.
        auto *p = trouver<Pastille>(QLatin1String(entree) + QStringLiteral("_etat"));
        return p ? std::optional(EtatEntree{p->libelle(), p->ton()}) : std::nullopt;
    }
};

std::exception_ptr echec()
{
    return std::make_exception_ptr(ApiException(QStringLiteral("Erreur"), 500));
}

// One provider value in the five states a page can meet. The first two hold no data; the last
// three still hold the given value, which is what hasValue() tells the callers.
template <class T> std::vector<std::pair<const char *, AsyncValue<T>>> etats(const T &valeur)
{
    return {{"sans donnée", AsyncValue<T>::loading()}, {"échec sans donnée", AsyncValue<T>::error(echec())},
        {"donnée", AsyncValue<T>::data(valeur)},
        {"rechargement", AsyncValue<T>::data(valeur).reloading(false)},
        {"échec après donnée", AsyncValue<T>::data(valeur).failed(echec())}};
}

} // namespace

class TstReglagesPage : public QObject {
    Q_OBJECT
private slots:
    void reglesDesPastilles();
    void passerelleNonConfigureeSansDemandeDEtat();
    void etatPasserelleAttenduPuisInjoignable();
    void pastillesDesProvidersALEcran();
    void codeDeLInstitut_data();
    void codeDeLInstitut();
    void raccourcisSelonLaLargeur_data();
    void raccourcisSelonLaLargeur();
    void apparence();
    void entreesOuvrentLeursPages();
};

void TstReglagesPage::reglesDesPastilles()
{
    const EtatEntree aConfigurer{QStringLiteral("À configurer"), TonPastille::attention};
    const EtatEntree connecte{QStringLiteral("Connecté"), TonPastille::succes};

    // Without data no pill; reloading or after a failed reload the last value decides.
    const auto verifier = [](const char *cas, const char *etat, bool sansDonnee, const auto &obtenu,
                              const std::optional<EtatEntree> &attendu) {
        // Without data the expectation becomes no pill at all, whatever the caller passed as the
        // expected one.
        const std::optional<EtatEntree> voulu = sansDonnee ? std::nullopt : attendu;
        // A failing QVERIFY2 returns from this lambda only, so the loops go on and the message has
        // to name the case and the state.
        QVERIFY2(obtenu == voulu,
            qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(cas), QLatin1String(etat))));
    };
    // The missing key wins over the error: with no key, an entry reads "À configurer" whether or
    // not a synchronisation failed. The error shows only once a key is there.
    for (const auto &[cle, erreur, attendu] : std::vector<std::tuple<bool, bool, EtatEntree>>{
             {false, false, aConfigurer}, {false, true, aConfigurer}, {true, false, connecte},
             {true, true, EtatEntree{QStringLiteral("Erreur"), TonPastille::erreur}}}) {
        ConfigurationCalcom c;
        c.cleApiConfiguree = cle;
        if (erreur)
            c.erreurSynchronisation = QStringLiteral("Cal.com ne répond pas.");
        for (const auto &[nom, etat] : etats(c))
            verifier("calcom", nom, !etat.hasValue(), etats_reglages::calcom(etat), attendu);
    }
    for (const bool actif : {true, false}) {
        ReglagesMessages r;
        r.actif = actif;
        const EtatEntree attendu = actif ? EtatEntree{QStringLiteral("Actifs"), TonPastille::succes}
                                         : EtatEntree{QStringLiteral("Désactivés"), TonPastille::neutre};
        for (const auto &[nom, etat] : etats(r))
            verifier("messages", nom, !etat.hasValue(), etats_reglages::messages(etat), attendu);
    }
    for (const bool configure : {true, false}) {
        ConfigurationEmail e;
        e.configure = configure;
        for (const auto &[nom, etat] : etats(e))
            verifier("email", nom, !etat.hasValue(), etats_reglages::email(etat),
                configure ? connecte : aConfigurer);
    }

    // The gateway: its state decides only once it is configured; a state not known counts as
    // reachable.
    ConfigurationPasserelle configuree;
    configuree.configuree = true;
    EtatPasserelle injoignable;
    injoignable.joignable = false;
    const EtatEntree horsLigne{QStringLiteral("Injoignable"), TonPastille::erreur};
    for (const auto &[nom, etat] : etats(injoignable)) {
        // The configuration is loaded here, so a pill is expected in all five states. Only the
        // three that hold the state's value give "Injoignable"; while it loads, or when it failed
        // without data, the entry stays "Connecté".
        verifier("sms, état", nom, false,
            etats_reglages::sms(AsyncValue<ConfigurationPasserelle>::data(configuree), &etat),
            etat.hasValue() ? horsLigne : connecte);
        // A default configuration is not configured, and that decides alone, even when the gateway
        // is known to be unreachable.
        verifier("sms non configurée", nom, false,
            etats_reglages::sms(AsyncValue<ConfigurationPasserelle>::data(ConfigurationPasserelle()), &etat),
            aConfigurer);
    }
    // The null pointer means that no state is available, which must not hide the pill of a
    // configured gateway.
    for (const auto &[nom, etat] : etats(configuree))
        verifier("sms, configuration", nom, !etat.hasValue(), etats_reglages::sms(etat, nullptr), connecte);
}

void TstReglagesPage::passerelleNonConfigureeSansDemandeDEtat()
{
    BancReglages banc({{QStringLiteral("/sms"), {.corps = reponses::passerelle(false)}}});
    banc.demarrer(QStringLiteral("/reglages"));
    QTRY_VERIFY(banc.pastille("reglages_sms"));
    QCOMPARE(
        *banc.pastille("reglages_sms"), (EtatEntree{QStringLiteral("À configurer"), TonPastille::attention}));
    // The other entries having loaded, the pause leaves time for a stray request about the state
    // to arrive; only then does an empty list prove something.
    QTRY_VERIFY(banc.pastille("reglages_email"));
    QTest::qWait(100);
    QVERIFY(banc.serveur.requetes("GET", api + "/sms/etat").isEmpty());
}

void TstReglagesPage::etatPasserelleAttenduPuisInjoignable()
{
    // The delay leaves a window in which the configuration is known and the state is not.
    BancReglages banc({{QStringLiteral("/sms/etat"),
        {.corps = reponses::etatPasserelle(false), .delai = std::chrono::milliseconds(400)}}});
    banc.demarrer(QStringLiteral("/reglages"));
    QTRY_VERIFY(banc.pastille("reglages_sms"));
    // Read at once, within that window: the pill says "Connecté" first and turns to "Injoignable"
    // when the delayed answer arrives.
    QCOMPARE(banc.pastille("reglages_sms")->libelle, QStringLiteral("Connecté"));
    QTRY_COMPARE(banc.pastille("reglages_sms")->libelle, QStringLiteral("Injoignable"));
    QCOMPARE(banc.pastille("reglages_sms")->ton, TonPastille::erreur);
    // The row keeps telling what it leads to, whatever its pill says now.
    QCOMPARE(banc.trouver<QWidget>(QStringLiteral("reglages_sms"))->accessibleDescription(),
        QStringLiteral("Téléphone de l'institut qui envoie les SMS (Trivenhal) — Injoignable"));
    // The change of pill must come from a single request, not from repeated polling.
    QCOMPARE(banc.serveur.requetes("GET", api + "/sms/etat").size(), 1);
}

void TstReglagesPage::pastillesDesProvidersALEcran()
{
    // A key together with a synchronisation error, disabled messages and a failing e-mail request:
    // three entries that must not affect one another.
    BancReglages banc({{QStringLiteral("/calcom"), {.corps = reponses::calcom(true, true)}},
        {QStringLiteral("/messages/reglages"), {.corps = reponses::messages(false)}},
        {QStringLiteral("/email"), {.statut = 500, .corps = reponses::refus500}}});
    banc.demarrer(QStringLiteral("/reglages"));
    QTRY_VERIFY(banc.pastille("reglages_calcom"));
    QCOMPARE(*banc.pastille("reglages_calcom"), (EtatEntree{QStringLiteral("Erreur"), TonPastille::erreur}));
    QTRY_VERIFY(banc.pastille("reglages_messages"));
    QCOMPARE(
        *banc.pastille("reglages_messages"), (EtatEntree{QStringLiteral("Désactivés"), TonPastille::neutre}));
    // A pill that must not appear gives nothing to wait for. The test waits for the request
    // instead, then leaves time for its answer to be handled.
    QTRY_VERIFY(!banc.serveur.requetes("GET", api + "/email").isEmpty());
    QTest::qWait(100);
    QVERIFY(!banc.pastille("reglages_email"));
    QVERIFY(!banc.pastille("reglages_entreprise"));
    // With no pill the description stops at the plain text, without the dash and label that the
    // gateway's entry carries above.
    QCOMPARE(banc.trouver<QWidget>(QStringLiteral("reglages_email"))->accessibleDescription(),
        QStringLiteral("Serveur de votre messagerie (Gmail, Outlook, hébergeur…) pour écrire aux clients"));

    // A failed reload keeps the last value on show.
    banc.serveur.reinitialiser();
    banc.serveur.repondre("GET", api + "/calcom", 500, reponses::refus500);
    // Counted just before the invalidation, so one more request is the reload, whatever the server
    // kept from earlier.
    const qsizetype avant = banc.serveur.requetes().size();
    banc.conteneur->invalidate(configurationCalcomProvider);
    QVERIFY(banc.serveur.attendreRequetes(avant + 1));
    // The old pill is already on show, so without this pause the checks could pass before the
    // failure is handled.
    QTest::qWait(100);
    QVERIFY(banc.pastille("reglages_calcom"));
    QCOMPARE(banc.pastille("reglages_calcom")->libelle, QStringLiteral("Erreur"));
}

void TstReglagesPage::codeDeLInstitut_data()
{
    QTest::addColumn<bool>("avecCode");
    QTest::newRow("avec code") << true;
    QTest::newRow("sans code") << false;
}

void TstReglagesPage::codeDeLInstitut()
{
    QFETCH(bool, avecCode);
    // The row without a code keeps the user's institute and clears only its code.
    Utilisateur u = banc::utilisateur(Role::admin);
    if (!avecCode)
        u.institut->code.reset();
    BancReglages banc({}, ValeurSession::data(u));
    banc.demarrer(QStringLiteral("/reglages"));
    // The page must be there before the button is looked up, or the row without a code would pass
    // merely because nothing was built yet.
    QTRY_VERIFY(banc.trouver(QStringLiteral("reglages_page")));
    auto *copier = banc.trouver<QToolButton>(QStringLiteral("reglages_copier_code"));
    QCOMPARE(copier != nullptr, avecCode);
    // The button is null in this row, so nothing below may run.
    if (!avecCode)
        return;
    QCOMPARE(
        banc.texte(QStringLiteral("reglages_code_titre")), QStringLiteral("Code de l'institut : TILL35"));
    QVERIFY(copier->toolTip().contains(QStringLiteral("Copier le code")));
    // Emptied first, so that text left by another copy cannot satisfy the check.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(copier, Qt::LeftButton);
    // Only the code is copied, not the whole title "Code de l'institut : TILL35".
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("TILL35"));
    BarreAnnonce *annonce = HoteAnnonces::pour(banc.vue.get())->courante();
    QVERIFY(annonce);
    QCOMPARE(annonce->message(), QStringLiteral("Code copié"));
    QCOMPARE(annonce->ton(), TonAnnonce::info);
}

void TstReglagesPage::raccourcisSelonLaLargeur_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("ligne");
    // The two widths on either side of the breakpoint: the row of shortcuts appears from 720
    // pixels on.
    QTest::newRow("719") << 719 << false;
    QTest::newRow("720") << 720 << true;
}

void TstReglagesPage::raccourcisSelonLaLargeur()
{
    QFETCH(int, largeur);
    QFETCH(bool, ligne);
    BancReglages banc;
    banc.demarrer(QStringLiteral("/reglages"), largeur);
    // The theme control exists in both layouts, so it tells that the page is built before the
    // presence of the shortcuts is judged.
    QTRY_VERIFY(banc.trouver(QStringLiteral("reglages_theme")));
    QCOMPARE(banc.trouver(QStringLiteral("reglages_raccourcis")) != nullptr, ligne);
    // Decided again when the window crosses the breakpoint.
    banc.vue->resize(ligne ? 719 : 720, 900);
    QTRY_COMPARE(banc.trouver(QStringLiteral("reglages_raccourcis")) != nullptr, !ligne);
}

void TstReglagesPage::apparence()
{
    BancReglages banc;
    banc.demarrer(QStringLiteral("/reglages"));
    // This lookup mainly gives the pointer its type; the next line assigns it again on each retry
    // until the control exists.
    auto *segments = banc.trouver<BoutonsSegmentes>(QStringLiteral("reglages_theme"));
    QTRY_VERIFY(segments = banc.trouver<BoutonsSegmentes>(QStringLiteral("reglages_theme")));
    QCOMPARE(segments->valeur(), QStringLiteral("system"));
    QCOMPARE(segments->segment(QStringLiteral("system"))->text(), QStringLiteral("Système"));
    QVERIFY(!segments->coches());
    QTest::mouseClick(segments->segment(QStringLiteral("dark")), Qt::LeftButton);
    // The provider changes within the click, while the stored preference may follow later and is
    // therefore waited for.
    QCOMPARE(banc.conteneur->read(modeThemeProvider), ModeTheme::dark);
    QTRY_COMPARE(banc.plateforme.preferences.value(QStringLiteral("mode_theme")), QStringLiteral("dark"));
    // A change made elsewhere shows here.
    auto preference = banc.conteneur->notifier(modeThemeProvider);
    // The lambda holds its own copy of the notifier handle, as the launched task may outlast this
    // statement.
    toolkit::launch([preference] { return preference->choisir(ModeTheme::light); });
    // The same pointer is read again, so the control must update in place rather than be rebuilt.
    QTRY_COMPARE(segments->valeur(), QStringLiteral("light"));
}

void TstReglagesPage::entreesOuvrentLeursPages()
{
    BancReglages banc;
    banc.demarrer(QStringLiteral("/reglages"));
    // Each key names both the widget and the route: "calcom" gives "reglages_calcom" and
    // "/reglages/calcom".
    for (const char *cle : {"entreprise", "personnel", "calcom", "messages", "email", "sms"}) {
        QAbstractButton *entree;
        // Looked up afresh on each round, with retries, so that no pointer from before the last
        // navigation is used.
        QTRY_VERIFY(entree = banc.trouver<QAbstractButton>(QStringLiteral("reglages_") + QLatin1String(cle)));
        QTest::mouseClick(entree, Qt::LeftButton);
        QTRY_COMPARE(banc.location(), QStringLiteral("/reglages/") + QLatin1String(cle));
        // Pushed above the hub, which stays below.
        QVERIFY(banc.routeur()->canPop());
        banc.routeur()->pop();
        // The hub has to be current again before the next entry is clicked.
        QTRY_COMPARE(banc.location(), QStringLiteral("/reglages"));
    }
}

QTEST_MAIN(TstReglagesPage)
#include "tst_reglages_page.moc"
