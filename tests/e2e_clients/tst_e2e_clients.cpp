// The client screens against the stand-in back end: search its 320 clients by name, e-mail and
// phone as typed, page to the end, open Camille Morel's record, create, change and delete a
// client, save remarks and sell a package.

#include "support/banc_application.h"
#include "support/scenario_standin.h"

#include "core/animation.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "features/clients/presentation/clients_page.h"

#include "toolkit/async/launch.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

class TstE2eClients : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;

    // Turns the event loop while polling, so replies and repaints go on during the wait. Returns
    // true as soon as the condition holds and false once ms milliseconds have passed.
    bool attendre(const std::function<bool()> &condition, int ms = 10000) { return QTest::qWaitFor(condition, ms); }
    QWidget *trouver(const QString &cle) const { return m_banc->trouver(cle); }
    // True means that the click was sent, not that it had its effect, so callers wait for the
    // result themselves.
    bool cliquer(const QString &cle)
    {
        // A button that exists but has not been laid out may have no size yet, and a click aimed
        // at it would miss.
        if (!attendre([&] {
                auto *b = m_banc->trouver<QAbstractButton>(cle);
                return b && b->width() > 0 && b->height() > 0;
            }))
            return false;
        QTest::qWait(50);
        // Looked up again because the pause above runs the event loop, during which the screen may
        // have replaced the button.
        QTest::mouseClick(m_banc->trouver<QAbstractButton>(cle), Qt::LeftButton);
        return true;
    }
    QString annonce() const
    {
        BarreAnnonce *b = HoteAnnonces::pour(m_banc->vue.get())->courante();
        return b ? b->message() : QString();
    }
    QString compte() const { return m_banc->texte(QStringLiteral("clients_compte")); }
    // Searches and waits for the list of that search.
    bool chercher(const QString &texte)
    {
        m_banc->saisir(QStringLiteral("clients_recherche"), texte);
        return attendre([&] {
            auto *page = m_banc->trouver<ClientsPage>(QStringLiteral("clients_page"));
            // The page is compared with the trimmed text. Either the count or the empty notice
            // must be there too, since a search that finds nobody is also an answer.
            return page && page->recherche() == texte.trimmed()
                && (trouver(QStringLiteral("clients_compte")) || trouver(QStringLiteral("clients_vide")));
        });
    }
    // The ids of the rows shown.
    QList<int> lignes() const
    {
        QList<int> ids;
        // The digits in the pattern keep out names such as client_fiche or client_modifier, which
        // share the prefix.
        for (QWidget *w : m_banc->vue->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^client_\\d+$"))))
            if (w->isVisible())
                ids.append(w->objectName().mid(7).toInt());
        return ids;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void chercher_data();
    void chercher();
    void jusquALaFin();
    void ficheDeCamille();
    void creerModifierSupprimer();
};

void TstE2eClients::initTestCase()
{
    Animation::setDesactivees(true);
    QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
    m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
    m_banc->demarrer(QStringLiteral("/connexion"), 1280);
    bool connecte = false;
    // The sign-in is a coroutine: it makes progress while the wait below turns the event loop, and
    // sets the flag through the captured reference.
    toolkit::launch([&]() -> QCoro::Task<> {
        connecte = co_await connecterAdmin(m_banc->conteneur->notifier(sessionProvider));
    });
    QVERIFY(attendre([&] { return connecte && m_banc->utilisateur().has_value(); }));
}

void TstE2eClients::cleanupTestCase()
{
    // The application goes before the server it talks to, the reverse of the order in which they
    // were started.
    m_banc.reset();
    m_standin.arreter();
}

void TstE2eClients::chercher_data()
{
    // The column name must match the variable given to QFETCH in chercher(), which runs once for
    // each row below.
    QTest::addColumn<QString>("recherche");
    QTest::newRow("nom") << QStringLiteral("Camille Morel");
    QTest::newRow("email") << QStringLiteral("camille.morel@");
    QTest::newRow("téléphone tapé") << QStringLiteral("+33 6 12 34 56");
}

// Camille is found by name, e-mail or phone as typed; the count is the server's total.
void TstE2eClients::chercher()
{
    QFETCH(QString, recherche);
    // The list beside keeps its search from one location to the next.
    m_banc->routeur()->go(QStringLiteral("/clients"));
    QVERIFY(chercher(recherche));
    QVERIFY(attendre([&] { return !lignes().isEmpty(); }));
    // Takes the number before the first space, so "3 clients" gives 3. Text without a leading
    // number gives 0 and fails the check below, while 320 would mean that nothing was filtered.
    const int nombre = compte().section(QLatin1Char(' '), 0, 0).toInt();
    QVERIFY2(nombre >= 1 && nombre < 320, qPrintable(compte()));
    bool camille = false;
    for (int id : lignes())
        camille = camille || m_banc->trouver(QStringLiteral("client_%1").arg(id))->accessibleName() == QStringLiteral("Camille Morel");
    QVERIFY(camille);
}

// Page after page to the 320th client, then nothing more; a search that finds nobody offers it.
void TstE2eClients::jusquALaFin()
{
    m_banc->routeur()->go(QStringLiteral("/clients"));
    // An empty search clears the one left by the slot before, which would otherwise still narrow
    // the list.
    QVERIFY(chercher(QString()));
    QVERIFY(attendre([&] { return compte() == QStringLiteral("320 clients"); }));
    // The limit of 60 rounds ends the loop even if rows stop arriving; the comparison after it
    // then reports how many were reached.
    for (int essai = 0; essai < 60 && lignes().size() < 320; ++essai) {
        auto *zone = m_banc->trouver<QScrollArea>(QStringLiteral("clients_defilement"));
        // The rows last added must be laid out for the bar to reach the new end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        zone->verticalScrollBar()->setValue(zone->verticalScrollBar()->maximum());
        // Counted before the event loop turns again, so that rows arriving during the wait show as
        // an increase.
        const qsizetype avant = lignes().size();
        attendre([&] { return lignes().size() > avant; }, 3000);
    }
    QCOMPARE(lignes().size(), 320);
    QVERIFY(!trouver(QStringLiteral("clients_suite")));

    QVERIFY(chercher(QStringLiteral("Zzyzx Quasimodo")));
    QVERIFY(cliquer(QStringLiteral("clients_creer_recherche")));
    QVERIFY(attendre([&] { return m_banc->champ(QStringLiteral("client_prenom")) != nullptr; }));
    // The words searched fill the new client's form: the last word of "Zzyzx Quasimodo" lands in
    // the surname.
    QCOMPARE(m_banc->champ(QStringLiteral("client_nom"))->text(), QStringLiteral("Quasimodo"));
}

// Camille's record with her whole package.
void TstE2eClients::ficheDeCamille()
{
    m_banc->routeur()->go(QStringLiteral("/clients"));
    QVERIFY(chercher(QStringLiteral("Camille Morel")));
    QVERIFY(attendre([&] { return !lignes().isEmpty(); }));
    QVERIFY(cliquer(QStringLiteral("client_%1").arg(lignes().constFirst())));
    QVERIFY(attendre([&] { return trouver(QStringLiteral("client_fiche")) != nullptr; }));
    QCOMPARE(m_banc->texte(QStringLiteral("client_nom_complet")), QStringLiteral("Camille Morel"));
    QVERIFY(!m_banc->texte(QStringLiteral("client_resume")).isEmpty());
    bool forfait = false;
    // The package is recognised by its visible text, so any shown label with exactly this wording
    // will do.
    for (QLabel *l : m_banc->vue->findChildren<QLabel *>())
        forfait = forfait || (l->isVisible() && l->text() == QStringLiteral("Forfait visage 5 séances"));
    QVERIFY(forfait);
    QVERIFY(trouver(QStringLiteral("client_appeler")));
}

// A client created (after a refusal under the phone), changed, given remarks, sold a package,
// and deleted.
void TstE2eClients::creerModifierSupprimer()
{
    // The query is percent-encoded UTF-8 for "Zoé Lune". It fills in the name, which is why only
    // the phone is typed below.
    m_banc->routeur()->go(QStringLiteral("/clients/nouveau?recherche=Zo%C3%A9%20Lune"));
    QVERIFY(attendre([&] { return m_banc->champ(QStringLiteral("client_prenom")) != nullptr; }));
    m_banc->saisir(QStringLiteral("client_telephone"), QStringLiteral("12"));
    QVERIFY(cliquer(QStringLiteral("client_enregistrer")));
    QVERIFY(attendre([&] { return !m_banc->erreurSous(QStringLiteral("client_telephone")).isEmpty(); }));
    QCOMPARE(m_banc->trouver<BandeauMessage>(QStringLiteral("client_erreur"))->message(),
        QStringLiteral("Certains champs sont à corriger."));
    m_banc->saisir(QStringLiteral("client_telephone"), QStringLiteral("06 98 76 54 32"));
    QVERIFY(cliquer(QStringLiteral("client_enregistrer")));
    // Digits are required, so the form's own location, /clients/nouveau, does not end the wait.
    QVERIFY(attendre([&] { return m_banc->location().contains(QRegularExpression(QStringLiteral("^/clients/\\d+$"))); }));
    const QString fiche = m_banc->location();
    QVERIFY(attendre([&] { return m_banc->texte(QStringLiteral("client_nom_complet")) == QStringLiteral("Zoé Lune"); }));
    // The list beside the record reloaded and shows the new client.
    QVERIFY(chercher(QStringLiteral("Zoé Lune")));
    QVERIFY(attendre([&] { return compte() == QStringLiteral("1 client"); }));

    QVERIFY(cliquer(QStringLiteral("client_modifier")));
    QVERIFY(attendre([&] { return m_banc->champ(QStringLiteral("client_nom")) != nullptr; }));
    m_banc->saisir(QStringLiteral("client_nom"), QStringLiteral("Lunel"));
    QVERIFY(cliquer(QStringLiteral("client_enregistrer")));
    QVERIFY(attendre([&] { return m_banc->texte(QStringLiteral("client_nom_complet")) == QStringLiteral("Zoé Lunel"); }));
    // The same location as before shows that the change was saved to this record and did not
    // create another.
    QCOMPARE(m_banc->location(), fiche);

    QVERIFY(cliquer(QStringLiteral("client_remarques_modifier")));
    m_banc->trouver<QPlainTextEdit>(QStringLiteral("client_remarques_champ"))->setPlainText(QStringLiteral("Allergie au latex"));
    QVERIFY(cliquer(QStringLiteral("client_remarques_enregistrer")));
    QVERIFY(attendre([&] { return annonce() == QStringLiteral("Remarques enregistrées."); }));
    QCOMPARE(m_banc->texte(QStringLiteral("client_remarques_valeur")), QStringLiteral("Allergie au latex"));

    QVERIFY(cliquer(QStringLiteral("client_vendre_forfait")));
    QVERIFY(attendre([&] {
        // The ids of the packages on offer are not fixed here, so the test matches the name
        // pattern and takes the first one.
        return !m_banc->vue->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^vente_formule_\\d+$"))).isEmpty();
    }));
    QTest::mouseClick(m_banc->vue->findChildren<QAbstractButton *>(QRegularExpression(QStringLiteral("^vente_formule_\\d+$"))).constFirst(),
        Qt::LeftButton);
    QVERIFY(cliquer(QStringLiteral("vente_valider")));
    // Waits for this exact text, since the announcement about the remarks may still be showing.
    QVERIFY(attendre([&] { return annonce() == QStringLiteral("Forfait vendu et encaissé."); }));
    QVERIFY(attendre([&] {
        return !m_banc->vue->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^client_forfait_\\d+$"))).isEmpty();
    }));

    QVERIFY(cliquer(QStringLiteral("client_supprimer")));
    QVERIFY(cliquer(QStringLiteral("client_confirmer_suppression")));
    QVERIFY(attendre([&] { return m_banc->location() == QStringLiteral("/clients"); }));
    QCOMPARE(annonce(), QStringLiteral("Zoé Lunel a été supprimé(e)."));
    // The list still holds the search for "Zoé Lune", whose one match has just been deleted, so
    // the empty notice appears.
    QVERIFY(attendre([&] { return trouver(QStringLiteral("clients_vide")) != nullptr; }));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TstE2eClients)
#include "tst_e2e_clients.moc"
