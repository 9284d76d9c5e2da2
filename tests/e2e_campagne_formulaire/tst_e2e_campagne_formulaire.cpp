// The campaign wizard against the stand-in back end (its e-mail server is set up, its SMS gateway
// is not): a campaign made through every step and saved as a draft, reopened and changed, tested,
// refused for a time already past, scheduled; another sent at once and followed on its page; a
// draft deleted.

#include "support/banc_application.h"
#include "support/scenario_standin.h"

#include "core/animation.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/presentation/campagne_formulaire_page.h"

#include "toolkit/async/launch.h"

#include <QPlainTextEdit>

namespace {

// The pointer is taken by value, so the coroutine's frame owns a share of the repository while the
// request is suspended; a reference would depend on the caller's temporary from depot().
QCoro::Task<Campagne> obtenir(std::shared_ptr<CampagnesRepository> depot, int id)
{
    co_return co_await depot->obtenir(id);
}

QCoro::Task<std::vector<Campagne>> lister(std::shared_ptr<CampagnesRepository> depot)
{
    co_return co_await depot->lister();
}

} // namespace

// Qt Test runs the private slots in declaration order, and the first three tests share one
// campaign through m_id: created and changed, then tested, then scheduled. Scheduling comes last
// of the three because it ends the draft state that it first checks for itself. The last two tests
// each make their own draft, so they do not depend on m_id.
class TstE2eCampagneFormulaire : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;
    // 0 means no campaign yet, which is also what creerBrouillon returns on failure; the tests
    // that reuse it check for > 0 first.
    int m_id = 0;

    std::shared_ptr<CampagnesRepository> depot() { return m_banc->conteneur->read(campagnesRepositoryProvider); }

    AssistantCampagne *assistant() const
    {
        // Hidden wizards are passed over, so one that is still in the widget tree but no longer
        // shown is not taken for the current one.
        for (auto *a : m_banc->vue->findChildren<AssistantCampagne *>())
            if (a->isVisible())
                return a;
        return nullptr;
    }

    bool ouvrir(const QString &location)
    {
        m_banc->routeur()->go(location);
        return QTest::qWaitFor([&] { return assistant() != nullptr; }, 10000);
    }

    // Waits up to ten seconds for the button to exist and be enabled, then clicks its centre. True
    // means that the click was sent, not that its effect is complete: callers check or wait for
    // the outcome themselves.
    bool presser(const QString &cle)
    {
        if (!QTest::qWaitFor(
                [&] {
                    auto *b = m_banc->trouver<QAbstractButton>(cle);
                    return b && b->isEnabled();
                },
                10000))
            return false;
        // The pointer found during the wait is local to the lambda, hence a second lookup.
        auto *b = m_banc->trouver<QAbstractButton>(cle);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        return true;
    }

    // An empty string stands for no announcement, so callers can compare the text without a null
    // check.
    QString annonce() const
    {
        BarreAnnonce *b = HoteAnnonces::pour(m_banc->vue.get())->courante();
        return b ? b->message() : QString();
    }

    bool annonceVaut(const QString &texte)
    {
        return QTest::qWaitFor([&] { return annonce() == texte; }, 10000);
    }

    // A new campaign with its e-mail texts, saved as a draft from the check step; its id.
    int creerBrouillon(const QString &nom)
    {
        if (!ouvrir(QStringLiteral("/campagnes/nouvelle"))) {
            // QVERIFY leaves its function with a bare return, which a function returning int
            // cannot use. Failures here are logged and reported as id 0, and the calling test then
            // fails on its own QVERIFY.
            qWarning() << "not opened:" << m_banc->location();
            return 0;
        }
        auto *texteEmail = m_banc->trouver<QPlainTextEdit>(QStringLiteral("campagne_email_texte"));
        if (!texteEmail || !m_banc->champ(QStringLiteral("campagne_nom"))) {
            qWarning() << "no content step at" << m_banc->location();
            return 0;
        }
        m_banc->saisir(QStringLiteral("campagne_nom"), nom);
        m_banc->saisir(QStringLiteral("campagne_sujet"), QStringLiteral("Une offre pour {prenom}"));
        texteEmail->setPlainText(QStringLiteral("Bonjour {prenom}, -15 % ce mois-ci chez {institut}."));
        // The SMS channel is chosen when the institute's gateway is set up.
        if (auto *sms = m_banc->trouver<QPlainTextEdit>(QStringLiteral("campagne_sms_texte")))
            sms->setPlainText(QStringLiteral("{institut} : -15 % ce mois-ci."));
        // Steps count from 0, so two presses on the next button lead from 0 to 2; -1, when no
        // wizard is visible, matches no step.
        const auto etape = [&] { return assistant() ? assistant()->etape() : -1; };
        // The step is read straight after the click, without a wait: moving on has to be complete
        // when the click returns.
        if (!presser(QStringLiteral("campagne_suivant")) || etape() != 1) {
            qWarning() << "step" << etape();
            return 0;
        }
        if (!presser(QStringLiteral("campagne_suivant")) || etape() != 2)
            return 0;
        // Saving goes through the back end, so success is recognised by its announcement, awaited
        // for up to ten seconds.
        if (!presser(QStringLiteral("campagne_enregistrer")) || !annonceVaut(QStringLiteral("Brouillon enregistré."))) {
            // A refusal may show in the banner rather than as an announcement, so the log gives
            // both.
            auto *bandeau = m_banc->trouver<BandeauMessage>(QStringLiteral("campagne_erreur"));
            qWarning() << "not saved:" << annonce() << (bandeau ? bandeau->message() : QString());
            return 0;
        }
        // The id comes from the campaign that the wizard holds once saved; without a wizard or a
        // campaign the result is 0.
        return assistant() && assistant()->campagne() ? assistant()->campagne()->id : 0;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void creerEtModifier();
    void tester();
    void programmerDansLePassePuisDemain();
    void envoyerMaintenant();
    void supprimerUnBrouillon();
};

