/*
 * Builds a modal question, waits for its answer without blocking and reduces it to a bool. The
 * buttons close the overlay with true or false, and the coroutine resumes with that result. An
 * overlay that ends with no value counts as a refusal.
 */
#include "core/widgets/confirmer.h"

#include "core/ui/boutons.h"
#include "core/ui/libelle.h"
#include "core/ui/surcouche_modale.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The texts and options are taken by value so that they live in the coroutine across the wait;
// `contexte` is not touched after it.
QCoro::Task<bool> confirmer(QWidget *contexte, QString libelleAction, QString titre, OptionsConfirmer options)
{
    if (!contexte)
        co_return false;
    auto *surcouche = new SurcoucheModale(contexte, SurcoucheModale::Forme::dialogue);
    QWidget *carte = surcouche->carte();
    carte->setObjectName(QStringLiteral("confirmer_dialogue"));
    QVBoxLayout *colonne = surcouche->disposition();

    auto *entete = new Libelle(titre, StyleTexte::titreDialogue, &CouleursBelvane::textePrincipal, carte);
    entete->setObjectName(QStringLiteral("confirmer_titre"));
    entete->setWordWrap(true);
    colonne->addWidget(entete);

    int largeurTexte = entete->fontMetrics().horizontalAdvance(titre);
    if (options.message) {
        colonne->addSpacing(16);
        auto *message
            = new Libelle(*options.message, StyleTexte::bodyLarge, &CouleursBelvane::texteDoux, carte);
        message->setObjectName(QStringLiteral("confirmer_message"));
        message->setWordWrap(true);
        message->setMaximumWidth(400);
        colonne->addWidget(message);
        largeurTexte = std::max(
            largeurTexte, std::min(400, message->fontMetrics().horizontalAdvance(*options.message)));
    }
    colonne->addSpacing(24);

    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    rangee->addStretch(1);
    auto *retour = boutons::texte(options.libelleRetour, carte);
    retour->setObjectName(QStringLiteral("confirmer_retour"));
    auto *valider = boutons::creer(
        options.destructif ? boutons::Variante::destructif : boutons::Variante::plein, libelleAction, carte);
    valider->setObjectName(options.cle.isEmpty() ? QStringLiteral("confirmer_valider") : options.cle);
    if (!options.libelleRetour.isEmpty()) {
        rangee->addWidget(retour);
    } else {
        // Still created, but left out of the row and hidden, so the width below does not count it.
        retour->hide();
        surcouche->setBoutonSeul(valider);
    }
    rangee->addWidget(valider);
    colonne->addLayout(rangee);

    const int largeurActions
        = (retour->isHidden() ? 0 : retour->sizeHint().width() + 8) + valider->sizeHint().width();
    // Width of the widest part, measured on one line, plus 48, kept between 280 and 560: a 200 px
    // text gives 248, raised to 280; a 600 px title gives 648, cut to 560, and wraps.
    surcouche->setLargeur(std::clamp(std::max(largeurTexte, largeurActions) + 48, 280, 560));

    QObject::connect(retour, &QPushButton::clicked, surcouche, [surcouche] { surcouche->fermer(false); });
    QObject::connect(valider, &QPushButton::clicked, surcouche, [surcouche] { surcouche->fermer(true); });
    surcouche->ouvrir();

    const std::optional<std::any> reponse = co_await surcouche->resultat();
    // The pointer form of any_cast gives null for another type instead of throwing.
    const bool *oui = reponse ? std::any_cast<bool>(&*reponse) : nullptr;
    co_return oui &&*oui;
}
