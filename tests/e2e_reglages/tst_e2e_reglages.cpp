// The settings hub, the institute's information and the Cal.com page against the stand-in back
// end: an emptied field stored as null, a postal code refused under its field, a key refused then
// stored, an event type linked to a service, a synchronisation, Cal.com out of reach (the error
// announced, shown in step 3 and on the hub), a webhook secret generated twice; and neither the key
// nor a secret in the log, the preferences or a file of the throw-away home.

#include "support/attente.h"
#include "support/banc_application.h"
#include "support/etape.h"
#include "support/gestes.h"
#include "support/standin_test.h"

#include "core/animation.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/pastille.h"
#include "features/institut/data/institut_repository.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

namespace {

// Has no result of its own: a failure shows in what attendre() answers, whose `valeur` and
// `description()` the caller checks.
QCoro::Task<> connecter(std::shared_ptr<SessionControleur> session)
{
    co_await session->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
}

// Reads through the repository rather than the page, so a case sees what the back end stored and
// not what a field still shows. The shared pointer is held by the coroutine until the answer is
// there.
QCoro::Task<InformationsInstitut> informations(std::shared_ptr<InstitutRepository> depot)
{
    co_return co_await depot->informations();
}

QCoro::Task<std::vector<TypeEvenementCalcom>> types(std::shared_ptr<InstitutRepository> depot)
{
    co_return co_await depot->typesEvenements();
}

// Every message of the run, to look for secrets in.
QStringList journal;
// The handler in place before capturer(), which passes each message on to it; cleanupTestCase()
// puts it back. It is still null while initTestCase() is installing capturer(), hence the test
// before the call.
QtMessageHandler suivant = nullptr;

void capturer(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
{
    journal.append(message);
    if (suivant)
        suivant(type, contexte, message);
}

// Shared by the case that stores the key and by aucunSecretConserve(), which searches for this
// exact text; with two separate literals the search could miss the key really typed.
const QString cleCalcom = QStringLiteral("cal_live_cle_de_test_42");

} // namespace

// One bench and one session serve all the cases, which Qt Test runs in the order of their
// declaration, and that order matters. synchroniser() needs Cal.com within reach,
// calcomInjoignable() cuts it off without restoring it, and aucunSecretConserve() comes last to
// search what the others left behind.
class TstE2eReglages : public QObject {
    Q_OBJECT

    QTemporaryDir m_maison;
    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;
    // Filled by secretGenereDeuxFois() once both secrets are known, then read by
    // aucunSecretConserve().
    QStringList m_secrets;

