// The SMS gateway and e-mail server set-ups against the stand-in back end: connect the gateway,
// turn on delivery tracking, refresh the phone's state and send a test SMS; set up the e-mail
// server from a preset and by hand, test it and remove it. The secrets typed on the way are found
// nowhere afterwards: not in the log, the preferences nor any file of the home folder.

#include "support/banc_application.h"
#include "support/scenario_standin.h"

#include "core/animation.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/carte_etape.h"
#include "features/email/data/email_repository.h"
#include "features/sms/data/sms_repository.h"

#include "toolkit/async/launch.h"

#include <QChildEvent>
#include <QComboBox>
#include <QDirIterator>
#include <QTemporaryDir>

namespace {

// These three values are distinctive on purpose: aucunSecretConserve searches for them as plain
// substrings, so a value that could occur by chance in a log line or a file would make that test
// fail without a leak.
const QString secretPasserelle = QStringLiteral("Passerelle-Secret-7Qx");
const QString motDePasseGmail = QStringLiteral("abcd efgh ijkl mnop");
// Typed with its trailing space but searched for trimmed: "Smtp-Mdp-9Zw" is contained in
// "Smtp-Mdp-9Zw " too, so one search finds both the raw and a trimmed copy.
const QString motDePasseSmtp = QStringLiteral("Smtp-Mdp-9Zw ");

// Shared at namespace level because a Qt message handler is a plain function with no object to
// hold state. It grows through the whole run and is read by the last test.
QStringList journal;
QtMessageHandler gestionnairePrecedent = nullptr;

// Records the message, then passes it to the handler that was installed before, so that capturing
// the log does not silence the usual output.
void consigner(QtMsgType type, const QMessageLogContext &contexte, const QString &message)
{
    journal.append(message);
    if (gestionnairePrecedent)
        gestionnairePrecedent(type, contexte, message);
}

// Runs a task to its end on the event loop.
QCoro::Task<ConfigurationPasserelle> configurationPasserelle(std::shared_ptr<SmsRepository> depot)
{
    // The repository comes in by value: the coroutine's frame keeps its own shared_ptr, so the
    // object lives on while the task is suspended, even if the caller's temporary is gone.
    co_return co_await depot->configuration();
}

QCoro::Task<ConfigurationEmail> configurationEmail(std::shared_ptr<EmailRepository> depot)
{
    co_return co_await depot->configuration();
}

// Tells whether a child of that key was ever placed in the watched widget (it may come and go
// between two turns of the event loop).
class TemoinEnfant : public QObject {
public:
    // ChildAdded is sent to the parent, so the filter sits there and sees direct children only.
    // The key is compared when the event arrives: a child has to carry its object name before it
    // is given this parent.
    TemoinEnfant(QWidget *parent, QString cle)
        : m_cle(std::move(cle))
    {
        parent->installEventFilter(this);
    }
    // Goes to true once and is not reset, so a child already removed again still counts as seen.
    bool vu = false;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded
            && static_cast<QChildEvent *>(event)->child()->objectName() == m_cle)
            vu = true;
        // The event is only observed: returning the base result lets the parent handle it as
        // usual.
        return QObject::eventFilter(objet, event);
    }

private:
    QString m_cle;
};

} // namespace

class TstE2eSmsEmail : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;

    QString annonce() const
    {
        // Bars on their way out can still be in the widget tree, so they are skipped. With no
        // current bar the result is an empty string, which lets the polling waits simply try
        // again.
        for (BarreAnnonce *b : m_banc->vue->findChildren<BarreAnnonce *>())
            if (!b->sortante())
                return b->message();
        return {};
    }
    bool attendreCle(const QString &cle)
    {
        return QTest::qWaitFor([&] { return m_banc->trouver(cle) != nullptr; }, 10000);
    }
    bool presser(const QString &cle)
    {
        if (!attendreCle(cle))
            return false;
        // The click lands at the centre of the button, so pending layout requests are delivered
        // first; otherwise it could be aimed with outdated geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::mouseClick(m_banc->trouver<QAbstractButton>(cle), Qt::LeftButton);
        // True means that the click was sent, not that it had its effect: callers wait for the
        // outcome themselves.
        return true;
    }
    CarteEtape *etape(const QString &cle) const { return m_banc->trouver<CarteEtape>(cle); }
    // Unfolds the step when it is folded.
    bool ouvrir(const QString &cle)
    {
        if (!attendreCle(cle))
            return false;
        // basculer() is called only on a folded step, since toggling an open one would fold it.
        if (etape(cle)->repliee())
            etape(cle)->basculer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return !etape(cle)->repliee();
    }
    // Looks once, without waiting. An absence check therefore means something only after the
    // outcome of the action has been awaited.
    bool bandeauVisible(const QString &cle) const { return m_banc->trouver<BandeauMessage>(cle) != nullptr; }
    ConfigurationPasserelle lirePasserelle()
    {
        // Read through the repository rather than from the form, so the check does not depend on
        // what the fields display.
        return attendreValeur(configurationPasserelle(m_banc->conteneur->read(smsRepositoryProvider)));
    }
    ConfigurationEmail lireEmail()
    {
        return attendreValeur(configurationEmail(m_banc->conteneur->read(emailRepositoryProvider)));
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs these slots in declaration order. Both set-up tests type the secrets, so
    // aucunSecretConserve has to stay after them.
    void passerelleSms();
    void serveurEmail();
    void aucunSecretConserve();
};

