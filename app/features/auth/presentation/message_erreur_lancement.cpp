/*
 * Lays out an icon, a message and a retry button in one column, all built in the constructor; the
 * button hands control back to the caller's callback.
 */
#include "features/auth/presentation/message_erreur_lancement.h"

#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"

#include <QPushButton>
#include <QVBoxLayout>

MessageErreurLancement::MessageErreurLancement(
    const QString &message, std::function<void()> reessayer, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chargement_erreur"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(24, 24, 24, 24);
    colonne->setSpacing(0);
    // Paired with the equal stretch after the button, this keeps the group vertically centred at
    // whatever height the widget has.
    colonne->addStretch(1);

    auto *icone = new IconeGlyphe(glyphes::erreurLancement, 32, &CouleursBelvane::erreur, this);
    icone->setFond(&CouleursBelvane::erreurFond, 72);
    colonne->addWidget(icone, 0, Qt::AlignHCenter);
    colonne->addSpacing(20);

    auto *texte = new Libelle(message, StyleTexte::bodyLarge, nullptr, this);
    texte->setObjectName(QStringLiteral("chargement_message"));
    // Lets a long message break into lines within the width of 360 given below.
    texte->setWordWrap(true);
    texte->setAlignment(Qt::AlignHCenter);
    colonne->addLayout(centrer(texte, 360));
    colonne->addSpacing(24);

    auto *bouton = boutons::plein(QStringLiteral("Réessayer"), this);
    bouton->setObjectName(QStringLiteral("chargement_reessayer"));
    colonne->addWidget(bouton, 0, Qt::AlignHCenter);
    colonne->addStretch(1);
    // The closure owns the callback, and an empty one makes the press do nothing.
    connect(bouton, &QPushButton::clicked, this, [reessayer = std::move(reessayer)] {
        if (reessayer)
            reessayer();
    });
}
