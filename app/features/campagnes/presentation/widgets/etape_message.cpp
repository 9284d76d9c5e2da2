/*
 * Builds the form where a campaign gets its name, channels and texts, and keeps it in step with
 * the shared state. A click on a channel chip only calls setCanaux; the state's signal then leads
 * back to actualiserCanaux, which updates the chips and shows or hides the sections. The
 * constructor hands its four editors to the state before it creates the compact preview that is
 * given this state. Messages of a refused save are read from the state when a field is checked, or
 * through validerTextes for the two long texts.
 */
#include "features/campagnes/presentation/widgets/etape_message.h"

#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/champ_multiligne.h"
#include "core/ui/cible_variables.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/puce.h"
#include "core/ui/texte_brut.h"
#include "features/campagnes/presentation/widgets/apercus_campagne.h"
#include "features/campagnes/presentation/widgets/etat_assistant_campagne.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

Libelle *titre(const QString &texte, QWidget *parent)
{
    return new Libelle(texte, StyleTexte::titleMedium, nullptr, parent);
}

Libelle *petitMessage(const QString &texte, QWidget *parent)
{
    auto *libelle = new Libelle(texte, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, parent);
    libelle->setWordWrap(true);
    return libelle;
}

// Margins and spacing are zero, so the gaps in this step come only from the addSpacing calls
// beside the widgets.
QVBoxLayout *section(QWidget *widget)
{
    auto *colonne = new QVBoxLayout(widget);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    return colonne;
}

} // namespace

