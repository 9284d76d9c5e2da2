// The roads through the screens, each once, as the admin against the stand-in back end: a booking
// made from a free quarter of the agenda's day grid, then cashed on its page; a client found from
// the command palette and sold a package; a campaign written in its wizard, tested, then scheduled.

#include "banc_parcours.h"

#include "core/formatage.h"
#include "core/widgets/bandeau_message.h"

#include "features/campagnes/data/campagnes_repository.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/clients/data/clients_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/widgets/disposition_grille.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

#include <algorithm>
#include <set>

using namespace parcours;

namespace {

// Takes the repository by value: the coroutine's frame then shares ownership while the request is
// suspended. Callers pass temporaries such as clients(), which a reference parameter could
// outlive.
QCoro::Task<Client> fiche(std::shared_ptr<ClientsRepository> depot, int id)
{
    co_return co_await depot->obtenir(id);
}

// `texte` is by value for the same reason as `depot`: the searched name stays alive in the frame
// until lister has answered.
QCoro::Task<PageClients> chercher(std::shared_ptr<ClientsRepository> depot, QString texte)
{
    co_return co_await depot->lister(texte);
}

QCoro::Task<std::vector<Prestation>> catalogue(std::shared_ptr<PrestationsRepository> depot)
{
    co_return co_await depot->lister();
}

QCoro::Task<RendezVous> obtenir(std::shared_ptr<RendezVousRepository> depot, int id)
{
    co_return co_await depot->obtenir(id);
}

QCoro::Task<std::vector<Campagne>> campagnes(std::shared_ptr<CampagnesRepository> depot)
{
    co_return co_await depot->lister();
}

// Sends one mouse event straight to `w`, at `position` in its own coordinates. sendEvent returns
// once the widget has handled it, so the caller can look at the effect on the next line. The
// default button makes a plain hover.
void souris(QWidget *w, QEvent::Type type, QPointF position, Qt::MouseButton bouton = Qt::NoButton)
{
    // The held buttons are those after the event: a left press carries Left and Left, its release
    // Left and none, a hover none and none.
    QMouseEvent e(type, position, w->mapToGlobal(position), bouton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(bouton), Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The text of a one-line or several-line field, as a user types it.
bool ecrire(QWidget *champ, const QString &texte)
{
    // Tries the three kinds of editor in turn, then looks inside a wrapper. `champ` must not be
    // null, since findChildren is called on it when no cast succeeds; callers first make sure that
    // the field is present.
    if (auto *ligne = qobject_cast<QLineEdit *>(champ)) {
        ligne->setFocus();
        // The old text is removed first, so an empty `texte` leaves the field empty; insert then
        // validates what it adds.
        ligne->selectAll();
        ligne->del();
        ligne->insert(texte);
        return true;
    }
    if (auto *zone = qobject_cast<QPlainTextEdit *>(champ)) {
        zone->setFocus();
        zone->setPlainText(texte);
        return true;
    }
    // QPlainTextEdit does not derive from QTextEdit, so each needs its own cast.
    if (auto *riche = qobject_cast<QTextEdit *>(champ)) {
        riche->setFocus();
        riche->setPlainText(texte);
        return true;
    }
    // A field wrapper: its editor.
    for (QWidget *enfant : champ->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(enfant) || qobject_cast<QPlainTextEdit *>(enfant) || qobject_cast<QTextEdit *>(enfant))
            return ecrire(enfant, texte);
    // Neither an editor nor a wrapper around one. In a wrapper, the first editor found takes the
    // text, and the recursion stops there because that child matches one of the casts.
    return false;
}

} // namespace

// Three journeys that share one window, one sign-in and one back end, so what one writes is there
// for the next. Each starts by going to its own route and reads afresh the records it compares
// with, rather than relying on where the previous one ended.
class TstE2eTrajets : public QObject {
    Q_OBJECT

    std::unique_ptr<BancParcours> m_b;
    // The id of the client that the journeys book for and sell to; 0 until initTestCase finds her.
    // It also builds widget keys and locations, such as "choix_client_12" and "/clients/12" for id
    // 12.
    int m_camille = 0;

    std::shared_ptr<ClientsRepository> clients() { return m_b->banc->conteneur->read(clientsRepositoryProvider); }

    // Saves the appointment form, confirming each override the back end asks for; the location
    // reached.
    QString enregistrerRendezVous()
    {
        // Read before the press, because leaving this location is what tells that the appointment
        // was saved.
        const QString avant = m_b->location();
        if (!m_b->presser(QStringLiteral("rdv_form_enregistrer")))
            return {};
        // Each round waits for one of two outcomes: the location changes, or an override is asked
        // for and confirmed. With two overrides, rounds 0 and 1 press the button and round 2 sees
        // the new location. A round with neither outcome in 10 seconds gives an empty string.
        for (int i = 0; i < 4; ++i) {
            if (!QTest::qWaitFor(
                    [&] { return m_b->location() != avant || m_b->present(QStringLiteral("rdv_passer_outre_calcom")); },
                    10000))
                return {};
            // The location is tested first, so once the form has been left no override button is
            // pressed.
            if (m_b->location() != avant)
                break;
            m_b->presser(QStringLiteral("rdv_passer_outre_calcom"));
        }
        // After four confirmations without a save this may still be the form's own location, which
        // the caller's "/agenda/<number>" pattern refuses.
        return m_b->location();
    }

    // The palette over the window, opened with Ctrl+K; false when this build has none.
    bool ouvrirPalette()
    {
        m_b->touche(Qt::Key_K, Qt::ControlModifier);
        return m_b->attendrePresent(QStringLiteral("palette_recherche"), 3000);
    }

    // The row of the palette whose texts hold `texte`, by its key.
    QString entreePalette(const QString &texte) const
    {
        // Rows are numbered from 0 without gaps, so the first missing number ends the list; 200
        // only bounds the search. The key is returned rather than the widget, so the caller looks
        // the row up again when it clicks.
        for (int i = 0; i < 200; ++i) {
            QWidget *ligne = m_b->trouver(QStringLiteral("palette_entree_%1").arg(i));
            if (!ligne)
                return {};
            for (QLabel *l : ligne->findChildren<QLabel *>())
                if (l->text().contains(texte))
                    return ligne->objectName();
            // Covers a row whose text is in no QLabel child.
            if (ligne->accessibleName().contains(texte))
                return ligne->objectName();
        }
        return {};
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs these slots in the order of their declaration, between initTestCase and
    // cleanupTestCase.
    void reservationDepuisLaGrilleEncaissee();
    void clientTrouveParLaPaletteEtForfaitVendu();
    void campagneCreeeTesteeProgrammee();
};

void TstE2eTrajets::initTestCase()
{
    m_b = std::make_unique<BancParcours>();
    // A failed check in this slot keeps Qt Test from running the journeys, so they can count on a
    // signed-in admin and a real client id.
    QVERIFY(m_b->demarrer(1440));
    QVERIFY(m_b->connecter(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin")));
    const PageClients page = attendreValeur(chercher(clients(), QStringLiteral("Camille Morel")));
    QVERIFY(!page.items.empty());
    m_camille = page.items[0].id;
}

void TstE2eTrajets::cleanupTestCase()
{
    // Done once after the last journey, not between them, since they share the session.
    m_b.reset();
}

void TstE2eTrajets::reservationDepuisLaGrilleEncaissee()
{
    // A service that Camille's packages do not pay for and that Cal.com always answers for.
    const Client camille = attendreValeur(fiche(clients(), m_camille));
    // The services in any of her packages, whatever is left on them. Booking one of these could
    // leave nothing to pay, and the cashing steps need an amount due.
    std::set<int> dansUnForfait;
    for (const ForfaitClient &f : camille.forfaits)
        for (const auto &p : f.prestations)
            dansUnForfait.insert(p.prestationId);
    const std::vector<Prestation> prestations
        = attendreValeur(catalogue(m_b->banc->conteneur->read(prestationsRepositoryProvider)));
    // With services 3 and 5 in her packages and 3, 5 and 8 in the catalogue, 8 is taken, provided
    // it is active, has a price and is not the one excluded by name.
    const auto prestation = std::find_if(prestations.begin(), prestations.end(), [&](const Prestation &p) {
        return p.isActive && p.prix > 0 && !dansUnForfait.contains(p.id) && p.nom != QStringLiteral("Rituel visage éclat");
    });
    QVERIFY(prestation != prestations.end());

    // The day view, moved on to the next day from Monday to Saturday.
    m_b->banc->routeur()->go(QStringLiteral("/agenda"));
    QVERIFY(m_b->attendreLieu(QStringLiteral("/agenda")));
    QVERIFY(m_b->presser(QStringLiteral("agenda_vue_jour")));
    GrilleHoraire *vue = nullptr;
    // Looks the grid up again at each poll, so `vue` follows a view that is replaced when the
    // period changes. A single day in its entries tells the day view from a wider one.
    const auto grilleChargee = [&] {
        const QList<GrilleHoraire *> grilles = m_b->tous<GrilleHoraire>();
        vue = grilles.isEmpty() ? nullptr : grilles.first();
        return vue && vue->entrees().jours.size() == 1 && m_b->charge();
    };
    QVERIFY(QTest::qWaitFor(grilleChargee, 10000));
    // Moves at least one day on, then skips Sunday, which is 7 for Qt: from Friday it stops on
    // Saturday, from Saturday it passes Sunday and stops on Monday.
    do {
        // Kept to recognise the new day: without it, the wait could succeed at once on the grid
        // still showing the old one.
        const QDate avant = vue->entrees().jours.front();
        QVERIFY(m_b->presser(QStringLiteral("periode_suivante")));
        QVERIFY(QTest::qWaitFor([&] { return grilleChargee() && vue->entrees().jours.front() != avant; }, 10000));
    } while (vue->entrees().jours.front().dayOfWeek() == 7);
    const QDate jour = vue->entrees().jours.front();

    // A free quarter, found by the hover that the grid shows only over a free one.
    const grille::Plage plage = grille::plage(vue->entrees().rendezVous);
    const auto colonne = vue->element(QStringLiteral("grille_colonne_") + jour.toString(Qt::ISODate));
    QVERIFY(colonne);
    std::optional<QPointF> libre;
    // Quarters count from the first hour the grid shows. If that is 8, the loop runs from (10 - 8)
    // * 4 = 8 up to 39, which is 10:00 to 17:45. The point is the middle of the quarter, clear of
    // its borders, and the search stops at the first free one.
    for (int quart = (10 - plage.premiere) * 4; quart < (18 - plage.premiere) * 4 && !libre; ++quart) {
        const QPointF point(colonne->zone.center().x(), quart * grille::hauteurQuart + grille::hauteurQuart / 2);
        vue->defilement()->ensureVisible(int(point.x()), int(point.y()), 0, 40);
        souris(vue->corps(), QEvent::MouseMove, point);
        if (vue->element(QStringLiteral("grille_survol")))
            libre = point;
    }
    QVERIFY2(libre, "no free quarter from 10:00 to 18:00");
    // The hover is still on the free quarter, as the loop stopped there. Its first "HH:mm" is kept
    // before the click, which leaves the grid, and serves to check both the form's location and
    // the saved start.
    const QString heure = QRegularExpression(QStringLiteral("\\d\\d:\\d\\d"))
                              .match(vue->element(QStringLiteral("grille_survol"))->texte)
                              .captured(0);
    souris(vue->corps(), QEvent::MouseButtonPress, *libre, Qt::LeftButton);
    souris(vue->corps(), QEvent::MouseButtonRelease, *libre, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return m_b->location().startsWith(QStringLiteral("/agenda/nouveau")); }, 5000));
    QCOMPARE(m_b->location(),
        QStringLiteral("/agenda/nouveau?jour=%1&heure=%2").arg(jour.toString(Qt::ISODate), heure));

    // The client from the chooser's search, the service, a practitioner.
    QVERIFY(m_b->presser(QStringLiteral("rdv_form_client")));
    QVERIFY(m_b->saisir(QStringLiteral("choix_client_recherche"), QStringLiteral("Camille Morel")));
    QVERIFY(m_b->presser(QStringLiteral("choix_client_%1").arg(m_camille)));
    // The form is watched until it shows the name, so the service is chosen only after the client
    // has arrived.
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *nom = m_b->trouver<QLabel>(QStringLiteral("rdv_form_client_nom"));
            return nom && nom->text() == QStringLiteral("Camille Morel");
        },
        10000));
    QVERIFY(m_b->presser(QStringLiteral("rdv_form_prestation")));
    QVERIFY(m_b->presser(QStringLiteral("choix_prestation_%1").arg(prestation->id)));
    QVERIFY(QTest::qWaitFor([&] { return !m_b->present(QStringLiteral("choix_prestation")); }, 10000));
    auto *praticiens = m_b->trouver<QComboBox>(QStringLiteral("rdv_form_praticien"));
    QVERIFY(praticiens);
    // An entry without valid data counts as no choice; a practitioner already selected is kept.
    if (!praticiens->currentData().isValid())
        for (int i = 0; i < praticiens->count(); ++i)
            if (praticiens->itemData(i).isValid()) {
                praticiens->setCurrentIndex(i);
                // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so
                // it is emitted by hand for a form that listens to it.
                emit praticiens->activated(i);
                break;
            }
    // The choice reaches the form once the chooser has closed.
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *resume = m_b->trouver<QLabel>(QStringLiteral("rdv_form_resume"));
            return resume && resume->text().contains(prestation->nom);
        },
        10000));
    const QString arrivee = enregistrerRendezVous();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^/agenda/(\\d+)$")).match(arrivee);
    // On failure, prints where the form stayed and all the texts on screen, which may include its
    // error message.
    QVERIFY2(m.hasMatch(), qPrintable(arrivee + u'\n' + m_b->textes().join(u'|')));
    const int id = m.captured(1).toInt();
    const auto rendezVous = m_b->banc->conteneur->read(rendezVousRepositoryProvider);
    const RendezVous reserve = attendreValeur(obtenir(rendezVous, id));
    // The grid's hour is read as local time on the machine running the test: 10:15 at UTC+1 is
    // expected as 09:15 UTC.
    QCOMPARE(reserve.debut, QDateTime(jour, QTime::fromString(heure, QStringLiteral("HH:mm"))).toUTC());
    QVERIFY(reserve.resteAPayer > 0);

    // Cashed in cash from its page.
    QVERIFY(m_b->presser(QStringLiteral("rdv_encaisser")));
    QVERIFY(m_b->presser(QStringLiteral("encaissement_mode_especes")));
    QVERIFY(m_b->presser(QStringLiteral("encaissement_valider")));
    // The announcement marks the end of the payment; reading the appointment earlier could still
    // give the old amounts.
    QVERIFY(QTest::qWaitFor(
        [&] { return m_b->annonce() == formaterPrix(reserve.resteAPayer) + QStringLiteral(" encaissés."); }, 10000));
    // `reserve` is the state before payment, so the appointment is read again. If 6500 was due, 0
    // must remain and 6500 be cashed, which also means that nothing had been cashed before.
    const RendezVous encaisse = attendreValeur(obtenir(rendezVous, id));
    QCOMPARE(encaisse.resteAPayer, qint64(0));
    QCOMPARE(encaisse.montantEncaisse, reserve.resteAPayer);
}

