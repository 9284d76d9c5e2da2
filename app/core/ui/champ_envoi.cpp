/*
 * Joins a field, a button and a form so that a failed sending shows as the field's error. The
 * button and Return merely emit demande; the sending starts when the owner answers with envoyer,
 * which passes it to the form.
 */
#include "core/ui/champ_envoi.h"

#include "core/api/api_exception.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/libelle.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ChampEnvoi::ChampEnvoi(Options options, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(12);
    m_champ = new ChampFormulaire(options.cle, options.libelle);
    m_champ->setCleServeur(options.cleServeur);
    ligne->addWidget(m_champ, 1);
    m_bouton = boutons::plein(options.libelleBouton, nullptr, options.glyphe);
    m_bouton->setObjectName(options.cleBouton);
    m_bouton->setMinimumHeight(m_champ->saisie()->minimumHeight());
    // Below the field's label, level with its input.
    auto *place = new QVBoxLayout;
    const auto *libelle = m_champ->libelle();
    // Pushes the button down by the label's height and the field's spacing: 20 and 6 would give
    // 26. It is measured once, here, so a later change of the label's height is not followed.
    place->setContentsMargins(0, libelle->sizeHint().height() + m_champ->layout()->spacing(), 0, 0);
    place->addWidget(m_bouton);
    place->addStretch(1);
    ligne->addLayout(place);

    // The callbacks hold a QPointer, so one that runs after the field is destroyed finds null and
    // leaves it alone.
    QPointer<ChampFormulaire> champ(m_champ);
    m_formulaire = new Formulaire(this,
        Formulaire::Options{
            .refusParticulier =
                [champ](const ApiException &refus) {
                    if (champ)
                        champ->setErreur(refus.erreur(champ->cleServeur()).value_or(refus.message()));
                    return true;
                },
        });
    m_formulaire->ajouterChamp(m_champ);
    m_formulaire->setBoutonEnvoi(m_bouton);
    m_formulaire->setZoneErreur(m_champ, [champ](const std::optional<QString> &erreur) {
        // An empty value is ignored, so it does not wipe an error the field already shows.
        if (champ && erreur)
            champ->setErreur(erreur);
    });
    connect(m_bouton, &QPushButton::clicked, this, &ChampEnvoi::demande);
    // Being connected to actionClavier also keeps the field from running its default action on
    // Return.
    connect(m_champ, &ChampFormulaire::actionClavier, this, &ChampEnvoi::demande);
}
