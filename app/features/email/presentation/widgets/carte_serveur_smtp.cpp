/*
 * Builds the SMTP server form and runs its two requests, save and remove. The constructor fills
 * the fields from the configuration; after that actualiser changes only the status, the summary
 * and the hints, so a reload leaves the typed values alone. A save gathers the fields through
 * regles_email::serveur and submits them through the Formulaire, while a removal asks for
 * confirmation and handles its own errors. Both invalidate configurationEmailProvider on success,
 * and the page then calls actualiser with the new state. m_securite mirrors the selected segment
 * and must follow it, since the port rule needs the previous mode.
 */
#include "features/email/presentation/widgets/carte_serveur_smtp.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/boutons_segmentes.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/formulaire.h"
#include "core/ui/libelle.h"
#include "core/ui/puce.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/confirmer.h"
#include "features/email/data/email_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// cleServeur is the field's name in the JSON body, by which a refusal's messages find their way
// back to the right field. It must match the keys written by ServeurSmtp::toJson.
ChampFormulaire *champ(const QString &cle, const QString &libelle, const QString &cleServeur, int lignes = 0)
{
    auto *c = new ChampFormulaire(cle, libelle);
    c->setCleServeur(cleServeur);
    // Caps the height of the error text: 4 lines at a line spacing of 16 pixels give 64. With
    // lignes at 0 there is no cap.
    if (lignes > 0)
        c->messageErreur()->setMaximumHeight(c->messageErreur()->fontMetrics().lineSpacing() * lignes);
    return c;
}

} // namespace

