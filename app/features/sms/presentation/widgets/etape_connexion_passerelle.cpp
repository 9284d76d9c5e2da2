/*
 * Lets the user enter the gateway connection, saves it through the repository and announces
 * success. The constructor fills the address, identifier and SIM from the first configuration;
 * later ones pass through actualiser, which touches only the done mark, the summary and the
 * secret's hint. A click runs enregistrer, which takes a snapshot of the fields and hands a
 * coroutine to the form. Once saved, two providers are invalidated so that the configuration and
 * the phone's state are read afresh.
 */
#include "features/sms/presentation/widgets/etape_connexion_passerelle.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/ui/libelle.h"
#include "core/ui/liste_deroulante.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "features/sms/data/sms_repository.h"
#include "features/sms/domain/textes_sms.h"

#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The gateway app's API identifiers begin with it.
const QString kPrefixeIdentifiant = QStringLiteral("trv_");

ChampFormulaire *champ(const QString &cle, const QString &libelle, const QString &cleServeur)
{
    auto *c = new ChampFormulaire(cle, libelle);
    c->setCleServeur(cleServeur);
    // Caps an error message at three text lines, so that a long one can't stretch the card
    // further.
    c->messageErreur()->setMaximumHeight(c->messageErreur()->fontMetrics().lineSpacing() * 3);
    return c;
}

} // namespace

