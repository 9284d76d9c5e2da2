/*
 * Paints initials centred on a disc whose colours are derived from a seed string, so equal seeds
 * look alike. The size given at construction sets both the fixed box and the font.
 */
#include "core/widgets/avatar_initiales.h"

#include "core/theme.h"
#include "core/typographie.h"

#include <QPainter>

#include <cmath>

AvatarInitiales::AvatarInitiales(
    const QString &initiales, const QString &graine, double taille, QWidget *parent)
    : QWidget(parent)
    , m_initiales(initiales)
    , m_graine(graine)
    , m_taille(taille)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    setFont(police(taille));
    setAccessibleName(initiales);
}

std::pair<RoleCouleur, RoleCouleur> AvatarInitiales::teinte(const QString &graine)
{
    using K = CouleursBelvane;
    static constexpr std::pair<RoleCouleur, RoleCouleur> kPaires[] = {
        {&K::accentFond, &K::accentTexte},
        {&K::saugeFond, &K::saugeTexte},
        {&K::ardoiseFond, &K::ardoiseTexte},
        {&K::ambreFond, &K::ambreTexte},
        {&K::pruneFond, &K::pruneTexte},
        {&K::neutreFond, &K::neutreTexte},
    };
    // The sum of the UTF-16 units picks the pair: "AB" gives 65 + 66 = 131, and 131 % 6 = 5
    // selects the last one. Order doesn't count, so "BA" matches it.
    quint64 somme = 0;
    for (QChar c : graine)
        somme += c.unicode();
    return kPaires[somme % 6];
}

QFont AvatarInitiales::police(double taille)
{
    if (taille >= 64)
        return typographie::police(FamillePolice::fraunces, taille * 0.36, 500);
    return typographie::police(FamillePolice::inter, taille * 0.35, 600);
}

QSize AvatarInitiales::sizeHint() const
{
    // Rounded up so that a fractional disc isn't cut: 36.5 gets a box of 37.
    const int d = int(std::ceil(m_taille));
    return QSize(d, d);
}

void AvatarInitiales::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const auto [fond, texte] = teinte(m_graine);
    const QRectF cercle(0, 0, m_taille, m_taille);
    p.setPen(Qt::NoPen);
    // The pair holds member pointers, resolved here against the colours in force at each paint.
    p.setBrush(k.*fond);
    p.drawEllipse(cercle);
    p.setPen(k.*texte);
    p.setFont(font());
    p.drawText(cercle, Qt::AlignCenter, m_initiales);
}
