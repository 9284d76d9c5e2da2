/*
 * Exercises the shared interface widgets by building them for real, then reading back their
 * geometry, text, palette and rendered pixels. Expected colours are given as role names, which
 * CouleursBelvane::role() turns into member pointers that are applied to the light palette.
 * Rendering goes through rendu(), whose transparent background lets a test tell drawn pixels from
 * bare ones. The animation settings are static and outlive a test, so the tests that need motion
 * hold an AvecAnimations for as long as they need it. Checks that depend on the event loop, such
 * as deferred deletion or a running animation, use the QTRY macros.
 */
#include "core/animation.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/boutons_segmentes.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/libelle_secable.h"
#include "core/widgets/avatar_initiales.h"
#include "core/widgets/barre_periode.h"
#include "core/widgets/carte_section.h"
#include "core/widgets/etat_vide.h"
#include "core/widgets/montant_anime.h"
#include "core/widgets/pastille.h"
#include "core/widgets/progression_seances.h"
#include "core/widgets/squelette.h"
#include "core/widgets/touche.h"
#include "core/widgets/transition_periode.h"
#include "core/widgets/tuile_indicateur.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Renders a widget alone on a transparent image, without any window background.
QImage rendu(QWidget &w)
{
    // An alpha channel is needed here, and a new QImage holds uninitialised memory, hence the fill
    // before drawing.
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out DrawWindowBackground, which the default flags include.
    // With it, the empty areas would be painted and both encre() and the transparency check of the
    // outlined pill would lose their meaning.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How much is drawn: the sum of the alpha of every pixel.
qint64 encre(const QImage &image)
{
    // An opaque pixel adds 255, a bare one 0 and a smoothed glyph edge something between. The
    // total does not depend on where the text lies, so two layouts of one text can be compared.
    qint64 somme = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            somme += qAlpha(image.pixel(x, y));
    return somme;
}

// The values 0 to 3 are used as list indexes in barrePeriode and as name suffixes in
// barrePeriodeRappels, so reordering them breaks both.
enum class Vue { liste, jour, semaine, mois };

// Animations on for one test, off again after it.
struct AvecAnimations {
    AvecAnimations() { Animation::setDesactivees(false); }
    ~AvecAnimations()
    {
        // A failed QVERIFY returns from the test function, and the destructor still runs then, so
        // the settings do not leak into the next test. Reduced motion is reset too because some
        // tests switch it on.
        Animation::setDesactivees(true);
        Animation::setReduireMouvement(false);
    }
};

} // namespace

class TstBlocs : public QObject {
    Q_OBJECT
private slots:
    void avatarTeinte_data();
    void avatarTeinte();
    void avatarPolice();
    void progression_data();
    void progression();
    void progressionNomLong();
    void texteSecable_data();
    void texteSecable();
    void touches();
    void pastilleContour();
    void montantSansAnimation();
    void montantAnime();
    void barrePeriode_data();
    void barrePeriode();
    void barrePeriodeRappels();
    void etatVideDansUneListe();
    void squeletteImmobileSansMouvement();
    void squeletteSansLargeur();
    void transitionPeriode();
    void cartesAlignees();
};

void TstBlocs::avatarTeinte_data()
{
    // Each row name shows the arithmetic: the character codes of the seed are added up and the
    // remainder by 6 picks the tint.
    QTest::addColumn<QString>("graine");
    QTest::addColumn<QString>("fond");
    QTest::newRow("vide") << QString() << "accentFond";
    QTest::newRow("A: 65 mod 6 = 5") << "A"
                                     << "neutreFond";
    QTest::newRow("B: 66 mod 6 = 0") << "B"
                                     << "accentFond";
    QTest::newRow("C: 67 mod 6 = 1") << "C"
                                     << "saugeFond";
    QTest::newRow("é: 233 mod 6 = 5") << QStringLiteral("é") << "neutreFond";
    // 65 + 66 = 131 and 131 - 126 = 5, so two letters can share the tint of "A" alone.
    QTest::newRow("AB: 131 mod 6 = 5") << "AB"
                                       << "neutreFond";
    QTest::newRow("ID: 141 mod 6 = 3") << "ID"
                                       << "ambreFond";
}