void TstE2eSmsEmail::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Each directory falls under the temporary folder, for instance <temp>/XDG_CONFIG_HOME, which
    // is the tree the last test scans. This has to be done before the bench is created.
    for (const char *variable :
        {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, (m_home.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
    // Replaces the <temp>/HOME set by the loop with the temporary folder itself, so that files
    // written straight into the home are scanned as well.
    qputenv("HOME", m_home.path().toUtf8());
    // Installed before the back end and the bench start, so their start-up and sign-in messages
    // are searched too.
    gestionnairePrecedent = qInstallMessageHandler(consigner);

    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));

    m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
    m_banc->demarrer(QStringLiteral("/connexion"));
    QVERIFY(attendreValeur(connecterAdmin(m_banc->conteneur->notifier(sessionProvider))));
    // The tests need a signed-in user, so the set-up also waits until the bench itself reports
    // one.
    QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
}

void TstE2eSmsEmail::cleanupTestCase()
{
    m_banc.reset();
    m_standin.arreter();
    qInstallMessageHandler(gestionnairePrecedent);
}

void TstE2eSmsEmail::passerelleSms()
{
    m_banc->routeur()->go(QStringLiteral("/reglages/sms"));
    QVERIFY(ouvrir(QStringLiteral("sms_etape_2")));
    QVERIFY(bandeauVisible(QStringLiteral("sms_simulation")));

    // A phone that does not answer: the message under the address, no banner.
    m_banc->saisir(QStringLiteral("sms_url"), QStringLiteral("http://telephone.invalid:8080"));
    m_banc->saisir(QStringLiteral("sms_client_id"), QStringLiteral("trv_belvane"));
    m_banc->saisir(QStringLiteral("sms_client_secret"), secretPasserelle);
    m_banc->trouver<QComboBox>(QStringLiteral("sms_sim"))->setCurrentIndex(1);
    QVERIFY(presser(QStringLiteral("sms_enregistrer")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_banc->erreurSous(QStringLiteral("sms_url"))
                == QStringLiteral("Le téléphone passerelle ne répond pas à cette adresse.");
        },
        10000));
    QVERIFY(!bandeauVisible(QStringLiteral("sms_erreur")));
    // The refused save must leave the stored address alone: this one was there before the test
    // typed anything.
    QCOMPARE(lirePasserelle().url, std::optional(QStringLiteral("http://100.92.14.7:8080")));

    // On "SIM 1".
    m_banc->saisir(QStringLiteral("sms_url"), QStringLiteral("http://100.64.0.7:8080"));
    // Only the address was typed again; the SIM chosen for the failed attempt has to carry over to
    // this one.
    QVERIFY(presser(QStringLiteral("sms_enregistrer")));
    QVERIFY(QTest::qWaitFor(
        [&] { return annonce() == QStringLiteral("Passerelle vérifiée (Trivenhal 2.4.1)."); }, 10000));
    // After a successful save the field is emptied; secretConfigure is what tells that a secret is
    // stored.
    QCOMPARE(m_banc->champ(QStringLiteral("sms_client_secret"))->text(), QString());
    const ConfigurationPasserelle connectee = lirePasserelle();
    QVERIFY(connectee.configuree && connectee.secretConfigure);
    // Entry 1 of the list was selected and slot 0 is stored: the list position is one ahead of the
    // slot number.
    QCOMPARE(connectee.simSlot, std::optional(0));

    // Delivery tracking.
    QVERIFY(ouvrir(QStringLiteral("sms_etape_3")));
    QVERIFY(presser(QStringLiteral("sms_webhook")));
    QVERIFY(
        QTest::qWaitFor([&] { return annonce() == QStringLiteral("Suivi de réception activé."); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return etape(QStringLiteral("sms_etape_3"))->faite(); }, 10000));
    QVERIFY(lirePasserelle().webhookConfigure);

    // The phone's state, read again on demand with the progress shown meanwhile.
    QVERIFY(attendreCle(QStringLiteral("sms_etat")));
    QVERIFY(etape(QStringLiteral("sms_etape_4"))->faite());
    // The witness has to be in place before the press, and on the parent, because the state widget
    // itself may be replaced during the refresh.
    TemoinEnfant chargement(
        m_banc->trouver(QStringLiteral("sms_etat"))->parentWidget(), QStringLiteral("sms_etat_chargement"));
    QVERIFY(presser(QStringLiteral("sms_actualiser")));
    // Both conditions are needed: the old state widget alone would satisfy the wait before the
    // refresh had begun.
    QVERIFY(
        QTest::qWaitFor([&] { return chargement.vu && m_banc->trouver(QStringLiteral("sms_etat")); }, 10000));
    // Only the limit is checked; the number used today is left open.
    QVERIFY(m_banc->texte(QStringLiteral("sms_quotas")).endsWith(QStringLiteral(" / 300 aujourd'hui")));

    // A test SMS.
    m_banc->saisir(QStringLiteral("sms_test_telephone"), QStringLiteral("06 39 98 12 34"));
    QVERIFY(presser(QStringLiteral("sms_test_envoyer")));
    QVERIFY(QTest::qWaitFor(
        [&] { return annonce().startsWith(QStringLiteral("SMS de test remis au téléphone passerelle")); },
        10000));
    QCOMPARE(m_banc->erreurSous(QStringLiteral("sms_test_telephone")), QString());
}

