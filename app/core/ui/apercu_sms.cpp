/*
 * Shows a message in a painted box with its cost line below. The constructor builds both labels,
 * then setTexte() fills them; every later change goes through setTexte() too, so the text, the
 * cost line, its style and m_plusieurs always come from the same string. The counting itself is
 * left to coutSms().
 */
#include "core/ui/apercu_sms.h"

#include "core/cout_sms.h"
#include "core/theme.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_secable.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double kRayonBoite = 12;

// The box of the rendered text, in the most emphasised surface colour.
class BoiteSms : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is looked up at each paint rather than stored, so a repaint is enough to pick up
    // another palette.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(couleurs(this).surfaceVariante);
        p.drawRoundedRect(QRectF(rect()), kRayonBoite, kRayonBoite);
    }
};

} // namespace

ApercuSms::ApercuSms(
    const QString &cleTexte, const QString &cleCout, QWidget *parent, const QString &suffixeSegments)
    : QWidget(parent)
    , m_suffixe(suffixeSegments)
{
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    m_boite = new BoiteSms(this);
    auto *interieur = new QVBoxLayout(m_boite);
    interieur->setContentsMargins(12, 10, 12, 10);
    // A link breaks at the box's edge instead of running past it.
    m_texte = new LibelleSecable({}, StyleTexte::bodyMedium, nullptr, m_boite);
    m_texte->setObjectName(cleTexte);
    interieur->addWidget(m_texte);
    colonne->addWidget(m_boite);
    m_cout = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
    m_cout->setObjectName(cleCout);
    m_cout->setWordWrap(true);
    colonne->addWidget(m_cout);
    // Must come last: it writes to both labels. An empty preview thus already has its cost line
    // and matching style.
    setTexte({});
}

QString ApercuSms::ligneCout(const QString &rendu, const QString &suffixeSegments)
{
    const CoutSms c = coutSms(rendu);
    // The suffix is glued straight to the number, so it has to bring its own leading space: 2 and
    // " SMS" give "2 SMS".
    QString ligne = QString::number(c.segments) + suffixeSegments + QStringLiteral(" · ")
        + QString::number(c.caracteres) + QStringLiteral(" caractères");
    if (c.unicode)
        ligne += QStringLiteral(" · accents spéciaux ou emoji : 70 caractères par SMS");
    return ligne;
}

void ApercuSms::setTexte(const QString &rendu)
{
    m_texte->setText(rendu);
    m_cout->setText(ligneCout(rendu, m_suffixe));
    // Strictly above one: a single segment stays muted, two turn the line amber and heavier. Both
    // branches are set each time, so shortening the text restores the muted look.
    m_plusieurs = coutSms(rendu).segments > 1;
    const double taille = typographie::definition(StyleTexte::bodySmall).taille;
    m_cout->setStyleTexte(StyleTexte::bodySmall, taille, m_plusieurs ? 600 : 0);
    m_cout->setCouleur(m_plusieurs ? &CouleursBelvane::ambre : &CouleursBelvane::texteDoux);
}

QString ApercuSms::texte() const
{
    return m_texte->text();
}

QString ApercuSms::cout() const
{
    return m_cout->text();
}