void TstBlocs::avatarTeinte()
{
    QFETCH(QString, graine);
    QFETCH(QString, fond);
    // The pair holds palette roles, not colours, which is why it is compared with role() and needs
    // no palette.
    const auto [f, t] = AvatarInitiales::teinte(graine);
    QCOMPARE(f, CouleursBelvane::role(fond));
    QString texte = fond;
    // Background and text must come from one family: "saugeFond" requires "saugeTexte".
    texte.replace(QStringLiteral("Fond"), QStringLiteral("Texte"));
    QCOMPARE(t, CouleursBelvane::role(texte));
    // The same seed, the same tint.
    QCOMPARE(AvatarInitiales::teinte(graine).first, f);
}

void TstBlocs::avatarPolice()
{
    // 64 and 63 sit on each side of the switch: family and weight change together, and 64 already
    // belongs to the larger style.
    QCOMPARE(AvatarInitiales::police(64).family(), QStringLiteral("Fraunces"));
    QCOMPARE(AvatarInitiales::police(64).weight(), QFont::Medium);
    QCOMPARE(AvatarInitiales::police(64).pixelSize(), 23); // 0.36 x 64
    QCOMPARE(AvatarInitiales::police(63).family(), QStringLiteral("Inter"));
    QCOMPARE(AvatarInitiales::police(63).weight(), QFont::DemiBold);
    QCOMPARE(AvatarInitiales::police(40).pixelSize(), 14); // 0.35 x 40
}

void TstBlocs::progression_data()
{
    QTest::addColumn<int>("restantes");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("couleurTexte");
    QTest::addColumn<QString>("couleurBarre"); // empty: only the track
    // Nothing left gives no coloured part at all and keeps the soft text, unlike 1 and 2, which
    // are in amber. The word stays singular for 0 and 1, as French requires.
    QTest::newRow("0 / 10") << 0 << 10 << "0 / 10 restante"
                            << "texteDoux" << QString();
    QTest::newRow("1 / 10") << 1 << 10 << "1 / 10 restante"
                            << "ambre"
                            << "ambre";
    QTest::newRow("2 / 10") << 2 << 10 << "2 / 10 restantes"
                            << "ambre"
                            << "ambre";
    // The first count past the amber range: 2 is still amber, 3 is not.
    QTest::newRow("3 / 10") << 3 << 10 << "3 / 10 restantes"
                            << "texteDoux"
                            << "sauge";
    // A zero total must not end in a division by zero; the part is still checked to be between 0
    // and 1.
    QTest::newRow("total nul") << 0 << 0 << "0 / 0 restante"
                               << "texteDoux" << QString();
    // More left than the total: the text keeps the real 12, while the filled part may not exceed
    // 1.
    QTest::newRow("plus que le total") << 12 << 10 << "12 / 10 restantes"
                                       << "texteDoux"
                                       << "sauge";
}

void TstBlocs::progression()
{
    QFETCH(int, restantes);
    QFETCH(int, total);
    QFETCH(QString, texte);
    QFETCH(QString, couleurTexte);
    QFETCH(QString, couleurBarre);
    const CouleursBelvane &k = CouleursBelvane::clair();
    ProgressionSeances p(QStringLiteral("Forfait"), restantes, total);
    p.resize(400, p.sizeHint().height());
    auto *compte = p.findChild<QLabel *>(QStringLiteral("progression_compte"));
    QCOMPARE(compte->text(), texte);
    // Read from the palette, since smoothed glyph pixels would seldom have the exact colour.
    QCOMPARE(compte->palette().color(QPalette::WindowText), k.*CouleursBelvane::role(couleurTexte));
    QVERIFY(p.part() >= 0 && p.part() <= 1);
    const QImage image = rendu(p);
    // Samples a row near the bottom, where the bar lies. With 1 of 10 on 400 px the filled part is
    // about 40 px, so x = 20 falls inside it and x = 380 on the track.
    const int y = p.height() - 4;
    QCOMPARE(QColor(image.pixel(20, y)),
        couleurBarre.isEmpty() ? k.surfaceVariante : k.*CouleursBelvane::role(couleurBarre));
    // Past the filled part, the track.
    if (restantes < total)
        QCOMPARE(QColor(image.pixel(p.width() - 20, y)), k.surfaceVariante);
}