EtapeMessage::EtapeMessage(EtatAssistantCampagne &etat, const QString &nom, const QString &sujet,
    const QString &emailTexte, const QString &smsTexte, QWidget *parent)
    : QWidget(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("campagne_etape_message"));
    auto *colonne = section(this);

    m_nom = new ChampFormulaire(QStringLiteral("campagne_nom"), QStringLiteral("Nom de la campagne"), this);
    m_nom->setAide(QStringLiteral("Pour vous retrouver : les clients ne le voient pas."));
    m_nom->setCleServeur(QStringLiteral("nom"));
    m_nom->setTexte(nom);
    // A blank name is refused first, so "   " gives the local message even when the state also
    // holds one for "nom". The state's message shows once something is typed, and an empty
    // optional means the name is accepted.
    m_nom->setVerification([this](const QString &valeur) -> std::optional<QString> {
        if (valeur.trimmed().isEmpty())
            return QStringLiteral("Donnez un nom à la campagne.");
        return m_etat.erreur(QStringLiteral("nom"));
    });
    colonne->addWidget(m_nom);

    colonne->addSpacing(24);
    colonne->addWidget(titre(QStringLiteral("Canaux"), this));
    colonne->addSpacing(8);
    auto *canaux = new QHBoxLayout;
    canaux->setSpacing(8);
    m_puceEmail = new Puce(QStringLiteral("Email"), true, glyphes::enveloppe, this);
    m_puceEmail->setObjectName(QStringLiteral("campagne_canal_email"));
    m_puceSms = new Puce(QStringLiteral("SMS"), true, glyphes::sms, this);
    m_puceSms->setObjectName(QStringLiteral("campagne_canal_sms"));
    for (Puce *puce : {m_puceEmail, m_puceSms}) {
        // The shared state decides which chip is checked, and actualiserCanaux sets the mark once
        // the state has changed.
        puce->setBasculeAutomatique(false);
        canaux->addWidget(puce);
    }
    canaux->addStretch(1);
    colonne->addLayout(canaux);
    // Each chip flips its own channel and passes the other as it stands: with the email on and the
    // SMS off, a click on the SMS chip calls setCanaux(true, true). Both may end up off, which
    // hides every text section.
    connect(m_puceEmail, &Puce::clicked, this, [this] { m_etat.setCanaux(!m_etat.email(), m_etat.sms()); });
    connect(m_puceSms, &Puce::clicked, this, [this] { m_etat.setCanaux(m_etat.email(), !m_etat.sms()); });
    const ConfigurationCampagnes &configuration = etat.configuration();
    QStringList manquants;
    if (!configuration.emailConfigure)
        manquants.append(QStringLiteral("L'envoi des emails n'est pas configuré (Réglages → Envoi des emails)."));
    if (!configuration.smsConfigure)
        manquants.append(QStringLiteral("La passerelle SMS n'est pas configurée (Réglages → Passerelle SMS)."));
    // With both channels missing, the label holds two lines; with none missing, its text is empty
    // and it is hidden below so that it takes no room.
    m_nonConfigures = petitMessage(manquants.join(QLatin1Char('\n')), this);
    m_nonConfigures->setObjectName(QStringLiteral("campagne_canaux_non_configures"));
    colonne->addSpacing(4);
    colonne->addWidget(m_nonConfigures);
    m_nonConfigures->setVisible(!manquants.isEmpty());

    m_sectionEmail = new QWidget(this);
    auto *email = section(m_sectionEmail);
    email->addSpacing(24);
    email->addWidget(titre(QStringLiteral("Email"), m_sectionEmail));
    email->addSpacing(8);
    m_sujet = new ChampFormulaire(QStringLiteral("campagne_sujet"), QStringLiteral("Objet de l'email"), m_sectionEmail);
    m_sujet->setCleServeur(QStringLiteral("sujet"));
    m_sujet->setTexte(sujet);
    // The typed value is not looked at here; only a message the state holds for "sujet" counts.
    m_sujet->setVerification([this](const QString &) { return m_etat.erreur(QStringLiteral("sujet")); });
    email->addWidget(m_sujet);
    email->addSpacing(12);
    m_emailTexte = new ChampMultiligne(
        QStringLiteral("campagne_email_texte"), QStringLiteral("Texte de l'email"), m_sectionEmail);
    m_emailTexte->setLignes(5, 14);
    m_emailTexte->setTexte(emailTexte);
    email->addWidget(m_emailTexte);
    email->addSpacing(4);
    email->addWidget(
        petitMessage(QStringLiteral("Un lien « Ne plus recevoir nos offres » est ajouté en bas de chaque email."),
            m_sectionEmail));
    colonne->addWidget(m_sectionEmail);

    m_sectionSms = new QWidget(this);
    auto *sms = section(m_sectionSms);
    sms->addSpacing(24);
    sms->addWidget(titre(QStringLiteral("SMS"), m_sectionSms));
    sms->addSpacing(8);
    m_smsTexte = new ChampMultiligne(QStringLiteral("campagne_sms_texte"), QStringLiteral("Texte du SMS"), m_sectionSms);
    m_smsTexte->setLignes(2, 6);
    m_smsTexte->setTexte(smsTexte);
    sms->addWidget(m_smsTexte);
    colonne->addWidget(m_sectionSms);

    // The state keeps these as QPointers, which turn null if an editor is destroyed. They must be
    // set before any widget that looks for the editors in the state is created, such as the
    // preview just below.
    etat.nom = m_nom->saisie();
    etat.sujet = m_sujet->saisie();
    etat.emailTexte = m_emailTexte->saisie();
    etat.smsTexte = m_smsTexte->saisie();

    // As a child of the SMS section it disappears with that channel, whatever actualiserLargeur
    // decides for the window's width.
    m_apercuCompact = new ApercuSmsCampagne(etat, false, m_sectionSms);
    m_apercuCompact->setObjectName(QStringLiteral("campagne_apercu_compact"));
    sms->addSpacing(8);
    sms->addWidget(m_apercuCompact);

    m_sectionVariables = new QWidget(this);
    auto *variables = section(m_sectionVariables);
    variables->addSpacing(12);
    variables->addWidget(petitMessage(QStringLiteral("Variables (touchez pour l'insérer au curseur)"), m_sectionVariables));
    variables->addSpacing(4);
    auto *puces = new QWidget(m_sectionVariables);
    auto *flux = new DispositionFlux(puces, 6, 6);
    flux->setContentsMargins(0, 0, 0, 0);
    for (const VariableModele &variable : configuration.variables) {
        auto *puce = new Puce(QStringLiteral("{") + variable.cle + QStringLiteral("}"), false, 0, puces);
        puce->setObjectName(QStringLiteral("campagne_variable_") + variable.cle);
        // These chips act as plain buttons, so a click must not leave one looking selected.
        puce->setCheckable(false);
        texte_brut::setInfobulle(puce, variable.description);
        // The click handler keeps its own copy of the key, as it runs long after this loop. A key
        // "abc" gives the chip "{abc}", and a click inserts that same text.
        const QString cle = variable.cle;
        connect(puce, &QAbstractButton::clicked, this, [this, cle] { insererVariable(cle); });
        flux->addWidget(puce);
    }
    variables->addWidget(puces);
    colonne->addWidget(m_sectionVariables);
    colonne->addStretch(1);

    // Created once all three editors exist, since it receives them directly; insererVariable
    // writes through it.
    m_variables = new CibleVariables({m_emailTexte->saisie(), m_sujet->saisie(), m_smsTexte->saisie()}, this);

    connect(&etat, &EtatAssistantCampagne::canauxChanges, this, &EtapeMessage::actualiserCanaux);
    m_largeur = new LargeurFenetre(this);
    connect(m_largeur, &LargeurFenetre::changee, this, &EtapeMessage::actualiserLargeur);
    // The signals only tell of later changes, so both methods run once here to give the first
    // display its right state.
    actualiserCanaux();
    actualiserLargeur();
}