CarteServeurSmtp::CarteServeurSmtp(
    toolkit::ProviderContainer &conteneur, const ConfigurationEmail &configuration, QWidget *parent)
    : CarteEtape(1, QStringLiteral("Serveur d'envoi (SMTP)"), parent)
    , m_conteneur(conteneur)
    , m_securite(configuration.securite.value_or(SecuriteSmtp::starttls))
{
    setObjectName(QStringLiteral("email_etape_1"));
    setRepliable(true);
    auto *contenu = new QWidget;
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);

    auto *explication = new Libelle(QStringLiteral(
        "Les emails aux clients (confirmations, rappels…) partent de votre propre adresse, par "
        "le serveur de votre messagerie. Choisissez votre fournisseur ou saisissez ses réglages."));
    explication->setWordWrap(true);
    colonne->addWidget(explication);
    m_verifie = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    m_verifie->setObjectName(QStringLiteral("email_verifie"));
    colonne->addWidget(m_verifie);

    auto *fournisseurs = new QWidget;
    auto *flux = new DispositionFlux(fournisseurs, 8, 8);
    flux->setContentsMargins(0, 0, 0, 0);
    for (const FournisseurSmtp &fournisseur : regles_email::fournisseurs()) {
        auto *puce = new Puce(fournisseur.nom);
        puce->setBasculeAutomatique(false);
        // The first word of the name, in lower case, ends the object name: "Outlook / Microsoft
        // 365" gives email_fournisseur_outlook. Two providers sharing a first word would share an
        // object name.
        puce->setObjectName(
            QStringLiteral("email_fournisseur_") + fournisseur.nom.section(u' ', 0, 0).toLower());
        // The lambda keeps a reference to the list's entry, not a copy; it stays valid because
        // fournisseurs() returns a static list.
        connect(puce, &Puce::clicked, this, [this, &fournisseur] { choisir(fournisseur); });
        flux->addWidget(puce);
    }
    colonne->addWidget(fournisseurs);
    m_aide = new BandeauMessage({}, {.ton = TonBandeau::info});
    m_aide->setObjectName(QStringLiteral("email_aide_fournisseur"));
    m_aide->hide();
    colonne->addWidget(m_aide);

    m_hote = champ(QStringLiteral("email_hote"), QStringLiteral("Serveur SMTP"), QStringLiteral("hote"), 4);
    m_hote->saisie()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    m_hote->saisie()->setPlaceholderText(QStringLiteral("smtp.exemple.fr"));
    m_hote->setTexte(configuration.hote.value_or(QString()));
    colonne->addWidget(m_hote);

    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(12);
    m_segments = new BoutonsSegmentes(false, false);
    m_segments->setObjectName(QStringLiteral("email_securite"));
    for (SecuriteSmtp securite : securite_smtp::toutes)
        m_segments->ajouter(securite_smtp::api(securite), securite_smtp::libelle(securite),
            QStringLiteral("email_securite_") + securite_smtp::api(securite));
    // Set before the signal is connected: changerSecurite uses m_port, which is not created until
    // further down.
    m_segments->setValeur(securite_smtp::api(m_securite));
    // A value that cannot be read as a mode counts as the current one, so a port already in the
    // field does not change.
    connect(m_segments, &BoutonsSegmentes::change, this,
        [this] { changerSecurite(securite_smtp::depuisApi(m_segments->valeur()).value_or(m_securite)); });
    m_port = champ(QStringLiteral("email_port"), QStringLiteral("Port"), QStringLiteral("port"));
    m_port->setFixedWidth(100);
    m_port->saisie()->setInputMethodHints(Qt::ImhDigitsOnly);
    // Accepts digits only, and also an empty field, which regles_email::serveur turns into port 0.
    m_port->saisie()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port->saisie()));
    m_port->setTexte(configuration.port ? QString::number(*configuration.port) : QString());
    // The segments stand level with the port's input, below its label.
    auto *placeSegments = new QVBoxLayout;
    const auto *libellePort = m_port->libelle();
    // The minimum height stands in for the real one, which is not known until the layout has run.
    const int hauteurSaisie = m_port->saisie()->minimumHeight();
    // With a label of 20, a spacing of 4, an input of 48 and segments of 40, the top margin is 20
    // + 4 + 4 = 28. The max keeps segments taller than the input from pulling the margin up into
    // the label.
    placeSegments->setContentsMargins(0,
        libellePort->sizeHint().height() + m_port->layout()->spacing()
            + std::max(0, (hauteurSaisie - m_segments->sizeHint().height()) / 2),
        0, 0);
    placeSegments->addWidget(m_segments);
    placeSegments->addStretch(1);
    ligne->addLayout(placeSegments);
    ligne->addWidget(m_port, 0, Qt::AlignTop);
    ligne->addStretch(1);
    colonne->addLayout(ligne);

    m_utilisateur = champ(
        QStringLiteral("email_utilisateur"), QStringLiteral("Identifiant"), QStringLiteral("utilisateur"));
    m_utilisateur->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_utilisateur->setAide(QStringLiteral("Le plus souvent, votre adresse email."));
    m_utilisateur->setTexte(configuration.utilisateur.value_or(QString()));
    colonne->addWidget(m_utilisateur);

    m_motDePasse = champ(
        QStringLiteral("email_mot_de_passe"), QStringLiteral("Mot de passe"), QStringLiteral("mot_de_passe"));
    m_motDePasse->setMasque(true);
    m_motDePasse->saisie()->setInputMethodHints(
        Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    colonne->addWidget(m_motDePasse);

    m_expediteur = champ(QStringLiteral("email_expediteur"), QStringLiteral("Adresse d'expédition"),
        QStringLiteral("expediteur"), 3);
    m_expediteur->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_expediteur->setAide(
        QStringLiteral("Vide : l'identifiant ci-dessus. Les clients répondent à l'email de l'entreprise."));
    m_expediteur->setTexte(configuration.expediteur.value_or(QString()));
    colonne->addWidget(m_expediteur);

    m_nomExpediteur = champ(QStringLiteral("email_nom_expediteur"), QStringLiteral("Nom affiché"),
        QStringLiteral("nom_expediteur"));
    m_nomExpediteur->setAide(QStringLiteral("Vide : le nom de l'institut."));
    m_nomExpediteur->setTexte(configuration.nomExpediteur.value_or(QString()));
    colonne->addWidget(m_nomExpediteur);

    auto *bandeau = new BandeauMessage({}, {.erreur = true});
    bandeau->setObjectName(QStringLiteral("email_erreur"));
    bandeau->hide();
    colonne->addWidget(bandeau);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_retirer = boutons::texte(QStringLiteral("Retirer"));
    m_retirer->setObjectName(QStringLiteral("email_retirer"));
    connect(m_retirer, &QPushButton::clicked, this, &CarteServeurSmtp::retirer);
    actions->addWidget(m_retirer);
    QPushButton *enregistrer
        = boutons::plein(QStringLiteral("Enregistrer et vérifier"), nullptr, glyphes::coche);
    enregistrer->setObjectName(QStringLiteral("email_enregistrer"));
    enregistrer->setMinimumHeight(48);
    connect(enregistrer, &QPushButton::clicked, this, &CarteServeurSmtp::enregistrer);
    actions->addWidget(enregistrer);
    colonne->addLayout(actions);
    ajouterContenu(contenu);

    const QList<ChampFormulaire *> champs
        = {m_hote, m_port, m_utilisateur, m_motDePasse, m_expediteur, m_nomExpediteur};
    // The callback holds plain pointers to the card's fields, so it tests this guarded pointer
    // before it touches them.
    QPointer<CarteServeurSmtp> carte(this);
    m_formulaire = new Formulaire(this,
        Formulaire::Options{
            .refus422 = Formulaire::Refus422::champsSeuls,
            // Any other refusal shows in the banner, and its field messages under the fields too.
            .refusParticulier =
                [carte, champs](const ApiException &refus) {
                    if (carte && refus.statut() != 422)
                        for (ChampFormulaire *c : champs)
                            c->setErreur(refus.erreur(c->cleServeur()));
                    return false;
                },
        });
    for (ChampFormulaire *c : champs)
        m_formulaire->ajouterChamp(c);
    m_formulaire->setBandeau(bandeau);
    m_formulaire->setBoutonEnvoi(enregistrer);
    // Keeps a removal from being started while a save is still under way.
    m_formulaire->desactiverPendantEnvoi(m_retirer);
    // Comes last because it writes to widgets created above, among them m_verifie, m_retirer and
    // the password field.
    actualiser(configuration);
}

