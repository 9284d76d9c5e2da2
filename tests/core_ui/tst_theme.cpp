/*
 * Checks the theme from its stored colours down to the pixels that widgets paint. The first tests
 * compare colour sets, palettes and font family names as values. The portal test feeds settings
 * straight into the desktop appearance source, with no bus behind it. The later ones install the
 * style, draw a widget into a transparent image through rendu, and compare single pixels or whole
 * frames with the light set's colours. The application style and the Animation switches are shared
 * by the whole process, so what one slot sets is still there for the next.
 */
#include "core/animation.h"
#include "core/apparence_portail.h"
#include "core/construire_theme.h"
#include "core/couleurs_belvane.h"
#include "core/polices.h"
#include "core/style_belvane.h"
#include "core/theme.h"
#include "core/ui/boutons.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <set>

// Qt Test runs the private slots in the order declared here. It calls a slot whose name ends in
// _data first, then runs its partner once for each row, so the two names must stay in step.
class TstTheme : public QObject {
    Q_OBJECT
private slots:
    void agendaDansLesDeuxJeux_data();
    void agendaDansLesDeuxJeux();
    void chaqueCouleurAgendaDansChaqueJeu();
    void couleursSansThemeDonneLeJeuClair();
    void changementDeLuminositeSuitLArbre();
    void paletteDepuisLesJetons();
    void voileEtat_data();
    void voileEtat();
    void interpolationFinitSurLaCible();
    void famillesDesPolices();
    void portail_data();
    void portail();
    void bordureDesChamps_data();
    void bordureDesChamps();
    void bordureDuChoixEnErreur_data();
    void bordureDuChoixEnErreur();
    void boutonDestructifEtDesactive();
    void mouvementReduitSuitLeBureau();
    void roueDuBoutonOccupe();
    void barreIndetermineeBalaye();
};

void TstTheme::agendaDansLesDeuxJeux_data()
{
    QTest::addColumn<CouleurAgenda>("couleur");
    QTest::addColumn<bool>("sombre");
    QTest::addColumn<QRgb>("fond");
    QTest::addColumn<QRgb>("lisere");
    QTest::addColumn<QRgb>("texte");
    using C = CouleurAgenda;
    // The colours are written as alpha, red, green, blue. The leading FF makes them opaque, and
    // the test compares the alpha too.
    QTest::newRow("terracotta clair") << C::terracotta << false << 0xFFF6E2D7u << 0xFFA8471Fu << 0xFF5A2410u;
    QTest::newRow("terracotta sombre") << C::terracotta << true << 0xFF4A2415u << 0xFFE88A62u << 0xFFFFD9C8u;
    // The light amber text is darker than the ambreTexte token.
    QTest::newRow("ambre clair") << C::ambre << false << 0xFFFCEFD9u << 0xFF9A5B00u << 0xFF6B3D00u;
    QTest::newRow("rose sombre") << C::rose << true << 0xFF4D1C2Au << 0xFFF28AA6u << 0xFFFFD8E1u;
    QTest::newRow("lagon clair") << C::lagon << false << 0xFFD9F0ECu << 0xFF2A7F76u << 0xFF0F4A44u;
    QTest::newRow("lavande clair") << C::lavande << false << 0xFFE8E4F7u << 0xFF6B5BB5u << 0xFF3A2E70u;
    QTest::newRow("taupe sombre") << C::taupe << true << 0xFF2A2420u << 0xFFA89B8Eu << 0xFFD9CFC5u;
}

void TstTheme::agendaDansLesDeuxJeux()
{
    QFETCH(CouleurAgenda, couleur);
    QFETCH(bool, sombre);
    QFETCH(QRgb, fond);
    QFETCH(QRgb, lisere);
    QFETCH(QRgb, texte);
    const CouleursBelvane &k = sombre ? CouleursBelvane::sombre() : CouleursBelvane::clair();
    const TripleCouleurs &t = k.teinte(couleur);
    QCOMPARE(t.fond.rgba(), fond);
    QCOMPARE(t.lisere.rgba(), lisere);
    QCOMPARE(t.texte.rgba(), texte);
    // Pins the token at 8A4F00 beside the light amber row's text, 6B3D00, so that merging the two
    // would fail here.
    QCOMPARE(CouleursBelvane::clair().ambreTexte.rgba(), 0xFF8A4F00u);
}

