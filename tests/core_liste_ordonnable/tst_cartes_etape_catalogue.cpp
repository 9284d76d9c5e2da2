/*
 * Checks two card widgets in shown windows: CarteEtape, a numbered step whose content folds under
 * its header, and CarteCatalogueMobile, an item that opens on a tap and carries a delete button.
 * Tests act on the cards through setters, clicks and keys, and find inner parts by object name, so
 * renaming a part breaks them. The fold shows in several places at once (summary, content,
 * tooltip, accessible state), which have to agree after a change. BancEtape prepares a step card
 * for the fold tests; the others build their own window. Positions are compared in pixels, which
 * needs the layouts to have run.
 */
#include "core/theme.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/carte_catalogue_mobile.h"
#include "core/widgets/carte_etape.h"
#include "core/widgets/pastille.h"
#include "core/widgets/poignee_ordonnable.h"
#include "support/espion_accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window is a member and the card its child, so destroying the bench deletes the card; carte
// must not be used after that.
struct BancEtape {
    QWidget fenetre;
    CarteEtape *carte;
    QLabel *contenu;

    BancEtape(
        bool faite, bool repliable, std::optional<QString> resume = QStringLiteral("Passerelle connectée"))
    {
        auto *colonne = new QVBoxLayout(&fenetre);
        carte = new CarteEtape(2, QStringLiteral("Connecter la passerelle"), &fenetre);
        carte->setResume(resume);
        contenu = new QLabel(QStringLiteral("Détail de l'étape"));
        contenu->setObjectName(QStringLiteral("contenu"));
        carte->ajouterContenu(contenu);
        // The state is set before show(), so a test starts from the fold that these two flags
        // give, with no tap. The step number 2 given above is part of the name that entete() looks
        // for.
        carte->setFaite(faite);
        carte->setRepliable(repliable);
        colonne->addWidget(carte);
        colonne->addStretch();
        fenetre.resize(400, 500);
        fenetre.show();
        // A failed QVERIFY here would leave the constructor but not the test, so the failure is
        // reported as a warning.
        if (!QTest::qWaitForWindowExposed(&fenetre))
            qWarning("window not exposed");
    }

    QAbstractButton *entete() const
    {
        // Null when the card has no header button, which is the case for a step that cannot fold.
        return carte->findChild<QAbstractButton *>(QStringLiteral("etape_2_entete"));
    }
    bool visible(const char *cle) const
    {
        auto *w = carte->findChild<QWidget *>(QLatin1String(cle));
        return w && w->isVisible();
    }
    // Visible and given room by the card, once the layouts have run.
    bool contenuVisible() const
    {
        // Runs the pending layout requests now, since the checks do not wait for the event loop.
        // isVisible() stays true for a widget squeezed to nothing or clipped, hence the test of
        // the visible region too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return contenu->isVisible() && !contenu->visibleRegion().isEmpty();
    }
};

} // namespace

class TstCartesEtapeCatalogue : public QObject {
    Q_OBJECT
private slots:
    void etatInitial_data();
    void etatInitial();
    void toucherDeplieEtReplie();
    void devenirFaiteReplieEtGarderOuverteOuvre();
    void repliableSansResume();
    void carteCatalogue();
    void carteCatalogueArchiveeEtDisposition();
    void focusMontreSeulementAuClavier_data();
    void focusMontreSeulementAuClavier();
};

void TstCartesEtapeCatalogue::etatInitial_data()
{
    QTest::addColumn<bool>("faite");
    QTest::addColumn<bool>("repliable");
    QTest::addColumn<bool>("bouton");
    QTest::addColumn<bool>("repliee");
    QTest::addColumn<bool>("fait");

    // Folding needs both flags: done and foldable together give a header button and start folded.
    // The "Fait" pill follows the first flag alone.
    QTest::newRow("à faire") << false << true << false << false << false;
    QTest::newRow("faite, non repliable") << true << false << false << false << true;
    QTest::newRow("faite, repliable") << true << true << true << true << true;
}

