// The automatic messages' page against the stand-in back end: settings changed, saved and read
// again, the refusals placed under their fields, the hub's pill after a save, and the log.

#include "support/banc_application.h"
#include "support/standin_test.h"

#include "core/animation.h"
#include "core/ui/selecteur_heure.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "features/messages/presentation/ligne_message.h"
#include "features/messages/presentation/widgets/carte_type_message.h"
#include "features/messages/presentation/widgets/journal_messages.h"

#include "toolkit/async/launch.h"

#include <algorithm>
#include <QPlainTextEdit>

namespace {

QCoro::Task<> connecter(std::shared_ptr<SessionControleur> session)
{
    co_await session->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
}

} // namespace

class TstE2eMessages : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    // Held by pointer because the bench needs the server's address, known only once the server has
    // started; it is destroyed before the server stops.
    std::unique_ptr<BancAuth> m_banc;

    // The lambda stores what it finds in w, so the widget that ended the wait is the one returned.
    // After 10 s it warns and returns null.
    template <class W = QWidget> W *attendre(const QString &cle)
    {
        W *w = nullptr;
        if (!QTest::qWaitFor([&] { return (w = m_banc->trouver<W>(cle)) != nullptr; }, 10000))
            qWarning() << "not shown:" << cle;
        return w;
    }
    // True means that the button was found and clicked, not that the click had an effect: it does
    // not wait for the button to be enabled.
    bool presser(const QString &cle)
    {
        auto *b = attendre<QAbstractButton>(cle);
        if (!b)
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    // The page pushed over the hub, read afresh.
    bool ouvrir()
    {
        // go() first drops whatever page the previous test left, then push() puts the messages
        // over the hub; a later pop() therefore lands on /reglages.
        m_banc->routeur()->go(QStringLiteral("/reglages"));
        m_banc->routeur()->push(QStringLiteral("/reglages/messages"));
        return attendre(QStringLiteral("messages_enregistrer")) != nullptr;
    }
    // Looks once, without waiting, so the page must be open: carte("confirmation") finds
    // "messages_type_confirmation".
    CarteTypeMessage *carte(const char *type)
    {
        return m_banc->trouver<CarteTypeMessage>(QStringLiteral("messages_type_") + QLatin1String(type));
    }
    void deplier(const char *type)
    {
        // The header toggles the card, so pressing it on a card that is already unfolded would
        // fold it.
        if (!carte(type)->deplie())
            presser(QStringLiteral("messages_") + QLatin1String(type) + QStringLiteral("_entete"));
    }
    void choisirCanal(const char *type, const char *canal, bool actif)
    {
        auto *puce = m_banc->trouver<QAbstractButton>(
            QStringLiteral("messages_") + QLatin1String(type) + QLatin1Char('_') + QLatin1String(canal));
        // A click inverts the chip, so it is sent only when the state differs: asking for false on
        // a chip that is already off leaves it alone.
        if (puce->isChecked() != actif)
            QTest::mouseClick(puce, Qt::LeftButton);
    }
    bool choisirHeure(const QString &suffixe, QTime heure)
    {
        if (!presser(QStringLiteral("messages_heure_") + suffixe))
            return false;
        SelecteurHeure *s = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    // The picker is searched from the top-level window, not through the bench's
                    // own lookup, and so is its confirm button below.
                    return (s = m_banc->vue->window()->findChild<SelecteurHeure *>(
                                QStringLiteral("selecteur_heure")));
                },
                10000))
            return false;
        s->setHeure(heure);
        QTest::mouseClick(
            m_banc->vue->window()->findChild<QAbstractButton *>(QStringLiteral("heure_valider")),
            Qt::LeftButton);
        // Returns only once the button shows the chosen hour, so that a save that follows cannot
        // start before the form has taken it. QTime(7, 45) is expected as "07 h 45".
        return QTest::qWaitFor(
            [&] {
                return m_banc->bouton(QStringLiteral("messages_heure_") + suffixe)->text()
                    == heure.toString(QStringLiteral("HH 'h' mm"));
            },
            10000);
    }
    QPlainTextEdit *zone(const QString &cle) { return m_banc->trouver<QPlainTextEdit>(cle); }
    QString annonce() const
    {
        // A bar on its way out may still be among the children beside its successor; skipping it
        // gives the text of the current one.
        for (BarreAnnonce *b : m_banc->vue->findChildren<BarreAnnonce *>())
            if (!b->sortante())
                return b->message();
        return {};
    }
    QString bandeau() const
    {
        auto *b = m_banc->trouver<BandeauMessage>(QStringLiteral("messages_erreur"));
        // A missing banner and an empty one both read as no error.
        return b ? b->message() : QString();
    }
    // Saves and waits for the answer (an earlier announcement may still be on show).
    bool enregistrerSansErreur()
    {
        auto *bouton = m_banc->bouton(QStringLiteral("messages_enregistrer"));
        QTest::mouseClick(bouton, Qt::LeftButton);
        // The order of the conditions matters. The button must be disabled right after the click,
        // which proves that this save has begun; otherwise an earlier "Réglages enregistrés" still
        // showing beside an enabled button would end the wait at once. The banner is read last,
        // after the answer.
        return !bouton->isEnabled() && QTest::qWaitFor([&] {
            return bouton->isEnabled() && annonce() == QStringLiteral("Réglages enregistrés");
        }, 30000) && bandeau().isEmpty();
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void modifierEnregistrerRelire();
    void finDePlageAvantLeDebut();
    void texteSmsVideDUnTypeSms();
    void lePilotDuHubSuitLaDesactivation();
    void journalDesEchecs();
};