void TstE2eTrajets::clientTrouveParLaPaletteEtForfaitVendu()
{
    m_b->banc->routeur()->go(QStringLiteral("/"));
    QVERIFY(m_b->attendreLieu(QStringLiteral("/")));
    QVERIFY(QTest::qWaitFor([&] { return m_b->charge(); }, 10000));
    QVERIFY2(ouvrirPalette(), "the command palette did not open");
    const size_t avant = attendreValeur(fiche(clients(), m_camille)).forfaits.size();

    // "Vendre un forfait…", then the client by name.
    QVERIFY(m_b->saisir(QStringLiteral("palette_recherche"), QStringLiteral("vendre")));
    QString cle;
    // The lambda keeps the key it finds in `cle`, so the click below uses the row that ended the
    // wait.
    QVERIFY(QTest::qWaitFor([&] { return !(cle = entreePalette(QStringLiteral("Vendre un forfait"))).isEmpty(); }, 5000));
    QTest::mouseClick(m_b->trouver(cle), Qt::LeftButton);
    // The emptied field shows that the palette has moved on to asking for the client. Typing
    // sooner would put the name in the search for commands.
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto *champ = m_b->trouver<QLineEdit>(QStringLiteral("palette_recherche"));
            return champ && champ->text().isEmpty();
        },
        5000));
    QVERIFY(m_b->saisir(QStringLiteral("palette_recherche"), QStringLiteral("Camille Morel")));
    QVERIFY(QTest::qWaitFor([&] { return !(cle = entreePalette(QStringLiteral("Camille Morel"))).isEmpty(); }, 10000));
    QTest::mouseClick(m_b->trouver(cle), Qt::LeftButton);
    // The id in the location proves that the row picked was hers and not another client with a
    // similar name.
    QVERIFY(m_b->attendreLieu(QStringLiteral("/clients/%1").arg(m_camille)));

    // The sale dialog over the record: the first package, paid by card.
    QVERIFY(QTest::qWaitFor(
        [&] {
            // The rest of the key varies with the package, so the buttons are recognised by their
            // prefix.
            for (QAbstractButton *b : m_b->tous<QAbstractButton>())
                if (b->objectName().startsWith(QStringLiteral("vente_formule_")))
                    return true;
            return false;
        },
        10000));
    for (QAbstractButton *b : m_b->tous<QAbstractButton>())
        if (b->objectName().startsWith(QStringLiteral("vente_formule_"))) {
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
    QVERIFY(m_b->presser(QStringLiteral("vente_mode_cb")));
    QVERIFY(m_b->presser(QStringLiteral("vente_valider")));
    // The dialog closing is taken as the end of the sale; the count below confirms that it was
    // recorded.
    QVERIFY(QTest::qWaitFor([&] { return !m_b->present(QStringLiteral("vente_valider")); }, 10000));
    QCOMPARE(attendreValeur(fiche(clients(), m_camille)).forfaits.size(), avant + 1);
}

