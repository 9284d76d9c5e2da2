// The colour panel reached from the agenda's colour menu: read-only for a practitioner; for an
// admin a choice shows at once and is taken back, with the server's message, when refused.

#include "banc_agenda.h"

#include "core/widgets/barre_annonce.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/rendez_vous/presentation/widgets/panneau_couleurs.h"

#include <QLabel>

using banc::BancAgenda;

namespace {

// Only the id, name and active flag are set, so id 17 gives "Soin 17"; the other fields keep their
// defaults, and the tests expect an automatic colour for such a service.
Prestation prestation(int id, bool active)
{
    Prestation p;
    p.id = id;
    p.nom = QStringLiteral("Soin %1").arg(id);
    p.isActive = active;
    return p;
}

// Overrides and server replies have to be in place before this call, since it opens the agenda and
// then the panel. A failed QVERIFY here leaves only this helper: the failure is recorded, but the
// calling test carries on.
void ouvrirPanneau(BancAgenda &b)
{
    b.ouvrir(1000);
    QTest::mouseClick(b.trouver<QAbstractButton>(QStringLiteral("agenda_couleurs")), Qt::LeftButton);
    QMenu *menu = nullptr;
    // The lambda both stores the menu and tests it, so the wait ends with a usable pointer; on a
    // timeout QVERIFY returns before the null menu is used.
    QVERIFY(QTest::qWaitFor([&] { return (menu = b.menu(QStringLiteral("agenda_couleurs_menu"))); }, 2000));
    BancAgenda::action(menu, QStringLiteral("agenda_couleurs_choisir"))->trigger();
    QVERIFY(QTest::qWaitFor([&] { return b.trouver(QStringLiteral("panneau_couleurs")) != nullptr; }, 2000));
}

// A missing row gives an empty string, so a comparison fails with a readable message instead of
// dereferencing null, and the call can be polled while the panel changes.
QString sousTitre(const BancAgenda &b, const QString &cle)
{
    auto *ligne = b.trouver<LigneCouleur>(cle);
    return ligne ? ligne->sousTitre() : QString();
}

} // namespace

class TstPanneauCouleurs : public QObject {
    Q_OBJECT

private slots:
    void lectureSeule()
    {
        BancAgenda b(Role::praticien);
        b.conteneur->overrideWith(prestationsProvider, [](toolkit::Ref &) {
            return banc::donnee(std::vector<Prestation>{prestation(4, false)});
        });
        ouvrirPanneau(b);
        QCOMPARE(b.texte(QStringLiteral("couleurs_texte")),
            QStringLiteral("Couleurs choisies par l'administrateur de l'institut."));
        // The rows are still listed for a practitioner; only their editing is off.
        for (int id : {1, 2, 3}) {
            auto *ligne = b.trouver<LigneCouleur>(QStringLiteral("couleur_praticien_%1").arg(id));
            QVERIFY(ligne);
            QVERIFY(!ligne->modifiable());
        }
        QCOMPARE(sousTitre(b, QStringLiteral("couleur_praticien_3")), QStringLiteral("Automatique (Sauge)"));
        // Archived services are never listed.
        QVERIFY(!b.trouver(QStringLiteral("couleur_prestation_4")));
    }

    void choixRefuse()
    {
        BancAgenda b;
        b.conteneur->overrideWith(prestationsProvider, [](toolkit::Ref &) {
            return banc::donnee(std::vector<Prestation>{prestation(17, true)});
        });
        // The 300 ms delay holds the refusal back long enough for the test to see the new colour
        // first; with an immediate answer, "Lavande" could already be gone when it is checked.
        b.serveur.repondre("PATCH", QStringLiteral("/api/v1/personnel/3"),
            {.statut = 422, .corps = R"({"message": "Couleur refusée."})", .delai = std::chrono::milliseconds(300)});
        ouvrirPanneau(b);
        QCOMPARE(sousTitre(b, QStringLiteral("couleur_prestation_17")), QStringLiteral("Automatique (Olive)"));

        QTest::mouseClick(b.trouver<LigneCouleur>(QStringLiteral("couleur_praticien_3")), Qt::LeftButton);
        QMenu *menu = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (menu = b.menu(QStringLiteral("couleur_menu"))); }, 2000));
        // The automatic entry being checked fixes the starting state, the same one the refusal
        // must bring back.
        QVERIFY(BancAgenda::action(menu, QStringLiteral("couleur_automatique"))->isChecked());
        BancAgenda::action(menu, QStringLiteral("couleur_lavande"))->trigger();
        BancAgenda::attendreTour();
        // Shown before the back end answers.
        QCOMPARE(sousTitre(b, QStringLiteral("couleur_praticien_3")), QStringLiteral("Lavande"));
        QVERIFY(QTest::qWaitFor(
            [&] { return sousTitre(b, QStringLiteral("couleur_praticien_3")) == QStringLiteral("Automatique (Sauge)"); },
            3000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Bars on their way out are skipped, so only an announcement still standing
                // counts.
                for (BarreAnnonce *a : b.vue->findChildren<BarreAnnonce *>())
                    if (!a->sortante() && a->message() == QStringLiteral("Couleur refusée."))
                        return true;
                return false;
            },
            3000));
        // Exactly one request: taking the colour back sends nothing more, and the refused change
        // isn't retried.
        QCOMPARE(b.serveur.requetes("PATCH", QStringLiteral("/api/v1/personnel/3")).size(), 1);
    }
};

QTEST_MAIN(TstPanneauCouleurs)
#include "tst_panneau_couleurs.moc"
