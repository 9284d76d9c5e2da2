/*
 * Builds the campaign page's cards as plain widget trees from the data handed in: the state
 * header, the report tiles and the stored texts. A text card pairs a pressable header with a body
 * label below it; the header shows or hides the body and reports each press through a callback.
 * That callback keeps the set `deplies` in step, and the next build reads the set to decide which
 * cards start unfolded. The three public functions return widgets without a parent, so the caller
 * must place them in a layout or own them.
 */
#include "features/campagnes/presentation/widgets/sections_campagne.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/carte.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/tuile_indicateur.h"
#include "features/campagnes/domain/textes_campagne.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <functional>

namespace {

// The header of a folding card: glyph, title and subtitle, and the chevron. A press unfolds or
// folds the text below it and tells `change`.
class EnteteDepliable : public QAbstractButton {
public:
    // `titre` comes without a parent and is adopted here. `corps` belongs to the card and must
    // already exist, since the constructor sets its visibility at once. `change` runs on a press
    // only, never for the initial state, so building a card leaves the caller's set as it was.
    EnteteDepliable(char32_t glyphe, QWidget *titre, const QString &sousTitre, QWidget *corps, bool ouvert,
        std::function<void(bool)> change, QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_corps(corps)
    {
        accessibilite::activerParClic(this);
        setObjectName(QStringLiteral("campagne_texte_entete"));
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(16, 12, 16, 12);
        rangee->setSpacing(16);
        auto *icone = new IconeGlyphe(glyphe, 24, &CouleursBelvane::texteDoux, this);
        // The icon, the labels and the chevron let the mouse through, so a press anywhere on the
        // row reaches the button itself; without this a child could take the press or the hover.
        icone->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(icone, 0, Qt::AlignVCenter);
        auto *textes = new QVBoxLayout;
        textes->setSpacing(2);
        titre->setParent(this);
        titre->setAttribute(Qt::WA_TransparentForMouseEvents);
        textes->addWidget(titre);
        auto *sous = new Libelle(sousTitre, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
        sous->setAttribute(Qt::WA_TransparentForMouseEvents);
        textes->addWidget(sous);
        rangee->addLayout(textes, 1);
        m_chevron = new IconeGlyphe(glyphes::chevronBas, 20, &CouleursBelvane::texteDoux, this);
        m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(m_chevron, 0, Qt::AlignVCenter);
        setAccessibleName(sousTitre);
        montrer(ouvert);
        connect(this, &QAbstractButton::clicked, this, [this, change = std::move(change)] {
            // isHidden() reads the body's own flag, not whether it is on screen, so the toggle
            // holds even while a parent is hidden. A hidden body gives true, which is the new
            // state: montrer() then unfolds it and `change` receives true.
            const bool ouvert = m_corps->isHidden();
            montrer(ouvert);
            if (change)
                change(ouvert);
        });
    }

    // The vertical policy is Fixed, so the height follows this hint, and thus the title, the
    // subtitle and the margins of the layout.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const CouleursBelvane &k = couleurs(this);
        // Pressed, hovered and keyboard-focused states share one translucent veil; at rest its
        // alpha is 0 and nothing is painted, which leaves the card's own background visible.
        const QColor voile = voileEtat(k.textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
        if (voile.alpha() == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 19, 19);
    }

private:
    // The one place that changes the folded state: the body, the chevron, the accessible state and
    // the tooltip move together, from the constructor as from a press.
    void montrer(bool ouvert)
    {
        m_corps->setVisible(ouvert);
        m_chevron->setCode(ouvert ? glyphes::chevronHaut : glyphes::chevronBas);
        accessibilite::setDeplie(this, ouvert);
        setToolTip(ouvert ? QStringLiteral("Replier") : QStringLiteral("Afficher le texte"));
    }

    QWidget *m_corps;
    IconeGlyphe *m_chevron;
};

// `cle` serves both as the card's object name and as its entry in `deplies`, so it must differ
// from one card to the next and stay the same between builds.
QWidget *carteTexte(const QString &cle, char32_t glyphe, QWidget *titre, const QString &sousTitre,
    const QString &texte, QSet<QString> &deplies)
{
    auto *carte = new Carte;
    carte->setObjectName(cle);
    auto *colonne = new QVBoxLayout(carte);
    // Inside the card's own 6 px of room above and below.
    colonne->setContentsMargins(0, 6, 0, 6);
    colonne->setSpacing(0);
    auto *corps = new Libelle(texte, StyleTexte::bodyMedium, nullptr, carte);
    corps->setObjectName(QStringLiteral("campagne_texte_corps"));
    corps->setWordWrap(true);
    corps->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The left margin lines the text up with the title above: 16 of header margin + 24 of icon +
    // 16 of spacing = 56.
    corps->setContentsMargins(56, 0, 16, 16);
    corps->hide();
    // The body is created before the header, which needs its pointer, but enters the column after
    // it and so sits below. The header's constructor overrides the hide() above when `deplies`
    // already holds the key.
    colonne->addWidget(new EnteteDepliable(
        glyphe, titre, sousTitre, corps, deplies.contains(cle),
        [&deplies, cle](bool ouvert) {
            if (ouvert)
                deplies.insert(cle);
            else
                deplies.remove(cle);
        },
        carte));
    colonne->addWidget(corps);
    return carte;
}

// One row of the report table: `cle` ends the tile's object name, `libelle` is UTF-8 text, and
// `montree` decides whether the tile is built at all.
struct Tuile {
    const char *cle;
    const char *libelle;
    int nombre;
    char32_t glyphe;
    bool montree;
};

} // namespace

namespace sections_campagne {

QWidget *entete(const Campagne &c)
{
    auto *carte = new Carte;
    carte->setObjectName(QStringLiteral("campagne_entete"));
    auto *rangee = new QHBoxLayout(carte);
    // 20 px above and below, of which 6 are the same room that carteTexte() keeps.
    rangee->setContentsMargins(16, 6 + 14, 16, 6 + 14);
    rangee->setSpacing(16);
    rangee->addWidget(
        new IconeGlyphe(glyphes::campagnes, 24, &CouleursBelvane::accent, carte), 0, Qt::AlignVCenter);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *statut = new Libelle(c.statutLibelle, StyleTexte::titleMedium, nullptr, carte);
    statut->setObjectName(QStringLiteral("campagne_statut"));
    statut->setWordWrap(true);
    textes->addWidget(statut);
    const QString canaux = c.canaux();
    const QString ligne = textes_campagne::ligneEtatEntete(c);
    // The separator appears only when there are channels to put before it; otherwise the line
    // stands alone instead of starting with a dot.
    auto *etat = new Libelle(canaux.isEmpty() ? ligne : canaux + QStringLiteral(" · ") + ligne,
        StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, carte);
    etat->setObjectName(QStringLiteral("campagne_etat"));
    etat->setWordWrap(true);
    textes->addWidget(etat);
    rangee->addLayout(textes, 1);
    return carte;
}

QWidget *bilan(const BilanCampagne &b)
{
    // Tiles appear in this order. Received SMS depends on SMS having been counted, not on its own
    // number: with `sms` 5 and `recus` 0 the tile shows 0. Failures and unsent messages vanish at
    // 0, while the other three counters stay.
    const Tuile tuiles[] = {
        {"destinataires", "Destinataires", b.destinataires, glyphes::groupe, true},
        {"envoyes", "Envoyés", b.envoyes, glyphes::coche, true},
        {"recus", "SMS reçus", b.recus, glyphes::doubleCoche, b.sms > 0},
        {"en_attente", "En attente", b.enAttente, glyphes::horloge, true},
        {"echecs", "Échecs", b.echecs, glyphes::attentionCercle, b.echecs > 0},
        {"non_envoyes", "Non envoyés", b.nonEnvoyes, glyphes::interdit, b.nonEnvoyes > 0},
    };
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("campagne_bilan"));
    auto *flux = new DispositionFlux(rangee, 12, 12);
    flux->setContentsMargins(0, 12, 0, 0);
    for (const Tuile &t : tuiles) {
        if (!t.montree)
            continue;
        auto *tuile = new TuileIndicateur(QString::fromUtf8(t.libelle), QString::number(t.nombre), t.glyphe);
        tuile->setObjectName(QStringLiteral("campagne_bilan_") + QLatin1String(t.cle));
        tuile->setFixedWidth(160);
        flux->addWidget(tuile);
    }
    return rangee;
}

QWidget *textes(const Campagne &c, QSet<QString> &deplies)
{
    auto *colonneWidget = new QWidget;
    colonneWidget->setObjectName(QStringLiteral("campagne_textes"));
    auto *colonne = new QVBoxLayout(colonneWidget);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // Both the channel flag and a stored text are needed: a text left on a channel that is off
    // gives no card. An absent or empty subject falls back to "Email" as the title.
    if (c.email && c.emailTexte) {
        const QString sujet = c.sujet && !c.sujet->isEmpty() ? *c.sujet : QStringLiteral("Email");
        auto *titre = new Libelle(sujet, StyleTexte::bodyLarge);
        titre->setWordWrap(true);
        colonne->addWidget(carteTexte(QStringLiteral("campagne_texte_email"), glyphes::enveloppe, titre,
            QStringLiteral("Email"), *c.emailTexte, deplies));
    }
    if (c.sms && c.smsTexte) {
        // One line cut with an ellipsis; the whole text below once unfolded.
        QString ligne = *c.smsTexte;
        // Only the title loses its line breaks; the body gets the untouched text.
        ligne.replace(QLatin1Char('\n'), QLatin1Char(' '));
        auto *titre = new LibelleElide(ligne, StyleTexte::bodyLarge);
        colonne->addWidget(carteTexte(QStringLiteral("campagne_texte_sms"), glyphes::sms, titre,
            QStringLiteral("SMS"), *c.smsTexte, deplies));
    }
    return colonneWidget;
}

} // namespace sections_campagne