void TstTheme::chaqueCouleurAgendaDansChaqueJeu()
{
    // Every member has its own opaque triple in both sets: a missing entry would be a default
    // (invalid or black) colour, or a copy of another member's edge.
    for (const CouleursBelvane *k : {&CouleursBelvane::clair(), &CouleursBelvane::sombre()}) {
        // A set keeps one copy of equal values, so two members with the same edge leave it smaller
        // than the list of members. It starts afresh for each colour set, so an edge may recur
        // between light and dark.
        std::set<QRgb> lisere;
        for (CouleurAgenda c : couleur_agenda::toutes) {
            const TripleCouleurs &t = k->teinte(c);
            for (const QColor &x : {t.fond, t.lisere, t.texte}) {
                QVERIFY(x.isValid());
                QCOMPARE(x.alpha(), 255);
            }
            lisere.insert(t.lisere.rgba());
        }
        QCOMPARE(lisere.size(), couleur_agenda::toutes.size());
    }
}

void TstTheme::couleursSansThemeDonneLeJeuClair()
{
    QWidget seul;
    // Addresses are compared, not contents: the lookup must return the shared light set itself. A
    // null widget is a valid argument and gets the same answer.
    QCOMPARE(&couleurs(&seul), &CouleursBelvane::clair());
    QCOMPARE(&couleurs(nullptr), &CouleursBelvane::clair());

    Theme sombre(Luminosite::sombre);
    QWidget racine;
    auto *enfant = new QLabel(&racine);
    sombre.installer(&racine);
    // The theme was installed on the parent only, so the label has to find it through its
    // ancestor.
    QCOMPARE(&couleurs(enfant), &CouleursBelvane::sombre());
    // A widget outside the tree still gets the light set.
    QCOMPARE(&couleurs(&seul), &CouleursBelvane::clair());
}

void TstTheme::changementDeLuminositeSuitLArbre()
{
    Theme theme(Luminosite::claire);
    QWidget racine;
    auto *enfant = new QLabel(&racine);
    theme.installer(&racine);
    QCOMPARE(enfant->palette().color(QPalette::Window), CouleursBelvane::clair().fondPage);

    // The spy starts after the installation, so it counts only what setLuminosite emits.
    QSignalSpy change(&theme, &Theme::change);
    theme.setLuminosite(Luminosite::sombre);
    QCOMPARE(change.count(), 1);
    QCOMPARE(&couleurs(enfant), &CouleursBelvane::sombre());
    // The label's own palette must have changed as well as the set it looks up, since standard Qt
    // painting reads the palette.
    QCOMPARE(enfant->palette().color(QPalette::Window), CouleursBelvane::sombre().fondPage);
    QCOMPARE(enfant->palette().color(QPalette::WindowText), CouleursBelvane::sombre().textePrincipal);

    // Setting the brightness already in force emits nothing, so the count stays at 1.
    theme.setLuminosite(Luminosite::sombre);
    QCOMPARE(change.count(), 1);
}