void TstE2eCampagneFormulaire::initTestCase()
{
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
    m_banc->demarrer(QStringLiteral("/connexion"), 1280);
    QVERIFY(attendreValeur(connecterAdmin(m_banc->conteneur->notifier(sessionProvider))));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
}

void TstE2eCampagneFormulaire::cleanupTestCase()
{
    // The application goes before the server, so that it does not outlive the back end it talks
    // to.
    m_banc.reset();
    m_standin.arreter();
}

// Through every step to a draft; reopened from its address, changed and saved again.
void TstE2eCampagneFormulaire::creerEtModifier()
{
    m_id = creerBrouillon(QStringLiteral("Offre d'hiver"));
    QVERIFY(m_id > 0);
    QCOMPARE(m_banc->texte(QStringLiteral("barre_page_titre")), QStringLiteral("Modifier la campagne"));
    // Read back through the repository, so the checks bear on what the back end stored and not on
    // what the wizard displays.
    Campagne lue = attendreValeur(obtenir(depot(), m_id));
    QCOMPARE(lue.statut, StatutCampagne::brouillon);
    QVERIFY(lue.email);
    QCOMPARE(lue.sujet.value_or(QString()), QStringLiteral("Une offre pour {prenom}"));

    QVERIFY(ouvrir(QStringLiteral("/campagnes/%1/modifier").arg(m_id)));
    QCOMPARE(m_banc->champ(QStringLiteral("campagne_nom"))->text(), QStringLiteral("Offre d'hiver"));
    m_banc->saisir(QStringLiteral("campagne_nom"), QStringLiteral("Offre d'hiver 2"));
    QVERIFY(presser(QStringLiteral("campagne_suivant")));
    QVERIFY(presser(QStringLiteral("campagne_forfait_actif")));
    QVERIFY(presser(QStringLiteral("campagne_enregistrer")));
    // Checked right after the click, this proves that the save has begun. Without it, the next
    // wait could succeed on a wizard that had not started yet, and the campaign would be read back
    // too early.
    QVERIFY(assistant() && assistant()->occupe());
    QVERIFY(QTest::qWaitFor([&] { return assistant() && !assistant()->occupe(); }, 10000));
    lue = attendreValeur(obtenir(depot(), m_id));
    QCOMPARE(lue.nom, QStringLiteral("Offre d'hiver 2"));
    QCOMPARE(lue.ciblage.forfait(), std::optional(CritereForfait::actif));
}

// The test goes to the admin's own address, filled in, and the back end's answer is announced.
void TstE2eCampagneFormulaire::tester()
{
    QVERIFY(m_id > 0);
    QVERIFY(ouvrir(QStringLiteral("/campagnes/%1/modifier").arg(m_id)));
    // Goes straight to the third step, which etape() numbers 2.
    QVERIFY(presser(QStringLiteral("campagne_etape_3")));
    QVERIFY(presser(QStringLiteral("campagne_tester")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->champ(QStringLiteral("campagne_test_email")) != nullptr; }, 5000));
    QCOMPARE(m_banc->champ(QStringLiteral("campagne_test_email"))->text(), QStringLiteral("admin@belvane.test"));
    QVERIFY(presser(QStringLiteral("campagne_test_envoyer")));
    // The start and the end of the message are checked separately, which leaves the wording
    // between them free.
    QVERIFY(QTest::qWaitFor(
        [&] { return annonce().startsWith(QStringLiteral("Email envoyé à admin@belvane.test")); }, 10000));
    QVERIFY(annonce().endsWith(QStringLiteral("(test).")));
}

