// The appointment form against the stand-in back end: bookings on a package, with a discount,
// through Cal.com's refusal and its silence, a refusal under the fields, an edit, the client
// chooser's search and quick creation, and the free slots.

#include "support/banc_application.h"
#include "support/scenario_standin.h"

#include "core/animation.h"
#include "core/widgets/bandeau_message.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/clients/data/clients_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"

#include "toolkit/async/launch.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRegularExpression>

namespace {

QCoro::Task<RendezVous> obtenir(std::shared_ptr<RendezVousRepository> depot, int id)
{
    // The shared pointer is a by-value parameter, so the coroutine frame keeps the repository
    // alive while this call is suspended.
    co_return co_await depot->obtenir(id);
}

QCoro::Task<PageClients> chercher(std::shared_ptr<ClientsRepository> depot, QString texte)
{
    // The text is held by value too: the caller's temporary string may be gone when the coroutine
    // resumes.
    co_return co_await depot->lister(texte);
}

QCoro::Task<Client> fiche(std::shared_ptr<ClientsRepository> depot, int id)
{
    co_return co_await depot->obtenir(id);
}

QCoro::Task<std::vector<Prestation>> catalogue(std::shared_ptr<PrestationsRepository> depot)
{
    co_return co_await depot->lister();
}

// The next day of that weekday (1 Monday .. 7 Sunday) at least a week ahead.
QDate prochain(int jourSemaine)
{
    // The result lies 7 to 13 days ahead. On a Wednesday, prochain(3) stops at once on day 7,
    // while prochain(2) steps on to day 13.
    QDate d = QDate::currentDate().addDays(7);
    // Needs a value from 1 to 7, the range of dayOfWeek(); a match then comes within six steps.
    while (d.dayOfWeek() != jourSemaine)
        d = d.addDays(1);
    return d;
}

} // namespace

class TstE2eFormulaireRdv : public QObject {
    Q_OBJECT

    StandInTest m_standin;
    std::unique_ptr<BancAuth> m_banc;
    std::vector<Prestation> m_prestations;
    int m_camille = 0;

    // Exact match on the name. An unknown name gives 0, which choisirPrestation would turn into
    // the key "choix_prestation_0", so a misspelt service shows up there and not here.
    int prestation(const QString &nom) const
    {
        for (const Prestation &p : m_prestations)
            if (p.nom == nom)
                return p.id;
        return 0;
    }

    bool ouvrir(const QString &location)
    {
        m_banc->routeur()->go(location);
        // The save button stands for a form that has been built; what the form loads afterwards
        // needs its own wait.
        return QTest::qWaitFor(
            [&] { return m_banc->trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 10000);
    }

    bool presser(const QString &cle)
    {
        // Only the button's presence is awaited, so true means that the click was sent, not that
        // it had an effect. Callers check the effect themselves.
        if (!QTest::qWaitFor([&] { return m_banc->trouver<QAbstractButton>(cle) != nullptr; }, 10000))
            return false;
        QTest::mouseClick(m_banc->trouver<QAbstractButton>(cle), Qt::LeftButton);
        return true;
    }

    // Through the chooser, once the form has the service.
    bool choisirPrestation(int id)
    {
        // The steps are chained with &&: the service is looked for only once the chooser's button
        // was pressed, and the first failure ends the sequence.
        return presser(QStringLiteral("rdv_form_prestation")) && presser(QStringLiteral("choix_prestation_%1").arg(id))
            && QTest::qWaitFor(
                [&] {
                    // The chooser must be gone and the summary must hold at least three
                    // separators, that is four parts, as in "a · b · c · d". A shorter summary
                    // keeps the wait going.
                    return !m_banc->trouver(QStringLiteral("choix_prestation"))
                        && m_banc->texte(QStringLiteral("rdv_form_resume")).count(QStringLiteral(" · ")) >= 3;
                },
                10000);
    }

    QString bandeau() const
    {
        // No banner and a banner without text both give an empty string, so a caller can wait
        // simply for a non-empty one.
        auto *b = m_banc->trouver<BandeauMessage>(QStringLiteral("rdv_form_erreur"));
        return b ? b->message() : QString();
    }

    // Saves and answers each override dialog with yes; the created or edited appointment's id
    // once the form has left, with the titles of the dialogs met.
    std::optional<int> enregistrer(QStringList *dialogues = nullptr)
    {
        // Leaving this location is the sign that the save went through, for a creation as for an
        // edit.
        const QString avant = m_banc->location();
        if (!presser(QStringLiteral("rdv_form_enregistrer")))
            return std::nullopt;
        // Each round ends on a departure or on an override dialog. The bound of four keeps a
        // dialog that returns after each yes from looping forever; a form still in place then
        // fails the match below.
        for (int i = 0; i < 4; ++i) {
            const bool fini = QTest::qWaitFor(
                [&] {
                    return m_banc->location() != avant || m_banc->trouver(QStringLiteral("rdv_passer_outre_calcom"));
                },
                10000);
            if (!fini)
                return std::nullopt;
            if (m_banc->location() != avant)
                break;
            // The title is read before the yes, which is expected to take the dialog away.
            if (dialogues)
                *dialogues << m_banc->texte(QStringLiteral("confirmer_titre"));
            presser(QStringLiteral("rdv_passer_outre_calcom"));
        }
        // Anchored at both ends: "/agenda/57" gives 57, whereas "/agenda/57/modifier" or
        // "/agenda/nouveau" gives no id.
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("^/agenda/(\\d+)$")).match(m_banc->location());
        if (!m.hasMatch())
            return std::nullopt;
        return m.captured(1).toInt();
    }

