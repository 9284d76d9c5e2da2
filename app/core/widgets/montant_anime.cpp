/*
 * Shows a number in a label and moves it gradually to its target. m_montant is the target and
 * m_affiche the value on screen; the constructor and setMontant both go through animerVers, whose
 * steps call montrer. The colour is handled apart, by appliquerCouleur.
 */
#include "core/widgets/montant_anime.h"

#include "core/animation.h"
#include "core/theme.h"

#include <QEvent>
#include <QVariantAnimation>

#include <cmath>

MontantAnime::MontantAnime(
    qint64 montant, Formateur formater, const QFont &police, RoleCouleur couleur, QWidget *parent)
    : QLabel(parent)
    , m_formater(std::move(formater))
    , m_montant(montant)
    , m_couleur(couleur ? couleur : &CouleursBelvane::textePrincipal)
{
    setObjectName(QStringLiteral("montant_anime"));
    setTextFormat(Qt::PlainText);
    setForegroundRole(QPalette::WindowText);
    // The bundled Inter draws tabular digits by default, so the width does not jitter while it counts.
    setFont(police);
    appliquerCouleur();
    montrer(0);
    animerVers(montant);
}

void MontantAnime::setMontant(qint64 montant)
{
    // Also leaves a count already running towards this amount undisturbed.
    if (montant == m_montant)
        return;
    m_montant = montant;
    animerVers(montant);
}

void MontantAnime::animerVers(qint64 cible)
{
    // Two animations at once would both write m_affiche.
    if (m_animation)
        m_animation->stop();
    const qint64 depart = m_affiche;
    m_animation = Animation::lancer(
        this, std::chrono::milliseconds(600), QEasingCurve::OutCubic, [this, depart, cible](double t) {
            // Starts from what is on screen: interrupted at 400 with a new target of 200, it shows
            // 300 at t = 0.5.
            montrer(depart + qint64(std::llround(double(cible - depart) * t)));
        });
}

void MontantAnime::montrer(qint64 valeur)
{
    m_affiche = valeur;
    setText(m_formater ? m_formater(valeur) : QString::number(valeur));
}

void MontantAnime::setCouleur(RoleCouleur couleur)
{
    m_couleur = couleur;
    // A fixed colour takes precedence while valid, so it is dropped for the role to show.
    m_fixe = QColor();
    appliquerCouleur();
}

void MontantAnime::setCouleurFixe(const QColor &couleur)
{
    m_fixe = couleur;
    appliquerCouleur();
}

void MontantAnime::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        appliquerCouleur();
}

void MontantAnime::appliquerCouleur()
{
    // setPalette() sends a PaletteChange, which leads back here through changeEvent; the flag
    // stops that recursion.
    if (m_applique)
        return;
    m_applique = true;
    const QColor c = m_fixe.isValid() ? m_fixe : couleurs(this).*m_couleur;
    QPalette p = palette();
    if (p.color(QPalette::WindowText) != c) {
        p.setColor(QPalette::WindowText, c);
        setPalette(p);
    }
    m_applique = false;
}
