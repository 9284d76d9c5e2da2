/*
 * Draws the breakdown cards of the revenue report and arranges three of them by the width
 * available. A card turns each line into an entry whose dot and bar share one colour index, the
 * line's position, and whose bar length comes from part. The arrangement takes over the three
 * cards it receives and swaps its layout between one and two columns when a resize crosses the
 * threshold. The cards themselves are kept through the swap.
 */
#include "features/chiffre_affaires/presentation/widgets/carte_repartition.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The dot of a line, in its series colour.
class Point : public QWidget {
public:
    Point(size_t serie, QWidget *parent)
        : QWidget(parent)
        , m_serie(serie)
    {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const auto &series = couleurs(this).series;
        // The index wraps, so a list longer than the palette starts again at its first colour.
        // Jauge uses the same modulo, which keeps a line's dot and bar matched.
        p.setBrush(series[m_serie % series.size()]);
        // The circle is 8 wide in a square of 10: the margin of 1 leaves room for its smoothed
        // edge.
        p.drawEllipse(QRectF(1, 1, 8, 8));
    }

private:
    size_t m_serie;
};

// The thin bar under a line: a track, filled to `part` in the line's series colour.
class Jauge : public QWidget {
public:
    Jauge(double part, size_t serie, QWidget *parent)
        : QWidget(parent)
        , m_serie(serie)
    {
        setObjectName(QStringLiteral("ca_jauge"));
        // Kept as a dynamic property, the only copy of the value: paintEvent reads it back from
        // there, and it can be read by name from outside.
        setProperty("part", part);
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const CouleursBelvane &k = couleurs(this);
        const QRectF piste(rect());
        p.setBrush(k.surfaceVariante);
        p.drawRoundedRect(piste, 3, 3);
        const double part = property("part").toDouble();
        // A share of zero leaves the bare track; without this test the minimum width below would
        // draw a dot for nothing.
        if (part <= 0)
            return;
        p.setBrush(k.series[m_serie % k.series.size()]);
        // The fill is never narrower than it is high, so its rounded ends keep their shape. On a
        // track 200 wide, a share of 0.01 would be 2 wide and is drawn 6 wide.
        p.drawRoundedRect(QRectF(0, 0, std::max(piste.height(), piste.width() * part), piste.height()), 3, 3);
    }

private:
    size_t m_serie;
};

// Builds one entry: a row with the dot, the label, the count and the amount, then the bar. The
// position i goes to both the dot and the bar to give them one colour.
QWidget *entree(const LigneChiffreAffaires &ligne, size_t i, qint64 reference, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("ca_ligne"));
    auto *colonne = new QVBoxLayout(w);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    rangee->addWidget(new Point(i, w), 0, Qt::AlignVCenter);
    if (ligne.forfait) {
        auto *icone = new IconeGlyphe(glyphes::forfait, 14, &CouleursBelvane::texteDoux, w);
        icone->setAccessibleName(QStringLiteral("Forfait"));
        rangee->addWidget(icone, 0, Qt::AlignVCenter);
    }
    auto *libelle = new LibelleElide(ligne.libelle, StyleTexte::bodyMedium, nullptr, w);
    libelle->setObjectName(QStringLiteral("ca_ligne_libelle"));
    // The label alone stretches, so a long one is shortened while the count and the amount keep
    // their full width.
    rangee->addWidget(libelle, 1);
    auto *nombre = new Libelle(QStringLiteral("× ") + QString::number(ligne.nombre), StyleTexte::bodySmall,
        &CouleursBelvane::texteDoux, w);
    rangee->addWidget(nombre, 0, Qt::AlignVCenter);
    auto *montant = new Libelle(formaterPrix(ligne.montant), StyleTexte::titleSmall, nullptr, w);
    montant->setObjectName(QStringLiteral("ca_ligne_montant"));
    rangee->addWidget(montant, 0, Qt::AlignVCenter);
    colonne->addLayout(rangee);
    colonne->addWidget(new Jauge(CarteRepartition::part(ligne.montant, reference), i, w));
    return w;
}

} // namespace

