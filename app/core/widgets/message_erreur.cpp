/*
 * Builds a column holding an icon, a wrapped message and a retry button, all in the constructor.
 * The widget keeps no state: the caller's function lives in the connection to the button's click.
 */
#include "core/widgets/message_erreur.h"

#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"

#include <QPushButton>
#include <QVBoxLayout>

MessageErreur::MessageErreur(const QString &message, std::function<void()> onReessayer, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("message_erreur"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 24, 24, 24);
    colonne->setSpacing(0);
    // This stretch and the equal one after the button share the spare height, which keeps the
    // group in the middle.
    colonne->addStretch(1);

    auto *icone = new IconeGlyphe(glyphes::attentionCercle, 30, &CouleursBelvane::erreur, this);
    icone->setFond(&CouleursBelvane::erreurFond, 64);
    colonne->addWidget(icone, 0, Qt::AlignHCenter);
    colonne->addSpacing(16);

    auto *texte = new Libelle(message, StyleTexte::bodyLarge, nullptr, this);
    texte->setObjectName(QStringLiteral("message_erreur_texte"));
    texte->setWordWrap(true);
    texte->setAlignment(Qt::AlignHCenter);
    colonne->addLayout(centrer(texte, 360));
    colonne->addSpacing(16);

    auto *reessayer = boutons::contour(QStringLiteral("Réessayer"), this, glyphes::recharger);
    reessayer->setObjectName(QStringLiteral("message_erreur_reessayer"));
    colonne->addWidget(reessayer, 0, Qt::AlignHCenter);
    colonne->addStretch(1);
    // The function is moved into the lambda and lives as long as the connection. An empty one is
    // accepted: the button then does nothing.
    connect(reessayer, &QPushButton::clicked, this, [onReessayer = std::move(onReessayer)] {
        if (onReessayer)
            onReessayer();
    });
}