// Runs at construction and again for each configuration loaded. It touches only what the back end
// decides; setting the host or the port here would overwrite an edit in progress whenever the
// provider reloads.
void CarteServeurSmtp::actualiser(const ConfigurationEmail &configuration)
{
    setFaite(configuration.configure);
    setResume(regles_email::resume(configuration));
    m_verifie->setText(configuration.verifieLe ? QStringLiteral("Connexion vérifiée le ")
                + formaterDateHeure(*configuration.verifieLe) + QLatin1Char('.')
                                               : QString());
    m_verifie->setVisible(configuration.verifieLe.has_value());
    m_retirer->setVisible(configuration.configure);
    // The hint follows the stored password, not the field, because an empty field means "keep it"
    // only when there is one to keep.
    m_motDePasse->setAide(configuration.motDePasseConfigure
            ? QStringLiteral("Laissez vide pour garder le mot de passe enregistré.")
            : QString());
}

void CarteServeurSmtp::choisir(const FournisseurSmtp &fournisseur)
{
    m_hote->setTexte(fournisseur.hote);
    // The mode is stored before the segments move, so that a change signal raised by setValeur
    // would find the old and new modes equal.
    m_securite = fournisseur.securite;
    m_segments->setValeur(securite_smtp::api(m_securite));
    // Unlike a change of mode by hand, a preset replaces even a port the user typed: picking OVH
    // gives ssl0.ovh.net, SSL/TLS and 465, and hides the help banner since that entry has none.
    // Login, password and sender stay as they are.
    m_port->setTexte(QString::number(securite_smtp::portParDefaut(m_securite)));
    m_aide->setMessage(fournisseur.aide.value_or(QString()));
    m_aide->setVisible(fournisseur.aide.has_value());
}