void TstE2eSmsEmail::serveurEmail()
{
    m_banc->routeur()->go(QStringLiteral("/reglages/email"));
    QVERIFY(ouvrir(QStringLiteral("email_etape_1")));

    // From a preset.
    QVERIFY(presser(QStringLiteral("email_fournisseur_gmail")));
    m_banc->saisir(QStringLiteral("email_utilisateur"), QStringLiteral("tilleuls.institut@gmail.com"));
    m_banc->saisir(QStringLiteral("email_mot_de_passe"), motDePasseGmail);
    QVERIFY(presser(QStringLiteral("email_enregistrer")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return annonce() == QStringLiteral("Connexion vérifiée : les emails partiront par ce serveur.");
        },
        10000));
    QVERIFY(attendreCle(QStringLiteral("email_etape_2")));
    ConfigurationEmail configuration = lireEmail();
    // Neither the host nor port 587 was typed: both come from the preset.
    QCOMPARE(configuration.hote, std::optional(QStringLiteral("smtp.gmail.com")));
    QCOMPARE(configuration.port, std::optional(587));
    QCOMPARE(configuration.utilisateur, std::optional(QStringLiteral("tilleuls.institut@gmail.com")));

    // By hand.
    QVERIFY(ouvrir(QStringLiteral("email_etape_1")));
    m_banc->saisir(QStringLiteral("email_hote"), QStringLiteral("mail.tilleuls.fr"));
    QVERIFY(presser(QStringLiteral("email_securite_ssl")));
    // Port 465 follows from choosing SSL, and the stored configuration is checked for it further
    // down.
    QCOMPARE(m_banc->champ(QStringLiteral("email_port"))->text(), QStringLiteral("465"));
    m_banc->saisir(QStringLiteral("email_utilisateur"), QStringLiteral("contact@tilleuls.fr"));
    m_banc->saisir(QStringLiteral("email_mot_de_passe"), motDePasseSmtp);
    m_banc->saisir(QStringLiteral("email_expediteur"), QStringLiteral("rdv@tilleuls.fr"));
    m_banc->saisir(QStringLiteral("email_nom_expediteur"), QStringLiteral("Institut Les Tilleuls"));
    QVERIFY(presser(QStringLiteral("email_enregistrer")));
    // This wait looks at the save button rather than an announcement; the values read back next
    // show that the save took.
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->bouton(QStringLiteral("email_enregistrer"))->isEnabled(); }, 10000));
    QCOMPARE(m_banc->erreurSous(QStringLiteral("email_hote")), QString());
    configuration = lireEmail();
    QCOMPARE(configuration.hote, std::optional(QStringLiteral("mail.tilleuls.fr")));
    QCOMPARE(configuration.securite, std::optional(SecuriteSmtp::ssl));
    QCOMPARE(configuration.port, std::optional(465));
    QCOMPARE(configuration.expediteur, std::optional(QStringLiteral("rdv@tilleuls.fr")));
    QCOMPARE(configuration.nomExpediteur, std::optional(QStringLiteral("Institut Les Tilleuls")));

    // A host that cannot be reached: the message under the host, no banner.
    m_banc->saisir(QStringLiteral("email_hote"), QStringLiteral("smtp.tilleuls.invalid"));
    QVERIFY(presser(QStringLiteral("email_enregistrer")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_banc->erreurSous(QStringLiteral("email_hote"))
                == QStringLiteral("Connexion au serveur SMTP impossible : vérifiez l'hôte et le port.");
        },
        10000));
    QVERIFY(!bandeauVisible(QStringLiteral("email_erreur")));
    // The host from the last successful save remains, not the unreachable one.
    QCOMPARE(lireEmail().hote, std::optional(QStringLiteral("mail.tilleuls.fr")));

    // A test e-mail.
    m_banc->saisir(QStringLiteral("email_test"), QStringLiteral("moi@tilleuls.fr"));
    QVERIFY(presser(QStringLiteral("email_envoyer_test")));
    QVERIFY(QTest::qWaitFor(
        [&] { return annonce() == QStringLiteral("Email de test envoyé à moi@tilleuls.fr."); }, 10000));

    // "Retirer", then "Annuler": the server stays.
    QVERIFY(presser(QStringLiteral("email_retirer")));
    QVERIFY(presser(QStringLiteral("confirmer_retour")));
    QVERIFY(QTest::qWaitFor([&] { return !m_banc->trouver(QStringLiteral("confirmer_retour")); }, 5000));
    // Leaves a moment for a removal started by mistake to take effect before the configuration is
    // read.
    QTest::qWait(100);
    QVERIFY(lireEmail().configure);
    QVERIFY(etape(QStringLiteral("email_etape_2")));

    // "Retirer" for good: the test card goes.
    QVERIFY(presser(QStringLiteral("email_retirer")));
    QVERIFY(presser(QStringLiteral("email_confirmer_retirer")));
    QVERIFY(QTest::qWaitFor([&] { return !etape(QStringLiteral("email_etape_2")); }, 10000));
    QVERIFY(!lireEmail().configure);
    // Removal clears the stored configuration, not the form: the field still shows the last host
    // typed, although it was never saved.
    QCOMPARE(m_banc->champ(QStringLiteral("email_hote"))->text(), QStringLiteral("smtp.tilleuls.invalid"));
}