void TstE2eMessages::initTestCase()
{
    // Set before the bench exists, so that no page is built with animations on.
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
    m_banc->demarrer(QStringLiteral("/connexion"));
    bool fini = false;
    toolkit::launch([&]() -> QCoro::Task<> {
        co_await connecter(m_banc->conteneur->notifier(sessionProvider));
        fini = true;
    });
    // Waits for both the end of the sign-in task and the user it brings; fini is captured by
    // reference, so the wait has to take place in this function.
    QVERIFY(QTest::qWaitFor([&] { return fini && m_banc->utilisateur().has_value(); }, 10000));
}

void TstE2eMessages::cleanupTestCase()
{
    m_banc.reset();
    m_standin.arreter();
}

// Both channels of a kind off, an hour and a template changed: a fresh read shows them.
void TstE2eMessages::modifierEnregistrerRelire()
{
    QVERIFY(ouvrir());
    deplier("remerciement");
    choisirCanal("remerciement", "email", false);
    choisirCanal("remerciement", "sms", false);
    QVERIFY(choisirHeure(QStringLiteral("rappel_jour"), QTime(7, 45)));
    deplier("confirmation");
    const QString texte = QStringLiteral("Bonjour {prenom}, à {heure} chez {institut} !");
    zone(QStringLiteral("messages_confirmation_sms_texte"))->setPlainText(texte);
    QVERIFY(enregistrerSansErreur());

    m_banc->routeur()->pop();
    QTRY_COMPARE(m_banc->location(), QStringLiteral("/reglages"));
    QVERIFY(ouvrir());
    // With both channels off, the card's subtitle itself ends in "désactivé".
    QCOMPARE(m_banc->texte(QStringLiteral("messages_remerciement_sous_titre")),
        QStringLiteral("Le lendemain, à l'heure choisie (sauf absence) · désactivé"));
    QCOMPARE(m_banc->bouton(QStringLiteral("messages_heure_rappel_jour"))->text(), QStringLiteral("07 h 45"));
    deplier("confirmation");
    QCOMPARE(zone(QStringLiteral("messages_confirmation_sms_texte"))->toPlainText(), texte);
    // The preview fills the template with sample values: {prenom} becomes Camille, {heure} 14h30
    // and {institut} Institut Les Tilleuls.
    QCOMPARE(m_banc->texte(QStringLiteral("messages_confirmation_apercu")),
        QStringLiteral("Bonjour Camille, à 14h30 chez Institut Les Tilleuls !"));
}

void TstE2eMessages::finDePlageAvantLeDebut()
{
    QVERIFY(ouvrir());
    QVERIFY(choisirHeure(QStringLiteral("sms_debut"), QTime(10, 0)));
    // The picker accepts 09:00 although the range starts at 10:00: the two hours are only compared
    // when saving, which gives the refusal below.
    QVERIFY(choisirHeure(QStringLiteral("sms_fin"), QTime(9, 0)));
    presser(QStringLiteral("messages_enregistrer"));
    QTRY_COMPARE_WITH_TIMEOUT(bandeau(), QStringLiteral("Certains champs sont à corriger."), 10000);
    QVERIFY(!m_banc->texte(QStringLiteral("messages_heures_erreur")).isEmpty());
    QVERIFY(choisirHeure(QStringLiteral("sms_fin"), QTime(20, 0)));
    QVERIFY(enregistrerSansErreur());
    // The range is now 10:00 to 20:00, and the error label must be gone altogether, not just
    // emptied.
    QVERIFY(!m_banc->trouver(QStringLiteral("messages_heures_erreur")));
}

