/*
 * Composes a row from child widgets in a layout set on a button, and paints by itself only the
 * veil of the hover, press and focus states. The constructor reads the message once, so a row does
 * not follow later changes: a new state needs a new row. Whether the row reacts is fixed at
 * construction too, and decides the focus policy, the cursor, the click and the veil together.
 */
#include "features/messages/presentation/ligne_message.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/locale_francaise.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/texte_brut.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct Etat {
    char32_t glyphe;
    RoleCouleur couleur;
};

// The switch has no default, so a compiler that checks enum switches can point out a status
// without a case. The final return covers a value outside the listed ones.
Etat etat(StatutMessage statut)
{
    switch (statut) {
    case StatutMessage::enAttente:
        return {glyphes::horloge, &CouleursBelvane::texteDoux};
    case StatutMessage::envoye:
        return {glyphes::coche, &CouleursBelvane::accent};
    case StatutMessage::recu:
        return {glyphes::doubleCoche, &CouleursBelvane::accent};
    case StatutMessage::echec:
        return {glyphes::attentionCercle, &CouleursBelvane::erreur};
    case StatutMessage::abandonne:
        return {glyphes::interdit, &CouleursBelvane::texteDoux};
    }
    return {glyphes::horloge, &CouleursBelvane::texteDoux};
}

} // namespace

// The instant is converted before it is formatted: 08:05 UTC on 3 February reads "3 févr. à 09:05"
// on a machine set to Paris time. The inner quotes keep "à" as literal text in the format.
QString LigneMessage::horodatage(const QDateTime &instant)
{
    return localeFrancaise().toString(instant.toLocalTime(), QStringLiteral("d MMM 'à' HH:mm"));
}

LigneMessage::LigneMessage(toolkit::ProviderContainer &conteneur, const MessageClient &message,
    bool afficherClient, bool ouvrirRendezVous, QWidget *parent)
    : QAbstractButton(parent)
    , m_ouvrir(ouvrirRendezVous)
{
    setObjectName(QStringLiteral("message_%1").arg(message.id));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A row that opens nothing stays out of the Tab order.
    setFocusPolicy(ouvrirRendezVous ? Qt::StrongFocus : Qt::NoFocus);
    if (ouvrirRendezVous) {
        setCursor(Qt::PointingHandCursor);
        // The slot copies the appointment's id, since the message is only borrowed during
        // construction, but keeps the container's address: the container must outlive the row.
        // With this as context, the connection ends with the row.
        connect(this, &QAbstractButton::clicked, this, [c = &conteneur, id = message.rendezVousId] {
            c->read(routerProvider)->push(QStringLiteral("/agenda/%1").arg(id));
        });
    }

    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(16, 8, 16, 8);
    rangee->setSpacing(16);

    auto *canal
        = new IconeGlyphe(message.sms ? glyphes::sms : glyphes::enveloppe, 24, &CouleursBelvane::texteDoux);
    canal->setObjectName(QStringLiteral("message_canal"));
    canal->setAccessibleName(message.canalLibelle);
    rangee->addWidget(canal, 0, Qt::AlignTop);

    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    QString titre = message.typeLibelle;
    // An absent or empty client name adds nothing, so the title never ends on a lone separator.
    if (afficherClient && message.nomClient && !message.nomClient->isEmpty())
        titre += QStringLiteral(" · ") + *message.nomClient;
    auto *libelleTitre = new Libelle(titre, StyleTexte::bodyLarge);
    libelleTitre->setObjectName(QStringLiteral("message_titre"));
    libelleTitre->setWordWrap(true);
    textes->addWidget(libelleTitre);
    // Without a sending time, the creation time stands in, so the detail line has a date in both
    // cases.
    const QDateTime quand = message.envoyeLe.value_or(message.creeLe);
    auto *detail = new Libelle(message.canalLibelle + QStringLiteral(" à ") + message.destinataire
            + QStringLiteral(" · ") + horodatage(quand),
        StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    detail->setObjectName(QStringLiteral("message_detail"));
    detail->setWordWrap(true);
    textes->addWidget(detail);
    // The text shows whatever the status, but in the error colour only for a failure; next to an
    // abandoned message, for instance, it stays soft.
    if (message.erreur) {
        auto *erreur = new Libelle(*message.erreur, StyleTexte::bodyMedium,
            message.statut == StatutMessage::echec ? &CouleursBelvane::erreur : &CouleursBelvane::texteDoux);
        erreur->setObjectName(QStringLiteral("message_erreur"));
        erreur->setWordWrap(true);
        textes->addWidget(erreur);
    }
    rangee->addLayout(textes, 1);

    const Etat e = etat(message.statut);
    auto *statut = new QWidget;
    statut->setObjectName(QStringLiteral("message_statut"));
    texte_brut::setInfobulle(statut, message.statutLibelle);
    auto *rangeeStatut = new QHBoxLayout(statut);
    rangeeStatut->setContentsMargins(0, 0, 0, 0);
    rangeeStatut->setSpacing(4);
    rangeeStatut->addWidget(new IconeGlyphe(e.glyphe, 20, e.couleur));
    auto *libelleStatut = new Libelle(message.statutLibelle, StyleTexte::labelMedium, e.couleur);
    libelleStatut->setObjectName(QStringLiteral("message_statut_libelle"));
    rangeeStatut->addWidget(libelleStatut);
    rangee->addWidget(statut, 0, Qt::AlignVCenter);

    // The button's own text is never set, so the name and description give assistive tools what
    // the child labels show.
    setAccessibleName(titre);
    setAccessibleDescription(detail->text() + QStringLiteral(", ") + message.statutLibelle);
}

// Follows the layout, so the row asks for the room its labels need; the base class answers only
// when there is no layout.
QSize LigneMessage::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

// The hover flag is read by paintEvent, so each change has to ask for a repaint.
void LigneMessage::enterEvent(QEnterEvent *event)
{
    m_survole = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LigneMessage::leaveEvent(QEvent *event)
{
    m_survole = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// QAbstractButton leaves this method pure virtual, so even a row that does not react needs a body.
// Children paint after their parent, which puts the veil under the texts and glyphs.
void LigneMessage::paintEvent(QPaintEvent *)
{
    if (!m_ouvrir)
        return;
    const QColor voile = voileEtat(couleurs(this).textePrincipal, isDown(), m_survole, hasFocus());
    if (voile.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), voile);
}