EtapeConnexionPasserelle::EtapeConnexionPasserelle(
    toolkit::ProviderContainer &conteneur, const ConfigurationPasserelle &configuration, QWidget *parent)
    : CarteEtape(2, QStringLiteral("Se connecter à la passerelle"), parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("sms_etape_2"));
    setRepliable(true);
    auto *contenu = new QWidget;
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);

    m_url = champ(
        QStringLiteral("sms_url"), QStringLiteral("Adresse Tailscale du téléphone"), QStringLiteral("url"));
    m_url->saisie()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    m_url->saisie()->setPlaceholderText(QStringLiteral("100.x.x.x"));
    m_url->setAide(
        QStringLiteral("Onglet API → Adresses d'accès, « Tunnel privé » (le port 8080 est ajouté seul)."));
    m_url->setTexte(configuration.url.value_or(QString()));
    colonne->addWidget(m_url);

    m_clientId = champ(
        QStringLiteral("sms_client_id"), QStringLiteral("Identifiant d'API"), QStringLiteral("client_id"));
    // The prefix is only a hint in the placeholder; enregistrer doesn't check that the identifier
    // begins with it.
    m_clientId->saisie()->setPlaceholderText(kPrefixeIdentifiant + QStringLiteral("…"));
    m_clientId->setTexte(configuration.clientId.value_or(QString()));
    colonne->addWidget(m_clientId);

    m_secret = champ(
        QStringLiteral("sms_client_secret"), QStringLiteral("Secret d'API"), QStringLiteral("client_secret"));
    m_secret->setMasque(true);
    m_secret->saisie()->setInputMethodHints(
        Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    colonne->addWidget(m_secret);

    auto *sim = new QWidget;
    sim->setObjectName(QStringLiteral("sms_sim_champ"));
    auto *colonneSim = new QVBoxLayout(sim);
    colonneSim->setContentsMargins(0, 0, 0, 0);
    colonneSim->setSpacing(6);
    auto *libelleSim
        = new Libelle(QStringLiteral("Carte SIM"), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    libelleSim->setStyleTexte(
        StyleTexte::bodyMedium, typographie::definition(StyleTexte::bodyMedium).taille, 600);
    colonneSim->addWidget(libelleSim);
    m_sim = new ListeDeroulante;
    m_sim->setObjectName(QStringLiteral("sms_sim"));
    m_sim->setAccessibleName(QStringLiteral("Carte SIM"));
    m_sim->setMinimumHeight(48);
    m_sim->setMaximumWidth(360);
    // The invalid QVariant stands for no slot, so enregistrer can tell the phone's own choice from
    // SIM 1, whose slot is 0.
    m_sim->addItem(QStringLiteral("Celle choisie sur le téléphone"), QVariant());
    m_sim->addItem(QStringLiteral("SIM 1"), 0);
    m_sim->addItem(QStringLiteral("SIM 2"), 1);
    // Slot 1 is found at index 2. A slot missing from the list gives -1, which max turns into 0,
    // the phone's own choice, rather than an empty selection.
    m_sim->setCurrentIndex(configuration.simSlot ? std::max(m_sim->findData(*configuration.simSlot), 0) : 0);
    libelleSim->setBuddy(m_sim);
    colonneSim->addWidget(m_sim);
    colonne->addWidget(sim);

    auto *bandeau = new BandeauMessage({}, {.erreur = true});
    bandeau->setObjectName(QStringLiteral("sms_erreur"));
    bandeau->hide();
    colonne->addWidget(bandeau);

    m_bouton = boutons::plein(QStringLiteral("Enregistrer et vérifier"), nullptr, glyphes::coche);
    m_bouton->setObjectName(QStringLiteral("sms_enregistrer"));
    m_bouton->setMinimumHeight(48);
    colonne->addWidget(m_bouton, 0, Qt::AlignRight);
    ajouterContenu(contenu);

    QPointer<EtapeConnexionPasserelle> etape(this);
    m_formulaire = new Formulaire(this,
        Formulaire::Options{
            .refus422 = Formulaire::Refus422::champsSeuls,
            // Any other refusal shows in the banner, and its field messages under the fields too.
            .refusParticulier =
                [etape](const ApiException &refus) {
                    // A 422 is left to the form's own setting above; for other statuses the three
                    // fields get whatever the refusal holds under their server key.
                    if (etape && refus.statut() != 422)
                        for (ChampFormulaire *c : {etape->m_url, etape->m_clientId, etape->m_secret})
                            c->setErreur(refus.erreur(c->cleServeur()));
                    return false;
                },
        });
    for (ChampFormulaire *c : {m_url, m_clientId, m_secret})
        m_formulaire->ajouterChamp(c);
    m_formulaire->setBandeau(bandeau);
    m_formulaire->setBoutonEnvoi(m_bouton);
    connect(m_bouton, &QPushButton::clicked, this, &EtapeConnexionPasserelle::enregistrer);
    // Comes last because it writes to m_secret and so needs the fields built.
    actualiser(configuration);
}

// Runs for each configuration the page receives. It must not write to the address, identifier or
// SIM, or a reload would erase what the user is typing.
void EtapeConnexionPasserelle::actualiser(const ConfigurationPasserelle &configuration)
{
    setFaite(configuration.configuree);
    setResume(textes_sms::resumeConnexion(configuration));
    m_secret->setAide(configuration.secretConfigure
            ? QStringLiteral("Laissez vide pour garder le secret enregistré.")
            : QString());
}

void EtapeConnexionPasserelle::enregistrer()
{
    ConnexionPasserelle connexion;
    connexion.url = m_url->texte().trimmed();
    connexion.clientId = m_clientId->texte().trimmed();
    // An empty secret is left out of the body: the stored one stays.
    connexion.clientSecret = m_secret->texte().trimmed();
    const QVariant sim = m_sim->currentData();
    // SIM 1 sends 0 and SIM 2 sends 1; the first entry sends no slot.
    connexion.simSlot = sim.isValid() ? std::optional(sim.toInt()) : std::nullopt;
    toolkit::WeakContainer c(m_conteneur);
    QPointer<EtapeConnexionPasserelle> etape(this);
    // The values are copied before the wait, so later typing doesn't change the request. The
    // captures live in the closure rather than in the coroutine frame, so soumettre has to keep
    // the closure until the task ends.
    m_formulaire->soumettre([c, etape, connexion]() -> QCoro::Task<> {
        const std::shared_ptr<SmsRepository> depot = c->read(smsRepositoryProvider);
        // If saving throws, the rest is skipped: the secret stays in its field for another try,
        // and nothing is reloaded.
        const ConfigurationPasserelle stockee = co_await depot->enregistrer(connexion);
        if (etape)
            etape->m_secret->setTexte(QString());
        // Done even if the step is gone: the first call renews the configuration the page shows,
        // the second the phone's state in step 4.
        c->invalidate(configurationPasserelleProvider);
        c->invalidate(etatPasserelleProvider);
        // The wording comes from the record the save returned, without waiting for the reload.
        if (etape)
            annoncer(etape, textes_sms::passerelleVerifiee(stockee), {.ton = TonAnnonce::succes});
    });
}
