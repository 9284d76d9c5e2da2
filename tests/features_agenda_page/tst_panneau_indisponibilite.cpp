// The unavailability panel over the agenda: its practitioner chips, come with the staff list after
// it opened, stand in their place for the Tab key and for assistive technologies; a save refused
// before sending shows one fault at a time, the first of the panel first.

#include "banc_agenda.h"
#include "support/arbre_accessible.h"

#include "features/rendez_vous/presentation/ouvrir_indisponibilite.h"

#include "toolkit/async/launch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

using banc::BancAgenda;

namespace {

void ouvrir(BancAgenda &b, std::optional<Indisponibilite> existante)
{
    toolkit::launch([p = QPointer<QWidget>(b.agenda()), c = b.conteneur.get(), existante] {
        return ouvrirIndisponibilite(p, *c, existante, QDate(2024, 5, 3));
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
    // first, alone; once chosen, the hours, alone; nothing sent.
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
        enregistrer();
        QCOMPARE(fautes(), QStringList{QStringLiteral("indispo_erreur")});
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("indispo_praticien_2")), Qt::LeftButton);
        enregistrer();
        QCOMPARE(fautes(), QStringList{QStringLiteral("indispo_heure_fin_erreur")});
        QCOMPARE(b.trouver<QLabel>(QStringLiteral("indispo_heure_fin_erreur"))->text(),
            QStringLiteral("La fin doit être après le début."));
        QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("indispo_praticien_2")), Qt::LeftButton);
        enregistrer();
        QCOMPARE(fautes(), QStringList{QStringLiteral("indispo_erreur")});
        QVERIFY(b.trouver(QStringLiteral("panneau_indisponibilite")));
    }
};

QTEST_MAIN(TstPanneauIndisponibilite)
#include "tst_panneau_indisponibilite.moc"