    RendezVous relire(int id)
    {
        // Goes through the repository and not the form's widgets, so the checks bear on the saved
        // appointment.
        return attendreValeur(obtenir(m_banc->conteneur->read(rendezVousRepositoryProvider), id));
    }

private slots:
    void initTestCase()
    {
        // Set before the bench exists, so that no screen is built with animations on.
        Animation::setDesactivees(true);
        QVERIFY2(m_standin.demarrer(QStringLiteral(BELVANE_STANDIN)), qPrintable(m_standin.erreur()));
        m_banc = std::make_unique<BancAuth>(m_standin.urlApi());
        m_banc->demarrer(QStringLiteral("/connexion"));
        QVERIFY(attendreValeur(connecterAdmin(m_banc->conteneur->notifier(sessionProvider))));
        // The sign-in call returning is not enough: the bench must also show a user before the
        // reads below.
        QVERIFY(QTest::qWaitFor([&] { return m_banc->utilisateur().has_value(); }, 10000));
        m_prestations = attendreValeur(catalogue(m_banc->conteneur->read(prestationsRepositoryProvider)));
        const PageClients page = attendreValeur(
            chercher(m_banc->conteneur->read(clientsRepositoryProvider), QStringLiteral("Camille Morel")));
        // Guards items[0] on the next line; a failed check here also keeps the tests from running.
        QVERIFY(!page.items.empty());
        m_camille = page.items[0].id;
    }

    void cleanupTestCase()
    {
        // The application goes before the server it talks to. Resetting an empty pointer does
        // nothing, so this also holds when initTestCase stopped before building the bench.
        m_banc.reset();
        m_standin.arreter();
    }

