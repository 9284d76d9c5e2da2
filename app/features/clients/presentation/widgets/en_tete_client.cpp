/*
 * Builds the head of a client's record in one pass, from a client and a point in time: avatar,
 * name and visit summary in a row, then a zone of round action tiles. The tiles for telephone and
 * email exist only when the client holds a non-empty value for them, while booking and selling are
 * present for every client. Those last two pass the click to callbacks supplied by the owner.
 * Nothing here follows later changes to the client, so a changed record needs a new header.
 */
#include "features/clients/presentation/widgets/en_tete_client.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/appeler_client.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/libelle.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/avatar_initiales.h"
#include "features/clients/domain/textes_clients.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <tuple>

namespace {

constexpr int kLargeurTuile = 76;
constexpr int kBadge = 44;

} // namespace

TuileAction::TuileAction(char32_t glyphe, const QString &libelle, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyphe(glyphe)
{
    accessibilite::activerParClic(this);
    setText(libelle);
    setAccessibleName(libelle);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QSize TuileAction::sizeHint() const
{
    // The height adds up what paintEvent draws: the badge of 44, a gap of 6 and one line of label,
    // with 4 to spare. The gap is written again in paintEvent, so the two must change together.
    return {kLargeurTuile, kBadge + 6 + typographie::hauteurLigne(StyleTexte::labelMedium) + 4};
}

void TuileAction::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    // Centred across and flush with the top: in a tile 76 wide, the badge starts at (76 - 44) / 2
    // = 16.
    const QRectF badge((width() - kBadge) / 2.0, 0, kBadge, kBadge);
    p.setPen(Qt::NoPen);
    p.setBrush(isDown() || underMouse() ? k.accentFond : k.surfaceVariante);
    p.drawEllipse(badge);
    if (hasFocus()) {
        p.setPen(QPen(k.accent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(badge.adjusted(-2, -2, 2, 2));
    }
    icones::dessiner(p, badge, 20, m_glyphe, k.textePrincipal);
    const QFont police = typographie::police(StyleTexte::labelMedium);
    p.setFont(police);
    p.setPen(k.texteDoux);
    const QRectF zone(0, kBadge + 6, width(), height() - kBadge - 6);
    p.drawText(zone, Qt::AlignHCenter | Qt::AlignTop,
        QFontMetrics(police).elidedText(text(), Qt::ElideRight, width()));
}

EnTeteClient::EnTeteClient(const Client &client, const QDateTime &maintenant, Actions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("client_en_tete"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(16);
    rangee->addWidget(new AvatarInitiales(client.initiales(), client.nomComplet(), 72, this));
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addStretch(1);
    auto *nom = new Libelle(client.nomComplet(), StyleTexte::headlineSmall, nullptr, this);
    nom->setObjectName(QStringLiteral("client_nom_complet"));
    nom->setWordWrap(true);
    textes->addWidget(nom);
    auto *resume = new Libelle(resumeVisites(client, maintenant), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    resume->setObjectName(QStringLiteral("client_resume"));
    resume->setWordWrap(true);
    textes->addWidget(resume);
    textes->addStretch(1);
    rangee->addLayout(textes, 1);
    colonne->addLayout(rangee);
    colonne->addSpacing(12);

    auto *actionsZone = new QWidget(this);
    auto *flux = new DispositionFlux(actionsZone, 8, 8);
    flux->setContentsMargins(0, 0, 0, 0);
    // Captures the constructor's locals by reference, so it must not be kept or called once the
    // constructor has returned.
    const auto tuile = [&](char32_t glyphe, const QString &libelle, const QString &cle) {
        auto *t = new TuileAction(glyphe, libelle, actionsZone);
        t->setObjectName(cle);
        flux->addWidget(t);
        return t;
    };
    if (client.telephone && !client.telephone->isEmpty()) {
        // The handlers take a copy, because a click comes long after the constructor, when the
        // `client` reference may no longer be valid.
        const QString telephone = *client.telephone;
        for (auto [glyphe, libelle, cle] : {std::tuple(glyphes::telephone, "Appeler", "client_appeler"),
                 std::tuple(glyphes::sms, "SMS", "client_sms")})
            connect(tuile(glyphe, QString::fromUtf8(libelle), QString::fromLatin1(cle)), &QAbstractButton::clicked,
                this, [this, telephone] { appelerClient(this, telephone); });
    }
    if (client.email && !client.email->isEmpty()) {
        const QString email = *client.email;
        connect(tuile(glyphes::enveloppe, QStringLiteral("Email"), QStringLiteral("client_email")),
            &QAbstractButton::clicked, this, [this, email] {
                QGuiApplication::clipboard()->setText(email);
                annoncer(this, QStringLiteral("Adresse copiée : ") + email);
            });
    }
    // The callback is copied into the handler and tested at the click, so an owner may leave it
    // empty: the tile still shows, and pressing it does nothing.
    connect(tuile(glyphes::calendrier, QStringLiteral("Réserver"), QStringLiteral("client_nouveau_rdv")),
        &QAbstractButton::clicked, this, [r = actions.reserver] {
            if (r)
                r();
        });
    connect(tuile(glyphes::forfait, QStringLiteral("Forfait"), QStringLiteral("client_vendre_forfait")),
        &QAbstractButton::clicked, this, [v = actions.vendre] {
            if (v)
                v();
        });
    colonne->addWidget(actionsZone);
}