void TstCartesEtapeCatalogue::etatInitial()
{
    QFETCH(bool, faite);
    QFETCH(bool, repliable);
    QFETCH(bool, bouton);
    QFETCH(bool, repliee);
    QFETCH(bool, fait);

    BancEtape banc(faite, repliable);
    QCOMPARE(banc.entete() != nullptr, bouton);
    QCOMPARE(banc.visible("etape_chevron"), bouton);
    QCOMPARE(banc.carte->repliee(), repliee);
    QCOMPARE(banc.contenuVisible(), !repliee);
    QCOMPARE(banc.visible("etape_resume"), repliee);
    QCOMPARE(banc.visible("etape_fait"), fait);
    if (fait) {
        auto *pastille = banc.carte->findChild<Pastille *>(QStringLiteral("etape_fait"));
        QCOMPARE(pastille->libelle(), QStringLiteral("Fait"));
        // The header's padding ends the row: on the chevron, 8 px after the pill, or on the pill.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // right() is x + width - 1, hence the + 1 below to get an edge. In a header 300 wide, the
        // 16 px padding puts the edge at 284, so the last part has right() = 283.
        const int bord = pastille->parentWidget()->width() - 16;
        if (bouton) {
            auto *chevron = banc.carte->findChild<QWidget *>(QStringLiteral("etape_chevron"));
            QCOMPARE(chevron->geometry().right() + 1, bord);
            QCOMPARE(pastille->geometry().right() + 1, chevron->x() - 8);
        } else {
            QCOMPARE(pastille->geometry().right() + 1, bord);
        }
    }
    // A step that may not fold ignores taps.
    if (!bouton) {
        // There is no header button to click here, so the flip is asked for directly.
        banc.carte->basculer();
        QVERIFY(!banc.carte->repliee());
        QVERIFY(banc.contenuVisible());
    }
}

// A tap flips the fold; each flip, by hand or by a change of the step's rule, is told to assistive
// technologies once, as a change of the header's expanded and collapsed states.
void TstCartesEtapeCatalogue::toucherDeplieEtReplie()
{
    BancEtape banc(true, true);
    QAbstractButton *entete = banc.entete();
    QVERIFY(entete);
    arbre::EspionEvenements espion;
    // Reads what was recorded since the last call, then clears it, so each flip is judged alone.
    // It wants exactly one event, with both states marked as changed and holding opposite values.
    const auto ditUneFois = [&espion, entete](bool ouverte) {
        const auto changements = espion.de(entete, QAccessible::StateChanged);
        espion.vider();
        return changements.size() == 1 && changements[0].changes.expanded && changements[0].changes.collapsed
            && changements[0].etat.expanded == ouverte && changements[0].etat.collapsed == !ouverte;
    };
    QCOMPARE(entete->toolTip(), texte_brut::infobulle(QStringLiteral("Afficher le détail")));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(entete);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QVERIFY(accessible->state().expandable);
    QVERIFY(!accessible->state().expanded);

    QTest::mouseClick(entete, Qt::LeftButton);
    QVERIFY(!banc.carte->repliee());
    QVERIFY(banc.contenuVisible());
    QVERIFY(!banc.visible("etape_resume"));
    QCOMPARE(entete->toolTip(), texte_brut::infobulle(QStringLiteral("Replier")));
    // state() is asked again on the interface fetched before the tap, so it must follow the card
    // and not a copy taken at creation.
    QVERIFY(accessible->state().expanded);
    QVERIFY(ditUneFois(true));

    QTest::mouseClick(entete, Qt::LeftButton);
    QVERIFY(banc.carte->repliee());
    QVERIFY(!banc.contenuVisible());
    QVERIFY(banc.visible("etape_resume"));
    QCOMPARE(entete->toolTip(), texte_brut::infobulle(QStringLiteral("Afficher le détail")));
    QVERIFY(ditUneFois(false));

    // The second tap left the card folded, so this opens it and counts as a flip. ditUneFois then
    // clears the record, so the last check covers setResume alone.
    banc.carte->setGarderOuverte(true);
    QVERIFY(ditUneFois(true));
    // A rebuild that changes no fold tells nothing.
    banc.carte->setResume(QStringLiteral("Autre résumé"));
    QVERIFY(espion.de(entete, QAccessible::StateChanged).isEmpty());
}