// Today at 00:00 is refused by the back end: its message in the banner, the step kept. The
// proposed time (tomorrow at 10:00) schedules it, and its page follows.
void TstE2eCampagneFormulaire::programmerDansLePassePuisDemain()
{
    QVERIFY(m_id > 0);
    QVERIFY(ouvrir(QStringLiteral("/campagnes/%1/modifier").arg(m_id)));
    // Every consenting client, whatever their package.
    QVERIFY(presser(QStringLiteral("campagne_etape_2")));
    // Replaces the active-package criterion that creerEtModifier saved on this same campaign.
    QVERIFY(presser(QStringLiteral("campagne_forfait_tous")));
    QVERIFY(presser(QStringLiteral("campagne_etape_3")));
    QVERIFY(presser(QStringLiteral("campagne_envoyer")));
    QVERIFY(presser(QStringLiteral("campagne_envoi_programme")));
    QVERIFY(presser(QStringLiteral("campagne_envoi_choisir_date")));
    // The picker opens on the proposed day (tomorrow): on a month's last day, today is a month back.
    const QString aujourdhui = QStringLiteral("date_jour_") + QDate::currentDate().toString(Qt::ISODate);
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("date_dialogue")) != nullptr; }, 5000));
    // For example, on 31 January the proposed day is 1 February: if the February view has no
    // button for 31 January, one step back brings it up.
    if (!m_banc->trouver(aujourdhui))
        QVERIFY(presser(QStringLiteral("date_mois_precedent")));
    QVERIFY(presser(aujourdhui));
    QVERIFY(presser(QStringLiteral("date_valider")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->champ(QStringLiteral("heure_heures")) != nullptr; }, 5000));
    // Midnight today is already past at whatever hour the test runs.
    m_banc->saisir(QStringLiteral("heure_heures"), QStringLiteral("00"));
    m_banc->saisir(QStringLiteral("heure_minutes"), QStringLiteral("00"));
    QVERIFY(presser(QStringLiteral("heure_valider")));
    // The chosen time must have reached the dialog before confirming, or the confirmation could
    // still carry the earlier proposal.
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->texte(QStringLiteral("campagne_envoi_date")).endsWith(QStringLiteral("à 00:00")); },
        5000));
    QVERIFY(presser(QStringLiteral("campagne_confirmer_envoi")));
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *b = m_banc->trouver<BandeauMessage>(QStringLiteral("campagne_erreur"));
            return b && b->message() == QStringLiteral("La date d'envoi doit être dans le futur.");
        },
        10000));
    QVERIFY(assistant());
    // Index 2 is the step opened above by campagne_etape_3: the refusal has not moved the wizard.
    QCOMPARE(assistant()->etape(), 2);
    QCOMPARE(attendreValeur(obtenir(depot(), m_id)).statut, StatutCampagne::brouillon);

    // No date is picked this time. The 10:00 checked below therefore also shows that the refused
    // midnight was not kept as the new proposal.
    QVERIFY(presser(QStringLiteral("campagne_envoyer")));
    QVERIFY(presser(QStringLiteral("campagne_envoi_programme")));
    QVERIFY(presser(QStringLiteral("campagne_confirmer_envoi")));
    QVERIFY(QTest::qWaitFor(
        [&] { return m_banc->location() == QStringLiteral("/campagnes/%1").arg(m_id); }, 10000));
    QCOMPARE(annonce(), QStringLiteral("Campagne programmée."));
    const Campagne lue = attendreValeur(obtenir(depot(), m_id));
    QCOMPARE(lue.statut, StatutCampagne::planifiee);
    QVERIFY(lue.envoyerLe);
    // Compared in local time, as the proposal is shown: 10:00 at UTC+1 is 09:00 UTC, so an
    // unconverted UTC value would not match.
    QCOMPARE(lue.envoyerLe->toLocalTime().time(), QTime(10, 0));
    // The address can change before the page has its data, so the content is awaited separately.
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("campagne_contenu")) != nullptr; }, 10000));
}

// Sent at once: an empty body, then its page, where it is on its way.
void TstE2eCampagneFormulaire::envoyerMaintenant()
{
    const int id = creerBrouillon(QStringLiteral("Flash du jour"));
    QVERIFY(id > 0);
    // The dialog is confirmed without choosing the scheduled option, which leaves the immediate
    // sending in force.
    QVERIFY(presser(QStringLiteral("campagne_envoyer")));
    QVERIFY(presser(QStringLiteral("campagne_confirmer_envoi")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/campagnes/%1").arg(id); }, 10000));
    QCOMPARE(annonce(), QStringLiteral("Campagne lancée."));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("campagne_contenu")) != nullptr; }, 10000));
    // Only leaving the draft state is checked, because a sending moves on by itself and its exact
    // status depends on when it is read.
    QVERIFY(attendreValeur(obtenir(depot(), id)).statut != StatutCampagne::brouillon);
}

void TstE2eCampagneFormulaire::supprimerUnBrouillon()
{
    const int id = creerBrouillon(QStringLiteral("À jeter"));
    QVERIFY(id > 0);
    QVERIFY(presser(QStringLiteral("campagne_supprimer")));
    QVERIFY(presser(QStringLiteral("campagne_confirmer_suppression")));
    QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/campagnes"); }, 10000));
    // The list is asked of the back end, so the deletion is confirmed there and not just by the
    // return to the list page.
    for (const Campagne &c : attendreValeur(lister(depot())))
        QVERIFY(c.id != id);
}

// The class has Q_OBJECT in a .cpp file, so the moc output included below must come after its
// definition.
QTEST_MAIN(TstE2eCampagneFormulaire)
#include "tst_e2e_campagne_formulaire.moc"