void TstBlocs::progressionNomLong()
{
    // A narrow column: the name gives way, cut with an ellipsis; the count shows whole.
    ProgressionSeances p(QStringLiteral("Soin visage hydratant ou Nettoyage de peau profond"), 5, 5);
    // heightForWidth() returns -1 for a widget whose height does not depend on its width; the size
    // hint serves then.
    p.resize(260, p.heightForWidth(260) > 0 ? p.heightForWidth(260) : p.sizeHint().height());
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    auto *compte = p.findChild<QLabel *>(QStringLiteral("progression_compte"));
    auto *nom = p.findChild<LibelleElide *>(QStringLiteral("progression_libelle"));
    QVERIFY(nom);
    QVERIFY(compte->geometry().right() < p.width());
    // The count gets at least its preferred width, and the next check makes the name end before
    // it, so the whole shortage falls on the name.
    QVERIFY(compte->width() >= compte->sizeHint().width());
    QVERIFY(nom->geometry().right() < compte->x());
    QVERIFY(nom->texteAffiche().endsWith(QStringLiteral("…")));
}

void TstBlocs::texteSecable_data()
{
    QTest::addColumn<QString>("texte");
    // Number of lines at 2000 px, where only an explicit line feed can start a new one.
    QTest::addColumn<int>("lignesAuLarge");
    // The address has no space to break at and is far wider than 120 px, so it has to be split
    // inside the word.
    QTest::newRow("lien") << QStringLiteral(
        "Réservez : https://belvane.test/r/abcdefghijklmnopqrstuvwxyz0123456789")
                          << 1;
    QTest::newRow("mots") << QStringLiteral("Un texte de plusieurs mots qui passe à la ligne aux espaces.")
                          << 1;
    QTest::newRow("retour à la ligne") << QStringLiteral("Réservez au 02 99 00 11 22.\nSTOP au 36111") << 2;
}

// Laid out narrow, the text draws as much as on one wide line: no word runs past the edge and is
// cut; a line feed starts a line.
void TstBlocs::texteSecable()
{
    QFETCH(QString, texte);
    QFETCH(int, lignesAuLarge);
    LibelleSecable etroit(texte);
    // The height comes from the label's own answer for 120 px. If that answer were too small, the
    // last lines would fall outside the image and the ink would drop.
    etroit.resize(120, etroit.heightForWidth(120));
    LibelleSecable large(texte);
    large.resize(2000, large.heightForWidth(2000));
    const int ligne = large.fontMetrics().lineSpacing();
    // Brackets the line count: for one line the height is at least one font height and under two
    // line spacings, for two lines at least two heights and under three spacings.
    QVERIFY(large.height() < (lignesAuLarge + 1) * ligne);
    QVERIFY(large.height() >= lignesAuLarge * large.fontMetrics().height());
    QVERIFY(etroit.height() > large.height());
    const qint64 attendue = encre(rendu(large));
    QVERIFY(attendue > 0);
    const qint64 dessinee = encre(rendu(etroit));
    // Up to 5 % of difference is accepted, because glyphs smoothed at other positions do not give
    // the same alpha. For an ink of 100000, the gap must stay under 5000.
    QVERIFY2(std::abs(dessinee - attendue) < attendue / 20,
        qPrintable(QStringLiteral("%1 / %2").arg(dessinee).arg(attendue)));
}

