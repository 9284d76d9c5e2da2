#include "features/rendez_vous/presentation/rendez_vous_formulaire_page.h"

#include "core/api/api_exception.h"
#include "core/navigation/barre_page.h"
#include "core/raccourcis/modificateurs.h"
#include "core/raccourcis/raccourcis_page.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/widgets/message_erreur.h"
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
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    m_barre = new BarrePage(conteneur, QString(), QStringLiteral("/agenda"));
    colonne->addWidget(m_barre);
    m_zone = new QVBoxLayout;
    m_zone->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(m_zone, 1);

    const auto sauver = [this] {
        if (m_formulaire && !m_formulaire->enCours())
            m_formulaire->enregistrer();
    };
    CarteRaccourcis raccourcis{
        {Activateur::touche(Qt::Key_Return, modificateurs::ctrl), sauver},
        {Activateur::touche(Qt::Key_Enter, modificateurs::ctrl), sauver},
    };
    auto *page = new RaccourcisPage(raccourcis, contenu);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    const auto suivre = [this](auto provider, auto &etat) {
        m_suivis.push_back(m_conteneur.watch(provider, this, [this, &etat](const auto &valeur) {
            etat = valeur;
            evaluer();
        }));
    };
    suivre(prestationsProvider, m_prestations);
    suivre(equipeProvider, m_equipe);
    if (m_arguments.id)
        suivre(rendezVousProvider(*m_arguments.id), m_rendezVous);
    if (m_arguments.client && !m_arguments.id)
        suivre(ficheClientProvider(*m_arguments.client), m_client);
    evaluer();
}

void RendezVousFormulairePage::evaluer()
{
    // Called by each watcher as it starts: wait until all of them are there.
    const size_t attendus = 2 + (m_arguments.id ? 1 : 0) + (m_arguments.client && !m_arguments.id ? 1 : 0);
    if (m_suivis.size() < attendus)
        return;
    const bool avecRdv = m_arguments.id.has_value();
    const bool avecClient = m_arguments.client && !avecRdv;

    // Once shown, the form stays: a reload that fails leaves what the user entered on screen.
    if (!m_formulaire) {
        std::exception_ptr erreur;
        if (m_prestations.hasError())
            erreur = m_prestations.error();
        else if (m_equipe.hasError())
            erreur = m_equipe.error();
        else if (avecRdv && m_rendezVous.hasError())
            erreur = m_rendezVous.error();
        else if (avecClient && m_client.hasError())
            erreur = m_client.error();
        if (erreur) {
            const QString message = texteErreur(erreur, QStringLiteral("Impossible de charger les données."));
            toolkit::WeakContainer c(m_conteneur);
            const Arguments a = m_arguments;
            auto *bloc = new MessageErreur(message, [c, a] {
                c->invalidate(prestationsProvider);
                c->invalidate(equipeProvider);
                if (a.id)
                    c->invalidate(rendezVousProvider(*a.id));
                else if (a.client)
                    c->invalidate(ficheClientProvider(*a.client));
            });
            bloc->setObjectName(QStringLiteral("rdv_form_chargement_erreur"));
            m_barre->setTitre(QString());
            montrer(bloc);
            return;
        }
    }
    const bool complet = m_prestations.hasValue() && m_equipe.hasValue() && (!avecRdv || m_rendezVous.hasValue())
        && (!avecClient || m_client.hasValue());
    if (!complet) {
        if (m_formulaire)
            return;
        auto *attente = new QWidget;
        attente->setObjectName(QStringLiteral("rdv_form_chargement"));
        auto *centre = new QVBoxLayout(attente);
        centre->addWidget(new IndicateurCirculaire(36), 0, Qt::AlignCenter);
        m_barre->setTitre(QString());
        montrer(attente);
        return;
    }
    DonneesFormulaireRdv donnees{
        .rendezVous = avecRdv ? std::optional(m_rendezVous.value()) : std::nullopt,
        .client = avecClient ? std::optional(m_client.value()) : std::nullopt,
        .jour = m_arguments.jour,
        .heure = m_arguments.heure,
        .prestations = m_prestations.value(),
        .equipe = m_equipe.value(),
    };
    if (m_formulaire) {
        m_formulaire->setDonnees(std::move(donnees));
        return;
    }
    m_formulaire = new FormulaireRendezVous(m_conteneur, std::move(donnees));
    m_barre->setTitre(avecRdv ? QStringLiteral("Modifier le rendez-vous") : QStringLiteral("Nouveau rendez-vous"));
    montrer(m_formulaire);
}

void RendezVousFormulairePage::montrer(QWidget *corps)
{
    if (m_corps) {
        m_corps->hide();
        m_corps->deleteLater();
    }
    m_corps = corps;
    m_zone->addWidget(corps, 1);
}
