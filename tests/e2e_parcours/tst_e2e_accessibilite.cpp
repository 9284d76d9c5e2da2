// The application against the stand-in back end as a screen reader walks it, the admin at 1440
// pixels: every destination of the rail and every entry of the settings reached through their
// accessibility action, none of them showing a control that acts without a name; then the offer to
// archive a service, during which the page under it is out of reach, archiving the service it was
// asked about.

#include "banc_parcours.h"

#include "core/ui/surcouche_modale.h"
#include "features/institut/presentation/widgets/ligne_reglage.h"

#include "support/arbre_accessible.h"

using namespace parcours;

class TstE2eAccessibilite : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalAvertissements> m_avertissements;
    std::unique_ptr<BancParcours> m_b;

    QWidget *fenetre() const { return m_b->fenetre.get(); }

    // Presses the visible button of that key through its accessibility action, and waits until
    // the screen it leads to has loaded.
    bool atteindre(const QString &cle, const QString &depuis)
    {
        auto *bouton = m_b->trouver<QAbstractButton>(cle);
        if (!bouton)
            return false;
        arbre::presser(arbre::interfaceDe(bouton));
        return QTest::qWaitFor([&] { return m_b->location() != depuis; }, 10000)
            && QTest::qWaitFor([&] { return m_b->charge(); }, 15000);
    }

    // The controls of the window that act without a name, as "location: class key".
    QStringList sansNom()
    {
        // What a loaded view builds may load in turn.
        QTest::qWait(50);
        if (!QTest::qWaitFor([&] { return m_b->charge(); }, 15000))
            return {m_b->location() + QStringLiteral(": still loading")};
        QStringList liste;
        for (QAccessibleInterface *i : arbre::montres(fenetre())) {
            if (!arbre::agit(i) || !i->text(QAccessible::Name).trimmed().isEmpty())
                continue;
            QObject *o = i->object();
            liste << QStringLiteral("%1: %2 %3")
                         .arg(m_b->location(),
                             o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("?"),
                             o ? o->objectName() : QString());
        }
        return liste;
    }