void TstE2eSmsEmail::aucunSecretConserve()
{
    const QStringList secrets = {secretPasserelle, motDePasseGmail, motDePasseSmtp.trimmed()};
    for (const QString &secret : secrets) {
        for (const QString &ligne : std::as_const(journal))
            QVERIFY2(!ligne.contains(secret), qPrintable(ligne));
        for (const QString &valeur : std::as_const(m_banc->plateforme.preferences))
            QVERIFY(!valeur.contains(secret));
        for (const QString &valeur : std::as_const(m_banc->plateforme.secureStore))
            QVERIFY(!valeur.contains(secret));
    }
    int fichiers = 0;
    // Hidden files are not listed by default, yet settings often live in dot files and folders,
    // hence the extra flags.
    QDirIterator parcours(
        m_home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (parcours.hasNext()) {
        QFile fichier(parcours.next());
        // A file that cannot be read fails the test instead of being passed over.
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray contenu = fichier.readAll();
        ++fichiers;
        for (const QString &secret : secrets)
            QVERIFY2(!contenu.contains(secret.toUtf8()), qPrintable(fichier.fileName()));
    }
    // Shows how many files the search really covered.
    qInfo("%d file(s) in the home folder", fichiers);
}

QTEST_MAIN(TstE2eSmsEmail)
#include "tst_e2e_sms_email.moc"