void TstCartesEtapeCatalogue::devenirFaiteReplieEtGarderOuverteOuvre()
{
    BancEtape banc(false, true);
    QVERIFY(banc.contenuVisible());
    QVERIFY(!banc.visible("etape_fait"));

    banc.carte->setFaite(true);
    QVERIFY(banc.carte->repliee());
    QVERIFY(!banc.contenuVisible());
    QVERIFY(banc.visible("etape_fait"));

    // This opens the card but does not lock it: the click below folds it again.
    banc.carte->setGarderOuverte(true);
    QVERIFY(!banc.carte->repliee());
    QVERIFY(banc.contenuVisible());
    // Still done and foldable: the user may fold it by hand.
    QVERIFY(banc.entete());
    QTest::mouseClick(banc.entete(), Qt::LeftButton);
    QVERIFY(banc.carte->repliee());

    // Another rebuild that changes none of the three keeps the user's choice.
    banc.carte->setResume(QStringLiteral("Autre résumé"));
    QVERIFY(banc.carte->repliee());
    QCOMPARE(banc.carte->findChild<QLabel *>(QStringLiteral("etape_resume"))->text(),
        QStringLiteral("Autre résumé"));
}

void TstCartesEtapeCatalogue::repliableSansResume()
{
    // Without a summary the card still folds; the title remains, and no summary line is shown.
    BancEtape banc(true, true, std::nullopt);
    QVERIFY(banc.carte->repliee());
    QVERIFY(!banc.visible("etape_resume"));
    QVERIFY(banc.visible("etape_titre"));
    QVERIFY(!banc.contenuVisible());
}

void TstCartesEtapeCatalogue::carteCatalogue()
{
    QWidget fenetre;
    int ouvertures = 0;
    int suppressions = 0;
    auto *vignette = new QWidget;
    vignette->setFixedSize(40, 40);
    auto *pastille = new Pastille(QStringLiteral("Archivée"), TonPastille::neutre);
    pastille->setObjectName(QStringLiteral("pastille"));
    auto *poignee = new QLabel(QStringLiteral("::"));
    poignee->setObjectName(QStringLiteral("poignee"));
    // Designated initialisers must follow the order in which the fields are declared; those left
    // out keep their defaults.
    auto *carte
        = new CarteCatalogueMobile({.vignette = vignette,
                                       .titre = QStringLiteral("Soin <b>visage</b>"),
                                       .lignes = {QStringLiteral("45 min"), QStringLiteral("60,00 €")},
                                       .onTap = [&ouvertures] { ++ouvertures; },
                                       .onSupprimer = [&suppressions] { ++suppressions; },
                                       .cleSupprimer = QStringLiteral("supprimer_prestation_3"),
                                       .poignee = poignee,
                                       .pastille = pastille},
            &fenetre);
    auto *colonne = new QVBoxLayout(&fenetre);
    colonne->addWidget(carte);
    colonne->addStretch();
    fenetre.resize(360, 400);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));

    auto *supprimer = carte->findChild<QToolButton *>(QStringLiteral("supprimer_prestation_3"));
    QVERIFY(supprimer);
    QCOMPARE(supprimer->toolTip(), texte_brut::infobulle(QStringLiteral("Supprimer")));
    // The button lies on the card: its click must count as a deletion and not reach the card as an
    // opening.
    QTest::mouseClick(supprimer, Qt::LeftButton);
    QCOMPARE(suppressions, 1);
    QCOMPARE(ouvertures, 0);

    // A tap anywhere on the card, text included, opens the item.
    QLabel *titre = carte->findChild<QLabel *>(QStringLiteral("carte_catalogue_titre"));
    // Plain text keeps the tags of "Soin <b>visage</b>" on screen instead of turning them into
    // bold.
    QCOMPARE(titre->textFormat(), Qt::PlainText);
    // mouseClick wants a point in the card's own coordinates, so the centre of the title goes
    // through global ones, whatever widgets lie between the two.
    QTest::mouseClick(
        carte, Qt::LeftButton, {}, carte->mapFromGlobal(titre->mapToGlobal(titre->rect().center())));
    QCOMPARE(ouvertures, 1);
    // The handle comes first, then the swatch; the pill sits on the last row with the delete button.
    QVERIFY(poignee->x() < vignette->x());
    QVERIFY(vignette->x() < titre->x());
    QCOMPARE(pastille->geometry().center().y(), supprimer->geometry().center().y());
    QVERIFY(pastille->x() < supprimer->x());
}