void TstE2eTrajets::campagneCreeeTesteeProgrammee()
{
    m_b->banc->routeur()->go(QStringLiteral("/campagnes/nouvelle"));
    QVERIFY2(m_b->attendrePresent(QStringLiteral("campagne_nom"), 10000), "the campaign wizard did not open");
    QVERIFY(QTest::qWaitFor([&] { return m_b->charge(); }, 10000));
    QVERIFY(ecrire(m_b->trouver(QStringLiteral("campagne_nom")), QStringLiteral("Soins d'hiver")));
    auto *email = m_b->trouver<QAbstractButton>(QStringLiteral("campagne_canal_email"));
    QVERIFY(email);
    // A click toggles the channel, so one that comes already chosen must be left alone.
    if (!email->isChecked())
        QTest::mouseClick(email, Qt::LeftButton);
    // Waited for after the channel is chosen, as the email fields belong to it.
    QVERIFY(m_b->attendrePresent(QStringLiteral("campagne_sujet")));
    QVERIFY(ecrire(m_b->trouver(QStringLiteral("campagne_sujet")), QStringLiteral("L'hiver en douceur, {prenom}")));
    auto *texteEmail = m_b->trouver<QPlainTextEdit>(QStringLiteral("campagne_email_texte"));
    QVERIFY(texteEmail);
    texteEmail->setPlainText(QStringLiteral("Bonjour {prenom}, un soin visage vous attend cet hiver."));
    // The SMS channel comes chosen when the institute's gateway is set up.
    if (auto *sms = m_b->trouver<QPlainTextEdit>(QStringLiteral("campagne_sms_texte")))
        sms->setPlainText(QStringLiteral("{institut} : un soin visage vous attend cet hiver."));

    // The targeting as it comes, then the check step.
    QVERIFY(m_b->presser(QStringLiteral("campagne_suivant")));
    QVERIFY(m_b->presser(QStringLiteral("campagne_suivant")));
    QVERIFY(m_b->attendrePresent(QStringLiteral("campagne_tester")));

    // A test to the admin's own address (the dialog offers it).
    QVERIFY(m_b->presser(QStringLiteral("campagne_tester")));
    QVERIFY(m_b->attendrePresent(QStringLiteral("campagne_test_email")));
    auto *adresse = m_b->trouver<QLineEdit>(QStringLiteral("campagne_test_email"));
    // An address offered by the dialog is kept; the admin's is typed only in an empty field.
    if (adresse && adresse->text().trimmed().isEmpty())
        QVERIFY(ecrire(adresse, QStringLiteral("admin@belvane.test")));
    QVERIFY(m_b->presser(QStringLiteral("campagne_test_envoyer")));
    // Only the start is compared, as the address follows it.
    QVERIFY(QTest::qWaitFor([&] { return m_b->annonce().startsWith(QStringLiteral("Email envoyé à")); }, 10000));

    // Scheduled at the date the dialog proposes.
    QVERIFY(m_b->presser(QStringLiteral("campagne_envoyer")));
    QVERIFY(m_b->presser(QStringLiteral("campagne_envoi_programme")));
    QVERIFY(m_b->presser(QStringLiteral("campagne_confirmer_envoi")));
    // The pattern takes digits only, up to the end, so the wizard's own "/campagnes/nouvelle" does
    // not end the wait.
    QVERIFY(QTest::qWaitFor(
        [&] { return QRegularExpression(QStringLiteral("^/campagnes/\\d+$")).match(m_b->location()).hasMatch(); },
        10000));
    const int id = QRegularExpression(QStringLiteral("^/campagnes/(\\d+)$")).match(m_b->location()).captured(1).toInt();
    const std::vector<Campagne> liste
        = attendreValeur(campagnes(m_b->banc->conteneur->read(campagnesRepositoryProvider)));
    // Found by the id from the location, not by name, so a campaign of the same name cannot stand
    // in for the new one.
    const auto campagne = std::find_if(liste.begin(), liste.end(), [&](const Campagne &c) { return c.id == id; });
    QVERIFY(campagne != liste.end());
    QCOMPARE(campagne->nom, QStringLiteral("Soins d'hiver"));
    // Scheduled, and neither left as a draft nor sent at once: this shows that the dialog's choice
    // reached the back end.
    QCOMPARE(campagne->statut, StatutCampagne::planifiee);
    QCOMPARE(m_b->annonce(), QStringLiteral("Campagne programmée."));
}

QTEST_MAIN(TstE2eTrajets)

#include "tst_e2e_trajets.moc"
