#include "core/ui/libelle_secable.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

LibelleSecable::LibelleSecable(const QString &texte, StyleTexte style, RoleCouleur couleur, QWidget *parent)
    : Libelle(texte, style, couleur, parent)
{
    setWordWrap(true);
    QSizePolicy politique(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
}

namespace {

// The text as one layout lays it out: a line feed starts a new line there too.
QString texteDispose(QString texte)
{
    texte.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return texte;
}

} // namespace

int LibelleSecable::disposer(QTextLayout &mise, int largeur) const
{
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mise.setTextOption(option);
    mise.setFont(font());
    mise.beginLayout();
    double y = 0;
    const double interligne = fontMetrics().leading();
    for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
        ligne.setLineWidth(std::max(1, largeur));
        ligne.setPosition(QPointF(0, y));
        y += ligne.height() + interligne;
    }
    mise.endLayout();
    return int(std::ceil(y - (y > 0 ? interligne : 0)));
}

int LibelleSecable::heightForWidth(int largeur) const
{
    const QMargins m = contentsMargins();
    QTextLayout mise(texteDispose(text()));
    return std::max(fontMetrics().height(), disposer(mise, largeur - m.left() - m.right())) + m.top()
        + m.bottom();
}

QSize LibelleSecable::sizeHint() const
{
    // As wide as the label would be, as tall as the text then is.
    const int largeur = Libelle::sizeHint().width();
    return {largeur, heightForWidth(largeur)};
}

QSize LibelleSecable::minimumSizeHint() const
{
    // A single character: the text breaks wherever the width ends.
    const QMargins m = contentsMargins();
    return {fontMetrics().averageCharWidth() + m.left() + m.right(),
        fontMetrics().height() + m.top() + m.bottom()};
}

void LibelleSecable::paintEvent(QPaintEvent *)
{
    const QRect zone = contentsRect();
    QTextLayout mise(texteDispose(text()));
    disposer(mise, zone.width());
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    mise.draw(&p, zone.topLeft());
}