void TstBlocs::touches()
{
    Touche une({QStringLiteral("K")});
    une.resize(une.sizeHint());
    QCOMPARE(une.capuchons().size(), 1);
    QCOMPARE(une.capuchons().constFirst().left(), 0);
    // With a single cap there is no gap to add, so the hint is exactly the cap's width.
    QCOMPARE(une.sizeHint().width(), une.capuchons().constFirst().width());

    Touche trois({QStringLiteral("Ctrl"), QStringLiteral("Maj"), QStringLiteral("N")});
    trois.resize(trois.sizeHint());
    const QList<QRect> caps = trois.capuchons();
    QCOMPARE(caps.size(), 3);
    for (int i = 0; i < caps.size(); ++i) {
        QCOMPARE(caps[i].height(), 20);
        // A narrow letter still gets a cap at least as wide as it is high.
        QVERIFY(caps[i].width() >= 20);
        if (i)
            QCOMPARE(caps[i].left() - caps[i - 1].right() - 1, 3);
    }
    // The last cap ends flush with the hint: no gap is counted after it.
    QCOMPARE(caps.constLast().right() + 1, trois.sizeHint().width());
}

void TstBlocs::pastilleContour()
{
    const CouleursBelvane &k = CouleursBelvane::clair();
    Pastille contour(QStringLiteral("Archivé"), TonPastille::contour);
    contour.resize(contour.sizeHint());
    QCOMPARE(contour.height(), 24);
    QImage image = rendu(contour);
    // Transparent inside, the hairline edge at the top.
    QCOMPARE(qAlpha(image.pixel(4, 12)), 0);
    // Taken in the middle of the top edge, away from the rounded ends. rgb() leaves the alpha out,
    // so only the colour is compared.
    QCOMPARE(QColor(image.pixel(contour.width() / 2, 0)).rgb(), k.bordure.rgb());

    Pastille pleine(QStringLiteral("Honoré"), TonPastille::succes);
    pleine.resize(pleine.sizeHint());
    image = rendu(pleine);
    // The filled tone is checked near the top edge and near the left end, so an outline in another
    // colour there would show.
    QCOMPARE(QColor(image.pixel(pleine.width() / 2, 1)), k.saugeFond);
    QCOMPARE(QColor(image.pixel(6, 12)), k.saugeFond);
}

void TstBlocs::montantSansAnimation()
{
    AvecAnimations animations;
    // Animations stay enabled while reduced motion is on, so this setting alone has to make the
    // amount appear at once.
    Animation::setReduireMouvement(true);
    QList<qint64> vus;
    MontantAnime m(
        12345,
        [&vus](qint64 c) {
            // Records what the formatter receives; the last entry shows that it was called with
            // the final amount, not an intermediate one.
            vus.append(c);
            return QString::number(c);
        },
        typographie::police(StyleTexte::titleLarge));
    QCOMPARE(m.text(), QStringLiteral("12345"));
    QCOMPARE(m.affiche(), 12345);
    m.setMontant(500);
    QCOMPARE(m.text(), QStringLiteral("500"));
    QCOMPARE(vus.constLast(), 500);
}

void TstBlocs::montantAnime()
{
    AvecAnimations animations;
    MontantAnime m(
        10000, [](qint64 c) { return QString::number(c); }, typographie::police(StyleTexte::titleLarge));
    // It starts from zero and counts up.
    QCOMPARE(m.affiche(), 0);
    // montant() is the target and is known from the start; affiche() is the value shown at this
    // moment.
    QCOMPARE(m.montant(), 10000);
    QTRY_VERIFY(m.affiche() > 0);
    // The count may be caught anywhere on its way, but never above its target.
    QVERIFY(m.affiche() <= 10000);
}

void TstBlocs::barrePeriode_data()
{
    QTest::addColumn<int>("largeur");
    QTest::addColumn<bool>("uneLigne");
    // One pixel on each side of the breakpoint: 720 is the first width on one line. It is the
    // window's width, not the bar's, which also depends on the layout's margins.
    QTest::newRow("719") << 719 << false;
    QTest::newRow("720") << 720 << true;
}

