/*
 * Shows a label and a count on one row, with a bar painted under them. The constructor reserves
 * the bar's room as spacing, and paintEvent() fills the bottom 8 px of the widget. Both numbers
 * are set once, at construction, and decide the wording, the colours and the filled width.
 */
#include "core/widgets/progression_seances.h"

#include "core/theme.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

ProgressionSeances::ProgressionSeances(const QString &libelle, int restantes, int total, QWidget *parent)
    : QWidget(parent)
    , m_restantes(restantes)
    , m_total(total)
{
    setObjectName(QStringLiteral("progression_seances"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    // A long name gives way to the count, cut with an ellipsis.
    auto *nom = new LibelleElide(libelle, StyleTexte::titleSmall, nullptr, this);
    nom->setObjectName(QStringLiteral("progression_libelle"));
    rangee->addWidget(nom, 1);
    // faible() reads m_restantes, which the initialiser list has already set by now.
    m_compte = new Libelle(texteCompte(restantes, total), StyleTexte::labelLarge,
        faible() ? &CouleursBelvane::ambre : &CouleursBelvane::texteDoux, this);
    m_compte->setObjectName(QStringLiteral("progression_compte"));
    rangee->addWidget(m_compte);
    colonne->addLayout(rangee);
    // 6 px, then the 8 px bar painted below the row.
    colonne->addSpacing(6 + 8);
}

QString ProgressionSeances::texteCompte(int restantes, int total)
{
    // The plural starts at 2, as in French: "0 / 10 restante", "1 / 10 restante", "3 / 10
    // restantes".
    return QStringLiteral("%1 / %2 restante%3")
        .arg(restantes)
        .arg(total)
        .arg(restantes >= 2 ? QStringLiteral("s") : QString());
}

double ProgressionSeances::part() const
{
    if (m_total <= 0)
        return 0;
    // The clamp keeps the fill within its track: 12 left of 10 gives 1, and a negative count gives
    // 0.
    return std::clamp(double(m_restantes) / double(m_total), 0.0, 1.0);
}

QRectF ProgressionSeances::barre() const
{
    return QRectF(0, height() - 8, width(), 8);
}

void ProgressionSeances::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QRectF piste = barre();
    p.setPen(Qt::NoPen);
    p.setBrush(k.surfaceVariante);
    p.drawRoundedRect(piste, 4, 4);
    if (part() > 0) {
        p.setBrush(m_restantes == 0 ? k.texteDoux : (faible() ? k.ambre : k.sauge));
        // The fill is at least 8 px wide, twice the corner radius, so a small share keeps round
        // ends: 1 of 50 on a 200 px bar would be 4 px and is drawn as 8.
        p.drawRoundedRect(QRectF(piste.left(), piste.top(), std::max(8.0, piste.width() * part()), 8), 4, 4);
    }
}