    // Camille's whole package pays for a facial; the session is counted on the back end.
    void creerSurForfait()
    {
        const Client camille
            = attendreValeur(fiche(m_banc->conteneur->read(clientsRepositoryProvider), m_camille));
        // Points into camille.forfaits, so camille must stay alive and unchanged as long as it is
        // used.
        const ForfaitClient *visage = nullptr;
        for (const ForfaitClient &f : camille.forfaits)
            if (f.nom == QStringLiteral("Forfait visage 5 séances") && f.seancesRestantes > 0)
                visage = &f;
        QVERIFY(visage);
        const QDate jour = prochain(2);
        QVERIFY(ouvrir(QStringLiteral("/agenda/nouveau?client=%1&jour=%2&heure=11:30")
                           .arg(m_camille)
                           .arg(jour.toString(Qt::ISODate))));
        QCOMPARE(m_banc->texte(QStringLiteral("rdv_form_client_nom")), QStringLiteral("Camille Morel"));
        // Taking a service from the package itself is what makes the form offer that package
        // below.
        QVERIFY(choisirPrestation(visage->prestations.front().prestationId));
        QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("rdv_form_forfait")) != nullptr; }, 10000));
        QCOMPARE(m_banc->texte(QStringLiteral("rdv_form_forfait_titre")),
            QStringLiteral("Décompter une séance du « Forfait visage 5 séances »"));
        // Without a list, override dialogs are still answered with yes, but their titles are not
        // kept.
        const std::optional<int> id = enregistrer();
        QVERIFY(id);
        const RendezVous r = relire(*id);
        QVERIFY(r.forfait);
        QCOMPARE(r.forfait->nom, QStringLiteral("Forfait visage 5 séances"));
        QCOMPARE(r.prixFinal, qint64(0));
        // The form takes local time and the comparison is made in UTC: on a machine at UTC+2,
        // 11:30 is expected as 09:30.
        QCOMPARE(r.debut, QDateTime(jour, QTime(11, 30)).toUTC());
    }

    // A Sunday massage: Cal.com refuses it, the override books it anyway, with its discount.
    void creneauRefuseSurmonteAvecRemise()
    {
        const QDate dimanche = prochain(7);
        QVERIFY(ouvrir(QStringLiteral("/agenda/nouveau?client=%1&jour=%2&heure=15:00")
                           .arg(m_camille)
                           .arg(dimanche.toString(Qt::ISODate))));
        QVERIFY(choisirPrestation(prestation(QStringLiteral("Massage relaxant"))));
        m_banc->saisir(QStringLiteral("rdv_form_remise"), QStringLiteral("20"));
        QStringList dialogues;
        const std::optional<int> id = enregistrer(&dialogues);
        QVERIFY(id);
        // Looks for this title among those met, so another override dialog alongside it does not
        // fail the test.
        QVERIFY2(dialogues.contains(QStringLiteral("Créneau non disponible sur Cal.com")), qPrintable(dialogues.join(',')));
        const RendezVous r = relire(*id);
        QCOMPARE(r.remisePourcentage, 20);
        // Multiplied before dividing, in whole numbers: a base of 6500 gives 520000 / 100 = 5200.
        QCOMPARE(r.prixFinal, r.prixBase * 80 / 100);

        // An edit of the remark alone: the rest of the appointment stays as it was.
        m_banc->routeur()->push(QStringLiteral("/agenda/%1/modifier").arg(*id));
        QVERIFY(QTest::qWaitFor([&] { return m_banc->trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 10000));
        // The surrounding spaces are deliberate: the reread remark is expected without them.
        m_banc->trouver<QPlainTextEdit>(QStringLiteral("rdv_form_remarque"))->setPlainText(QStringLiteral("  Huile neutre.  "));
        // Pressed directly and not through enregistrer, so no dialog gets answered: the edit must
        // save without asking again about the refused Sunday slot.
        QVERIFY(presser(QStringLiteral("rdv_form_enregistrer")));
        QVERIFY(QTest::qWaitFor([&] { return m_banc->location() == QStringLiteral("/agenda/%1").arg(*id); }, 10000));
        const RendezVous apres = relire(*id);
        QCOMPARE(apres.remarque.value_or(QString()), QStringLiteral("Huile neutre."));
        QCOMPARE(apres.debut, r.debut);
        QCOMPARE(apres.remisePourcentage, 20);
    }

    // Cal.com never answers for this service: saved without it once the user agrees.
    void calcomInjoignableSurmonte()
    {
        QVERIFY(ouvrir(QStringLiteral("/agenda/nouveau?client=%1&jour=%2&heure=10:00")
                           .arg(m_camille)
                           .arg(prochain(4).toString(Qt::ISODate))));
        QVERIFY(choisirPrestation(prestation(QStringLiteral("Rituel visage éclat"))));
        // The slot area must report the silence first; the save that follows then meets its own
        // dialog.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return m_banc->texte(QStringLiteral("rdv_creneaux_etat"))
                    == QStringLiteral("Créneaux libres indisponibles : Cal.com ne répond pas : les créneaux libres ne "
                                      "peuvent pas être affichés.");
            },
            10000));
        QStringList dialogues;
        const std::optional<int> id = enregistrer(&dialogues);
        QVERIFY(id);
        QVERIFY2(dialogues.contains(QStringLiteral("Cal.com ne répond pas")), qPrintable(dialogues.join(',')));
        QCOMPARE(relire(*id).prestationNom, QStringLiteral("Rituel visage éclat"));
    }

    // The back end's validation shows under the field it names.
    void refusSousLesChamps()
    {
        QVERIFY(ouvrir(QStringLiteral("/agenda/nouveau?client=%1&jour=%2&heure=10:00")
                           .arg(m_camille)
                           .arg(prochain(5).toString(Qt::ISODate))));
        QVERIFY(choisirPrestation(prestation(QStringLiteral("Massage relaxant"))));
        // One character over the limit of 2000.
        m_banc->trouver<QPlainTextEdit>(QStringLiteral("rdv_form_remarque"))->setPlainText(QString(2001, QLatin1Char('x')));
        // The form is expected to stay, and enregistrer would wait for a departure or a dialog
        // until its timeout.
        QVERIFY(presser(QStringLiteral("rdv_form_enregistrer")));
        QVERIFY(QTest::qWaitFor([&] { return !bandeau().isEmpty(); }, 10000));
        QCOMPARE(bandeau(), QStringLiteral("Certains champs sont à corriger."));
        QCOMPARE(m_banc->erreurSous(QStringLiteral("rdv_form_remarque")),
            QStringLiteral("Ce champ ne doit pas dépasser 2000 caractères."));
        // A prefix is enough, since the location also carries the query it was opened with.
        QVERIFY(m_banc->location().startsWith(QStringLiteral("/agenda/nouveau")));
    }

    // The free slots of a Sunday: none; of a weekday with some: chips that set the time.
    void creneauxLibres()
    {
        QVERIFY(ouvrir(QStringLiteral("/agenda/nouveau?jour=%1").arg(prochain(7).toString(Qt::ISODate))));
        QVERIFY(choisirPrestation(prestation(QStringLiteral("Massage relaxant"))));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return m_banc->texte(QStringLiteral("rdv_creneaux_etat"))
                    == QStringLiteral("Aucun créneau libre sur Cal.com ce jour-là. Choisissez une autre date, ou une "
                                      "heure à réserver quand même.");
            },
            10000));
        // A weekday of the strip with free slots, from its far end (nearer days may be full).
        QAbstractButton *puce = nullptr;
        // Walks from day 13 down to day 1 and stops at the first day that yields a chip.
        for (int n = 13; n > 0 && !puce; --n) {
            const QDate jour = QDate::currentDate().addDays(n);
            if (jour.dayOfWeek() == 7)
                continue;
            QVERIFY(presser(QStringLiteral("rdv_jour_") + jour.toString(Qt::ISODate)));
            // Either outcome ends the wait: a title when the day has slots, or a state text
            // beginning with "Aucun" when it has none.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return m_banc->trouver(QStringLiteral("rdv_creneaux_titre"))
                        || m_banc->texte(QStringLiteral("rdv_creneaux_etat")).startsWith(QStringLiteral("Aucun"));
                },
                10000));
            // Chip names end in four digits; only visible ones count, and the first found is kept.
            for (auto *b : m_banc->vue->findChildren<QAbstractButton *>(
                     QRegularExpression(QStringLiteral("^rdv_creneau_\\d{4}$"))))
                if (b->isVisible() && !puce)
                    puce = b;
        }
        QVERIFY(puce);
        // "rdv_creneau_0930" gives "0930", then "09:30" with the colon inserted at index 2.
        const QString heure = puce->objectName().right(4).insert(2, u':');
        QCOMPARE(puce->text(), heure);
        QTest::mouseClick(puce, Qt::LeftButton);
        // Read right after the click without a wait, so the chip has to set the time
        // synchronously.
        QCOMPARE(m_banc->trouver<QAbstractButton>(QStringLiteral("rdv_form_heure"))->text(), heure);
    }

    // "+33 6…" reaches the search as typed; "Camille Test" is created from the search and chosen.
    void choixClient()
    {
        QVERIFY(ouvrir(QStringLiteral("/agenda/nouveau")));
        QVERIFY(presser(QStringLiteral("rdv_form_client")));
        QVERIFY(QTest::qWaitFor([&] { return m_banc->champ(QStringLiteral("choix_client_recherche")) != nullptr; }));
        m_banc->champ(QStringLiteral("choix_client_recherche"))->setText(QStringLiteral("+33 6 12 34 56"));
        QVERIFY(QTest::qWaitFor(
            [&] { return m_banc->trouver(QStringLiteral("choix_client_%1").arg(m_camille)) != nullptr; }, 10000));
        m_banc->champ(QStringLiteral("choix_client_recherche"))->setText(QStringLiteral("Camille Test"));
        QVERIFY(QTest::qWaitFor([&] { return !m_banc->texte(QStringLiteral("choix_client_aucun")).isEmpty(); }, 10000));
        // Also establishes that nobody of that name exists yet, which the final count of one
        // relies on.
        QCOMPARE(m_banc->texte(QStringLiteral("choix_client_aucun")),
            QStringLiteral("Aucun client ne correspond à « Camille Test »."));
        QVERIFY(presser(QStringLiteral("choix_client_nouveau")));
        // The searched text prefills the creation fields: the first word as first name, the second
        // as last name.
        QCOMPARE(m_banc->champ(QStringLiteral("choix_client_prenom"))->text(), QStringLiteral("Camille"));
        QCOMPARE(m_banc->champ(QStringLiteral("choix_client_nom"))->text(), QStringLiteral("Test"));
        QVERIFY(presser(QStringLiteral("choix_client_creer")));
        QVERIFY(QTest::qWaitFor(
            [&] { return m_banc->texte(QStringLiteral("rdv_form_client_nom")) == QStringLiteral("Camille Test"); }, 10000));
        const PageClients trouves = attendreValeur(
            chercher(m_banc->conteneur->read(clientsRepositoryProvider), QStringLiteral("Camille Test")));
        // Exactly one match: the quick creation must not have registered the client twice.
        QCOMPARE(trouves.items.size(), size_t(1));
    }
};

// Supplies main() with the application object and runs the private slots in their order of
// declaration.
QTEST_MAIN(TstE2eFormulaireRdv)
#include "tst_e2e_formulaire_rdv.moc"
