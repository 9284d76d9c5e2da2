/*
 * Checks the rows that show messages sent to a client, alone as in the log and inside the card of
 * one appointment. Most tests build a Banc, which supplies the container, the router, the window
 * and the list of messages the card loads; the failure test brings its own container so it can
 * make the load throw. Loading is asynchronous, so the card is polled for up to two seconds before
 * anything is checked. The flag journal separates the two uses: a log row names the client and
 * opens the appointment, a card row does neither.
 */
#include "banc_actions.h"

#include "core/animation.h"
#include "core/ui/libelle.h"
#include "features/messages/presentation/ligne_message.h"
#include "features/messages/presentation/messages_rendez_vous.h"

#include <QAccessible>
#include <QVBoxLayout>

using banc::Banc;

namespace {

// Only the id, status and error vary. The appointment is always 12, which is why the card is built
// for 12 and a log row leads to /agenda/12.
MessageClient message(int id, StatutMessage statut, std::optional<QString> erreur = std::nullopt)
{
    MessageClient m;
    m.id = id;
    m.rendezVousId = 12;
    m.typeLibelle = QStringLiteral("Rappel la veille");
    m.sms = true;
    m.canalLibelle = QStringLiteral("SMS");
    m.destinataire = QStringLiteral("06 12 34 56 78");
    m.statut = statut;
    m.statutLibelle = QStringLiteral("État");
    m.erreur = erreur;
    // Stored in UTC and shown an hour later: 08:05 here is the 09:05 the rows expect. The sending
    // date stays unset, so this one is displayed until a test fills it.
    m.creeLe = QDateTime(QDate(2025, 2, 3), QTime(8, 5), Qt::UTC);
    m.nomClient = QStringLiteral("Camille Morel");
    return m;
}

// Gives an empty string both when the label is missing and when it has no text, so a wait can poll
// it before the label exists.
QString texte(QWidget *dans, const QString &cle)
{
    auto *l = dans->findChild<QLabel *>(cle);
    return l ? l->text() : QString();
}

} // namespace

