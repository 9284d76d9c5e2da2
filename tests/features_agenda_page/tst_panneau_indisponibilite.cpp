// The unavailability panel over the agenda: its practitioner chips, come with the staff list after
// it opened, stand in their place for the Tab key and for assistive technologies; a save refused
// before sending shows one fault at a time, the first of the panel first; hours on the nights the
// clocks change.

#include "banc_agenda.h"
#include "support/arbre_accessible.h"
#include "support/champ_en_erreur.h"

#include "features/rendez_vous/presentation/ouvrir_indisponibilite.h"

#include "toolkit/async/launch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

using banc::BancAgenda;

namespace {

void ouvrir(BancAgenda &b, std::optional<Indisponibilite> existante, QDate jour = QDate(2024, 5, 3))
{
    toolkit::launch([p = QPointer<QWidget>(b.agenda()), c = b.conteneur.get(), existante, jour] {
        return ouvrirIndisponibilite(p, *c, existante, jour);
    });
    QVERIFY(QTest::qWaitFor(
        [&] { return b.trouver(QStringLiteral("panneau_indisponibilite")) != nullptr; }, 2000));
}

} // namespace

class TstPanneauIndisponibilite : public QObject {
    Q_OBJECT

private slots:
    // The staff list comes once the panel shows: its chips follow the type choice for the Tab key
    // and come before "Motif" in what assistive technologies read.
    void pucesEnPlace()
    {
        BancAgenda b;
        QVERIFY(b.ouvrir());
        b.delaiEquipe = std::chrono::milliseconds(100);
        b.conteneur->invalidate(equipeProvider);
        ouvrir(b, std::nullopt);
        QVERIFY(!b.trouver(QStringLiteral("indispo_praticien_1")));
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("indispo_type_absence")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("indispo_praticien_3")) != nullptr; }, 2000));

        QWidget *absence = b.trouver(QStringLiteral("indispo_type_absence"));
        absence->setFocus(Qt::TabFocusReason);
        QStringList apres;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            apres << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(apres,
            (QStringList{QStringLiteral("indispo_praticien_1"), QStringLiteral("indispo_praticien_2"),
                QStringLiteral("indispo_praticien_3"), QStringLiteral("indispo_motif_conges")}));

        const QStringList lu = arbreAccessible(b.trouver(QStringLiteral("panneau_indisponibilite")));
        const auto ligne = [&](const QString &nom) {
            for (qsizetype i = 0; i < lu.size(); ++i)
                if (lu.at(i).contains(nom))
                    return i;
            return qsizetype(-1);
        };
        QVERIFY(ligne(QStringLiteral("Léa Girard")) > ligne(QStringLiteral("Absence")));
        QVERIFY(ligne(QStringLiteral("Léa Girard")) < ligne(QStringLiteral("Motif")));
    }

    // An absence without practitioner whose hours end before they start: the missing practitioner
    // first, alone; once chosen, the hours, alone; nothing sent. Each fault takes the keyboard to
    // what it is about, which its message describes.
    void uneFauteALaFois()
    {
        BancAgenda b;
        QVERIFY(b.ouvrir());
        Indisponibilite i
            = banc::indispo(7, TypeIndisponibilite::absence, QDate(2024, 5, 6), QDate(2024, 5, 6), {}, false);
        std::swap(i.debut, i.fin);
        ouvrir(b, i);
        const auto fautes = [&] {
            QStringList liste;
            for (const QString &cle :
                {QStringLiteral("indispo_erreur"), QStringLiteral("indispo_heure_fin_erreur")})
                if (b.trouver(cle))
                    liste << cle;
            return liste;
        };
        const auto enregistrer = [&] {
            QTest::mouseClick(
                b.trouver<QAbstractButton>(QStringLiteral("indispo_enregistrer")), Qt::LeftButton);
            BancAgenda::attendreTour();
        };
        // Each takes the keyboard to what it is about, which it describes.
        const QString praticien
            = QStringLiteral("indispo_praticien_1 | Choisissez au moins un praticien absent.");
        enregistrer();
        QCOMPARE(fautes(), QStringList{QStringLiteral("indispo_erreur")});
        QCOMPARE(clavierEtDescription(b.trouver(QStringLiteral("panneau_indisponibilite"))), praticien);
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("indispo_praticien_2")), Qt::LeftButton);
        enregistrer();
        QCOMPARE(fautes(), QStringList{QStringLiteral("indispo_heure_fin_erreur")});
        QCOMPARE(b.trouver<QLabel>(QStringLiteral("indispo_heure_fin_erreur"))->text(),
            QStringLiteral("La fin doit être après le début."));
        QCOMPARE(clavierEtDescription(b.trouver(QStringLiteral("panneau_indisponibilite"))),
            QStringLiteral("indispo_heure_fin | La fin doit être après le début."));
        // The practitioners' message went with its fault.
        QCOMPARE(QAccessible::queryAccessibleInterface(b.trouver(QStringLiteral("indispo_praticien_1")))
                     ->text(QAccessible::Description),
            QString());
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("indispo_praticien_2")), Qt::LeftButton);
        // Return in the note saves, as the button does.
        QTest::keyClick(b.trouver(QStringLiteral("indispo_note")), Qt::Key_Return);
        BancAgenda::attendreTour();
        QCOMPARE(fautes(), QStringList{QStringLiteral("indispo_erreur")});
        QCOMPARE(clavierEtDescription(b.trouver(QStringLiteral("panneau_indisponibilite"))), praticien);
        QVERIFY(b.trouver(QStringLiteral("panneau_indisponibilite")));
    }

    // The type and the reason are single choices, read as radio buttons, the chosen one checked, and
    // the arrows move the choice; the practitioners, several, are check boxes.
    void choixUniquesEtMultiples()
    {
        BancAgenda b;
        QVERIFY(b.ouvrir());
        ouvrir(b, std::nullopt);
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("indispo_type_absence")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor(
            [&] { return b.trouver(QStringLiteral("indispo_praticien_1")) != nullptr; }, 2000));
        const auto lu = [&](const QString &cle) {
            QAccessibleInterface *i = QAccessible::queryAccessibleInterface(b.trouver(cle));
            return QStringLiteral("%1 %2").arg(i->role()).arg(i->state().checked ? "coché" : "libre");
        };
        const QString radio = QString::number(QAccessible::RadioButton);
        QCOMPARE(lu(QStringLiteral("indispo_type_absence")), radio + QStringLiteral(" coché"));
        QCOMPARE(lu(QStringLiteral("indispo_type_fermeture")), radio + QStringLiteral(" libre"));
        QCOMPARE(lu(QStringLiteral("indispo_motif_conges")), radio + QStringLiteral(" coché"));
        QCOMPARE(lu(QStringLiteral("indispo_motif_maladie")), radio + QStringLiteral(" libre"));
        QCOMPARE(lu(QStringLiteral("indispo_praticien_1")),
            QString::number(QAccessible::CheckBox) + QStringLiteral(" libre"));

        QWidget *conges = b.trouver(QStringLiteral("indispo_motif_conges"));
        conges->setFocus(Qt::TabFocusReason);
        QTest::keyClick(conges, Qt::Key_Right);
        QCOMPARE(conges->window()->focusWidget()->objectName(), QStringLiteral("indispo_motif_maladie"));
        QCOMPARE(lu(QStringLiteral("indispo_motif_maladie")), radio + QStringLiteral(" coché"));
        QCOMPARE(lu(QStringLiteral("indispo_motif_conges")), radio + QStringLiteral(" libre"));
        QTest::keyClick(conges->window()->focusWidget(), Qt::Key_Left);
        QCOMPARE(lu(QStringLiteral("indispo_motif_conges")), radio + QStringLiteral(" coché"));
    }

    // Hours of the nights the clocks change: a time they skip is refused under the hours, naming
    // which, and nothing is sent; a time they show twice is the first of the two.
    void heuresDuChangement_data()
    {
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("erreur");
        QTest::addColumn<QString>("envoye"); // "debut fin", none when refused
        const QDate printemps(2027, 3, 28), automne(2027, 10, 31);
        QTest::newRow("début sauté") << printemps << "02:30"
                                     << "04:00"
                                     << "L'heure de début n'existe pas ce jour-là (changement d'heure)."
                                     << "";
        QTest::newRow("fin sautée") << printemps << "01:00"
                                    << "02:30"
                                    << "L'heure de fin n'existe pas ce jour-là (changement d'heure)."
                                    << "";
        QTest::newRow("début répété") << automne << "02:30"
                                      << "03:00"
                                      << ""
                                      << "2027-10-31T00:30:00.000Z 2027-10-31T02:00:00.000Z";
    }
    void heuresDuChangement()
    {
        QFETCH(QDate, jour);
        QFETCH(QString, de);
        QFETCH(QString, a);
        QFETCH(QString, erreur);
        QFETCH(QString, envoye);
        BancAgenda b;
        b.serveur.repondre("POST", "/api/v1/indisponibilites", 422, R"({"message": "Refusé."})");
        QVERIFY(b.ouvrir());
        ouvrir(b, std::nullopt, jour);
        QTest::mouseClick(
            b.trouver<QAbstractButton>(QStringLiteral("indispo_journee_entiere")), Qt::LeftButton);
        const auto choisirHeure = [&](const QString &bouton, const QString &heure) {
            QTest::mouseClick(b.trouver<QAbstractButton>(bouton), Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return b.champ(QStringLiteral("heure_heures")) != nullptr; }, 2000))
                return false;
            b.saisir(QStringLiteral("heure_heures"), heure.left(2));
            b.saisir(QStringLiteral("heure_minutes"), heure.right(2));
            QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("heure_valider")), Qt::LeftButton);
            return QTest::qWaitFor([&] { return b.texteBouton(bouton).endsWith(heure); }, 2000);
        };
        QVERIFY(choisirHeure(QStringLiteral("indispo_heure_debut"), de));
        QVERIFY(choisirHeure(QStringLiteral("indispo_heure_fin"), a));
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("indispo_enregistrer")), Qt::LeftButton);
        BancAgenda::attendreTour();
        const QString sous = b.texte(QStringLiteral("indispo_heure_fin_erreur"));
        QCOMPARE(sous, erreur);
        if (envoye.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(b.serveur.requetes("POST", "/api/v1/indisponibilites").isEmpty());
            return;
        }
        QVERIFY(QTest::qWaitFor(
            [&] { return !b.serveur.requetes("POST", "/api/v1/indisponibilites").isEmpty(); }, 2000));
        const boost::json::object corps
            = b.serveur.requetes("POST", "/api/v1/indisponibilites").constLast().json->as_object();
        QCOMPARE(QString::fromStdString(std::string(corps.at("debut").as_string())) + QLatin1Char(' ')
                + QString::fromStdString(std::string(corps.at("fin").as_string())),
            envoye);
    }
};

QTEST_MAIN(TstPanneauIndisponibilite)
#include "tst_panneau_indisponibilite.moc"
