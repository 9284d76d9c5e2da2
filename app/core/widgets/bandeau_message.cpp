/*
 * Builds and paints a tinted message box whose background, text colour and glyph all come from one
 * lookup by tone. The constructor settles the tone from the options and creates the children with
 * it; painting and the action's colouring look the tone up again through ton(), so everything
 * agrees as long as m_options keeps its tone. Showing the box and changing its text both end in
 * annoncer().
 */
#include "core/widgets/bandeau_message.h"

#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The colours are pointers to members of CouleursBelvane, resolved against a palette only at use.
// `nomTexte` repeats `texte` as a string because the action button receives its colour by name, so
// the two must designate the same role.
struct Teinte {
    RoleCouleur fond;
    RoleCouleur texte;
    char32_t code;
    const char *nom;
    const char *nomTexte;
};

Teinte teinte(TonBandeau ton)
{
    switch (ton) {
    case TonBandeau::erreur:
        return {&CouleursBelvane::erreurFond, &CouleursBelvane::erreurTexte, glyphes::attentionCercle,
            "erreur", "erreurTexte"};
    case TonBandeau::succes:
        return {&CouleursBelvane::saugeFond, &CouleursBelvane::saugeTexte, glyphes::cocheCercle, "succes",
            "saugeTexte"};
    case TonBandeau::sante:
        return {&CouleursBelvane::ambreFond, &CouleursBelvane::ambreTexte, glyphes::attention, "sante",
            "ambreTexte"};
    case TonBandeau::info:
        break;
    }
    return {&CouleursBelvane::ardoiseFond, &CouleursBelvane::ardoiseTexte, glyphes::information, "info",
        "ardoiseTexte"};
}

} // namespace

BandeauMessage::BandeauMessage(const QString &message, OptionsBandeau options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("bandeau_message"));
    // ton() reads m_options, already filled by the initialiser list; the parameter `options` has
    // been moved from by now and must not be read here.
    const Teinte t = teinte(ton());
    setProperty("ton", QString::fromLatin1(t.nom));

    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(16, 12, 16, 12);
    rangee->setSpacing(0);
    m_icone = new IconeGlyphe(t.code, 20, t.texte, this);
    m_icone->setObjectName(QStringLiteral("bandeau_icone"));
    // One pixel lower, so the glyph sits on the first line of text.
    m_icone->setDecalage(QPointF(0, 1));
    rangee->addWidget(m_icone, 0, Qt::AlignTop);
    rangee->addSpacing(12);

    auto *colonne = new QVBoxLayout;
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(2);
    // Without a title m_titre stays null, so code that uses it later has to test it first.
    if (!m_options.titre.isEmpty()) {
        m_titre = new Libelle(m_options.titre, StyleTexte::bodyMedium, t.texte, this);
        m_titre->setObjectName(QStringLiteral("bandeau_titre"));
        m_titre->setStyleTexte(StyleTexte::bodyMedium, 14, 600);
        m_titre->setWordWrap(true);
        colonne->addWidget(m_titre);
    }
    m_message = new Libelle(message, StyleTexte::bodyMedium, t.texte, this);
    m_message->setObjectName(QStringLiteral("bandeau_texte"));
    m_message->setWordWrap(true);
    colonne->addWidget(m_message);
    rangee->addLayout(colonne, 1);

    // setParent() makes the banner the owner of the action, which is then deleted with it.
    if (m_options.action) {
        m_options.action->setParent(this);
        rangee->addSpacing(8);
        rangee->addWidget(m_options.action, 0, Qt::AlignTop);
    }
    appliquerTon();
}

TonBandeau BandeauMessage::ton() const
{
    // With `erreur` true and `ton` set to succes, the result is succes.
    if (m_options.ton)
        return *m_options.ton;
    return m_options.erreur ? TonBandeau::erreur : TonBandeau::info;
}

QString BandeauMessage::message() const
{
    return m_message->text();
}

void BandeauMessage::setMessage(const QString &message)
{
    // Setting the same text again returns here, so readers don't hear the same alert twice.
    if (message == m_message->text())
        return;
    m_message->setText(message);
    annoncer();
}

void BandeauMessage::appliquerTon()
{
    // The action's text and icon take the tone's text colour.
    if (auto *bouton = qobject_cast<QAbstractButton *>(m_options.action)) {
        // The button is told the role's name, not a colour. A changed dynamic property does not
        // repaint a widget by itself, hence the update() that follows.
        bouton->setProperty("couleur_texte", QString::fromLatin1(teinte(ton()).nomTexte));
        bouton->update();
    }
}

void BandeauMessage::annoncer()
{
    accessibilite::alerter(this);
}

void BandeauMessage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The palette is fetched at each paint, so a repaint uses the one current at that moment.
    p.setBrush(couleurs(this).*teinte(ton()).fond);
    p.drawRoundedRect(QRectF(rect()), 16, 16);
}

void BandeauMessage::showEvent(QShowEvent *event)
{
    // A banner hidden and shown again is announced again, even if its text has not changed.
    QWidget::showEvent(event);
    annoncer();
}