    std::shared_ptr<InstitutRepository> depot() { return m_banc->conteneur->read(institutRepositoryProvider); }
    QString annonce() const { return gestes::annonce(*m_banc); }
    bool attendreCle(const QString &cle) { return gestes::attendre(*m_banc, cle); }
    bool presser(const QString &cle) { return gestes::presser(*m_banc, cle); }
    // Unfolds step `n` when it shows folded (a done step folds).
    void deplier(int n)
    {
        // A missing step, or one already unfolded, is left as it is: clicking the header of an
        // open step would risk folding it.
        auto *entete = m_banc->trouver<QAbstractButton>(QStringLiteral("etape_%1_entete").arg(n));
        if (!entete || !entete->property("repliee").toBool())
            return;
        gestes::cliquer(entete);
        // Laid out unfolded before anything inside is reached.
        QTRY_VERIFY(!entete->property("repliee").toBool());
        QTest::qWait(100);
    }
    // Compares the whole text, so an announcement with the same words still on screen from an
    // earlier action satisfies it at once.
    bool attendreAnnonce(const QString &texte)
    {
        return QTest::qWaitFor([&] { return annonce() == texte; }, 10000);
    }
    void ouvrirDepuisLeHub(const QString &entree, const QString &attendu)
    {
        // Starts from the hub whatever page the case before left. The hub then lies under the page
        // opened, which calcomInjoignable() relies on when it goes back with pop(). A failed
        // QVERIFY leaves this helper only, not the case; the cases call it through ETAPE.
        m_banc->routeur()->go(QStringLiteral("/reglages"));
        QVERIFY(presser(entree));
        QVERIFY(attendreCle(attendu));
    }
    // Generates a secret from step 4 and closes its dialog; answers the secret shown.
    QString genererSecret(bool confirmer)
    {
        deplier(4);
        if (!presser(QStringLiteral("calcom_generer_secret")))
            return {};
        // `confirmer` must be true when the institute already has a secret, since the question
        // then comes before the generation. Every failure in this helper answers an empty string,
        // which the callers test.
        if (confirmer && !presser(QStringLiteral("calcom_confirmer_secret")))
            return {};
        if (!attendreCle(QStringLiteral("calcom_secret")))
            return {};
        // Read while the dialog is open: the text goes away with it.
        const QString secret = m_banc->texte(QStringLiteral("calcom_secret"));
        presser(QStringLiteral("calcom_secret_fermer"));
        // Without this wait, a second generation could find the label of the first dialog and take
        // the old secret for the new one.
        if (!QTest::qWaitFor([&] { return !m_banc->trouver(QStringLiteral("calcom_secret")); }, 10000))
            return {};
        return secret;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void informationsDeLInstitut();
    void cleRefuseePuisEnregistree();
    void associerUnType();
    void synchroniser();
    void calcomInjoignable();
    void secretGenereDeuxFois();
    void aucunSecretConserve();
};

void TstE2eReglages::initTestCase()
{
    QVERIFY(m_maison.isValid());
    // A throw-away home for everything the run could write.
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, m_maison.filePath(QString::fromLatin1(variable)).toUtf8());
    suivant = qInstallMessageHandler(capturer);
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
    m_banc->demarrer(QStringLiteral("/connexion"), 1100);
    const auto connexion = attendre(connecter(m_banc->conteneur->notifier(sessionProvider)));
    QVERIFY2(connexion.valeur, qPrintable(connexion.description()));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
}

void TstE2eReglages::cleanupTestCase()
{
    // The bench goes before the back end it talks to, and the handler last. If initTestCase()
    // stopped before installing it, `suivant` is null and Qt's default handler is restored.
    m_banc.reset();
    m_standin.arreter();
    qInstallMessageHandler(suivant);
}

void TstE2eReglages::informationsDeLInstitut()
{
    ETAPE(ouvrirDepuisLeHub(QStringLiteral("reglages_entreprise"), QStringLiteral("institut_nom")));
    // Four digits: refused under the field, and the page stays.
    m_banc->saisir(QStringLiteral("institut_code_postal"), QStringLiteral("3500"));
    QVERIFY(presser(QStringLiteral("institut_enregistrer")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_banc->erreurSous(QStringLiteral("institut_code_postal"))
                == QStringLiteral("Le code postal compte 5 chiffres.");
        },
        10000));
    QCOMPARE(m_banc->trouver<BandeauMessage>(QStringLiteral("institut_erreur"))->message(),
        QStringLiteral("Certains champs sont à corriger."));
    // A refused save must not navigate, whereas the accepted one below goes back to the hub.
    QCOMPARE(m_banc->location(), QStringLiteral("/reglages/entreprise"));