// A share from 0 to 1: 2500 of 10000 gives 0.25, and 12000 of 10000 stops at 1. A zero or negative
// reference gives 0, which also avoids the division by zero.
double CarteRepartition::part(qint64 montant, qint64 reference)
{
    if (reference <= 0 || montant <= 0)
        return 0;
    // Both are converted before dividing, as an integer division would give 0 for every share
    // below the whole.
    return std::min(1.0, double(montant) / double(reference));
}

CarteRepartition::CarteRepartition(const QString &cle, const QString &titre, const QString &sousTitre,
    const std::vector<LigneChiffreAffaires> &lignes, qint64 reference, QWidget *parent)
    : Carte(parent, true)
{
    setObjectName(cle);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 18, 20, 20);
    colonne->setSpacing(0);
    auto *entete = new Libelle(titre, StyleTexte::titleMedium, nullptr, this);
    entete->setWordWrap(true);
    colonne->addWidget(entete);
    // Without a subtitle neither the label nor its spacing is added, so no gap is left under the
    // title.
    if (!sousTitre.isEmpty()) {
        colonne->addSpacing(2);
        auto *sous = new Libelle(sousTitre, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
        sous->setWordWrap(true);
        colonne->addWidget(sous);
    }
    colonne->addSpacing(14);
    if (lignes.empty()) {
        auto *vide = new Libelle(
            QStringLiteral("Aucun encaissement."), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
        vide->setObjectName(QStringLiteral("ca_repartition_vide"));
        colonne->addWidget(vide);
    }
    // The spacing goes between entries only. An empty list skips the loop and leaves the message
    // above.
    for (size_t i = 0; i < lignes.size(); ++i) {
        if (i > 0)
            colonne->addSpacing(14);
        colonne->addWidget(entree(lignes[i], i, reference, this));
    }
    // Takes up the spare height, so the entries stay at the top when the card is given more room
    // than it needs.
    colonne->addStretch(1);
}

// Takes ownership of the three cards by becoming their parent; none may be null. One column is set
// at once, so the widget has a layout before its first resize.
Repartitions::Repartitions(QWidget *article, QWidget *mode, QWidget *praticien, QWidget *parent)
    : QWidget(parent)
    , m_article(article)
    , m_mode(mode)
    , m_praticien(praticien)
{
    setObjectName(QStringLiteral("ca_repartitions"));
    for (QWidget *carte : {article, mode, praticien})
        carte->setParent(this);
    disposer(false);
}

void Repartitions::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Runs on each resize, but disposer returns early unless the width has crossed the threshold:
    // 759 gives one column, 760 gives two.
    disposer(width() >= largeurDeuxColonnes);
}

void Repartitions::disposer(bool deuxColonnes)
{
    // m_dispose tells the first call apart: m_deuxColonnes starts at false, so without it the
    // constructor's request for one column would look already done and no layout would be made.
    if (m_dispose && deuxColonnes == m_deuxColonnes)
        return;
    m_dispose = true;
    m_deuxColonnes = deuxColonnes;
    // A widget accepts no second layout while it has one, so the old one goes first. Deleting a
    // layout does not delete the widgets it placed: the cards are children of this widget and
    // stay.
    delete layout();
    // Side by side the columns share the width equally, whatever the texts would like.
    for (QWidget *carte : {m_article, m_mode, m_praticien})
        carte->setSizePolicy(
            deuxColonnes ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *grille = new QGridLayout(this);
    grille->setContentsMargins(0, 0, 0, 0);
    grille->setSpacing(12);
    if (deuxColonnes) {
        // The items card spans both rows, so its height does not push the second card of the right
        // column away from the first.
        grille->addWidget(m_article, 0, 0, 2, 1, Qt::AlignTop);
        grille->addWidget(m_mode, 0, 1, Qt::AlignTop);
        grille->addWidget(m_praticien, 1, 1, Qt::AlignTop);
        grille->setColumnStretch(0, 1);
        grille->setColumnStretch(1, 1);
        // The right column's cards stay together; the space left goes below them.
        grille->setRowStretch(1, 1);
    } else {
        grille->addWidget(m_article, 0, 0);
        grille->addWidget(m_mode, 1, 0);
        grille->addWidget(m_praticien, 2, 0);
    }
}