void TstCartesEtapeCatalogue::carteCatalogueArchiveeEtDisposition()
{
    QWidget fenetre;
    auto *vignette = new QWidget;
    vignette->setFixedSize(40, 40);
    auto *carte = new CarteCatalogueMobile({.vignette = vignette,
                                               .titre = QStringLiteral("Forfait minceur"),
                                               .lignes = {QStringLiteral("10 séances")},
                                               .actif = false,
                                               .cleSupprimer = QStringLiteral("supprimer_forfait_1")},
        &fenetre);
    auto *colonne = new QVBoxLayout(&fenetre);
    // With no margins the card spans the 360 px window. The delete button's right() is then 335,
    // and 360 - 335 - 1 gives the 16 + 8 expected below.
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(carte);
    colonne->addStretch();
    fenetre.resize(360, 400);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));

    QLabel *titre = carte->findChild<QLabel *>(QStringLiteral("carte_catalogue_titre"));
    QCOMPARE(titre->palette().color(QPalette::WindowText), couleurs(titre).texteDoux);
    QCOMPARE(titre->font().weight(), QFont::DemiBold);
    // The swatch comes first, inside the card's margin and padding.
    QCOMPARE(vignette->x(), 16 + 12);
    auto *supprimer = carte->findChild<QToolButton *>(QStringLiteral("supprimer_forfait_1"));
    QVERIFY(supprimer);
    // The delete button ends the last row, at the card's right padding, without a callback set.
    QCOMPARE(carte->width() - supprimer->geometry().right() - 1, 16 + 8);
    QVERIFY(supprimer->y() > titre->y());
    // No callback is set: both clicks must simply return, and the test passes if they do.
    QTest::mouseClick(supprimer, Qt::LeftButton);
    QTest::mouseClick(carte, Qt::LeftButton);
}

void TstCartesEtapeCatalogue::focusMontreSeulementAuClavier_data()
{
    QTest::addColumn<bool>("etape");
    QTest::newRow("en-tête d'étape") << true;
    QTest::newRow("carte du catalogue") << false;
}

// A window that opens gives the focus to the first card: it must not look pressed. Only a focus
// reached with Tab shows.
void TstCartesEtapeCatalogue::focusMontreSeulementAuClavier()
{
    QFETCH(bool, etape);
    // Static, so one theme serves both rows and outlives the window of each.
    static Theme theme(Luminosite::claire);
    QWidget fenetre;
    theme.installer(&fenetre);
    auto *colonne = new QVBoxLayout(&fenetre);
    QWidget *cible = nullptr;
    if (etape) {
        auto *carte = new CarteEtape(1, QStringLiteral("Connecter la passerelle"));
        // A step has a header button to focus when it is both done and foldable.
        carte->setFaite(true);
        carte->setRepliable(true);
        colonne->addWidget(carte);
        cible = carte->findChild<QAbstractButton *>(QStringLiteral("etape_1_entete"));
    } else {
        cible = new CarteCatalogueMobile({.titre = QStringLiteral("Soin visage"),
            .lignes = {QStringLiteral("45 min")},
            .cleSupprimer = QStringLiteral("supprimer_prestation_1")});
        colonne->addWidget(cible);
    }
    colonne->addStretch();
    fenetre.resize(400, 300);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QVERIFY(cible);
    // Draws the target off screen on a transparent image, without the window background, so that
    // two states can be compared pixel by pixel.
    auto rendu = [cible] {
        QImage image(cible->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        cible->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    // Showing the window may already have given the focus, so it is removed before the reference
    // image is taken.
    cible->clearFocus();
    const QImage repos = rendu();
    // This is the reason Qt gives when a window becomes active: the focus is really there, yet no
    // pixel may change.
    cible->setFocus(Qt::ActiveWindowFocusReason);
    QVERIFY(cible->hasFocus());
    QCOMPARE(rendu(), repos);
    cible->clearFocus();
    // Tab may reach another widget first, such as the delete button, so up to three presses are
    // allowed.
    for (int i = 0; i < 3 && !cible->hasFocus(); ++i)
        QTest::keyClick(&fenetre, Qt::Key_Tab);
    QVERIFY(cible->hasFocus());
    QVERIFY(rendu() != repos);
}

QTEST_MAIN(TstCartesEtapeCatalogue)
#include "tst_cartes_etape_catalogue.moc"