void CarteServeurSmtp::changerSecurite(SecuriteSmtp nouvelle)
{
    // Must come before the assignment below: once m_securite holds the new mode, the old default
    // can no longer be recognised and 587 would stay in the field after a switch to SSL/TLS.
    m_port->setTexte(regles_email::portApresChangement(m_port->texte(), m_securite, nouvelle));
    m_securite = nouvelle;
}

void CarteServeurSmtp::enregistrer()
{
    // The values are taken when the button is clicked, so edits made while the request runs are
    // not part of this save.
    const ServeurSmtp serveur = regles_email::serveur({
        .hote = m_hote->texte(),
        .port = m_port->texte(),
        .securite = m_securite,
        .utilisateur = m_utilisateur->texte(),
        .motDePasse = m_motDePasse->texte(),
        .expediteur = m_expediteur->texte(),
        .nomExpediteur = m_nomExpediteur->texte(),
    });
    toolkit::WeakContainer c(m_conteneur);
    QPointer<CarteServeurSmtp> carte(this);
    m_formulaire->soumettre([c, carte, serveur]() -> QCoro::Task<> {
        const std::shared_ptr<EmailRepository> depot = c->read(emailRepositoryProvider);
        // An exception here skips everything below: the password stays in its field for another
        // try, and the configuration is not reloaded.
        co_await depot->enregistrer(serveur);
        // The card may have been closed during the wait. Emptying the field also means that the
        // next save leaves the password out, which keeps the one just stored.
        if (carte)
            carte->m_motDePasse->setTexte(QString());
        // Not tied to the card: the configuration has changed on the back end even if the page is
        // gone.
        c->invalidate(configurationEmailProvider);
        if (carte)
            annoncer(carte, QStringLiteral("Connexion vérifiée : les emails partiront par ce serveur."),
                {.ton = TonAnnonce::succes});
    });
}

// Asks first, then removes the server and reloads the configuration. The typed values remain in
// the form afterwards, while actualiser hides the remove button and the page drops the test card.
void CarteServeurSmtp::retirer()
{
    toolkit::WeakContainer c(m_conteneur);
    toolkit::launch(this, [c](QPointer<CarteServeurSmtp> carte) -> QCoro::Task<> {
        // Named before the wait: a temporary aggregate does not survive it with every compiler.
        OptionsConfirmer options{.message
            = QStringLiteral("Les messages aux clients ne partiront plus par email (les SMS continuent)."),
            .libelleRetour = QStringLiteral("Annuler"),
            .cle = QStringLiteral("email_confirmer_retirer")};
        const bool oui = co_await confirmer(
            carte, QStringLiteral("Retirer"), QStringLiteral("Retirer le serveur d’envoi ?"), options);
        // If the card disappeared while the question was open, nothing is removed, even after a
        // yes.
        if (!oui || !carte)
            co_return;
        // Stays empty on success. The handlers only record the text, so the card is tested in one
        // place, after the wait.
        QString echec;
        try {
            co_await c->read(emailRepositoryProvider)->supprimer();
            // Reached only when the removal succeeded; a refusal leaves the shown state as it was.
            c->invalidate(configurationEmailProvider);
        } catch (const ApiException &refus) {
            echec = refus.message();
        } catch (...) {
            // Failures other than an ApiException carry no text meant for the user, so the form's
            // general message is used.
            echec = Formulaire::messageGenerique;
        }
        // The removal does not go through soumettre, so its error is handed to the form
        // explicitly.
        if (carte && !echec.isEmpty())
            carte->m_formulaire->setErreur(echec);
    });
}