    // Corrected, with a field emptied and one typed with blanks around it.
    m_banc->saisir(QStringLiteral("institut_code_postal"), QStringLiteral("35000"));
    m_banc->saisir(QStringLiteral("institut_site_web"), QString());
    m_banc->saisir(QStringLiteral("institut_ville"), QStringLiteral("  Rennes  "));
    QVERIFY(presser(QStringLiteral("institut_enregistrer")));
    QVERIFY(attendreAnnonce(QStringLiteral("Informations enregistrées.")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/reglages"); }, 10000));
    const auto lu = attendre(informations(depot()));
    QVERIFY2(lu.valeur, qPrintable(lu.description()));
    // The emptied field has to come back without a value, which is not the same as an empty
    // string.
    QVERIFY(!lu.valeur->siteWeb);
    QCOMPARE(lu.valeur->codePostal, std::optional<QString>(QStringLiteral("35000")));
    // "  Rennes  " was typed: the blanks on both sides must be gone from what is stored.
    QCOMPARE(lu.valeur->ville, std::optional<QString>(QStringLiteral("Rennes")));
}

void TstE2eReglages::cleRefuseePuisEnregistree()
{
    ETAPE(ouvrirDepuisLeHub(QStringLiteral("reglages_calcom"), QStringLiteral("etape_1")));
    // The sample institute has a key: its step shows folded.
    deplier(1);
    QVERIFY(attendreCle(QStringLiteral("calcom_cle_api")));
    m_banc->saisir(QStringLiteral("calcom_cle_api"), QStringLiteral("cle_inconnue"));
    QVERIFY(presser(QStringLiteral("calcom_enregistrer_cle")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_banc->erreurSous(QStringLiteral("calcom_cle_api"))
                == QStringLiteral("Cal.com refuse cette clé API : vérifiez-la dans les réglages de votre compte.");
        },
        10000));
    // The refused key stays in the field, to be corrected rather than typed again.
    QCOMPARE(m_banc->champ(QStringLiteral("calcom_cle_api"))->text(), QStringLiteral("cle_inconnue"));

    m_banc->saisir(QStringLiteral("calcom_cle_api"), QStringLiteral(" ") + cleCalcom + QStringLiteral(" "));
    QVERIFY(presser(QStringLiteral("calcom_enregistrer_cle")));
    // Waits for the beginning only, because the number of types is not known yet; the whole
    // sentence is compared once the list has been read.
    QVERIFY(QTest::qWaitFor(
        [&] { return annonce().startsWith(QStringLiteral("Clé enregistrée : ")); }, 10000));
    const auto lesTypes = attendre(types(depot()));
    QVERIFY(lesTypes.valeur);
    const int n = int(lesTypes.valeur->size());
    // %2 stands in two places and one arg() fills both: 1 gives "1 type de rendez-vous trouvé.", 3
    // gives "3 types de rendez-vous trouvés."
    QCOMPARE(annonce(),
        QStringLiteral("Clé enregistrée : %1 type%2 de rendez-vous trouvé%2.").arg(n).arg(n >= 2 ? "s" : ""));
    // Once stored, the key is no longer shown in the field.
    QCOMPARE(m_banc->champ(QStringLiteral("calcom_cle_api"))->text(), QString());
}

void TstE2eReglages::associerUnType()
{
    ETAPE(ouvrirDepuisLeHub(QStringLiteral("reglages_calcom"), QStringLiteral("etape_1")));
    const auto avant = attendre(types(depot()));
    QVERIFY(avant.valeur && !avant.valeur->empty());
    const TypeEvenementCalcom type = avant.valeur->front();
    const QString cle = QStringLiteral("calcom_association_%1").arg(type.id);
    QVERIFY(attendreCle(cle));
    // More than two rows means that at least two follow row 0, which the search below skips. One
    // of them can then differ from the service already linked.
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver<QComboBox>(cle)->count() > 2; }, 10000));
    auto *choix = m_banc->trouver<QComboBox>(cle);
    // Another service than the current one.
    int index = 1;
    // With service 7 linked and rows 1 and 2 holding 7 and 9, the loop stops at 2. With none
    // linked, -1 is compared instead, so a row holding a real service is taken at once.
    while (index < choix->count() && choix->itemData(index).toInt() == type.prestationId.value_or(-1))
        ++index;
    QVERIFY(index < choix->count());
    const int prestationId = choix->itemData(index).toInt();
    choix->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand.
    emit choix->activated(index);
    // Asks the back end again until the link is stored. A failed reading counts as an empty list,
    // thus as "not yet", and the wait goes on.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const auto lu = attendre(types(depot()));
            for (const TypeEvenementCalcom &t : lu.valeur.value_or(std::vector<TypeEvenementCalcom>()))
                if (t.id == type.id)
                    return t.prestationId == std::optional<int>(prestationId);
            return false;
        },
        10000));
}

void TstE2eReglages::synchroniser()
{
    ETAPE(ouvrirDepuisLeHub(QStringLiteral("reglages_calcom"), QStringLiteral("calcom_synchroniser")));
    QVERIFY(presser(QStringLiteral("calcom_synchroniser")));
    QVERIFY(attendreAnnonce(QStringLiteral("L'agenda est déjà à jour.")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_banc->texte(QStringLiteral("calcom_derniere_synchro"))
                .startsWith(QStringLiteral("Dernière synchronisation : "));
        },
        10000));
    QVERIFY(!m_banc->trouver(QStringLiteral("calcom_erreur_synchro")));
}

