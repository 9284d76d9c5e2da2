// The application against the stand-in back end as a screen reader walks it, the admin at 1440
// pixels: every destination of the rail and every entry of the settings reached through their
// accessibility action, none of them showing a control that acts without a name; then the offer to
// archive a service, during which the page under it is out of reach, archiving the service it was
// asked about; then, with the keys alone, a walk where the keyboard never falls to the window: the
// sign-in, the agenda's filter and "Aujourd'hui", an appointment and a new one opened, an empty day
// opened from the week, a client's form, a day of the revenue.

#include "banc_parcours.h"

#include "core/ui/surcouche_modale.h"
#include "features/institut/presentation/widgets/ligne_reglage.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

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

    // The control that has the keyboard, the window's own holder while no window is active (a
    // menu closed on the offscreen platform).
    QWidget *clavier() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : fenetre()->focusWidget();
    }
    bool activer()
    {
        fenetre()->activateWindow();
        return QTest::qWaitForWindowActive(fenetre());
    }
    // The keyboard is on a control or page of the window that says what it is, not on the frame
    // nor on a nameless container: "quoi" tells the step when it is not.
    bool clavierNomme(const QString &quoi, QString &echec)
    {
        QWidget *focus = clavier();
        QAccessibleInterface *lu = focus ? arbre::interfaceDe(focus) : nullptr;
        if (lu && !lu->text(QAccessible::Name).trimmed().isEmpty()
            && focus->objectName() != QLatin1String("cadre_navigation"))
            return true;
        echec = quoi + QStringLiteral(": ")
            + (focus ? QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName()
                     : QStringLiteral("nothing"));
        return false;
    }
    // Tab (Shift+Tab when `arriere`) until the control that `cherche` accepts has the keyboard,
    // at most `n` times.
    bool tabJusqua(const std::function<bool(QWidget *)> &cherche, int n = 120, bool arriere = false)
    {
        for (int i = 0; i < n && clavier(); ++i) {
            if (cherche(clavier()))
                return true;
            QTest::keyClick(clavier(), arriere ? Qt::Key_Backtab : Qt::Key_Tab,
                arriere ? Qt::ShiftModifier : Qt::NoModifier);
        }
        return clavier() && cherche(clavier());
    }
    bool tabJusqua(const QString &cle, int n = 120, bool arriere = false)
    {
        return tabJusqua([&cle](QWidget *w) { return w->objectName() == cle; }, n, arriere);
    }
    void touche(Qt::Key cle, Qt::KeyboardModifiers modificateurs = {})
    {
        QTest::keyClick(clavier() ? clavier() : fenetre(), cle, modificateurs);
    }
    // Chooses the entry of the practitioner filter's menu whose text begins so, with the keys.
    bool choisirPraticien(const QString &debut)
    {
        touche(Qt::Key_Space);
        QMenu *menu = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (menu = m_b->trouver<QMenu>(QStringLiteral("agenda_filtre_praticien"))); },
                3000))
            return false;
        QAction *cible = nullptr;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->text().startsWith(debut) && !cible)
                cible = a;
        if (!cible)
            return false;
        for (int i = 0; i < 20 && menu->activeAction() != cible; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        return QTest::qWaitFor([&] { return !menu->isVisible(); }, 3000) && activer();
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

    void auClavier();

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

// Items of the walk, one after the other, with the keys alone.
void TstE2eAccessibilite::auClavier()
{
    QString echec;
    // Signed out, then in again at the keyboard: the home page has it, not the frame.
    QVERIFY(m_b->choisirDansMenuCompte(QStringLiteral("compte_deconnexion")));
    QVERIFY(m_b->attendreLieu(QStringLiteral("/connexion")));
    QVERIFY(activer());
    QVERIFY(
        QTest::qWaitFor([&] { return m_b->present(QStringLiteral("connexion_email")) && clavier(); }, 5000));
    QVERIFY(tabJusqua(QStringLiteral("connexion_email"), 10));
    QTest::keyClicks(clavier(), QStringLiteral("admin@belvane.test"));
    QVERIFY(tabJusqua(QStringLiteral("connexion_mot_de_passe"), 5));
    QTest::keyClicks(clavier(), QStringLiteral("belvane-admin"));
    touche(Qt::Key_Return);
    QVERIFY(m_b->attendreLieu(QStringLiteral("/")));
    QVERIFY(QTest::qWaitFor([&] { return m_b->charge(); }, 15000));
    QVERIFY2(clavierNomme(QStringLiteral("après la connexion"), echec), qPrintable(echec));
    QVERIFY(m_b->trouver(QStringLiteral("cadre_navigation"))->isAncestorOf(clavier()));

    // The agenda: a practitioner, then every one again, chosen in the filter's menu.
    touche(Qt::Key_2, Qt::ControlModifier);
    QVERIFY(m_b->attendreLieu(QStringLiteral("/agenda")));
    QVERIFY(QTest::qWaitFor(
        [&] { return m_b->charge() && m_b->present(QStringLiteral("agenda_filtre_praticien_bouton")); },
        15000));
    QVERIFY2(clavierNomme(QStringLiteral("l'agenda ouvert"), echec), qPrintable(echec));
    QVERIFY(tabJusqua(QStringLiteral("agenda_filtre_praticien_bouton")));
    QWidget *filtre = clavier();
    for (const QString &choix : {QStringLiteral("Claire"), QStringLiteral("Tous les praticiens")}) {
        QVERIFY2(choisirPraticien(choix), qPrintable(choix));
        QVERIFY(QTest::qWaitFor(
            [&] { return arbre::interfaceDe(filtre)->text(QAccessible::Name).endsWith(choix); }, 5000));
        QCOMPARE(clavier(), filtre);
    }

    // "Aujourd'hui", away from the current period, hides once pressed: "Période suivante" has it.
    QVERIFY(tabJusqua(QStringLiteral("periode_suivante"), 20, true));
    touche(Qt::Key_Space);
    QVERIFY(QTest::qWaitFor([&] { return m_b->present(QStringLiteral("agenda_aujourdhui")); }, 5000));
    QVERIFY(tabJusqua(QStringLiteral("agenda_aujourdhui"), 5, true));
    touche(Qt::Key_Space);
    QVERIFY(!m_b->present(QStringLiteral("agenda_aujourdhui")));
    QCOMPARE(clavier()->objectName(), QStringLiteral("periode_suivante"));

    // The week, a day that holds nothing (from this week on), its header pressed: the day's view
    // has the keyboard, named after the day.
    touche(Qt::Key_S);
    QWidget *enteteVide = nullptr;
    for (int semaine = 0; semaine < 26 && !enteteVide; ++semaine) {
        QVERIFY(QTest::qWaitFor(
            [&] { return m_b->charge() && m_b->trouver<GrilleHoraire>(QStringLiteral("grille_horaire")); },
            15000));
        QTest::qWait(50);
        auto *grille = m_b->trouver<GrilleHoraire>(QStringLiteral("grille_horaire"));
        const GrilleHoraire::Entrees &entrees = grille->entrees();
        for (const QDate &jour : entrees.jours) {
            const bool occupe = std::any_of(entrees.rendezVous.begin(), entrees.rendezVous.end(),
                                    [&](const RendezVous &r) { return r.debut.toLocalTime().date() == jour; })
                || std::any_of(entrees.indisponibilites.begin(), entrees.indisponibilites.end(),
                    [&](const Indisponibilite &i) { return i.touche(jour); });
            if (!occupe && !enteteVide)
                enteteVide = m_b->trouver(QStringLiteral("grille_jour_") + jour.toString(Qt::ISODate));
        }
        if (!enteteVide) {
            QVERIFY(tabJusqua(QStringLiteral("periode_suivante"), 300, true));
            touche(Qt::Key_Space);
        }
    }
    QVERIFY(enteteVide);
    const QString enteteCle = enteteVide->objectName();
    QVERIFY(tabJusqua(enteteCle, 200));
    touche(Qt::Key_Space);
    QVERIFY(QTest::qWaitFor([&] { return m_b->charge() && !m_b->present(enteteCle); }, 15000));
    QCOMPARE(arbre::interfaceDe(clavier())->text(QAccessible::Name),
        m_b->trouver(QStringLiteral("agenda_periode"))->accessibleName());

    // Back to the week and the first block there is: Enter opens the appointment, which has the
    // keyboard, named after its heading; Escape brings it back to the block.
    QWidget *bloc = nullptr;
    for (int semaine = 0; semaine < 26 && !bloc; ++semaine) {
        touche(semaine == 0 ? Qt::Key_S : Qt::Key_Left);
        QVERIFY(QTest::qWaitFor(
            [&] { return m_b->charge() && m_b->trouver<GrilleHoraire>(QStringLiteral("grille_horaire")); },
            15000));
        QTest::qWait(50);
        for (QWidget *w : m_b->tous())
            if (w->objectName().startsWith(QLatin1String("bloc_rendez_vous_")) && !bloc)
                bloc = w;
    }
    QVERIFY(bloc);
    const QString blocCle = bloc->objectName();
    QVERIFY(tabJusqua(blocCle, 300));
    touche(Qt::Key_Return);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_b->location().startsWith(QLatin1String("/agenda/")) && m_b->charge(); }, 15000));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return arbre::interfaceDe(clavier())->text(QAccessible::Name) == QLatin1String("Rendez-vous");
        },
        5000));
    QCOMPARE(arbre::interfaceDe(clavier())->role(), QAccessible::Pane);
    touche(Qt::Key_Escape);
    QVERIFY(m_b->attendreLieu(QStringLiteral("/agenda")));
    QVERIFY(QTest::qWaitFor([&] { return clavier() && clavier()->objectName() == blocCle; }, 5000));

    // A new appointment: its form has the keyboard, named once its data has come.
    touche(Qt::Key_N, Qt::ControlModifier);
    QVERIFY(
        QTest::qWaitFor([&] { return m_b->location().startsWith(QLatin1String("/agenda/nouveau")); }, 5000));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_b->charge()
                && arbre::interfaceDe(clavier())->text(QAccessible::Name)
                == QLatin1String("Nouveau rendez-vous");
        },
        15000));
    touche(Qt::Key_Escape);
    QVERIFY(m_b->attendreLieu(QStringLiteral("/agenda")));

    // A client's record, then its "Modifier": the form opens on "Prénom".
    touche(Qt::Key_3, Qt::ControlModifier);
    QVERIFY(m_b->attendreLieu(QStringLiteral("/clients")));
    QVERIFY(QTest::qWaitFor(
        [&] { return m_b->charge() && m_b->present(QStringLiteral("clients_recherche")); }, 15000));
    QVERIFY(tabJusqua([](QWidget *w) {
        return w->objectName().startsWith(QLatin1String("client_")) && qobject_cast<QAbstractButton *>(w);
    }));
    touche(Qt::Key_Space);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_b->charge() && m_b->present(QStringLiteral("client_modifier")); }, 15000));
    QVERIFY(tabJusqua(QStringLiteral("client_modifier")));
    touche(Qt::Key_Space);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_b->location().endsWith(QLatin1String("/modifier")) && m_b->charge(); }, 15000));
    QVERIFY(QTest::qWaitFor(
        [&] { return clavier() && clavier()->objectName() == QLatin1String("client_prenom"); }, 5000));

    // The revenue by month, a day's bar pressed: the day's view has the keyboard, named after it.
    touche(Qt::Key_6, Qt::ControlModifier);
    QVERIFY(m_b->attendreLieu(QStringLiteral("/chiffre-affaires")));
    QVERIFY(
        QTest::qWaitFor([&] { return m_b->charge() && m_b->present(QStringLiteral("ca_periode")); }, 15000));
    touche(Qt::Key_M);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_b->charge() && (m_b->present(QStringLiteral("ca_graphique")) || m_b->present(QStringLiteral("ca_vide")));
        },
        15000));
    // On a month's first morning nothing is paid yet: the month before has its bars.
    if (!m_b->present(QStringLiteral("ca_graphique")))
        touche(Qt::Key_Left);
    QVERIFY(QTest::qWaitFor(
        [&] { return m_b->charge() && m_b->present(QStringLiteral("ca_graphique")); }, 15000));
    QVERIFY(tabJusqua([](QWidget *w) { return w->objectName().startsWith(QLatin1String("ca_barre_")); }));
    touche(Qt::Key_Space);
    QVERIFY(QTest::qWaitFor([&] { return m_b->charge(); }, 15000));
    QCOMPARE(arbre::interfaceDe(clavier())->text(QAccessible::Name),
        m_b->trouver(QStringLiteral("ca_periode"))->accessibleName());
    QCOMPARE(arbre::interfaceDe(clavier())->role(), QAccessible::Pane);
}

QTEST_MAIN(TstE2eAccessibilite)

#include "tst_e2e_accessibilite.moc"