void TstTheme::paletteDepuisLesJetons()
{
    for (Luminosite l : {Luminosite::claire, Luminosite::sombre}) {
        const ThemeBelvane t = construireTheme(l);
        const CouleursBelvane &k = *t.couleurs;
        // The theme points at the shared set rather than at a copy, which is why addresses are
        // compared here too.
        QCOMPARE(&k, l == Luminosite::sombre ? &CouleursBelvane::sombre() : &CouleursBelvane::clair());
        QCOMPARE(t.palette.color(QPalette::Window), k.fondPage);
        QCOMPARE(t.palette.color(QPalette::Text), k.textePrincipal);
        QCOMPARE(t.palette.color(QPalette::Base), k.surfaceVariante);
        QCOMPARE(t.palette.color(QPalette::Highlight), k.accent);
        QCOMPARE(t.palette.color(QPalette::HighlightedText), k.surAccent);
        QCOMPARE(t.palette.color(QPalette::PlaceholderText), k.texteFaible);
        // Tooltips are inverted: the main text colour becomes their background and the page
        // background becomes their text.
        QCOMPARE(t.palette.color(QPalette::ToolTipBase), k.textePrincipal);
        QCOMPARE(t.palette.color(QPalette::ToolTipText), k.fondPage);
    }
    // Each brightness takes its inverse primary from the other one: E88A62 is the dark terracotta
    // edge in the agenda rows and A8471F the light one.
    QCOMPARE(construireTheme(Luminosite::claire).primaireInverse.rgba(), 0xFFE88A62u);
    QCOMPARE(construireTheme(Luminosite::sombre).primaireInverse.rgba(), 0xFFA8471Fu);
}

void TstTheme::voileEtat_data()
{
    QTest::addColumn<bool>("presse");
    QTest::addColumn<bool>("survole");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<int>("alpha");
    QTest::newRow("repos") << false << false << false << 0;
    QTest::newRow("survole") << false << true << false << 20;
    QTest::newRow("focus") << false << false << true << 20;
    // Pressed wins over hovered and the two are not added: the alpha is 36, not 20 + 36 = 56.
    QTest::newRow("presse et survole") << true << true << false << 36;
}

void TstTheme::voileEtat()
{
    QFETCH(bool, presse);
    QFETCH(bool, survole);
    QFETCH(bool, focus);
    QFETCH(int, alpha);
    const QColor base = CouleursBelvane::clair().textePrincipal;
    // The leading :: is required, because inside the class the plain name finds this test slot and
    // hides the free function.
    const QColor v = ::voileEtat(base, presse, survole, focus);
    // 8 % gives 20.4, rounded to 20, and 14 % gives 35.7, rounded to 36.
    QCOMPARE(v.alpha(), alpha); // 8 % and 14 % of 255
    // At rest the veil is fully transparent, so its colour is left unchecked. Otherwise rgb()
    // ignores the alpha and shows that only the opacity was changed.
    if (alpha)
        QCOMPARE(v.rgb(), base.rgb());
}

void TstTheme::interpolationFinitSurLaCible()
{
    const CouleursBelvane &a = CouleursBelvane::clair();
    const CouleursBelvane &b = CouleursBelvane::sombre();
    const CouleursBelvane fin = CouleursBelvane::interpoler(a, b, 1.0);
    // The end must equal the target exactly, both for a plain token and for one nested in the
    // agenda triples, or a finished transition would leave slightly wrong colours.
    QCOMPARE(fin.voile, b.voile);
    QCOMPARE(fin.agenda[9].texte, b.agenda[9].texte);
    const CouleursBelvane milieu = CouleursBelvane::interpoler(a, b, 0.5);
    QVERIFY(milieu.fondPage != a.fondPage && milieu.fondPage != b.fondPage);
    // Two equal ends must give the same colour halfway, with no rounding drift.
    QCOMPARE(milieu.surAube, a.surAube); // white in both sets
}

void TstTheme::famillesDesPolices()
{
    QCOMPARE(polices::famille(FamillePolice::inter), QStringLiteral("Inter"));
    QCOMPARE(polices::famille(FamillePolice::fraunces), QStringLiteral("Fraunces"));
    QCOMPARE(polices::famille(FamillePolice::phosphorRegular), QStringLiteral("Phosphor"));
    QCOMPARE(polices::famille(FamillePolice::phosphorFill), QStringLiteral("Phosphor-Fill"));
    QCOMPARE(polices::famille(FamillePolice::phosphorDuotone), QStringLiteral("Phosphor-Duotone"));
}