void TstBlocs::barrePeriode()
{
    QFETCH(int, largeur);
    QFETCH(bool, uneLigne);
    QWidget fenetre;
    fenetre.resize(largeur, 400);
    auto *colonne = new QVBoxLayout(&fenetre);
    auto *barre = new BarrePeriode(BarrePeriode::Options<Vue>{
        .vues = {Vue::liste, Vue::jour, Vue::semaine, Vue::mois},
        .vue = Vue::jour,
        .libelleVue =
            [](Vue v) {
                return QStringList{"Liste", "Jour", "Semaine", "Mois"}.at(int(v));
            },
        .titre = QStringLiteral("Mardi 12 mars 2024"),
        .cleVues = QStringLiteral("agenda_vues"),
        .cleSegment =
            [](Vue v) {
                return QStringLiteral("agenda_vue_")
                    + QStringList{"liste", "jour", "semaine", "mois"}.at(int(v));
            },
        .cleTitre = QStringLiteral("agenda_periode"),
    });
    colonne->addWidget(barre);
    colonne->addStretch(1);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QCOMPARE(barre->surUneLigne(), uneLigne);
    auto *vues = fenetre.findChild<BoutonsSegmentes *>(QStringLiteral("agenda_vues"));
    auto *titre = fenetre.findChild<QPushButton *>(QStringLiteral("agenda_periode"));
    QVERIFY(vues && titre);
    // The title button sits in a container, and it is that container's rectangle that can be
    // compared with the selector's.
    const QRect rv = vues->geometry(), rt = titre->parentWidget()->geometry();
    if (uneLigne) {
        QVERIFY(rt.right() < rv.left());
        // The two vertical ranges overlap, which means one row even if the heights differ.
        QVERIFY(rv.top() < rt.bottom() && rt.top() < rv.bottom());
    } else {
        QVERIFY(rv.bottom() < rt.top());
        // The selector takes the full line.
        QCOMPARE(rv.width(), barre->width() - 24);
    }
    QVERIFY(fenetre.findChild<QAbstractButton *>(QStringLiteral("agenda_vue_jour"))->isChecked());
    // Crossing the breakpoint rearranges it.
    fenetre.resize(uneLigne ? 700 : 900, 400);
    QTRY_COMPARE(barre->surUneLigne(), !uneLigne);
}

void TstBlocs::barrePeriodeRappels()
{
    QList<Vue> choisies;
    int precedentes = 0, suivantes = 0, titres = 0;
    BarrePeriode barre(BarrePeriode::Options<Vue>{
        .vues = {Vue::jour, Vue::semaine, Vue::mois},
        .vue = Vue::semaine,
        .libelleVue = [](Vue v) { return QString::number(int(v)); },
        .onVue = [&](Vue v) { choisies.append(v); },
        .titre = QStringLiteral("<i>Semaine</i>"),
        .onPrecedente = [&] { ++precedentes; },
        .onSuivante = [&] { ++suivantes; },
        .onTitre = [&] { ++titres; },
        .cleVues = QStringLiteral("ca_vues"),
        .cleSegment = [](Vue v) { return QStringLiteral("ca_vue_%1").arg(int(v)); },
        .cleTitre = QStringLiteral("ca_periode"),
    });
    barre.resize(800, 120);
    barre.show();
    // The suffix is the enum value, not the position: mois is 3 although it is third in this list,
    // at index 2.
    QTest::mouseClick(barre.findChild<QAbstractButton *>(QStringLiteral("ca_vue_3")), Qt::LeftButton);
    QCOMPARE(choisies, QList<Vue>{Vue::mois});
    auto *precedente = barre.findChild<QToolButton *>(QStringLiteral("periode_precedente"));
    auto *suivante = barre.findChild<QToolButton *>(QStringLiteral("periode_suivante"));
    // The paragraph tag makes Qt treat the tooltip as rich text, which wraps when long.
    QCOMPARE(precedente->toolTip(), QStringLiteral("<p>Période précédente</p>"));
    QCOMPARE(suivante->toolTip(), QStringLiteral("<p>Période suivante</p>"));
    QTest::mouseClick(precedente, Qt::LeftButton);
    QTest::mouseClick(suivante, Qt::LeftButton);
    auto *titre = barre.findChild<QPushButton *>(QStringLiteral("ca_periode"));
    QTest::mouseClick(titre, Qt::LeftButton);
    QCOMPARE(precedentes, 1);
    QCOMPARE(suivantes, 1);
    QCOMPARE(titres, 1);
    QCOMPARE(barre.titre(), QStringLiteral("<i>Semaine</i>"));
    barre.setVue(Vue::jour);
    // Selecting a view from code moves the check mark: the month clicked earlier has to give it
    // up.
    QVERIFY(barre.findChild<QAbstractButton *>(QStringLiteral("ca_vue_1"))->isChecked());
    QVERIFY(!barre.findChild<QAbstractButton *>(QStringLiteral("ca_vue_3"))->isChecked());
}

