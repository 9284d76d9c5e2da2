/*
 * Shows the form that creates or edits a service, and sends what was entered. The page follows the
 * services, finds the one asked for and builds the form, or keeps the form already there when the
 * list is read again. The form registers its fields with a Formulaire, which gets their rules, the
 * keys of the server's messages and the save button. On a click, the data is assembled from the
 * fields and handed over with the provider to refresh.
 */
#include "features/catalogue/presentation/prestation_formulaire_page.h"

#include "core/formatage.h"
#include "core/navigation/barre_page.h"
#include "core/routeur.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/champ_multiligne.h"
#include "core/ui/formulaire.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/bandeau_message.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/catalogue/presentation/widgets/formulaire_catalogue.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fc = formulaire_catalogue;

namespace {
const QString kRetourCatalogue = QStringLiteral("/catalogue");
} // namespace

PrestationFormulairePage::PrestationFormulairePage(
    toolkit::ProviderContainer &conteneur, std::optional<int> id, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("prestation_formulaire_page"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto *barre = new BarrePage(conteneur, {}, kRetourCatalogue, this);
    colonne->addWidget(barre);
    toolkit::WeakContainer c(conteneur);
    // The builder runs each time services arrive, so it captures the handle, the id and the bar by
    // value; the constructor's parameters are gone by then.
    auto *vue = new VueAsynchrone(
        conteneur, prestationsProvider,
        [c, id, barre](const std::vector<Prestation> &prestations, QWidget *precedent) -> QWidget * {
            std::optional<Prestation> trouvee;
            // Without an id the page is creating, and the search is skipped. The service found is
            // copied, so the form does not depend on the list it came from.
            if (id) {
                for (const Prestation &p : prestations)
                    if (p.id == *id) {
                        trouvee = p;
                        break;
                    }
                // An unknown id, or a service that vanished from a newer list, replaces the form;
                // the title is cleared because it may still show the old name.
                if (!trouvee) {
                    barre->setTitre({});
                    return fc::introuvable(QStringLiteral("Prestation introuvable."));
                }
            }
            // What was typed stays while the catalogue is read again.
            if (auto *formulaire = qobject_cast<FormulairePrestation *>(precedent))
                return formulaire;
            barre->setTitre(trouvee ? trouvee->nom : QStringLiteral("Nouvelle prestation"));
            return new FormulairePrestation(*c, trouvee);
        },
        {.messageErreur = QStringLiteral("Impossible de charger le catalogue."),
            .chargement = chargementCentre},
        this);
    // The bar is the context object, so the connection ends with it and the handler never touches
    // a deleted bar.
    connect(vue, &VueAsynchroneBase::affichageChange, barre, [vue, barre] {
        if (vue->affichage() != VueAsynchroneBase::Affichage::donnees)
            barre->setTitre({});
    });
    colonne->addWidget(vue, 1);
}

// Creates the fields, registers them, then fills them for an existing service. A new service
// starts with empty fields and has no archive switch.
FormulairePrestation::FormulairePrestation(
    toolkit::ProviderContainer &conteneur, std::optional<Prestation> prestation, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_prestation(std::move(prestation))
{
    setObjectName(QStringLiteral("prestation_formulaire"));
    QVBoxLayout *colonne = fc::colonne(this, QStringLiteral("Prestation"));
    QWidget *corps = colonne->parentWidget();

    // A message on the category, which the form does not edit, shows only as the banner's
    // Formulaire::messageCorrection.
    m_formulaire = new Formulaire(this, {.messagesHorsChampsAuBandeau = false});
    auto *bandeau = new BandeauMessage({}, {.erreur = true}, corps);
    bandeau->setObjectName(QStringLiteral("prestation_erreur"));
    colonne->addWidget(bandeau);
    m_formulaire->setBandeau(bandeau);

    m_nom = new ChampFormulaire(QStringLiteral("prestation_nom"), QStringLiteral("Nom"), corps);
    m_nom->saisie()->setPlaceholderText(QStringLiteral("Ex. Massage relaxant"));
    m_nom->setCleServeur(QStringLiteral("nom"));
    m_nom->setVerification([](const QString &v) -> std::optional<QString> {
        if (v.trimmed().isEmpty())
            return QStringLiteral("Ce champ est obligatoire.");
        return std::nullopt;
    });
    colonne->addWidget(m_nom);

    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(16);
    m_duree = new ChampFormulaire(QStringLiteral("prestation_duree"), QStringLiteral("Durée"), corps);
    m_duree->setSuffixe(QStringLiteral("min"));
    m_duree->saisie()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_duree->setCleServeur(QStringLiteral("duree_minutes"));
    m_duree->setVerification([](const QString &v) -> std::optional<QString> {
        // Text that is not a number is refused like one out of range: 5 and 600 pass, 4 and 601 do
        // not.
        const std::optional<int> n = fc::lireEntier(v);
        if (!n || *n < 5 || *n > 600)
            return QStringLiteral("Indiquez une durée en minutes (entre 5 et 600).");
        return std::nullopt;
    });
    rangee->addWidget(m_duree, 1, Qt::AlignTop);
    // Shares a row with the duration. Both are aligned to the top, so an error message under one
    // does not shift the other.
    m_prix = new ChampFormulaire(QStringLiteral("prestation_prix"), QStringLiteral("Prix"), corps);
    m_prix->setSuffixe(QStringLiteral("€"));
    m_prix->saisie()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_prix->setCleServeur(QStringLiteral("prix"));
    m_prix->setVerification([](const QString &v) -> std::optional<QString> {
        if (!lireMontant(v))
            return QStringLiteral("Indiquez un prix, par exemple 65 ou 65,50.");
        return std::nullopt;
    });
    rangee->addWidget(m_prix, 1, Qt::AlignTop);
    colonne->addLayout(rangee);

    m_description = new ChampMultiligne(
        QStringLiteral("prestation_description"), QStringLiteral("Description (facultatif)"), corps);
    colonne->addWidget(m_description);

    for (ChampFormulaire *champ : {m_nom, m_duree, m_prix})
        m_formulaire->ajouterChamp(champ);
    // The description is not a ChampFormulaire, so the form gets its server key and a function
    // that shows or clears its message. The QPointer keeps that function harmless once the field
    // is destroyed.
    QPointer<ChampMultiligne> description(m_description);
    m_formulaire->ajouterChamp(
        m_description, QStringLiteral("description"), [description](const std::optional<QString> &message) {
            if (description)
                description->setErreur(message);
        });
    // The keyboard's action moves from name to duration, price and description, in the order they
    // appear.
    connect(m_nom, &ChampFormulaire::actionClavier, this, [this] { m_duree->saisie()->setFocus(); });
    connect(m_duree, &ChampFormulaire::actionClavier, this, [this] { m_prix->saisie()->setFocus(); });
    connect(m_prix, &ChampFormulaire::actionClavier, this, [this] { m_description->saisie()->setFocus(); });

    // The archive switch exists only for a service already saved; it is disabled during a send so
    // that its state cannot change meanwhile.
    if (m_prestation) {
        m_nom->setTexte(m_prestation->nom);
        m_duree->setTexte(QString::number(m_prestation->dureeMinutes));
        m_prix->setTexte(montantPourSaisie(m_prestation->prix));
        m_description->setTexte(m_prestation->description.value_or(QString()));

        auto *aide = new Libelle(QStringLiteral("Désactivez pour archiver la prestation : elle reste dans "
                                                "l'historique mais n'est plus proposée."),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, corps);
        auto *active = new Interrupteur(corps);
        active->setChecked(m_prestation->isActive);
        colonne->addLayout(fc::ligneInterrupteur(QStringLiteral("prestation_active"),
            QStringLiteral("Proposée à la clientèle"), aide, active, corps));
        m_active = active;
        m_formulaire->desactiverPendantEnvoi(active);
    }

    m_enregistrer = fc::boutonEnregistrer(QStringLiteral("prestation_enregistrer"),
        m_prestation ? QStringLiteral("Enregistrer") : QStringLiteral("Créer la prestation"), corps);
    colonne->addWidget(m_enregistrer);
    m_formulaire->setBoutonEnvoi(m_enregistrer);
    connect(m_enregistrer, &QPushButton::clicked, this, &FormulairePrestation::enregistrer);
}

// Prepares what the send needs and lets soumettre decide when the lambda runs. The repository is
// held through a shared_ptr, and `page` becomes null if the form is destroyed before the end.
void FormulairePrestation::enregistrer()
{
    std::shared_ptr<PrestationsRepository> depot = m_conteneur.read(prestationsRepositoryProvider);
    toolkit::WeakContainer conteneur(m_conteneur);
    QPointer<QWidget> page(this);
    m_formulaire->soumettre([this, depot, conteneur, page] {
        const QString description = m_description->texte().trimmed();
        // The category has no field here, so the service's own is sent back unchanged; left out,
        // an edit would submit the service without it. A blank description becomes none, and a
        // form without the switch sends the service as active.
        DonneesPrestation donnees{
            .nom = m_nom->texte().trimmed(),
            .categorie = m_prestation ? m_prestation->categorie : std::nullopt,
            .description = description.isEmpty() ? std::nullopt : std::optional<QString>(description),
            .dureeMinutes = fc::lireEntier(m_duree->texte()).value_or(0),
            .prix = lireMontant(m_prix->texte()).value_or(0),
            .isActive = m_active ? m_active->isChecked() : true,
        };
        // With an id the existing service is updated; std::nullopt means a creation.
        return fc::envoyer(depot, m_prestation ? std::optional<int>(m_prestation->id) : std::nullopt,
            std::move(donnees), conteneur, &prestationsProvider, page);
    });
}