class TstMessagesRendezVous : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so no animation delays what they look at.
    void initTestCase() { Animation::setDesactivees(true); }

    // What the row shows of a message, in the card (no client, inert) and in the log.
    void ligne_data()
    {
        QTest::addColumn<bool>("journal");
        QTest::addColumn<bool>("envoye");
        QTest::addColumn<int>("statut");
        QTest::addColumn<QString>("erreur");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("erreurEnRouge");
        QTest::newRow("carte, pas encore parti") << false << false << int(StatutMessage::enAttente) << ""
                                                 << "Rappel la veille"
                                                 << "SMS à 06 12 34 56 78 · 3 févr. à 09:05" << false;
        // Once a sending date exists it replaces the creation date: 4 February 17:30 UTC is shown
        // as 18:30.
        QTest::newRow("carte, envoyé") << false << true << int(StatutMessage::recu) << ""
                                       << "Rappel la veille"
                                       << "SMS à 06 12 34 56 78 · 4 févr. à 18:30" << false;
        QTest::newRow("journal, échec") << true << false << int(StatutMessage::echec) << "Numéro invalide"
                                        << "Rappel la veille · Camille Morel"
                                        << "SMS à 06 12 34 56 78 · 3 févr. à 09:05" << true;
        // An abandoned message shows its reason like a failed one, but not in the error colour.
        QTest::newRow("journal, abandonné")
            << true << false << int(StatutMessage::abandonne) << "Client désinscrit"
            << "Rappel la veille · Camille Morel"
            << "SMS à 06 12 34 56 78 · 3 févr. à 09:05" << false;
    }
    void ligne()
    {
        QFETCH(bool, journal);
        QFETCH(bool, envoye);
        QFETCH(int, statut);
        QFETCH(QString, erreur);
        QFETCH(QString, titre);
        QFETCH(QString, detail);
        QFETCH(bool, erreurEnRouge);
        Banc b;
        // The empty string in the table stands for no error, and the status travels as an int, so
        // both are converted back here.
        MessageClient m
            = message(31, StatutMessage(statut), erreur.isEmpty() ? std::nullopt : std::optional(erreur));
        if (envoye)
            m.envoyeLe = QDateTime(QDate(2025, 2, 4), QTime(17, 30), Qt::UTC);
        // Sets a known location first, so that an inert row can be seen to leave it unchanged.
        b.routeur->go(QStringLiteral("/"));
        // The window is the parent and so owns the row. Both flags take the same value: naming the
        // client and reacting to a click go together in these cases.
        auto *ligne = new LigneMessage(*b.conteneur, m, journal, journal, b.fenetre.get());
        ligne->show();
        QCOMPARE(ligne->objectName(), QStringLiteral("message_31"));
        QCOMPARE(texte(ligne, QStringLiteral("message_titre")), titre);
        QCOMPARE(texte(ligne, QStringLiteral("message_detail")), detail);
        auto *ligneErreur = ligne->findChild<Libelle *>(QStringLiteral("message_erreur"));
        // Without an error the label must not exist at all, rather than exist empty; the colour
        // check below therefore needs its guard.
        QCOMPARE(ligneErreur != nullptr, !erreur.isEmpty());
        if (ligneErreur)
            QCOMPARE(ligneErreur->palette().color(QPalette::WindowText) == CouleursBelvane::clair().erreur,
                erreurEnRouge);
        QCOMPARE(ligne->findChild<QWidget *>(QStringLiteral("message_statut"))->toolTip().isEmpty(), false);
        QTest::mouseClick(ligne, Qt::LeftButton);
        // Lets the event loop turn after the click before the location is read, which matters most
        // for the row that must not navigate.
        Banc::attendreTour();
        QCOMPARE(b.routeur->location(), journal ? QStringLiteral("/agenda/12") : QStringLiteral("/"));
    }

    // The card follows its provider: the list, nothing sent, or the reason of a failed load.
    void carte()
    {
        Banc b;
        // Filled before the card exists, because building the card is what leads to the load.
        b.messages = {
            message(31, StatutMessage::envoye), message(32, StatutMessage::echec, QStringLiteral("Refusé"))};
        auto *carte = new MessagesRendezVous(*b.conteneur, 12, b.fenetre.get());
        carte->show();
        QVERIFY(QTest::qWaitFor(
            [&] { return carte->findChild<LigneMessage *>(QStringLiteral("message_32")); }, 2000));
        QVERIFY(carte->findChild<LigneMessage *>(QStringLiteral("message_31")));
        // The card already belongs to one client, so its rows leave the name out.
        QVERIFY(!texte(carte, QStringLiteral("message_titre")).contains(QStringLiteral("Camille")));

        b.messages.clear();
        // Emptying the list changes nothing on screen by itself; invalidating the provider for
        // appointment 12 makes the card load again.
        b.conteneur->invalidate(messagesRendezVousProvider(12));
        QVERIFY(QTest::qWaitFor(
            [&] { return !texte(carte, QStringLiteral("rdv_messages_vide")).isEmpty(); }, 2000));
        QCOMPARE(texte(carte, QStringLiteral("rdv_messages_vide")),
            QStringLiteral("Aucun message envoyé pour ce rendez-vous."));
    }

    // The card's rows ("Rappel la veille", "Confirmation") do nothing: read as their text, never a
    // button to press nor a stop of Tab. The log's rows open the appointment, by Press or Enter.
    void lignesQuiAgissent_data()
    {
        QTest::addColumn<bool>("journal");
        QTest::newRow("carte du rendez-vous") << false;
        QTest::newRow("journal") << true;
    }
    void lignesQuiAgissent()
    {
        QFETCH(bool, journal);
        Banc b;
        b.routeur->go(QStringLiteral("/"));
        QList<LigneMessage *> lignes;
        if (journal) {
            // The log row is built directly, whereas the card rows below come out of a real card,
            // so the card's own choice of flags is tested too.
            lignes << new LigneMessage(*b.conteneur, message(31, StatutMessage::envoye), true, true, b.fenetre.get());
            lignes.constFirst()->show();
        } else {
            MessageClient confirmation = message(32, StatutMessage::recu);
            confirmation.typeLibelle = QStringLiteral("Confirmation");
            b.messages = {message(31, StatutMessage::envoye), confirmation};
            auto *carte = new MessagesRendezVous(*b.conteneur, 12, b.fenetre.get());
            carte->show();
            // Both rows come from the same load; waiting for the second one is enough before
            // fetching the two pointers.
            QVERIFY(QTest::qWaitFor(
                [&] { return carte->findChild<LigneMessage *>(QStringLiteral("message_32")); }, 2000));
            lignes << carte->findChild<LigneMessage *>(QStringLiteral("message_31"))
                   << carte->findChild<LigneMessage *>(QStringLiteral("message_32"));
        }
        for (LigneMessage *ligne : lignes) {
            QAccessibleInterface *i = QAccessible::queryAccessibleInterface(ligne);
            QCOMPARE(i->role(), journal ? QAccessible::Button : QAccessible::StaticText);
            QCOMPARE(i->text(QAccessible::Name).isEmpty(), false);
            // Role, press action and Tab stop must agree: a row announced as a button without an
            // action, or the reverse, would mislead a screen reader.
            QCOMPARE(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()), journal);
            QCOMPARE(bool(ligne->focusPolicy() & Qt::TabFocus), journal);
        }
        // The last row is the only one in the log case, and the confirmation in the card case. The
        // accessible name follows the visible title, client included only in the log.
        QCOMPARE(lignes.constLast()->accessibleName(), journal ? QStringLiteral("Rappel la veille · Camille Morel")
                                                               : QStringLiteral("Confirmation"));
        if (journal) {
            // The key press needs a row that has focus, which a card row would not take from Tab.
            lignes.constFirst()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(lignes.constFirst(), Qt::Key_Return);
            QTRY_COMPARE(b.routeur->location(), QStringLiteral("/agenda/12"));
        } else {
            // Pressed anyway (a reader keeping an old tree), it stays where it is.
            QAccessible::queryAccessibleInterface(lignes.constFirst())
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
            Banc::attendreTour();
            QCOMPARE(b.routeur->location(), QStringLiteral("/"));
        }
    }

    void carteEnErreur_data()
    {
        QTest::addColumn<bool>("api");
        QTest::addColumn<QString>("attendu");
        // An ApiException carries a message fit to show, so the card repeats it; any other
        // exception gives the fixed sentence, and its own text stays hidden.
        QTest::newRow("api") << true << "Accès refusé.";
        QTest::newRow("autre") << false << "Impossible de charger les messages.";
    }
    void carteEnErreur()
    {
        QFETCH(bool, api);
        QFETCH(QString, attendu);
        // Declared before the window, so the window and the card it owns are destroyed first,
        // while the container is still there.
        toolkit::ProviderContainer conteneur(
            toolkit::ProviderContainer::Options{nullptr, toolkit::RetryPolicy{0}});
        conteneur.overrideWith(messagesRendezVousProvider,
            [api](toolkit::Ref &, int) -> QCoro::Task<std::vector<MessageClient>> {
                if (api)
                    throw ApiException(QStringLiteral("Accès refusé."), 403);
                throw std::runtime_error("réponse illisible");
                // Never reached, but needed: without a co_return the lambda would be no coroutine,
                // and the exception would escape from the call instead of being kept in the task
                // for whoever awaits it.
                co_return std::vector<MessageClient>();
            });
        QWidget fenetre;
        auto *carte = new MessagesRendezVous(conteneur, 12, &fenetre);
        fenetre.show();
        QVERIFY(QTest::qWaitFor(
            [&] { return !texte(carte, QStringLiteral("rdv_messages_erreur")).isEmpty(); }, 2000));
        QCOMPARE(texte(carte, QStringLiteral("rdv_messages_erreur")), attendu);
    }
};

// Generates the main function that runs every slot above; the moc code of the class follows it for
// the same reason as in any test declared in a .cpp.
QTEST_MAIN(TstMessagesRendezVous)
#include "tst_messages_rendez_vous.moc"
