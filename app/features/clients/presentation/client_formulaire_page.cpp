/*
 * Creates a client or changes an existing one through a single form, in which an empty m_client
 * means a new client. The page builds the form at once for a new client, or after
 * ficheClientProvider has delivered the record, and the form keeps its own copy. Saving goes from
 * the button or the shortcut to enregistrer, which gathers the fields and hands m_formulaire a
 * call to envoyer; that sends them, invalidates what became stale and navigates. The constructor's
 * steps are ordered: m_formulaire and the fields must exist before lierChamps, and every widget
 * before the first disposer.
 */
#include "features/clients/presentation/client_formulaire_page.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/navigation/barre_page.h"
#include "core/raccourcis/modificateurs.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/carte.h"
#include "core/ui/centrage.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/interrupteur.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_actions_collante.h"
#include "core/widgets/touche.h"
#include "features/auth/domain/valider_email.h"
#include "features/clients/data/clients_repository.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "features/clients/domain/textes_clients.h"
#include "core/ui/champ_multiligne.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

std::optional<QString> texteOuRien(const QString &texte)
{
    // Blank text counts as absent, so a field holding only spaces is sent as null rather than as
    // an empty string.
    const QString t = texte.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

std::optional<QString> obligatoire(const QString &valeur)
{
    // Spaces alone do not pass, in line with enregistrer, which trims the names and would send an
    // empty one.
    if (valeur.trimmed().isEmpty())
        return QStringLiteral("Ce champ est obligatoire.");
    return std::nullopt;
}

// Creates when id is absent, modifies otherwise. Everything comes in by value and the page through
// a QPointer, so the request can finish after the page has closed. An exception from the
// repository skips the invalidations and the navigation and reaches whoever awaits the task.
QCoro::Task<> envoyer(toolkit::WeakContainer conteneur, std::optional<int> id, DonneesClient donnees,
    QPointer<QWidget> page)
{
    std::shared_ptr<ClientsRepository> depot = conteneur->read(clientsRepositoryProvider);
    if (!id) {
        // The answer is needed for the id, which is not known before the back end has created the
        // client.
        const Client cree = co_await depot->creer(donnees);
        conteneur->invalidate(listeClientsProvider);
        // Replacing rather than pushing puts the new record in the form's place, so going back
        // does not reopen a form already sent.
        if (page)
            conteneur->read(routerProvider)->replace(QStringLiteral("/clients/%1").arg(cree.id));
        co_return;
    }
    co_await depot->modifier(*id, donnees);
    // Both invalidations precede the page check: the change has been made whether or not the page
    // still exists.
    conteneur->invalidate(listeClientsProvider);
    conteneur->invalidate(ficheClientProvider(*id));
    if (!page)
        co_return;
    const std::shared_ptr<toolkit::router::Router> routeur = conteneur->read(routerProvider);
    // Without a page beneath the form there is nothing to pop to, so the record is opened instead.
    if (routeur->canPop())
        routeur->pop();
    else
        routeur->go(QStringLiteral("/clients/%1").arg(*id));
}

// A switch of the offers card, with its label before it.
Interrupteur *interrupteur(QVBoxLayout *colonne, QWidget *parent, const QString &cle, const QString &libelle, bool valeur)
{
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(16);
    auto *texte = new Libelle(libelle, StyleTexte::bodyLarge, nullptr, parent);
    texte->setWordWrap(true);
    rangee->addWidget(texte, 1);
    auto *bouton = new Interrupteur(parent);
    bouton->setObjectName(cle);
    // The visible label is a separate widget, so the switch needs the name itself for screen
    // readers.
    bouton->setAccessibleName(libelle);
    bouton->setChecked(valeur);
    rangee->addWidget(bouton, 0, Qt::AlignVCenter);
    colonne->addLayout(rangee);
    return bouton;
}

} // namespace