void TstBlocs::etatVideDansUneListe()
{
    QScrollArea liste;
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    auto *dedans = new EtatVide(
        IconeDuotone::depuisTrait(0xE157), QStringLiteral("Aucun client"), QStringLiteral("Ajoutez-en un."));
    colonne->addWidget(dedans);
    // The empty state was built before its parent entered the scroll area, so its constructor
    // could not have found one. The detection has to hold for a widget placed later.
    liste.setWidget(contenu);
    liste.show();
    QVERIFY(dedans->dansUnDefilement());
    // Inside a list it adds no scroll area of its own, which would nest one in another; standing
    // alone, below, it does.
    QVERIFY(!dedans->findChild<QScrollArea *>());

    EtatVide seul(
        IconeDuotone::depuisTrait(0xE157), QStringLiteral("Aucun client"), QStringLiteral("Ajoutez-en un."));
    seul.resize(400, 200);
    seul.show();
    QVERIFY(!seul.dansUnDefilement());
    QVERIFY(seul.findChild<QScrollArea *>());
    // The title and the text keep all their lines at 360 px at most.
    auto *texte = seul.findChild<QLabel *>(QStringLiteral("etat_vide_texte"));
    QVERIFY(texte->width() <= 360);
    // The label is at least as high as its wrapped text needs at its actual width, so no line is
    // cut.
    QVERIFY(texte->height() >= texte->heightForWidth(texte->width()));
}

void TstBlocs::squeletteImmobileSansMouvement()
{
    AvecAnimations animations;
    Squelette s(100, 16, 8);
    s.show();
    QVERIFY(s.anime());
    Animation::setReduireMouvement(true);
    // No event loop runs between the setting and this check: a skeleton already on screen must
    // react at once.
    QVERIFY(!s.anime());
    // Stopping the pulse brings it back to full opacity; it must not freeze half faded.
    QCOMPARE(s.opacite(), 1.0);
    Animation::setReduireMouvement(false);
    QVERIFY(s.anime());
    s.hide();
    // A hidden skeleton stops its animation even though motion is allowed.
    QVERIFY(!s.anime());
}

void TstBlocs::squeletteSansLargeur()
{
    QWidget parent;
    auto *colonne = new QVBoxLayout(&parent);
    colonne->setContentsMargins(10, 10, 10, 10);
    // Without a width it takes what the layout offers: 300 - 10 - 10 = 280 px. The fixed one keeps
    // its 120 in the same column.
    auto *large = new Squelette(std::nullopt, 16, 8);
    auto *fixe = new Squelette(120, 16, 8);
    colonne->addWidget(large);
    colonne->addWidget(fixe);
    parent.resize(300, 100);
    parent.show();
    QCOMPARE(large->width(), 280);
    QCOMPARE(fixe->width(), 120);
    QCOMPARE(large->height(), 16);
}

