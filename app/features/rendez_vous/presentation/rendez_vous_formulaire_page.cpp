/*
 * Follows several providers through one asynchronous view and builds the appointment form once
 * their data is there. The constructor settles the arguments, lays out the bar and the view,
 * registers what to follow, then starts the view with a builder. That builder gathers the loaded
 * values, sets the bar's title and either creates the form or hands new data to the one on screen.
 * Saving by keyboard goes straight to the form.
 */
#include "features/rendez_vous/presentation/rendez_vous_formulaire_page.h"

#include "core/jour_courant.h"
#include "core/navigation/barre_page.h"
#include "core/raccourcis/modificateurs.h"
#include "core/raccourcis/raccourcis_page.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/vue_asynchrone.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/clients/data/clients_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/widgets/formulaire_rendez_vous.h"

#include "toolkit/providers/provider_container.h"

#include <QVBoxLayout>

RendezVousFormulairePage::RendezVousFormulairePage(
    toolkit::ProviderContainer &conteneur, Arguments arguments, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_arguments(arguments)
{
    setObjectName(QStringLiteral("rendez_vous_formulaire_page"));
    // Today without a time is what the agenda on today, the shortcut and the quick actions propose:
    // it moves on at midnight as the form's own proposal does, until the user picks a day. Told
    // apart now, as the page opens: the data can take until after midnight to load.
    if (!m_arguments.id && !m_arguments.heure && m_arguments.jour == conteneur.read(aujourdhuiProvider))
        m_arguments.jour.reset();
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    m_barre = new BarrePage(conteneur, QString(), QStringLiteral("/agenda"));
    colonne->addWidget(m_barre);
    auto *vue = new VueAsynchroneMultiple(conteneur,
        {.messageErreur = QStringLiteral("Impossible de charger les données."),
            // Once shown, the form stays: a reload that fails leaves what the user entered on screen.
            .garderDerniereValeur = true,
            .chargement =
                [] {
                    QWidget *attente = chargementCentre();
                    attente->setObjectName(QStringLiteral("rdv_form_chargement"));
                    return attente;
                },
            .cleErreur = QStringLiteral("rdv_form_chargement_erreur")});
    colonne->addWidget(vue, 1);

    // m_formulaire stays null until the first data arrives, so the keys do nothing while loading;
    // a form that is already busy is not asked to save a second time.
    const auto sauver = [this] {
        if (m_formulaire && !m_formulaire->occupe())
            m_formulaire->enregistrer();
    };
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // bound.
    CarteRaccourcis raccourcis{
        {Activateur::touche(Qt::Key_Return, modificateurs::ctrl), sauver},
        {Activateur::touche(Qt::Key_Enter, modificateurs::ctrl), sauver},
    };
    auto *page = new RaccourcisPage(raccourcis, contenu);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    // The builder below keeps references and pointers to these values, not copies, and reads them
    // each time it runs. They are registered before demarrer.
    const auto &prestations = vue->suivre(prestationsProvider);
    const auto &equipe = vue->suivre(equipeProvider);
    const toolkit::AsyncValue<RendezVous> *rendezVous
        = m_arguments.id ? &vue->suivre(rendezVousProvider(*m_arguments.id)) : nullptr;
    // A proposed client counts for a new appointment alone: with both an id and a client, the
    // client is neither loaded nor passed to the form.
    const toolkit::AsyncValue<Client> *client = m_arguments.client && !m_arguments.id
        ? &vue->suivre(ficheClientProvider(*m_arguments.client))
        : nullptr;
    // The builder sets the title when there is data; this clears it in the other states, so that
    // no title stands over a loading or error display.
    connect(vue, &VueAsynchroneBase::affichageChange, this, [this, vue] {
        if (vue->affichage() != VueAsynchroneBase::Affichage::donnees)
            m_barre->setTitre(QString());
    });
    vue->demarrer([this, &prestations, &equipe, rendezVous, client](QWidget *precedent) -> QWidget * {
        DonneesFormulaireRdv donnees{
            .rendezVous = rendezVous ? std::optional(rendezVous->value()) : std::nullopt,
            .client = client ? std::optional(client->value()) : std::nullopt,
            .jour = m_arguments.jour,
            .heure = m_arguments.heure,
            .prestations = prestations.value(),
            .equipe = equipe.value(),
        };
        m_barre->setTitre(
            rendezVous ? QStringLiteral("Modifier le rendez-vous") : QStringLiteral("Nouveau rendez-vous"));
        // On a reload the same form receives the new data and is returned as it is, which keeps
        // m_formulaire and the displayed widget one and the same object.
        if (precedent) {
            m_formulaire->setDonnees(std::move(donnees));
            return precedent;
        }
        m_formulaire = new FormulaireRendezVous(m_conteneur, std::move(donnees));
        return m_formulaire;
    });
}