void TstE2eMessages::texteSmsVideDUnTypeSms()
{
    QVERIFY(ouvrir());
    deplier("rappel_veille");
    choisirCanal("rappel_veille", "sms", true);
    // Kept so that the text can be put back after the refusal.
    const QString avant = zone(QStringLiteral("messages_rappel_veille_sms_texte"))->toPlainText();
    zone(QStringLiteral("messages_rappel_veille_sms_texte"))->setPlainText(QString());
    // Folded again before the save: the refusal opens it.
    presser(QStringLiteral("messages_rappel_veille_entete"));
    // Makes sure the card is folded, so that finding it unfolded after the save can only come from
    // the refusal.
    QVERIFY(!carte("rappel_veille")->deplie());
    presser(QStringLiteral("messages_enregistrer"));
    QTRY_COMPARE_WITH_TIMEOUT(bandeau(), QStringLiteral("Certains champs sont à corriger."), 10000);
    QVERIFY(carte("rappel_veille")->deplie());
    QVERIFY(!m_banc->erreurSous(QStringLiteral("messages_rappel_veille_sms_texte")).isEmpty());
    // An empty stored text cannot be put back, since it would be refused again with the SMS
    // channel on; a short template takes its place.
    zone(QStringLiteral("messages_rappel_veille_sms_texte"))
        ->setPlainText(avant.isEmpty() ? QStringLiteral("A demain {heure}") : avant);
    QVERIFY(enregistrerSansErreur());
    QVERIFY(!carte("rappel_veille")->deplie());
    QCOMPARE(bandeau(), QString());
}

void TstE2eMessages::lePilotDuHubSuitLaDesactivation()
{
    QVERIFY(ouvrir());
    auto *actif = m_banc->trouver<QAbstractButton>(QStringLiteral("messages_actif"));
    // The earlier saves decide how the switch starts. If it is off, it is turned on and saved
    // first, so that the next click is a real change to off.
    if (!actif->isChecked()) {
        QTest::mouseClick(actif, Qt::LeftButton);
        QVERIFY(enregistrerSansErreur());
    }
    QTest::mouseClick(actif, Qt::LeftButton);
    // The subtitle follows the switch at once, before anything is saved.
    QCOMPARE(m_banc->texte(QStringLiteral("messages_actif_sous_titre")),
        QStringLiteral("Désactivés : aucun message ne part."));
    QVERIFY(enregistrerSansErreur());
    m_banc->routeur()->pop();
    QTRY_COMPARE(m_banc->location(), QStringLiteral("/reglages"));
    // QTRY_COMPARE evaluates its expression again at each try, so the hub's entry is looked up
    // afresh while its description catches up with the save.
    QTRY_COMPARE_WITH_TIMEOUT(attendre(QStringLiteral("reglages_messages"))->accessibleDescription(),
        QStringLiteral("Confirmation, rappels et remerciement par email et SMS — Désactivés"), 10000);
}

void TstE2eMessages::journalDesEchecs()
{
    QVERIFY(ouvrir());
    QVERIFY(attendre<JournalMessages>(QStringLiteral("messages_journal")));
    QVERIFY(presser(QStringLiteral("messages_journal_echecs")));
    // Only failures, once the filtered page has replaced the whole log: each row is announced with
    // its failure state.
    QList<LigneMessage *> lignes;
    const bool echecsSeuls = QTest::qWaitFor(
        [&] {
            // Emptied at each try, so that the list ends up holding only rows seen by the last
            // one; the click further down uses its first row.
            lignes.clear();
            for (LigneMessage *l : m_banc->vue->findChildren<LigneMessage *>())
                if (l->isVisible())
                    lignes.append(l);
            // all_of is true for an empty list, so the check for at least one row is what keeps a
            // log still loading from passing.
            return !lignes.isEmpty() && std::all_of(lignes.cbegin(), lignes.cend(), [](LigneMessage *l) {
                // Leaves out the first letter, so that both "Échec" and "échec" match.
                return l->accessibleDescription().contains(QStringLiteral("chec"));
            });
        },
        30000);
    QVERIFY2(echecsSeuls,
        qPrintable(lignes.isEmpty() ? QStringLiteral("aucune ligne") : lignes.constFirst()->accessibleDescription()));
    QTest::mouseClick(lignes.constFirst(), Qt::LeftButton);
    QTRY_VERIFY(m_banc->location().startsWith(QStringLiteral("/agenda/")));
    m_banc->routeur()->pop();
    QTRY_COMPARE(m_banc->location(), QStringLiteral("/reglages/messages"));
    // Coming back from the row's page must find the filter still on.
    QVERIFY(m_banc->trouver<JournalMessages>(QStringLiteral("messages_journal"))->echecsSeulement());
}

QTEST_MAIN(TstE2eMessages)
#include "tst_e2e_messages.moc"