void TstBlocs::transitionPeriode()
{
    TransitionPeriode t;
    t.resize(300, 200);
    t.show();
    t.activateWindow();
    // The focus check at the end depends on this: QApplication::focusWidget() only reports a
    // widget of the active window.
    QVERIFY(QTest::qWaitForWindowActive(&t));
    // Lists the visible direct children only, so contents that are hidden while awaiting deletion
    // do not count.
    const auto montres = [&t] {
        QList<QWidget *> liste;
        for (QWidget *w : t.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                liste << w;
        return liste;
    };
    // QPointer turns null when its object is deleted, which lets the test see when the widget
    // disposes of a content it was given.
    QPointer<QWidget> a = new QLabel(QStringLiteral("A"));
    t.afficher(QStringLiteral("mars"), a);
    QCOMPARE(t.enfant(), a.data());
    // Same key: updated in place, no transition.
    QPointer<QWidget> a2 = new QLabel(QStringLiteral("A2"));
    t.afficher(QStringLiteral("mars"), a2);
    // The replaced content goes on the next loop turn (it may be the sender of this change).
    QVERIFY(a && a->isHidden());
    QTRY_VERIFY(!a);
    QVERIFY(!t.enTransition());
    QCOMPARE(a2->geometry(), t.rect());

    {
        AvecAnimations animations;
        // A new key: the old content leaves the widget tree at once (its picture fades out).
        QPointer<QWidget> b = new QLabel(QStringLiteral("B"));
        t.afficher(QStringLiteral("avril"), b);
        QVERIFY(t.enTransition());
        QCOMPARE(montres(), QList<QWidget *>{b.data()});
        QTRY_VERIFY(!a2);
        // The same key during the transition (data in place of a spinner): it takes over the fade.
        QPointer<QWidget> b2 = new QLabel(QStringLiteral("B2"));
        t.afficher(QStringLiteral("avril"), b2);
        QVERIFY(t.enTransition());
        QCOMPARE(montres(), QList<QWidget *>{b2.data()});
        // The effect on the new label shows that the fade went on with it instead of stopping with
        // the one it replaced.
        QVERIFY(b2->graphicsEffect());
        // A second key during the transition: only the last content stays.
        QPointer<QWidget> c = new QLabel(QStringLiteral("C"));
        t.afficher(QStringLiteral("mai"), c);
        QCOMPARE(montres(), QList<QWidget *>{c.data()});
        QTRY_VERIFY(!t.enTransition());
        QTRY_VERIFY(!b && !b2);
        QCOMPARE(t.enfant(), c.data());
        QCOMPARE(c->geometry(), t.rect());
        // The effect is taken off once the fade ends; left in place, it would keep the content
        // drawn through it.
        QVERIFY(!c->graphicsEffect());
    }
    // Content replaced while it held the keyboard hands it to the first control of the next one.
    auto *avecBouton = [] {
        // Built without a parent, as afficher() receives its contents; the layout makes the button
        // a child of this widget.
        auto *w = new QWidget;
        (new QVBoxLayout(w))->addWidget(new QPushButton(QStringLiteral("OK")));
        return w;
    }();
    t.afficher(QStringLiteral("juin"), avecBouton);
    // Puts the keyboard inside the content about to be replaced, the condition for the focus to be
    // handed on.
    avecBouton->findChild<QPushButton *>()->setFocus();
    auto *suivant = new QWidget;
    auto *champ = new QLineEdit(suivant);
    t.afficher(QStringLiteral("juillet"), suivant);
    // Without animations the switch is instant.
    QVERIFY(!t.enTransition());
    QCOMPARE(QApplication::focusWidget(), champ);
    // The old content is deleted on a later loop turn, so the count is awaited; in the end only
    // the last content remains.
    QTRY_COMPARE(t.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);
}

// A section card and an indicator tile in one row start and end on the same lines.
void TstBlocs::cartesAlignees()
{
    QWidget rangee;
    auto *disposition = new QHBoxLayout(&rangee);
    auto *section
        = new CarteSection(QStringLiteral("Aujourd’hui"), new QLabel(QStringLiteral("3 rendez-vous")));
    auto *tuile
        = new TuileIndicateur(QStringLiteral("Chiffre d’affaires"), QStringLiteral("1 240 €"), 0xE10E);
    disposition->addWidget(section);
    disposition->addWidget(tuile);
    rangee.resize(700, 200);
    rangee.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rangee));
    // surface() is in each widget's own coordinates. Adding pos() brings both rectangles into
    // those of the row, so a different inset inside either widget would show up here.
    const QRect s = section->surface().translated(section->pos());
    const QRect t = tuile->surface().translated(tuile->pos());
    QCOMPARE(s.top(), t.top());
    QCOMPARE(s.bottom(), t.bottom());
}

// Widgets need a QApplication, which this macro creates. The .moc include below it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstBlocs)
#include "tst_blocs.moc"