private slots:
    void initTestCase()
    {
        m_avertissements = std::make_unique<JournalAvertissements>();
        m_b = std::make_unique<BancParcours>();
        QVERIFY(m_b->demarrer(1440));
        QVERIFY(m_b->connecter(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin")));
    }
    void cleanupTestCase()
    {
        m_b.reset();
        m_avertissements.reset();
    }

    // Ctrl+K, Down, Down: the field keeps the keyboard and the palette's list has one selected
    // item, the entry the highlight shows, which Enter would open.
    void paletteAuClavier()
    {
        m_b->touche(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(m_b->attendrePresent(QStringLiteral("palette_recherche"), 3000));
        auto *champ = m_b->trouver<QWidget>(QStringLiteral("palette_recherche"));
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == champ; }, 3000));
        QVERIFY(QTest::qWaitFor([&] { return m_b->present(QStringLiteral("palette_entree_2")); }, 3000));
        m_b->touche(Qt::Key_Down);
        m_b->touche(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), champ);
        QStringList selectionnes;
        for (QAccessibleInterface *i :
            arbre::montres(m_b->trouver<QWidget>(QStringLiteral("palette_liste_contenu"))))
            if (i->role() == QAccessible::ListItem && i->state().selected)
                selectionnes << i->text(QAccessible::Name);
        QCOMPARE(selectionnes, QStringList{"Nouveau client"});
        m_b->touche(Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !m_b->present(QStringLiteral("palette_recherche")); }, 3000));
    }

    void controlesNommes()
    {
        const qsizetype avertissements = m_avertissements->marque();
        QStringList destinations;
        for (QAbstractButton *b : m_b->tous<QAbstractButton>())
            if (b->objectName().startsWith(QStringLiteral("navigation_")))
                destinations << b->objectName();
        QVERIFY2(destinations.size() >= 6, qPrintable(destinations.join(u' ')));

        QStringList manques;
        QStringList vus;
        for (const QString &cle : std::as_const(destinations)) {
            // From another destination, so that each is reached by its action.
            const QString depuis = cle == QLatin1String("navigation_accueil") ? QStringLiteral("/agenda")
                                                                              : QStringLiteral("/");
            m_b->banc->routeur()->go(depuis);
            QVERIFY(m_b->attendreLieu(depuis));
            QVERIFY2(atteindre(cle, depuis), qPrintable(cle));
            vus << m_b->location();
            manques += sansNom();
        }

        m_b->banc->routeur()->go(QStringLiteral("/reglages"));
        QVERIFY(m_b->attendreLieu(QStringLiteral("/reglages")));
        QVERIFY(QTest::qWaitFor([&] { return m_b->charge(); }, 15000));
        QStringList entrees;
        for (LigneReglage *l : m_b->tous<LigneReglage>())
            entrees << l->objectName();
        QVERIFY2(entrees.size() >= 6, qPrintable(entrees.join(u' ')));
        for (const QString &cle : std::as_const(entrees)) {
            m_b->banc->routeur()->go(QStringLiteral("/reglages"));
            QVERIFY(m_b->attendreLieu(QStringLiteral("/reglages")));
            QVERIFY(QTest::qWaitFor([&] { return m_b->charge(); }, 15000));
            QVERIFY2(atteindre(cle, QStringLiteral("/reglages")), qPrintable(cle));
            vus << m_b->location();
            manques += sansNom();
        }
        QVERIFY2(manques.isEmpty(), qPrintable(manques.join(u'\n')));
        QVERIFY2(vus.contains(QStringLiteral("/clients")) && vus.contains(QStringLiteral("/reglages/sms")),
            qPrintable(vus.join(u' ')));
        const QStringList ecrits = m_avertissements->depuis(avertissements);
        QVERIFY2(ecrits.isEmpty(), qPrintable(ecrits.join(u'\n')));
    }

    // Services the sample data uses cannot be deleted: their bins lead to the offer to archive.
    void archiverCeQuiEstNomme()
    {
        m_b->banc->routeur()->go(QStringLiteral("/catalogue"));
        QVERIFY(m_b->attendreLieu(QStringLiteral("/catalogue")));
        QVERIFY(QTest::qWaitFor([&] { return m_b->charge(); }, 15000));
        QAccessibleInterface *visage
            = arbre::controle(fenetre(), QStringLiteral("Supprimer « Soin visage hydratant »"));
        QAccessibleInterface *massage
            = arbre::controle(fenetre(), QStringLiteral("Supprimer « Massage relaxant »"));
        QVERIFY(visage && massage);
        const QString idVisage = visage->object()->objectName().section(u'_', -1);
        const QString idMassage = massage->object()->objectName().section(u'_', -1);
        QObject *corbeilleMassage = massage->object();
        const qsizetype marque = m_b->marqueStandin();

        arbre::presser(visage);
        QVERIFY(
            QTest::qWaitFor([&] { return arbre::controle(fenetre(), QStringLiteral("Supprimer")); }, 5000));
        arbre::presser(arbre::controle(fenetre(), QStringLiteral("Supprimer")));
        QVERIFY(
            QTest::qWaitFor([&] { return arbre::controle(fenetre(), QStringLiteral("Archiver")); }, 5000));
        // Under the offer, the other bin is out of the tree and does nothing when held from before.
        QVERIFY(!arbre::controle(fenetre(), QStringLiteral("Supprimer « Massage relaxant »")));
        arbre::presserQuandMeme(corbeilleMassage);
        QTest::qWait(300);
        QCOMPARE(m_b->tous<SurcoucheModale>().size(), 1);

        arbre::presser(arbre::controle(fenetre(), QStringLiteral("Archiver")));
        QVERIFY(
            QTest::qWaitFor([&] { return m_b->annonce() == QStringLiteral("Prestation archivée."); }, 5000));
        const QStringList requetes = m_b->requetesStandin(marque, QStringLiteral("\\d+"));
        const auto vers = [&requetes](const QString &methode, const QString &id) {
            return requetes
                .filter(QRegularExpression(QStringLiteral("(%1) /api/v1/prestations/%2 ").arg(methode, id)))
                .size();
        };
        QVERIFY2(vers(QStringLiteral("DELETE"), idVisage) == 1 && vers(QStringLiteral("PUT"), idVisage) == 1,
            qPrintable(requetes.join(u'\n')));
        QVERIFY2(vers(QStringLiteral("DELETE|PUT"), idMassage) == 0, qPrintable(requetes.join(u'\n')));
    }
};

QTEST_MAIN(TstE2eAccessibilite)

#include "tst_e2e_accessibilite.moc"