// The state sends no signal when its messages are replaced, so this must be called after
// setErreurs. A key without a message passes an empty optional to its field, and both fields are
// updated before the result is read, so two errors can show together.
bool EtapeMessage::validerTextes()
{
    m_emailTexte->setErreur(m_etat.erreur(QStringLiteral("email_texte")));
    m_smsTexte->setErreur(m_etat.erreur(QStringLiteral("sms_texte")));
    return !m_emailTexte->erreur() && !m_smsTexte->erreur();
}

void EtapeMessage::insererVariable(const QString &cle)
{
    // With the email off, the subject and email editors are hidden, so the SMS editor takes the
    // focus unless one of the three already has it. This comes before the insertion so that the
    // variable has a visible field to go to.
    if (!m_etat.email()) {
        const bool focus = m_sujet->saisie()->hasFocus() || m_emailTexte->saisie()->hasFocus()
            || m_smsTexte->saisie()->hasFocus();
        if (!focus)
            m_smsTexte->saisie()->setFocus(Qt::OtherFocusReason);
    }
    m_variables->inserer(QStringLiteral("{") + cle + QStringLiteral("}"));
}

void EtapeMessage::actualiserCanaux()
{
    const ConfigurationCampagnes &configuration = m_etat.configuration();
    m_puceEmail->setChecked(m_etat.email());
    m_puceSms->setChecked(m_etat.sms());
    // A channel not set up can still be turned off, never on again.
    m_puceEmail->setEnabled(configuration.emailConfigure || m_etat.email());
    m_puceSms->setEnabled(configuration.smsConfigure || m_etat.sms());
    // Sections are only hidden, never rebuilt, so a channel turned off and on again finds its text
    // as it was. The variables stay as long as one channel is on.
    m_sectionEmail->setVisible(m_etat.email());
    m_sectionSms->setVisible(m_etat.sms());
    m_sectionVariables->setVisible(m_etat.email() || m_etat.sms());
}

void EtapeMessage::actualiserLargeur()
{
    // The limit itself counts as wide: the preview shows at 719 and is hidden at 720.
    m_apercuCompact->setVisible(m_largeur->largeur() < 720);
}