void TstTheme::portail_data()
{
    QTest::addColumn<QString>("espace");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<bool>("sombre");
    QTest::addColumn<bool>("reduire");
    const QString apparence = QStringLiteral("org.freedesktop.appearance");
    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    // The portal sends this setting as an unsigned integer, hence 1u: 1 asks for dark, 2 for light
    // and 0 states no preference.
    QTest::newRow("sombre") << apparence << "color-scheme" << QVariant(1u) << true << false;
    QTest::newRow("sans preference") << apparence << "color-scheme" << QVariant(0u) << false << false;
    QTest::newRow("clair") << apparence << "color-scheme" << QVariant(2u) << false << false;
    QTest::newRow("valeur illisible")
        << apparence << "color-scheme" << QVariant(QStringLiteral("x")) << false << false;
    QTest::newRow("animations coupees") << gnome << "enable-animations" << QVariant(false) << false << true;
    QTest::newRow("animations") << gnome << "enable-animations" << QVariant(true) << false << false;
    // The value 1 would mean dark under color-scheme. Under another key it must change nothing.
    QTest::newRow("autre cle") << gnome << "gtk-theme" << QVariant(1u) << false << false;
}

void TstTheme::portail()
{
    QFETCH(QString, espace);
    QFETCH(QString, cle);
    QFETCH(QVariant, valeur);
    QFETCH(bool, sombre);
    QFETCH(bool, reduire);
    // An unreachable bus: the source stays silent and light.
    ApparencePortail apparence(QStringLiteral("unix:path=/nonexistent/belvane-bus"), nullptr);
    QVERIFY(!apparence.sombre());
    QSignalSpy changee(&apparence, &ApparenceSysteme::changee);
    // Delivers the setting by hand, as no bus can.
    apparence.recevoir(espace, cle, valeur);
    QCOMPARE(apparence.sombre(), sombre);
    QCOMPARE(apparence.reduireMouvement(), reduire);
    // The source starts light with motion allowed, so only the rows that turn one of these on
    // signal a change, and they do so once. A setting that confirms the current state stays
    // silent.
    QCOMPARE(changee.count(), (sombre || reduire) ? 1 : 0);
}