void TstE2eReglages::calcomInjoignable()
{
    QNetworkAccessManager reseau;
    QNetworkRequest requete(QUrl(m_standin.url().toString() + QStringLiteral("/__standin/calcom")));
    requete.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reponse = reseau.post(requete, R"({"joignable": false})");
    QVERIFY(QTest::qWaitFor([&] { return reponse->isFinished(); }, 10000));
    // Checked here so that a command not taken fails at once, rather than later as a
    // synchronisation that oddly succeeds.
    QCOMPARE(reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    reponse->deleteLater();

    ETAPE(ouvrirDepuisLeHub(QStringLiteral("reglages_calcom"), QStringLiteral("calcom_synchroniser")));
    QVERIFY(presser(QStringLiteral("calcom_synchroniser")));
    // The wording of the error is left open: any announcement that is neither empty nor the one
    // for success will do.
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *b = m_banc->vue->findChild<BarreAnnonce *>();
            return b && !annonce().isEmpty() && annonce() != QStringLiteral("L'agenda est déjà à jour.");
        },
        10000));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("calcom_erreur_synchro")) != nullptr; }, 10000));

    // The hub tells it too.
    m_banc->routeur()->pop();
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *pastille = m_banc->trouver<Pastille>(QStringLiteral("reglages_calcom_etat"));
            return pastille && pastille->libelle() == QStringLiteral("Erreur");
        },
        10000));
}

void TstE2eReglages::secretGenereDeuxFois()
{
    ETAPE(ouvrirDepuisLeHub(QStringLiteral("reglages_calcom"), QStringLiteral("etape_4")));
    deplier(4);
    // The sample institute already has one: every generation asks first.
    QCOMPARE(m_banc->bouton(QStringLiteral("calcom_generer_secret"))->text(),
        QStringLiteral("Générer un nouveau secret"));
    const QString premier = genererSecret(true);
    QVERIFY(!premier.isEmpty());
    const QString second = genererSecret(true);
    QVERIFY(!second.isEmpty());
    // Two equal values would mean that the second generation had replaced nothing.
    QVERIFY(second != premier);
    m_secrets << premier << second;

    // "Annuler" sends nothing: no dialog, no secret.
    deplier(4);
    QVERIFY(presser(QStringLiteral("calcom_generer_secret")));
    QVERIFY(presser(QStringLiteral("confirmer_retour")));
    // An absence cannot be waited for: the pause gives a request sent by mistake the time to bring
    // up its dialog before the check.
    QTest::qWait(300);
    QVERIFY(!m_banc->trouver(QStringLiteral("calcom_secret")));
    QVERIFY(m_banc->bouton(QStringLiteral("calcom_generer_secret"))->isEnabled());
}

void TstE2eReglages::aucunSecretConserve()
{
    // Looks for the two generated secrets and the typed key in four places: the captured messages,
    // the preferences, the secure store and the files. The bench is still alive here, as
    // cleanupTestCase() runs after the last case.
    QStringList secrets = m_secrets;
    secrets << cleCalcom;
    for (const QString &message : std::as_const(journal))
        for (const QString &secret : std::as_const(secrets))
            QVERIFY2(!message.contains(secret), qPrintable(message));
    for (const QString &valeur : std::as_const(m_banc->plateforme.preferences))
        for (const QString &secret : std::as_const(secrets))
            QVERIFY(!valeur.contains(secret));
    for (const QString &valeur : std::as_const(m_banc->plateforme.secureStore))
        for (const QString &secret : std::as_const(secrets))
            QVERIFY(!valeur.contains(secret));
    // Hidden entries are asked for explicitly, since settings and caches often lie under names
    // that begin with a dot.
    QDirIterator fichiers(m_maison.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (fichiers.hasNext()) {
        QFile f(fichiers.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contenu = f.readAll();
        // The files are read as bytes, so each secret is searched in its UTF-8 form.
        for (const QString &secret : std::as_const(secrets))
            QVERIFY2(!contenu.contains(secret.toUtf8()), qPrintable(f.fileName()));
    }
}

QTEST_MAIN(TstE2eReglages)
#include "tst_e2e_reglages.moc"
