/*
 * Builds the pages that the review sheet turns into pictures. A builder takes a theme and hands
 * back a new widget without a parent, which the caller shows, grabs and deletes. Some are a titled
 * column of sections filled with sample controls, others a window of made-up clients with a bar in
 * it or a message, dialog or picker opened over it. One list pairs these builders with their
 * names, then takes in the families that other code has registered, sorted by family name.
 * Registering only stores a function pointer, so no widget is built until the list has been made
 * and a builder is called.
 */
#include "planches.h"

#include "core/glyphes.h"
#include "core/glyphes_agenda.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/bouton_flottant.h"
#include "core/ui/boutons.h"
#include "core/ui/boutons_segmentes.h"
#include "core/ui/carte.h"
#include "core/ui/entree_menu.h"
#include "core/ui/groupe_puces.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/selecteur_date.h"
#include "core/ui/selecteur_heure.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/avatar_initiales.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_actions_collante.h"
#include "core/widgets/barre_periode.h"
#include "core/widgets/carte_catalogue_mobile.h"
#include "core/widgets/carte_etape.h"
#include "core/widgets/carte_section.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/etat_vide.h"
#include "core/widgets/message_erreur.h"
#include "core/widgets/monogramme.h"
#include "core/widgets/montant_anime.h"
#include "core/widgets/panneau_choix.h"
#include "core/widgets/pastille.h"
#include "core/widgets/progression_seances.h"
#include "core/widgets/squelette.h"
#include "core/widgets/squelette_liste.h"
#include "core/widgets/tendance.h"
#include "core/widgets/titre_section.h"
#include "core/widgets/touche.h"
#include "core/widgets/transition_periode.h"
#include "core/widgets/tuile_indicateur.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A page of the sheet on the page background.
class Page : public QWidget {
public:
    // The title goes in first, so whatever a builder adds to the column later lands below it. A
    // width of 0 leaves the page to its layout, as the token page does because its swatch widget
    // has a fixed size of its own.
    explicit Page(const QString &titre, int largeur = 0)
    {
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(32, 28, 32, 32);
        colonne->setSpacing(20);
        colonne->addWidget(new Libelle(titre, StyleTexte::headlineMedium, nullptr, this));
        if (largeur)
            setFixedWidth(largeur);
    }
    // The cast relies on the constructor having installed a QVBoxLayout. Qt refuses a second
    // layout on a widget that already has one, so this must stay the page's only layout.
    QVBoxLayout *colonne() const { return static_cast<QVBoxLayout *>(layout()); }

protected:
    // The colours are looked up at each paint and not kept from the constructor, because the
    // caller installs the theme on the page only after the builder has returned it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

// A window whose page holds some sample content, for the feedback helpers to cover.
class Fenetre : public QWidget {
public:
    // The size is fixed, so the adjustSize the caller runs before its grab cannot change it. The
    // column holds the title at index 0, then the client cards, then a stretch; barrePeriode
    // counts on that order.
    Fenetre(int largeur, int hauteur)
    {
        setFixedSize(largeur, hauteur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(24, 20, 24, 24);
        colonne->setSpacing(12);
        colonne->addWidget(new Libelle(QStringLiteral("Clients"), StyleTexte::titreBarre, nullptr, this));
        // The names carry accents, so they are read back as UTF-8 further down; reading them as
        // Latin-1 would break "Léa" or "Inès".
        for (const char *nom :
            {"Camille Bernard", "Léa Martin", "Inès Dubois", "Chloé Petit", "Manon Moreau"}) {
            auto *carte = new Carte(this);
            auto *r = new QHBoxLayout(carte);
            r->setContentsMargins(16, 6 + 12, 16, 6 + 12);
            r->setSpacing(12);
            const QString n = QString::fromUtf8(nom);
            // The initials are the first letter of the name and the first letter after its first
            // space: "Camille Bernard" gives "C" and "B", so "CB". A name without a space would
            // give a single letter, since the section would be empty.
            r->addWidget(
                new AvatarInitiales(n.left(1) + n.section(QLatin1Char(' '), 1).left(1), n, 40, carte));
            auto *c = new QVBoxLayout;
            c->setSpacing(2);
            c->addWidget(new Libelle(n, StyleTexte::bodyLarge, nullptr, carte));
            c->addWidget(new Libelle(QStringLiteral("06 12 34 56 78"), StyleTexte::bodyMedium,
                &CouleursBelvane::texteDoux, carte));
            // The stretch of 1 gives the name and number the width left beside the avatar.
            r->addLayout(c, 1);
            colonne->addWidget(carte);
        }
        // Takes the spare height, so the cards stay together at the top and are not spread over
        // the window.
        colonne->addStretch(1);
    }

protected:
    // Same rule as for the page: the background is read at paint time, so it follows whichever
    // theme is installed on the window.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

// Wraps a layout under a small heading. The result has no parent until the caller adds it to a
// column, and the layout must not already belong to another widget.
QWidget *section(const QString &titre, QLayout *contenu)
{
    auto *w = new QWidget;
    auto *c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(10);
    c->addWidget(new Libelle(titre, StyleTexte::titleSmall, &CouleursBelvane::texteDoux, w));
    auto *corps = new QWidget(w);
    // Installing the layout makes this widget the parent of the controls in it. Builders create
    // most of them without a parent, so this is where they get an owner that deletes them with the
    // page.
    corps->setLayout(contenu);
    // Clears the margins the layout would otherwise take from the style, so the content lines up
    // with the heading above it.
    contenu->setContentsMargins(0, 0, 0, 0);
    c->addWidget(corps);
    return w;
}

// Lays widgets out from left to right in a layout that has no owner yet; section() or addLayout
// gives it one. The widgets are centred on the row's height, so controls of different heights
// share a middle line.
QHBoxLayout *rangee(std::initializer_list<QWidget *> widgets, int espace = 12)
{
    auto *r = new QHBoxLayout;
    r->setSpacing(espace);
    for (QWidget *w : widgets)
        r->addWidget(w, 0, Qt::AlignVCenter);
    // The trailing stretch takes the extra width, which keeps the controls side by side at the
    // left.
    r->addStretch(1);
    return r;
}

// Turns an amount in cents into French notation: 1284050 gives "12840" for the euros and 50 for
// the cents, so "12 840,50 €". The same function is passed to MontantAnime, so its signature has
// to suit that use as well.
QString prix(qint64 centimes)
{
    // The formatting helper lives elsewhere; a stand-in with the same shape for the sheet.
    QString entier = QString::number(centimes / 100);
    // Works from the right, so an insertion never shifts the places still to come. "12840" has 5
    // characters, so the separator (U+202F, a narrow no-break space) goes in at index 2 and the
    // next index, -1, ends the loop. Stopping at 0 keeps "123" from starting with a separator.
    for (int i = int(entier.size()) - 3; i > 0; i -= 3)
        entier.insert(i, QChar(0x202F));
    // The cents are padded to two digits, so 5 is written "05". The no-break space keeps the euro
    // sign on the same line as the figures.
    return entier + QLatin1Char(',') + QStringLiteral("%1").arg(centimes % 100, 2, 10, QLatin1Char('0'))
        + QChar(0x00A0) + QStringLiteral("€");
}

// Names looked up through CouleursBelvane::role when the swatches are painted, so each must be one
// that function knows. Their order here is their order in the grid, six to a row.
const char *kRoles[] = {"fondPage", "surface", "surfaceVariante", "bordure", "bordureForte", "textePrincipal",
    "texteDoux", "texteFaible", "accent", "surAccent", "accentFond", "accentTexte", "sauge", "surSauge",
    "saugeFond", "saugeTexte", "ambre", "surAmbre", "ambreFond", "ambreTexte", "erreur", "surErreur",
    "erreurFond", "erreurTexte", "ardoise", "surArdoise", "ardoiseFond", "ardoiseTexte", "prune", "pruneFond",
    "pruneTexte", "neutreFond", "neutreTexte", "voile", "aubeDebut", "aubeMilieu", "aubeFin", "surAube"};

class Nuancier : public QWidget {
public:
    // The size follows the drawing below: 6 columns of 150 make 900 across, and 7 rows of 64, two
    // bands of 56 and 40 spare make 600 down. The 38 role names fill six rows and put two in the
    // seventh; beyond 42 they would run into the next band, and this height and y0 would both have
    // to grow.
    Nuancier() { setFixedSize(6 * 150, 7 * 64 + 2 * 56 + 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        p.setFont(typographie::police(StyleTexte::labelSmall));
        int i = 0;
        for (const char *nom : kRoles) {
            // Places swatch i by column and row: i = 7 falls in column 1, row 1, so at x 150, y
            // 64. A swatch of 140 by 34 leaves 10 pixels before its neighbour and 30 below for the
            // name.
            const QRectF r((i % 6) * 150, (i / 6) * 64, 140, 34);
            p.setPen(QPen(k.bordure, 1));
            // The name gives a pointer to a member, which is then read from the palette in force.
            // One list of names therefore serves both the light and the dark page.
            p.setBrush(k.*CouleursBelvane::role(QString::fromLatin1(nom)));
            p.drawRoundedRect(r, 10, 10);
            p.setPen(k.texteDoux);
            // The name starts 2 pixels under the swatch and is 18 high, so it ends at 54 of the
            // row's 64 pixels.
            p.drawText(
                QRectF(r.left(), r.bottom() + 2, r.width(), 18), Qt::AlignLeft, QString::fromLatin1(nom));
            ++i;
        }
        // Where the seven rows of roles end, at 448. It has to match the row count used for the
        // widget's height.
        const double y0 = 7 * 64;
        for (size_t s = 0; s < k.series.size(); ++s) {
            p.setPen(Qt::NoPen);
            p.setBrush(k.series[s]);
            // One swatch every 60 pixels: a sixth ends at 352, while a seventh would reach 412 and
            // go under the gradient that starts at 400.
            p.drawRoundedRect(QRectF(s * 60.0, y0, 52, 24), 8, 8);
        }
        // The same rectangle is filled and given to the gradient, so the gradient is worked out
        // for just the area it covers.
        p.fillRect(QRectF(400, y0, 300, 40), k.degradeAube(QRectF(400, y0, 300, 40)));
        const double y1 = y0 + 56;
        // Ten columns of 88 end at 872, within the 900 of the widget. The palette's agenda table
        // must hold at least ten entries for this loop.
        for (int c = 0; c < 10; ++c) {
            const TripleCouleurs &t = k.agenda[size_t(c)];
            const QRectF r(c * 88.0, y1, 80, 48);
            p.setPen(QPen(t.lisere, 1));
            p.setBrush(t.fond);
            p.drawRoundedRect(r, 8, 8);
            p.fillRect(QRectF(r.left(), r.top() + 6, 3, r.height() - 12), t.lisere);
            p.setPen(t.texte);
            // The index c picks the colours from the table and, cast to CouleurAgenda, the name
            // written over them. The two agree only while the table follows the order of the
            // enumeration. The 8 pixel indent keeps the text clear of the 3 pixel edge.
            p.drawText(r.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                couleur_agenda::api(CouleurAgenda(c)));
        }
    }
};

// The theme argument is left unnamed, here and in other builders, because the caller installs the
// theme on the finished page. It is there so that the function fits the list in planches().
QWidget *jetons(Theme &)
{
    auto *page = new Page(QStringLiteral("Jetons"));
    page->colonne()->addWidget(new Nuancier);
    return page;
}

// Sets the same sentence in one style after another, with digits, a euro sign, a dash and a time
// in it, so that differences between rows come from the style alone.
QWidget *typographieEchelle(Theme &)
{
    auto *page = new Page(QStringLiteral("Échelle typographique"), 900);
    const std::pair<const char *, StyleTexte> styles[] = {
        {"display large", StyleTexte::displayLarge},
        {"headline large", StyleTexte::headlineLarge},
        {"headline small", StyleTexte::headlineSmall},
        {"title large", StyleTexte::titleLarge},
        {"title medium", StyleTexte::titleMedium},
        {"title small", StyleTexte::titleSmall},
        {"body large", StyleTexte::bodyLarge},
        {"body medium", StyleTexte::bodyMedium},
        {"body small", StyleTexte::bodySmall},
        {"label large", StyleTexte::labelLarge},
        {"label medium", StyleTexte::labelMedium},
        {"label small", StyleTexte::labelSmall},
        {"app bar", StyleTexte::titreBarre},
        {"dialog", StyleTexte::titreDialogue},
    };
    for (const auto &[nom, style] : styles) {
        auto *r = new QHBoxLayout;
        auto *n = new Libelle(
            QString::fromLatin1(nom), StyleTexte::labelMedium, &CouleursBelvane::texteFaible, page);
        // A fixed width for the style names makes the samples start on the same vertical line.
        n->setFixedWidth(120);
        r->addWidget(n);
        r->addWidget(new Libelle(QStringLiteral("Rendez-vous 1 234,50 € — 09:30"), style, nullptr, page), 1);
        page->colonne()->addLayout(r);
    }
    return page;
}

// Draws each glyph three times: in the text colour, then filled in the accent colour, then in
// duotone. A style that lacks a glyph shows up as a gap or a wrong shape beside its neighbours.
QWidget *icones_(Theme &)
{
    auto *page = new Page(QStringLiteral("Icônes"), 900);
    auto *grille = new QGridLayout;
    grille->setSpacing(12);
    // The label repeats the code point in hexadecimal, to be compared with the picture. The label
    // is plain text, so it must be changed by hand if a constant changes. The last two entries
    // give their code point directly.
    const std::pair<const char *, char32_t> liste[] = {
        {"retour E058", glyphes::retour},
        {"fermer E4F6", glyphes::fermer},
        {"coche E182", glyphes::coche},
        {"cocheCercle E184", glyphes::cocheCercle},
        {"attention E4E0", glyphes::attention},
        {"attentionCercle E4E2", glyphes::attentionCercle},
        {"information E2CE", glyphes::information},
        {"recharger E094", glyphes::recharger},
        {"chevronGauche E138", glyphes::chevronGauche},
        {"chevronDroit E13A", glyphes::chevronDroit},
        {"chevronBas E136", glyphes::chevronBas},
        {"chevronHaut E13C", glyphes::chevronHaut},
        {"calendrier E108", glyphes::calendrier},
        {"horloge E19A", glyphes::horloge},
        {"plus E3D4", glyphes::plus},
        {"recherche E30C", glyphes::recherche},
        {"E218", 0xE218},
        {"duotone E157", 0xE157},
    };
    int i = 0;
    for (const auto &[nom, code] : liste) {
        auto *c = new QHBoxLayout;
        auto *g = new IconeGlyphe(code, 24, &CouleursBelvane::textePrincipal, page);
        // This entry is here for its duotone drawing, so its first icon uses that style too, in
        // the text colour instead of the accent.
        if (code == 0xE157)
            g->setCode(code, StyleIcone::duotone);
        c->addWidget(g);
        auto *p = new IconeGlyphe(code, 24, &CouleursBelvane::accent, page);
        p->setCode(code, StyleIcone::plein);
        c->addWidget(p);
        auto *d = new IconeGlyphe(code, 24, &CouleursBelvane::accent, page);
        d->setCode(code, StyleIcone::duotone);
        c->addWidget(d);
        c->addWidget(new Libelle(QString::fromLatin1(nom), StyleTexte::bodySmall, nullptr, page), 1);
        // Three entries to a row: i = 3 starts the second row at column 0, and the 18 entries fill
        // six rows.
        grille->addLayout(c, i / 3, i % 3);
        ++i;
    }
    page->colonne()->addLayout(grille);
    return page;
}

// Nothing is clicked or typed while the sheet is made, so the states worth seeing (busy, disabled,
// in error, checked, selected) are set by hand on the controls before they are placed.
QWidget *controles(Theme &)
{
    auto *page = new Page(QStringLiteral("Contrôles"), 960);
    auto *c = page->colonne();

    auto *occupe = boutons::plein(QStringLiteral("Enregistrer"));
    boutons::setOccupe(occupe, true);
    occupe->setProperty("occupe_phase", 0.15);
    auto *desactive = boutons::plein(QStringLiteral("Désactivé"));
    desactive->setEnabled(false);
    // Built with an empty text, because the label and the key caps are child widgets laid out on
    // the button itself.
    auto *avecTouches = boutons::plein(QString());
    {
        auto *r = new QHBoxLayout(avecTouches);
        r->setContentsMargins(24, 0, 20, 0);
        r->setSpacing(10);
        auto *t
            = new Libelle(QStringLiteral("Enregistrer"), StyleTexte::labelLarge, &CouleursBelvane::surAccent);
        r->addWidget(t);
        r->addWidget(new Touche({QStringLiteral("Ctrl"), QStringLiteral("Entrée")}, true));
        // The width is set by hand because the button's own text, which is empty, says nothing
        // about the room its children need.
        avecTouches->setMinimumWidth(220);
        // With no text of its own, the button would have nothing to offer a screen reader without
        // this name.
        avecTouches->setAccessibleName(QStringLiteral("Enregistrer"));
    }
    c->addWidget(section(QStringLiteral("Boutons"),
        rangee({boutons::plein(QStringLiteral("Nouveau rendez-vous"), nullptr, glyphes::plus),
            boutons::creer(boutons::Variante::tonal, QStringLiteral("Tonal")),
            boutons::contour(QStringLiteral("Réessayer"), nullptr, glyphes::recharger),
            boutons::texte(QStringLiteral("Annuler")),
            boutons::creer(boutons::Variante::destructif, QStringLiteral("Supprimer"))})));
    c->addWidget(section(QStringLiteral("États"), rangee({occupe, desactive, avecTouches})));
    c->addWidget(section(QStringLiteral("Boutons icône"),
        rangee({boutons::icone(glyphes::chevronGauche, QStringLiteral("Précédent")),
            boutons::icone(glyphes::chevronDroit, QStringLiteral("Suivant")),
            boutons::icone(glyphes::calendrier, QStringLiteral("Autre date"), nullptr, true),
            boutons::icone(glyphes::recherche, QStringLiteral("Rechercher"))})));

    auto *champ = new QLineEdit;
    champ->setPlaceholderText(QStringLiteral("Nom du client"));
    champ->setMinimumWidth(220);
    // Named as a screen names its fields (by their label).
    champ->setAccessibleName(QStringLiteral("Nom du client"));
    auto *rempli = new QLineEdit(QStringLiteral("Camille Bernard"));
    rempli->setMinimumWidth(220);
    rempli->setAccessibleName(QStringLiteral("Client"));
    auto *erreur = new QLineEdit(QStringLiteral("camille@"));
    // The error look is asked for through this property. Nothing here checks the text, so the
    // incomplete address only makes the sample believable.
    erreur->setProperty("erreur", true);
    erreur->setMinimumWidth(220);
    erreur->setAccessibleName(QStringLiteral("E-mail"));
    auto *off = new QLineEdit(QStringLiteral("Désactivé"));
    off->setEnabled(false);
    off->setAccessibleName(QStringLiteral("Téléphone"));
    c->addWidget(section(QStringLiteral("Champs"), rangee({champ, rempli, erreur, off})));
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("Soin du visage"), QStringLiteral("Massage")});
    combo->setMinimumWidth(220);
    auto *texte = new QTextEdit;
    texte->setPlainText(QStringLiteral("Remarques : peau sensible."));
    texte->setFixedSize(300, 96);
    texte->setAccessibleName(QStringLiteral("Remarques"));
    c->addWidget(section(QStringLiteral("Liste et texte long"), rangee({combo, texte})));

    auto *coche = new QCheckBox(QStringLiteral("Accepte les SMS"));
    coche->setChecked(true);
    // Radio buttons that share a parent exclude one another. Both end up in the same row, so
    // checking this one leaves the other off.
    auto *radio1 = new QRadioButton(QStringLiteral("Séance"));
    radio1->setChecked(true);
    auto *radio2 = new QRadioButton(QStringLiteral("Forfait"));
    auto *inter1 = new Interrupteur;
    inter1->setChecked(true);
    inter1->setAccessibleName(QStringLiteral("Rappels par SMS"));
    auto *inter2 = new Interrupteur;
    inter2->setAccessibleName(QStringLiteral("Rappels par e-mail"));
    auto *progression = new QProgressBar;
    progression->setRange(0, 100);
    progression->setValue(62);
    progression->setTextVisible(false);
    progression->setFixedWidth(200);
    c->addWidget(section(QStringLiteral("Cases, options, interrupteurs, progression"),
        rangee({coche, new QCheckBox(QStringLiteral("Accepte les e-mails")), radio1, radio2, inter1, inter2,
            progression})));

    // A tab bar makes the first tab added the current one, so "Fiche" is the selected tab in the
    // picture.
    auto *onglets = new QTabBar;
    onglets->addTab(QStringLiteral("Fiche"));
    onglets->addTab(QStringLiteral("Rendez-vous"));
    onglets->addTab(QStringLiteral("Forfaits"));
    onglets->setDrawBase(true);
    c->addWidget(section(QStringLiteral("Onglets"), rangee({onglets})));

    auto *choix = new GroupePuces(GroupePuces::Mode::unique);
    choix->ajouter(QStringLiteral("tous"), QStringLiteral("Tous"));
    choix->ajouter(QStringLiteral("actifs"), QStringLiteral("Actifs"));
    choix->ajouter(QStringLiteral("archives"), QStringLiteral("Archivés"));
    // Chips are selected by key and not by label, and only once they have been added. The list
    // form is the same for a single choice, here with one key in it.
    choix->setValeurs({QStringLiteral("actifs")});
    auto *filtres = new GroupePuces(GroupePuces::Mode::multiple);
    filtres->ajouter(QStringLiteral("sms"), QStringLiteral("SMS"));
    filtres->ajouter(QStringLiteral("email"), QStringLiteral("E-mail"));
    // The empty braces keep the default of the argument that sits between the label and the glyph.
    filtres->ajouter(QStringLiteral("fidele"), QStringLiteral("Fidèles"), {}, glyphes::horloge);
    filtres->setValeurs({QStringLiteral("sms"), QStringLiteral("email")});
    c->addWidget(section(QStringLiteral("Puces de choix et de filtre"), rangee({choix, filtres}, 32)));

    // The first argument is what separates the two controls of this section: false here, where one
    // value is set, and true for the next one, which is given a list of values.
    auto *segments = new BoutonsSegmentes(false, true);
    // The key is the label in lower case, so "Semaine" is stored as "semaine", which is the value
    // selected just after the loop. Renaming a label here changes its key as well.
    for (const char *v : {"Liste", "Jour", "Semaine", "Mois"})
        segments->ajouter(QString::fromLatin1(v).toLower(), QString::fromLatin1(v));
    segments->setValeur(QStringLiteral("semaine"));
    auto *multiples = new BoutonsSegmentes(true, true);
    multiples->ajouter(QStringLiteral("sms"), QStringLiteral("SMS"));
    multiples->ajouter(QStringLiteral("email"), QStringLiteral("E-mail"));
    multiples->setValeurs({QStringLiteral("sms")});
    c->addWidget(section(QStringLiteral("Boutons segmentés"), rangee({segments, multiples}, 32)));

    // The text is far wider than the 220 pixels allowed, which is what makes the label cut it.
    auto *elide = new LibelleElide(QStringLiteral("Un libellé bien trop long pour tenir dans sa place"));
    elide->setFixedWidth(220);
    auto *fab = new BoutonFlottant(glyphes::plus);
    texte_brut::setInfobulle(fab, QStringLiteral("Nouveau rendez-vous"));
    auto *fabEtendu = new BoutonFlottant(glyphes::plus, QStringLiteral("Nouveau client"));
    c->addWidget(
        section(QStringLiteral("Libellé coupé et bouton flottant"), rangee({elide, fab, fabEtendu}, 24)));
    return page;
}

QWidget *blocs(Theme &)
{
    auto *page = new Page(QStringLiteral("Blocs"), 960);
    auto *c = page->colonne();

    auto *pastilles = new QHBoxLayout;
    pastilles->setSpacing(8);
    // One pill per tone, labelled with a word that the tone would go with. The labels hold accents
    // and are read as UTF-8.
    const std::pair<const char *, TonPastille> tons[] = {
        {"Confirmé", TonPastille::primaire},
        {"Honoré", TonPastille::succes},
        {"En attente", TonPastille::attention},
        {"Annulé", TonPastille::erreur},
        {"En ligne", TonPastille::info},
        {"Brouillon", TonPastille::neutre},
        {"Archivé", TonPastille::contour},
    };
    for (const auto &[l, t] : tons)
        pastilles->addWidget(new Pastille(QString::fromUtf8(l), t));
    pastilles->addWidget(
        new Pastille(QStringLiteral("Absent"), TonPastille::erreur, glyphes::attention, true));
    pastilles->addWidget(new Pastille(QStringLiteral("Payé"), TonPastille::succes, glyphes::coche));
    pastilles->addStretch(1);
    c->addWidget(section(QStringLiteral("Pastilles"), pastilles));

    auto *tuiles = new QHBoxLayout;
    tuiles->setSpacing(12);
    // The footer is an ordinary widget without a parent that is handed to the tile below, so any
    // content can be placed under the figure.
    auto *pied = new QWidget;
    auto *pr = new QHBoxLayout(pied);
    pr->setContentsMargins(0, 6, 0, 0);
    pr->setSpacing(6);
    pr->addWidget(new Tendance(QStringLiteral("+12 %"), true));
    pr->addWidget(new Libelle(QStringLiteral("vs. semaine dernière"), StyleTexte::bodySmall));
    pr->addStretch(1);
    tuiles->addWidget(
        new TuileIndicateur(QStringLiteral("Chiffre d'affaires"), prix(1284050), glyphes::horloge, pied));
    auto *pied2 = new QWidget;
    auto *pr2 = new QHBoxLayout(pied2);
    pr2->setContentsMargins(0, 6, 0, 0);
    pr2->addWidget(new Tendance(QStringLiteral("−3"), false));
    pr2->addStretch(1);
    tuiles->addWidget(new TuileIndicateur(
        QStringLiteral("Rendez-vous à confirmer"), QStringLiteral("7"), glyphes::calendrier, pied2, true));
    // The amount is in cents, as prix expects: 4250000 reads "42 500,00 €". The caller switches
    // animations off before it builds any page.
    auto *montant = new MontantAnime(4250000, prix, typographie::police(StyleTexte::headlineSmall, 28));
    auto *carteMontant = new CarteSection(
        QStringLiteral("Total du mois"), montant, boutons::texte(QStringLiteral("Détail")));
    tuiles->addWidget(carteMontant);
    c->addWidget(section(QStringLiteral("Tuiles, tendance, montant"), tuiles));

    auto *avatars = new QHBoxLayout;
    avatars->setSpacing(12);
    const char *noms[] = {"Camille", "Léa", "Inès", "Chloé", "Manon", "A"};
    for (const char *n : noms) {
        const QString s = QString::fromUtf8(n);
        // Takes the first two letters in capitals, so "Léa" gives "LÉ". The single-letter name "A"
        // checks the short case, where left(2) returns the whole string.
        avatars->addWidget(new AvatarInitiales(s.left(2).toUpper(), s, 40), 0, Qt::AlignVCenter);
    }
    avatars->addWidget(new AvatarInitiales(QStringLiteral("CB"), QStringLiteral("Camille Bernard"), 64));
    avatars->addWidget(new AvatarInitiales(QStringLiteral("LM"), QStringLiteral("Léa"), 96));
    avatars->addSpacing(24);
    avatars->addWidget(new Monogramme(64));
    avatars->addWidget(new Monogramme(40), 0, Qt::AlignVCenter);
    avatars->addStretch(1);
    c->addWidget(section(QStringLiteral("Avatars et monogramme"), avatars));

    auto *seances = new QGridLayout;
    seances->setHorizontalSpacing(32);
    seances->setVerticalSpacing(16);
    // Title and total stay the same while the count goes 0, 1, 2, 7, so the four blocks can be
    // compared for none, one and several.
    seances->addWidget(new ProgressionSeances(QStringLiteral("Forfait 10 soins"), 0, 10), 0, 0);
    seances->addWidget(new ProgressionSeances(QStringLiteral("Forfait 10 soins"), 1, 10), 0, 1);
    seances->addWidget(new ProgressionSeances(QStringLiteral("Forfait 10 soins"), 2, 10), 1, 0);
    seances->addWidget(new ProgressionSeances(QStringLiteral("Forfait 10 soins"), 7, 10), 1, 1);
    c->addWidget(section(QStringLiteral("Séances restantes"), seances));

    auto *touches = new QHBoxLayout;
    touches->setSpacing(24);
    touches->addWidget(new Touche({QStringLiteral("Ctrl"), QStringLiteral("K")}));
    touches->addWidget(new Touche({QStringLiteral("Ctrl"), QStringLiteral("Maj"), QStringLiteral("N")}));
    touches->addWidget(new Touche({QStringLiteral("?")}));
    touches->addStretch(1);
    c->addWidget(section(QStringLiteral("Touches"), touches));

    auto *sections = new QVBoxLayout;
    sections->setSpacing(12);
    sections->addWidget(new TitreSection(
        QStringLiteral("Prochains rendez-vous"), boutons::texte(QStringLiteral("Tout voir"))));
    auto *contenu = new Libelle(QStringLiteral("Contenu de la carte de section, sur la surface."),
        StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    sections->addWidget(
        new CarteSection(QStringLiteral("Coordonnées"), contenu, boutons::texte(QStringLiteral("Modifier"))));
    auto *barre = new QWidget;
    auto *br = new QHBoxLayout(barre);
    br->setContentsMargins(0, 0, 0, 0);
    // Both buttons have a stretch of 1, so they share the width of the bar equally.
    br->addWidget(boutons::contour(QStringLiteral("Annuler")), 1);
    br->addWidget(boutons::plein(QStringLiteral("Enregistrer")), 1);
    sections->addWidget(new BarreActionsCollante(barre));
    c->addWidget(section(QStringLiteral("Titre de section, carte de section, barre d'actions"), sections));

    // Done and fixed (ends on its pill), done and folded, still to do; a catalogue row beside.
    auto *etapes = new QHBoxLayout;
    etapes->setSpacing(16);
    auto *colonneEtapes = new QVBoxLayout;
    // No spacing, so the step cards follow one another without a gap added by the layout.
    colonneEtapes->setSpacing(0);
    auto *fixe = new CarteEtape(1, QStringLiteral("Installer l’application passerelle"));
    fixe->ajouterContenu(new Libelle(QStringLiteral("Sur le téléphone de l’institut.")));
    fixe->setFaite(true);
    // Done like the first step, but with a summary and made foldable; those two calls are all that
    // separates the two, apart from their texts.
    auto *pliee = new CarteEtape(2, QStringLiteral("Connecter la passerelle"));
    pliee->setResume(QStringLiteral("Passerelle connectée"));
    pliee->ajouterContenu(new Libelle(QStringLiteral("Scannez le code.")));
    pliee->setFaite(true);
    pliee->setRepliable(true);
    auto *afaire = new CarteEtape(3, QStringLiteral("Envoyer un SMS d’essai"));
    afaire->ajouterContenu(new Libelle(QStringLiteral("Un SMS part vers votre numéro.")));
    for (CarteEtape *e : {fixe, pliee, afaire})
        colonneEtapes->addWidget(e);
    // The steps and the catalogue card share the width 3 to 2. The page's 960 less its margins
    // leaves 896, and 880 without the spacing: about 528 and 352, if the contents allow it.
    etapes->addLayout(colonneEtapes, 3);
    auto *vignette = new QWidget;
    vignette->setFixedSize(40, 40);
    // The colour is written out and not taken from the palette, so the thumbnail looks the same in
    // both themes.
    vignette->setStyleSheet(QStringLiteral("background: #C8703F; border-radius: 12px;"));
    // Designated initialisers must follow the order in which the members are declared; those left
    // out keep their defaults. The top alignment keeps the card at its own height beside the
    // taller column of steps.
    etapes->addWidget(new CarteCatalogueMobile({.vignette = vignette,
                          .titre = QStringLiteral("Soin visage éclat"),
                          .lignes = {QStringLiteral("45 min · 60,00 €")},
                          .cleSupprimer = QStringLiteral("supprimer"),
                          .pastille = new Pastille(QStringLiteral("En ligne"), TonPastille::info)}),
        2, Qt::AlignTop);
    c->addWidget(section(QStringLiteral("Cartes d'étape et du catalogue"), etapes));
    return page;
}

// Gathers what a screen shows when it has something to say or nothing to list: banners, an empty
// list, a failed load, placeholders and a period change.
QWidget *etats(Theme &)
{
    auto *page = new Page(QStringLiteral("États et messages"), 960);
    auto *c = page->colonne();
    auto *bandeaux = new QVBoxLayout;
    bandeaux->setSpacing(10);
    // Each banner names only the options it needs and leaves the others at their defaults, which
    // shows the variants with and without a title or an action.
    bandeaux->addWidget(
        new BandeauMessage(QStringLiteral("Certains champs sont à corriger."), {.erreur = true}));
    bandeaux->addWidget(new BandeauMessage(QStringLiteral("Le rendez-vous sera envoyé par SMS la veille."),
        {.ton = TonBandeau::info, .titre = QStringLiteral("Rappel automatique")}));
    bandeaux->addWidget(
        new BandeauMessage(QStringLiteral("Les réglages ont été enregistrés."), {.ton = TonBandeau::succes}));
    bandeaux->addWidget(new BandeauMessage(
        QStringLiteral("Allergie aux huiles essentielles. Préférer les soins sans parfum."),
        {.ton = TonBandeau::sante,
            .titre = QStringLiteral("Remarques"),
            .action = boutons::texte(QStringLiteral("Voir la fiche"))}));
    c->addWidget(section(QStringLiteral("Bandeaux"), bandeaux));

    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(16);
    auto *vide = new EtatVide(IconeDuotone::depuisTrait(0xE157), QStringLiteral("Aucun client"),
        QStringLiteral("Les clients que vous ajoutez apparaîtront ici."),
        boutons::plein(QStringLiteral("Nouveau client"), nullptr, glyphes::plus));
    vide->setDansUnDefilement(true);
    // The layout is created with the card as its parent, which installs it there, so no variable
    // is kept for it. The other cards on this page are filled in the same way.
    auto *carteVide = new Carte(nullptr, true);
    (new QVBoxLayout(carteVide))->addWidget(vide);
    carteVide->setFixedWidth(440);
    ligne->addWidget(carteVide);
    // The callback is required by the call but does nothing, since nobody will press the button in
    // a picture.
    auto *erreur = new MessageErreur(
        QStringLiteral("Impossible de charger l'agenda. Vérifiez votre connexion."), [] {});
    auto *carteErreur = new Carte(nullptr, true);
    (new QVBoxLayout(carteErreur))->addWidget(erreur);
    ligne->addWidget(carteErreur, 1);
    c->addWidget(section(QStringLiteral("État vide et erreur de chargement"), ligne));

    auto *chargement = new QHBoxLayout;
    chargement->setSpacing(16);
    auto *liste = new Carte(nullptr, true);
    (new QVBoxLayout(liste))->addWidget(new SqueletteListe(3));
    // As wide as the empty state card above, so the left edges and right edges of the two line up.
    liste->setFixedWidth(440);
    chargement->addWidget(liste);
    // This local name hides the builder called blocs for the rest of the function.
    auto *blocs = new QVBoxLayout;
    blocs->setSpacing(10);
    // The first placeholder is given no width, unlike the next two, which ask for 200 and 120.
    blocs->addWidget(new Squelette(std::nullopt, 24, 8));
    blocs->addWidget(new Squelette(200, 16, 8));
    blocs->addWidget(new Squelette(120, 120, 20));
    blocs->addStretch(1);
    chargement->addLayout(blocs, 1);
    c->addWidget(section(QStringLiteral("Squelettes"), chargement));

    auto *transition = new TransitionPeriode;
    transition->afficher(QStringLiteral("mars 2024"),
        new Libelle(QStringLiteral("Contenu de mars 2024"), StyleTexte::bodyLarge));
    transition->setFixedHeight(32);
    // section() takes a layout and not a widget, so a single widget still needs one around it.
    auto *tl = new QHBoxLayout;
    tl->addWidget(transition);
    c->addWidget(section(QStringLiteral("Transition de période (état final)"), tl));
    return page;
}

// A window with the feedback helpers or panels over it; the theme is installed first, since
// what opens over the window takes the window's theme.
template <typename F> QWidget *fenetreAvec(Theme &theme, int largeur, int hauteur, F ouvrir)
{
    auto *f = new Fenetre(largeur, hauteur);
    theme.installer(f);
    // The window is visible, with its layout done, before anything opens over it, so what opens
    // can place itself against real positions.
    f->show();
    // Must return at once. A call that waited for an answer here would keep the window from ever
    // being handed back to the caller for its picture.
    ouvrir(f);
    return f;
}

// The order matters: barrePeriode turns these values into indexes of its table of labels.
enum class Vue { liste, jour, semaine, mois };

// Puts the period bar inside the sample window, at a width chosen by the caller, so that the same
// content can be seen at 800 and at 600. Unlike fenetreAvec, it leaves showing the window to the
// caller.
QWidget *barrePeriode(Theme &theme, int largeur)
{
    auto *f = new Fenetre(largeur, 640);
    theme.installer(f);
    auto *barre = new BarrePeriode(BarrePeriode::Options<Vue>{
        .vues = {Vue::liste, Vue::jour, Vue::semaine, Vue::mois},
        .vue = Vue::semaine,
        .libelleVue =
            [](Vue v) {
                // Must keep one label per value of Vue, in the same order: Vue::semaine is 2 and
                // gives "Semaine". A new view without a label would read past the end of the
                // table.
                const char *l[] = {"Liste", "Jour", "Semaine", "Mois"};
                return QString::fromLatin1(l[int(v)]);
            },
        .titre = QStringLiteral("Semaine du 11 au 17 mars 2024"),
        .cleVues = QStringLiteral("agenda_vues"),
        .cleTitre = QStringLiteral("agenda_periode"),
    });
    // The cast holds because the window's constructor installs a QVBoxLayout.
    auto *colonne = static_cast<QVBoxLayout *>(f->layout());
    // Index 1 is just after the title, so the bar sits between it and the first client card.
    // Inserting also makes the window the bar's owner.
    colonne->insertWidget(1, barre);
    return f;
}

// Passed as a function to afficherPanneau, which supplies the context for the panel. Two pages use
// it with windows of different shapes, so any difference between their pictures comes from the
// window.
QWidget *panneauDemo(QWidget *contexte)
{
    auto *contenu = new QWidget;
    auto *c = new QVBoxLayout(contenu);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(12);
    c->addWidget(new Libelle(QStringLiteral("Choisissez la couleur de l'agenda pour ce praticien."),
        StyleTexte::bodyMedium, &CouleursBelvane::texteDoux));
    auto *puces = new GroupePuces(GroupePuces::Mode::unique);
    // The same text serves as key and label, which is why the selection below can name a colour
    // directly. "sauge" has to be among the names this loop adds, or no chip would be selected.
    for (CouleurAgenda a : couleur_agenda::toutes)
        puces->ajouter(couleur_agenda::api(a), couleur_agenda::api(a));
    puces->setValeurs({QStringLiteral("sauge")});
    c->addWidget(puces);
    return new PanneauChoix(QStringLiteral("Couleur de l'agenda"), contenu,
        {boutons::texte(QStringLiteral("Annuler")), boutons::plein(QStringLiteral("Enregistrer"))}, contexte);
}

// Menus and tooltips are top-level windows: their pictures are put on a page.
QWidget *menus(Theme &theme)
{
    auto *page = new Page(QStringLiteral("Menu et infobulle"), 700);
    // The menu lives on the stack and is gone when the function returns; only its picture goes on
    // the page. As a window of its own, it does not get the theme that the caller installs on the
    // page later, so it is given here.
    QMenu menu;
    theme.installer(&menu);
    menu.addAction(
        icones::icone(glyphes::horloge, &CouleursBelvane::texteDoux, &menu), QStringLiteral("Déplacer"));
    auto *honore = menu.addAction(QStringLiteral("Marquer honoré"));
    honore->setCheckable(true);
    honore->setChecked(true);
    // In a menu text, what follows the tab is drawn as the shortcut, in its own column.
    menu.addAction(QStringLiteral("Encaisser\tCtrl+E"));
    menu.addSeparator();
    auto *off = menu.addAction(QStringLiteral("Envoyer un rappel"));
    off->setEnabled(false);
    menu.addAction(QStringLiteral("Annuler le rendez-vous"));
    // popup returns at once, whereas exec would wait for a choice that nobody is there to make.
    menu.popup(QPoint(0, 0));
    // Done once the menu is open, so the picture shows one row highlighted, and that row is also
    // the checked one.
    menu.setActiveAction(honore);
    auto *imageMenu = new QLabel;
    // Taken while the menu is still open. The label keeps the pixmap, so hiding and destroying the
    // menu afterwards does not affect it.
    imageMenu->setPixmap(menu.grab());
    menu.hide();

    // The application's own rows, a divider between two groups of them.
    QMenu entrees;
    theme.installer(&entrees);
    // Here the entry is returned by the call that adds it, which lets the tick be set on the spot.
    // The 0 stands where the last entry gives a glyph.
    EntreeMenu::ajouter(&entrees, QStringLiteral("statut"), 0, QStringLiteral("Par statut"))->setCoche(true);
    EntreeMenu::ajouter(&entrees, QStringLiteral("praticien"), 0, QStringLiteral("Par praticien"));
    EntreeMenu::ajouterSeparateur(&entrees);
    EntreeMenu::ajouter(&entrees, QStringLiteral("choisir"), glyphes::palette,
        QStringLiteral("Choisir les couleurs…"), &CouleursBelvane::textePrincipal,
        &CouleursBelvane::texteDoux);
    entrees.popup(QPoint(0, 0));
    auto *imageEntrees = new QLabel;
    imageEntrees->setPixmap(entrees.grab());
    entrees.hide();

    // Only serves as the widget the tooltip is shown for. The page owns it, so it goes when the
    // page is deleted.
    auto *ancre = new QWidget(page);
    ancre->resize(10, 10);
    // Tooltips take the application's tooltip palette; the sheet borrows it for this theme.
    const QPalette avant = QToolTip::palette();
    QToolTip::setPalette(theme.donnees().palette);
    QToolTip::showText(QPoint(10, 10), QStringLiteral("Période précédente"), ancre);
    auto *imageBulle = new QLabel;
    // Qt's tooltip window has no public class, so it is found by its class name among the
    // top-level windows. Hidden ones are passed over, and if none is visible the label stays empty
    // and the page is still built.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            imageBulle->setPixmap(w->grab());
    // Comes after the grab, which needs the tooltip on screen.
    QToolTip::hideText();
    // The tooltip palette belongs to the whole application, so without this the pages built
    // afterwards would inherit the one borrowed here.
    QToolTip::setPalette(avant);
    page->colonne()->addLayout(rangee({imageMenu, imageBulle}, 48));
    page->colonne()->addSpacing(24);
    page->colonne()->addLayout(rangee({imageEntrees}, 48));
    return page;
}

} // namespace

// The list is a static inside the function, so it is created on first use. An object registering
// from another source file during start-up therefore finds it ready, whatever order the files are
// initialised in.
static std::vector<std::pair<QString, std::vector<Planche> (*)()>> &famillesEnregistrees()
{
    static std::vector<std::pair<QString, std::vector<Planche> (*)()>> familles;
    return familles;
}

// Makes a new list at each call: the built-in pages first, in the order written, then those of the
// registered families. Nothing is drawn here, as an entry only holds a name and a function to
// call.
std::vector<Planche> planches()
{
    // The name becomes the start of the image file's name and is what --seules is matched against,
    // so it must be unique or one picture would overwrite another. The leading number sorts the
    // files in the folder.
    std::vector<Planche> toutes = {
        {QStringLiteral("01-jetons"), jetons},
        {QStringLiteral("02-typographie"), typographieEchelle},
        {QStringLiteral("03-icones"), icones_},
        {QStringLiteral("04-controles"), controles},
        {QStringLiteral("05-blocs"), blocs},
        {QStringLiteral("06-etats"), etats},
        {QStringLiteral("07-barre-periode-800"), [](Theme &t) { return barrePeriode(t, 800); }},
        {QStringLiteral("08-barre-periode-600"), [](Theme &t) { return barrePeriode(t, 600); }},
        {QStringLiteral("09-annonce-800"),
            [](Theme &t) {
                return fenetreAvec(t, 800, 520, [](QWidget *f) {
                    annoncer(f, QStringLiteral("Rendez-vous annulé"),
                        {.ton = TonAnnonce::succes, .action = [] {}});
                });
            }},
        {QStringLiteral("10-annonce-600"),
            [](Theme &t) {
                // A narrower window with a longer text, to see how the message fits when space is
                // short.
                return fenetreAvec(t, 600, 520, [](QWidget *f) {
                    annoncer(f,
                        QStringLiteral(
                            "Impossible de joindre le serveur. Vérifiez votre connexion internet."),
                        {.ton = TonAnnonce::erreur});
                });
            }},
        {QStringLiteral("11-annonce-info"),
            [](Theme &t) {
                // Called without options, which shows the defaults.
                return fenetreAvec(t, 800, 520,
                    [](QWidget *f) { annoncer(f, QStringLiteral("Numéro copié dans le presse-papiers")); });
            }},
        {QStringLiteral("12-confirmer"),
            [](Theme &t) {
                return fenetreAvec(t, 800, 560, [](QWidget *f) {
                    // The options give the longer explanation and mark the action as destructive,
                    // so the page shows that variant of the dialog.
                    confirmer(f, QStringLiteral("Supprimer"), QStringLiteral("Supprimer ce client ?"),
                        {.message = QStringLiteral("Sa fiche, ses rendez-vous passés et ses forfaits seront "
                                                   "effacés. Cette action est définitive."),
                            .destructif = true});
                });
            }},
        {QStringLiteral("13-panneau-dialogue"),
            [](Theme &t) {
                return fenetreAvec(t, 900, 600, [](QWidget *f) { afficherPanneau<int>(f, panneauDemo); });
            }},
        {QStringLiteral("14-panneau-feuille"),
            [](Theme &t) {
                // The same panel as the page before, over a narrow, tall window of 560 by 760
                // instead of 900 by 600.
                return fenetreAvec(t, 560, 760, [](QWidget *f) { afficherPanneau<int>(f, panneauDemo); });
            }},
        {QStringLiteral("15-date"),
            [](Theme &t) {
                return fenetreAvec(t, 800, 720, [](QWidget *f) {
                    // The dates follow the day of the run: on 15 March, the call gets 18 March, 10
                    // March and 4 April. This picture therefore changes from one day to the next,
                    // unlike the time picker's, which is given a fixed 14:30.
                    const QDate aujourdhui = QDate::currentDate();
                    choisirDate(f, aujourdhui.addDays(3), aujourdhui.addDays(-5), aujourdhui.addDays(20));
                });
            }},
        {QStringLiteral("17-menu"), menus},
        {QStringLiteral("16-heure"),
            [](Theme &t) {
                return fenetreAvec(t, 800, 720, [](QWidget *f) { choisirHeure(f, QTime(14, 30)); });
            }},
    };
    // A copy, so sorting leaves the registered list as it was.
    std::vector<std::pair<QString, std::vector<Planche> (*)()>> familles = famillesEnregistrees();
    // Registration order can depend on how the program was linked, so sorting by name keeps the
    // pages in the same order from one build to the next. Two families with the same name would
    // have no set order between them.
    std::sort(familles.begin(), familles.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // The family's function is called here and returns a list of its own, from which the entries
    // are moved. Families come after the built-in pages whatever their names are.
    for (const auto &famille : familles)
        for (Planche &p : famille.second())
            toutes.push_back(std::move(p));
    return toutes;
}

// Stores the name and the function without calling it. An instance can therefore be created before
// the QApplication exists, since the function runs only when planches() does.
EnregistrementPlanches::EnregistrementPlanches(QString famille, std::vector<Planche> (*construire)())
{
    famillesEnregistrees().emplace_back(std::move(famille), construire);
}