namespace {

// A widget drawn alone, without its window's background.
QImage rendu(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Clearing it to transparent also keeps the painted
    // alpha readable, which the disabled button's check needs.
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QColor pixel(QWidget &w, QPoint p)
{
    // fromRgba keeps the alpha, whereas building a QColor directly from a QRgb would make it
    // opaque. Each call draws the widget again, so the pixel shows its present state.
    return QColor::fromRgba(rendu(w).pixel(p));
}

} // namespace

void TstTheme::bordureDesChamps_data()
{
    QTest::addColumn<bool>("erreur");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("actif");
    QTest::addColumn<QString>("bord");
    QTest::newRow("repos") << false << false << true << "bordureForte";
    QTest::newRow("focus") << false << true << true << "accent";
    QTest::newRow("erreur") << true << false << true << "erreur";
    // When both states hold, the error colour takes precedence over the accent.
    QTest::newRow("erreur avec le focus: erreur, pas accent") << true << true << true << "erreur";
    QTest::newRow("desactive") << false << false << false << "bordure";
}

void TstTheme::bordureDesChamps()
{
    QFETCH(bool, erreur);
    QFETCH(bool, focus);
    QFETCH(bool, actif);
    QFETCH(QString, bord);
    // The application takes ownership of the style and deletes the one it replaces, so nothing is
    // freed here.
    QApplication::setStyle(new StyleBelvane);
    // Declared before the window so that it is destroyed after it.
    Theme theme(Luminosite::claire);
    QWidget fenetre;
    theme.installer(&fenetre);
    auto *colonne = new QVBoxLayout(&fenetre);
    auto *champ = new QLineEdit(QStringLiteral("camille@"));
    // A second field to hold the focus in the rows where the tested one must not have it.
    // Otherwise the window could hand the focus to the only field it has.
    auto *autre = new QLineEdit;
    colonne->addWidget(champ);
    colonne->addWidget(autre);
    champ->setProperty("erreur", erreur);
    champ->setEnabled(actif);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    fenetre.activateWindow();
    (focus ? champ : autre)->setFocus();
    // Focus depends on the window becoming active, which the window system may do later, so the
    // check is retried.
    QTRY_COMPARE(champ->hasFocus(), focus);
    QCOMPARE(champ->height(), 52);
    // The row names its token as text. role turns that name into a pointer to member, which is
    // then read from the light set.
    const QColor attendu = CouleursBelvane::clair().*CouleursBelvane::role(bord);
    // The left edge at mid-height: 2 px wide for focus and errors, 1 px otherwise.
    const QColor c = pixel(*champ, QPoint(0, champ->height() / 2));
    QCOMPARE(c.rgb(), attendu.rgb());
    const QColor dedans = pixel(*champ, QPoint(1, champ->height() / 2));
    // The second pixel tells the widths apart: in the focus row x = 0 and x = 1 are both accent,
    // while at rest only x = 0 has the edge colour.
    QCOMPARE(dedans.rgb() == attendu.rgb(), erreur || focus);
}

// An outlined button that stands for a field's value (the appointment form's time) shows the
// field's error as fields do: a 2 px edge of the error colour, while it is enabled.
void TstTheme::bordureDuChoixEnErreur_data()
{
    QTest::addColumn<bool>("erreur");
    QTest::addColumn<bool>("actif");
    QTest::addColumn<bool>("rouge");
    QTest::newRow("repos") << false << true << false;
    QTest::newRow("erreur") << true << true << true;
    // Being disabled overrides the error, so no red is expected.
    QTest::newRow("erreur, désactivé") << true << false << false;
}

void TstTheme::bordureDuChoixEnErreur()
{
    QFETCH(bool, erreur);
    QFETCH(bool, actif);
    QFETCH(bool, rouge);
    QApplication::setStyle(new StyleBelvane);
    const CouleursBelvane &k = CouleursBelvane::clair();
    std::unique_ptr<QPushButton> heure(boutons::contour(QStringLiteral("02:30")));
    heure->setProperty("erreur", erreur);
    heure->setEnabled(actif);
    // The button is never shown and sits in no layout, so it has to be given its size by hand
    // before it is drawn. With no theme installed, it takes the light colours.
    heure->resize(heure->sizeHint());
    // The top edge at mid-width, and the pixel under it.
    const int x = heure->width() / 2;
    // Comparing two booleans lets the same line require red in one row and forbid it in the
    // others.
    QCOMPARE(pixel(*heure, QPoint(x, 0)).rgb() == k.erreur.rgb(), rouge);
    QCOMPARE(pixel(*heure, QPoint(x, 1)).rgb() == k.erreur.rgb(), rouge);
}

void TstTheme::boutonDestructifEtDesactive()
{
    QApplication::setStyle(new StyleBelvane);
    const CouleursBelvane &k = CouleursBelvane::clair();
    QPushButton *destructif = boutons::creer(boutons::Variante::destructif, QStringLiteral("Supprimer"));
    destructif->resize(destructif->sizeHint());
    QVERIFY(destructif->height() >= 48);
    // Three pixels below the top at mid-width lies inside the fill, past the edge and above the
    // label.
    QCOMPARE(pixel(*destructif, QPoint(destructif->width() / 2, 3)).rgb(), k.erreur.rgb());

    // Disabled filled buttons: the text colour at 10 %, never an opaque block.
    QPushButton *plein = boutons::plein(QStringLiteral("Enregistrer"));
    plein->setEnabled(false);
    plein->resize(plein->sizeHint());
    const QColor fond = pixel(*plein, QPoint(plein->width() / 2, 3));
    // 10 % of 255 is 25.5, which qRound takes to 26. The image behind is transparent, so this is
    // the alpha of the fill alone.
    QCOMPARE(fond.alpha(), qRound(255 * 0.10));
    delete destructif;
    delete plein;
}

void TstTheme::mouvementReduitSuitLeBureau()
{
    // This switch overrides the desktop's wish, so it must be off before following the desktop can
    // show any effect.
    Animation::setDesactivees(false);
    ApparenceFixe bureau(false, true);
    Animation::suivre(&bureau);
    QVERIFY(!Animation::actives());
    // The change has to reach Animation through the source it already follows, with no second call
    // to suivre.
    bureau.setApparence(false, false);
    QVERIFY(Animation::actives());
    // Off in tests whatever the desktop says.
    Animation::setDesactivees(true);
    QVERIFY(!Animation::actives());
    bool appele = false;
    // With animations off, lancer reports that nothing was started but still calls the function
    // with 1.0, so that callers reach their final state. No event loop runs before the next check,
    // so the call must happen inside lancer.
    QVERIFY(!Animation::lancer(this, std::chrono::milliseconds(300), QEasingCurve::OutCubic,
        [&appele](double t) { appele = t == 1.0; }));
    QVERIFY(appele);
}

// The busy indicator of a form's main button (sign-in, sign-up, reset) is 20 px across.
void TstTheme::roueDuBoutonOccupe()
{
    QApplication::setStyle(new StyleBelvane);
    std::unique_ptr<QPushButton> bouton(boutons::plein(QString()));
    bouton->setFixedSize(160, 48);
    const QImage repos = rendu(*bouton);
    boutons::setOccupe(bouton.get(), true);
    // Fixes the wheel's rotation so that the same pixels are drawn on every run.
    bouton->setProperty("occupe_phase", 0.0);
    const QImage occupe = rendu(*bouton);
    // Grows into the smallest rectangle around the pixels that differ between the two drawings. It
    // starts null, and joining a null rectangle to another gives the other.
    QRect trace;
    for (int y = 0; y < repos.height(); ++y)
        for (int x = 0; x < repos.width(); ++x)
            if (repos.pixel(x, y) != occupe.pixel(x, y))
                trace |= QRect(x, y, 1, 1);
    QCOMPARE(trace.size(), QSize(20, 20));
    // For a 160 by 48 button the integer centre is (79, 23), so the 20 px box must span x 70 to 89
    // and y 14 to 33.
    QCOMPARE(trace.center(), bouton->rect().center());
}

// The loading page's bar moves while animations are on, and rests when motion is reduced.
void TstTheme::barreIndetermineeBalaye()
{
    QApplication::setStyle(new StyleBelvane);
    Theme theme(Luminosite::claire);
    QWidget fenetre;
    theme.installer(&fenetre);
    auto *barre = new QProgressBar(&fenetre);
    // An empty range of 0 to 0 is how QProgressBar is told that the progress is unknown.
    barre->setRange(0, 0);
    barre->setTextVisible(false);
    barre->setGeometry(10, 10, 120, 4);
    // Both switches must allow motion, and an earlier slot leaves animations disabled.
    Animation::setDesactivees(false);
    Animation::setReduireMouvement(false);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QSet<QByteArray> vues;
    for (int i = 0; i < 8; ++i) {
        const QImage image = rendu(*barre);
        // The bytes are copied, so they outlive the image, and the set keeps only frames that
        // differ. Eight drawings 60 ms apart must give at least three distinct ones.
        vues.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
        QTest::qWait(60);
    }
    QVERIFY(vues.size() > 2);

    Animation::setReduireMouvement(true);
    const QImage immobile = rendu(*barre);
    // Waits two sampling steps, long enough for a bar still moving to show a different frame.
    QTest::qWait(120);
    QCOMPARE(rendu(*barre), immobile);
    Animation::setReduireMouvement(false);
    Animation::setDesactivees(true);
    // Motion is allowed again but animations are disabled, and the picture is the same: either
    // switch brings the bar to one fixed resting position.
    QCOMPARE(rendu(*barre), immobile);
}

// Supplies main with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstTheme)
#include "tst_theme.moc"