ClientFormulairePage::ClientFormulairePage(
    toolkit::ProviderContainer &conteneur, std::optional<int> id, std::optional<QString> recherche, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("client_formulaire_page"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // The title starts empty because, for an existing client, the name is known only once the
    // record has been read.
    auto *barre = new BarrePage(conteneur, {}, {}, this);
    colonne->addWidget(barre);
    // A new client has nothing to load, so the form goes in directly. The search text serves this
    // case alone, to prefill the names.
    if (!id) {
        barre->setTitre(QStringLiteral("Nouveau client"));
        colonne->addWidget(new FormulaireClient(conteneur, std::nullopt, recherche, this), 1);
        return;
    }
    toolkit::WeakContainer c(conteneur);
    auto *vue = new VueAsynchrone(
        conteneur, ficheClientProvider(*id),
        [c, barre](const Client &client, QWidget *precedent) -> QWidget * {
            // What was typed stays while the record is read again.
            if (auto *formulaire = qobject_cast<FormulaireClient *>(precedent))
                return formulaire;
            // Title and fields are set only when a form is built, so a record read again under a
            // standing form changes neither.
            barre->setTitre(QStringLiteral("Modifier ") + client.nomComplet());
            return new FormulaireClient(*c, client, std::nullopt);
        },
        {.messageErreur = QStringLiteral("Impossible de charger la fiche."), .chargement = chargementCentre},
        this);
    // Without this, the client's name would stay in the title above a loading or error display.
    connect(vue, &VueAsynchroneBase::affichageChange, barre, [vue, barre] {
        if (vue->affichage() != VueAsynchroneBase::Affichage::donnees)
            barre->setTitre({});
    });
    colonne->addWidget(vue, 1);
}

FormulaireClient::FormulaireClient(toolkit::ProviderContainer &conteneur, std::optional<Client> client,
    const std::optional<QString> &recherche, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_client(std::move(client))
{
    setObjectName(QStringLiteral("client_formulaire"));
    auto *exterieur = new QVBoxLayout(this);
    exterieur->setContentsMargins(0, 0, 0, 0);
    exterieur->setSpacing(0);
    QWidget *corps = creerDefilement(exterieur);
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(16);
    // Comes first so that the error banner stands above the fields, and because lierChamps and
    // creerActions use m_formulaire.
    creerFormulaire(corps, colonne);
    creerChamps(corps, colonne, recherche);
    creerOffres(corps, colonne);
    lierChamps();
    // The actions go into the outer layout, not the scrolled column, so the save button stays in
    // sight however long the form is.
    creerActions(exterieur);

    auto *raccourci = new QShortcut(QKeySequence(QKeyCombination(modificateurs::ctrl, Qt::Key_S)), this);
    // The shortcut answers only while the focus is inside the form, so the same keys pressed
    // elsewhere in the window do not save it.
    raccourci->setContext(Qt::WidgetWithChildrenShortcut);
    connect(raccourci, &QShortcut::activated, this, &FormulaireClient::enregistrer);

    m_largeur = new LargeurFenetre(this);
    connect(m_largeur, &LargeurFenetre::changee, this, &FormulaireClient::disposer);
    // The first arrangement is made here rather than left to a later width change.
    disposer();
}

// Returns the inner widget that receives the fields, not the scroll area around it.
QWidget *FormulaireClient::creerDefilement(QVBoxLayout *exterieur)
{
    auto *zone = new QScrollArea(this);
    zone->setObjectName(QStringLiteral("client_formulaire_defilement"));
    zone->setAccessibleName(QStringLiteral("Fiche du client"));
    zone->setFrameShape(QFrame::NoFrame);
    zone->setWidgetResizable(true);
    zone->viewport()->setAutoFillBackground(false);
    exterieur->addWidget(zone, 1);
    // Created without a parent: setWidget below gives it to the scroll area, which then owns it.
    auto *contenu = new QWidget;
    contenu->setAutoFillBackground(false);
    auto *page = new QVBoxLayout(contenu);
    page->setContentsMargins(16, 16, 16, 16);
    auto *corps = new QWidget(contenu);
    // creerActions uses the same 600 for its row; the two must change together to keep the button
    // in line with the fields.
    page->addLayout(centrer(corps, 600));
    // The stretch takes the spare height, so a form shorter than the window stays at the top.
    page->addStretch(1);
    zone->setWidget(contenu);
    return corps;
}

void FormulaireClient::creerFormulaire(QWidget *corps, QVBoxLayout *colonne)
{
    // The callback reads the field pointers through this when a refusal arrives, which is why it
    // can be set up before creerChamps has made the fields.
    m_formulaire = new Formulaire(this,
        Formulaire::Options{
            .refusParticulier =
                [this](const ApiException &refus) {
                    // The remarks are a field of several lines, which the form's own 422 does not know.
                    for (ChampFormulaire *champ : {m_prenom, m_nom, m_telephone, m_email})
                        champ->setErreur(refus.erreur(champ->cleServeur()));
                    m_remarques->setErreur(refus.erreur(QStringLiteral("remarques")));
                    // A 422 has its details beside the fields, so the banner gets the general
                    // correction message; other statuses show the refusal's own message.
                    m_formulaire->setErreur(refus.statut() == 422 ? Formulaire::messageCorrection : refus.message());
                    return true;
                },
        });
    auto *bandeau = new BandeauMessage({}, {.erreur = true}, corps);
    bandeau->setObjectName(QStringLiteral("client_erreur"));
    bandeau->hide();
    m_formulaire->setBandeau(bandeau);
    colonne->addWidget(bandeau);
}

void FormulaireClient::creerChamps(
    QWidget *corps, QVBoxLayout *colonne, const std::optional<QString> &recherche)
{
    // A search for "anne du bois" prefills "anne" as first name and "du bois" as last name.
    // value(0) and mid(1) give empty results when there are too few words, so an absent search
    // leaves both fields empty.
    const QStringList mots = motsRecherche(recherche);
    m_prenom = new ChampFormulaire(QStringLiteral("client_prenom"), QStringLiteral("Prénom"), corps);
    // The key must match the one the back end uses in its refusals, since refusParticulier looks
    // the error up by it; the same holds for the other fields.
    m_prenom->setCleServeur(QStringLiteral("prenom"));
    m_prenom->setVerification(obligatoire);
    m_prenom->setTexte(m_client ? m_client->prenom : mots.value(0));
    m_nom = new ChampFormulaire(QStringLiteral("client_nom"), QStringLiteral("Nom"), corps);
    m_nom->setCleServeur(QStringLiteral("nom"));
    m_nom->setVerification(obligatoire);
    m_nom->setTexte(m_client ? m_client->nom : mots.mid(1).join(QLatin1Char(' ')));
    auto *noms = new QWidget(corps);
    // Kept in a member so that disposer can turn the row into a column.
    m_noms = new QBoxLayout(QBoxLayout::LeftToRight, noms);
    m_noms->setContentsMargins(0, 0, 0, 0);
    // Top alignment keeps the two inputs level when one field is taller than the other, for
    // instance with an error beneath it.
    m_noms->addWidget(m_prenom, 1, Qt::AlignTop);
    m_noms->addWidget(m_nom, 1, Qt::AlignTop);
    colonne->addWidget(noms);

    m_telephone = new ChampFormulaire(QStringLiteral("client_telephone"), QStringLiteral("Téléphone mobile"), corps);
    m_telephone->setCleServeur(QStringLiteral("telephone"));
    m_telephone->setAide(QStringLiteral("Pour les rappels de rendez-vous par SMS."));
    m_telephone->setIcone(glyphes::telephone);
    // The hint steers an on-screen keyboard; it is no check of what is typed.
    m_telephone->saisie()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_telephone->setTexte(m_client && m_client->telephone ? formaterTelephone(*m_client->telephone) : QString());
    colonne->addWidget(m_telephone);

    m_email = new ChampFormulaire(QStringLiteral("client_email"), QStringLiteral("Email"), corps);
    m_email->setCleServeur(QStringLiteral("email"));
    m_email->setIcone(glyphes::enveloppe);
    m_email->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->setVerification([](const QString &valeur) -> std::optional<QString> {
        // An empty e-mail is allowed.
        if (valeur.trimmed().isEmpty())
            return std::nullopt;
        return validerEmail(valeur);
    });
    m_email->setTexte(m_client ? m_client->email.value_or(QString()) : QString());
    colonne->addWidget(m_email);

    m_remarques = new ChampMultiligne(QStringLiteral("client_remarques"), QStringLiteral("Remarques"), corps);
    m_remarques->setAide(
        QStringLiteral("Allergies, contre-indications, préférences… Visible uniquement par le personnel."));
    m_remarques->setIcone(glyphes::attention);
    m_remarques->setLignes(3, 8);
    m_remarques->setTexte(m_client ? m_client->remarques.value_or(QString()) : QString());
    // The caret goes to the end so that typing adds to the existing remarks instead of landing
    // before them.
    m_remarques->saisie()->moveCursor(QTextCursor::End);
    colonne->addWidget(m_remarques);
}

void FormulaireClient::creerOffres(QWidget *corps, QVBoxLayout *colonne)
{
    auto *offres = new Carte(corps, true);
    offres->setObjectName(QStringLiteral("client_offres"));
    auto *colonneOffres = new QVBoxLayout(offres);
    colonneOffres->setContentsMargins(16, 16, 16, 16);
    colonneOffres->setSpacing(12);
    colonneOffres->addWidget(new Libelle(QStringLiteral("Offres promotionnelles"), StyleTexte::titleMedium, nullptr, offres));
    auto *explication = new Libelle(QStringLiteral("Activées par défaut : décochez si le client refuse de recevoir "
                                                   "les offres. Les confirmations et rappels de rendez-vous sont "
                                                   "envoyés dans tous les cas."),
        StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, offres);
    explication->setWordWrap(true);
    colonneOffres->addWidget(explication);
    // A new client starts with both switches on, although the fields of DonneesClient default to
    // false; an existing client shows the stored choices.
    m_consentementEmail = interrupteur(colonneOffres, offres, QStringLiteral("client_consentement_email"),
        QStringLiteral("Accepte les offres par email"), m_client ? m_client->consentementEmail : true);
    m_consentementSms = interrupteur(colonneOffres, offres, QStringLiteral("client_consentement_sms"),
        QStringLiteral("Accepte les offres par SMS"), m_client ? m_client->consentementSms : true);
    colonne->addWidget(offres);
}

void FormulaireClient::lierChamps()
{
    for (ChampFormulaire *champ : {m_prenom, m_nom, m_telephone, m_email})
        m_formulaire->ajouterChamp(champ);
    // These three are not ChampFormulaire objects, so the loop above cannot register them; the
    // form is only asked to disable them while it sends.
    m_formulaire->desactiverPendantEnvoi(m_remarques);
    m_formulaire->desactiverPendantEnvoi(m_consentementEmail);
    m_formulaire->desactiverPendantEnvoi(m_consentementSms);
    // These links lead from first name to last name, phone, email and remarks. The chain ends
    // there, and none of its steps submits the form.
    connect(m_prenom, &ChampFormulaire::actionClavier, this, [this] { m_nom->saisie()->setFocus(); });
    connect(m_nom, &ChampFormulaire::actionClavier, this, [this] { m_telephone->saisie()->setFocus(); });
    connect(m_telephone, &ChampFormulaire::actionClavier, this, [this] { m_email->saisie()->setFocus(); });
    connect(m_email, &ChampFormulaire::actionClavier, this, [this] { m_remarques->saisie()->setFocus(); });
}

void FormulaireClient::creerActions(QVBoxLayout *exterieur)
{
    // The bottom bar: the key caps of the shortcut, then the save button.
    auto *actions = new QWidget;
    auto *rangeeActions = new QHBoxLayout(actions);
    rangeeActions->setContentsMargins(16, 10, 16, 10);
    rangeeActions->setSpacing(12);
    auto *limite = new QWidget(actions);
    limite->setMaximumWidth(600);
    auto *rangee = new QHBoxLayout(limite);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    // The layout owns the spacer; the pointer is kept so that disposer can change its policy.
    m_ressort = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    rangee->addItem(m_ressort);
    m_touches = new Touche({QStringLiteral("Ctrl"), QStringLiteral("S")}, false, limite);
    rangee->addWidget(m_touches, 0, Qt::AlignVCenter);
    m_enregistrer = boutons::plein(m_client ? QStringLiteral("Enregistrer") : QStringLiteral("Créer le client"), limite);
    m_enregistrer->setObjectName(QStringLiteral("client_enregistrer"));
    m_enregistrer->setMinimumHeight(44);
    rangee->addWidget(m_enregistrer);
    rangeeActions->addWidget(limite, 1);
    exterieur->addWidget(new BarreActionsCollante(actions, this));
    m_formulaire->setBoutonEnvoi(m_enregistrer);
    connect(m_enregistrer, &QPushButton::clicked, this, &FormulaireClient::enregistrer);
}

// Runs once at construction and again on width changes, and sets every property in both
// directions, so it can be repeated in any order of widths.
void FormulaireClient::disposer()
{
    const bool large = m_largeur->largeur() >= points_rupture::large;
    m_noms->setDirection(large ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Stacked names take the column's own spacing of 16, so they sit as far apart as the other
    // fields.
    m_noms->setSpacing(large ? 12 : 16);
    m_touches->setVisible(large);
    // Below 720 the button alone fills the row.
    m_enregistrer->setSizePolicy(large ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Fixed);
    // On a wide window the spacer expands and pushes the key caps and the button to the right; on
    // a narrow one it stays at zero and leaves the width to the button.
    m_ressort->changeSize(0, 0, large ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A layout does not notice changeSize by itself: without this call it could keep using the
    // sizes it has cached.
    m_enregistrer->parentWidget()->layout()->invalidate();
}

void FormulaireClient::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_focusDonne && !m_client && m_largeur->largeur() >= points_rupture::large)
        m_prenom->saisie()->setFocus(Qt::OtherFocusReason);
    // Set even when no focus was given, so that only the first show can move the focus. A form
    // first shown narrow, then widened and shown again, leaves the focus where it is.
    m_focusDonne = true;
}

void FormulaireClient::enregistrer()
{
    // The shortcut does not go through the button, so a second press during sending has to be
    // stopped here.
    if (m_formulaire->occupe())
        return;
    // An error left on the remarks by an earlier refusal is cleared by hand, as refusParticulier
    // also sets it by hand.
    m_remarques->setErreur(std::nullopt);
    // The values are gathered now and captured below, so what is sent does not depend on the
    // widgets still existing or on later typing.
    const DonneesClient donnees{
        .nom = m_nom->texte().trimmed(),
        .prenom = m_prenom->texte().trimmed(),
        .email = texteOuRien(m_email->texte()),
        .telephone = texteOuRien(m_telephone->texte()),
        .remarques = texteOuRien(m_remarques->texte()),
        .consentementEmail = m_consentementEmail->isChecked(),
        .consentementSms = m_consentementSms->isChecked(),
    };
    toolkit::WeakContainer conteneur(m_conteneur);
    // An absent id is what makes envoyer create rather than modify.
    const std::optional<int> id = m_client ? std::optional<int>(m_client->id) : std::nullopt;
    QPointer<QWidget> page(this);
    // The form receives a function, not a started task, so no request begins before the form calls
    // it.
    m_formulaire->soumettre([conteneur, id, donnees, page] { return envoyer(conteneur, id, donnees, page); });
}
