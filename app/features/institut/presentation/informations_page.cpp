/*
 * Shows the institute's identity in a form and sends it back whole. The first value of the
 * provider builds the form through construireFormulaire, which sets m_formulaire and m_champs; a
 * later value leaves that form alone. The button made there calls enregistrer, which reads the
 * fields back from m_champs, writes them through the repository, invalidates the provider and
 * leaves the page.
 */
#include "features/institut/presentation/informations_page.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/ui/libelle.h"
#include "core/navigation/barre_page.h"
#include "core/ui/vue_asynchrone.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "features/institut/data/institut_repository.h"
#include "features/institut/presentation/widgets/chargement.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by the bar and the accessible name of the scroll zone, so that both say the same.
const QString titrePage = QStringLiteral("Informations de l'entreprise");

} // namespace

InformationsPage::InformationsPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("informations_page"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    m_barre = new BarrePage(conteneur, QString(), QStringLiteral("/reglages"), this);
    disposition->addWidget(m_barre);

    auto *vue = new VueAsynchrone<toolkit::AsyncProvider<InformationsInstitut>>(
        conteneur, informationsInstitutProvider,
        [this](const InformationsInstitut &informations, QWidget *precedent) -> QWidget * {
            // A reload after the save does not reset what is typed.
            return precedent ? precedent : construireFormulaire(informations);
        },
        VueAsynchroneBase::Options{
            .messageErreur = QStringLiteral("Impossible de charger les informations."),
            .chargement = indicateurChargement,
        });
    // The bar carries the title only while the form shows; in the view's other states it stays
    // empty.
    const auto titre = [this, vue] {
        m_barre->setTitre(vue->affichage() == VueAsynchroneBase::Affichage::donnees ? titrePage : QString());
    };
    connect(vue, &VueAsynchroneBase::affichageChange, this, titre);
    // The connection covers later changes only, so the state the view is already in is applied by
    // hand.
    titre();
    disposition->addWidget(vue, 1);
}

// One key serves twice: `code_postal` makes the field "institut_code_postal" and is also the
// server key under which a refusal names it. The keyboard hints guide an on-screen keyboard; they
// do not check what is typed on a physical one.
ChampFormulaire *InformationsPage::champ(
    const QString &cle, const QString &libelle, Qt::InputMethodHints clavier, bool obligatoire)
{
    auto *c = new ChampFormulaire(QStringLiteral("institut_") + cle, libelle);
    c->setCleServeur(cle);
    c->saisie()->setInputMethodHints(clavier);
    if (obligatoire)
        c->setVerification([](const QString &valeur) -> std::optional<QString> {
            // Trimmed as enregistrer does before sending: a name of three spaces would otherwise
            // pass here and then leave as an empty value.
            if (valeur.trimmed().isEmpty())
                return QStringLiteral("Ce champ est obligatoire.");
            return std::nullopt;
        });
    return c;
}

// Sets m_formulaire and m_champs, on which enregistrer depends. The widgets made without a parent
// get one as they are placed in a layout or in the scroll zone, and the zone itself is handed to
// the view.
QWidget *InformationsPage::construireFormulaire(const InformationsInstitut &informations)
{
    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(16, 16, 16, 24);
    colonne->setSpacing(16);

    m_formulaire = new Formulaire(corps,
        Formulaire::Options{
            .refus422 = Formulaire::Refus422::bandeauEtChamps,
            .refusParticulier =
                [this](const ApiException &refus) {
                    // False leaves the refusal to the form, true says it has been shown here. A
                    // 422 goes back because the option above already covers it, and so does a
                    // refusal that names no field. A 409 with an error on `email`, for example, is
                    // handled below.
                    if (refus.statut() == 422 || refus.erreurs().isEmpty())
                        return false;
                    // Another refusal that names fields: its message above, theirs under them.
                    for (const auto &[cle, c] : std::as_const(m_champs))
                        c->setErreur(refus.erreur(cle));
                    m_formulaire->setErreur(refus.message());
                    return true;
                },
        });
    auto *bandeau = new BandeauMessage({}, {.erreur = true});
    bandeau->setObjectName(QStringLiteral("institut_erreur"));
    // Placed first in the column and hidden until there is an error, so that a message appears
    // above the fields.
    bandeau->hide();
    m_formulaire->setBandeau(bandeau);
    colonne->addWidget(bandeau);

    auto *nom = champ(QStringLiteral("nom"), QStringLiteral("Nom du salon"), {}, true);
    nom->setTexte(informations.nom);
    auto *telephone
        = champ(QStringLiteral("telephone"), QStringLiteral("Téléphone"), Qt::ImhDialableCharactersOnly);
    // Formatted for reading. enregistrer takes the text of the field, so what is put here is also
    // what is sent when the user changes nothing.
    telephone->setTexte(informations.telephone ? formaterTelephone(*informations.telephone) : QString());
    auto *email = champ(QStringLiteral("email"), QStringLiteral("Email"), Qt::ImhEmailCharactersOnly);
    // An absent value shows as an empty field, and enregistrer turns an empty field back into an
    // absent value.
    email->setTexte(informations.email.value_or(QString()));
    auto *site = champ(QStringLiteral("site_web"), QStringLiteral("Site web"), Qt::ImhUrlCharactersOnly);
    site->setAide(QStringLiteral("Ex. https://www.institut-des-tilleuls.fr"));
    site->setTexte(informations.siteWeb.value_or(QString()));
    auto *adresse = champ(QStringLiteral("adresse"), QStringLiteral("Adresse"));
    adresse->setTexte(informations.adresse.value_or(QString()));
    auto *codePostal = champ(QStringLiteral("code_postal"), QStringLiteral("Code postal"), Qt::ImhDigitsOnly);
    codePostal->setTexte(informations.codePostal.value_or(QString()));
    codePostal->setFixedWidth(140);
    auto *ville = champ(QStringLiteral("ville"), QStringLiteral("Ville"));
    ville->setTexte(informations.ville.value_or(QString()));
    auto *siret = champ(QStringLiteral("siret"), QStringLiteral("SIRET"), Qt::ImhDigitsOnly);
    siret->setTexte(informations.siret.value_or(QString()));
    auto *tva = champ(QStringLiteral("numero_tva"), QStringLiteral("N° de TVA intracommunautaire"));
    tva->setTexte(informations.numeroTva.value_or(QString()));

    // The keys are the JSON names that InformationsInstitut::fromJson reads. A field missing from
    // this list would still show, but would be neither sent nor given its error by the refusal
    // handler above.
    m_champs = {{QStringLiteral("nom"), nom}, {QStringLiteral("email"), email},
        {QStringLiteral("telephone"), telephone}, {QStringLiteral("site_web"), site},
        {QStringLiteral("adresse"), adresse}, {QStringLiteral("code_postal"), codePostal},
        {QStringLiteral("ville"), ville}, {QStringLiteral("siret"), siret},
        {QStringLiteral("numero_tva"), tva}};

    // On screen in the order of the form.
    for (ChampFormulaire *c : {nom, telephone, email, site, adresse}) {
        colonne->addWidget(c);
        m_formulaire->ajouterChamp(c);
    }
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    // Aligned at the top so that the two inputs stay level when one field grows taller than the
    // other, for instance with an error under it.
    rangee->addWidget(codePostal, 0, Qt::AlignTop);
    rangee->addWidget(ville, 1, Qt::AlignTop);
    colonne->addLayout(rangee);
    // All four are registered with the form, in reading order, but only the last two go into the
    // column: adding the postal code or the town to it would take them out of their shared row.
    for (ChampFormulaire *c : {codePostal, ville, siret, tva}) {
        if (c == siret || c == tva)
            colonne->addWidget(c);
        m_formulaire->ajouterChamp(c);
    }

    QPushButton *enregistrer = boutons::plein(QStringLiteral("Enregistrer"));
    enregistrer->setObjectName(QStringLiteral("institut_enregistrer"));
    m_formulaire->setBoutonEnvoi(enregistrer);
    connect(enregistrer, &QPushButton::clicked, this, &InformationsPage::enregistrer);
    colonne->addSpacing(8);
    colonne->addWidget(enregistrer);

    auto *contenu = new QWidget;
    auto *centre = new QVBoxLayout(contenu);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addLayout(centrer(corps, 600));
    centre->addStretch(1);
    auto *zone = new ZoneDefilement(contenu);
    zone->setAccessibleName(titrePage);
    return zone;
}

// Sends every field, changed or not. Each is trimmed first: " Lyon " leaves as "Lyon", and a field
// with only spaces leaves as nullopt.
void InformationsPage::enregistrer()
{
    InstitutRepository::Champs corps;
    for (const auto &[cle, c] : std::as_const(m_champs)) {
        const QString valeur = c->texte().trimmed();
        corps.push_back({cle, valeur.isEmpty() ? std::nullopt : std::optional<QString>(valeur)});
    }
    // The write is asynchronous and the page may be closed before it ends. The task therefore
    // holds a weak container, a QPointer and its own copy of the values, not `this`.
    toolkit::WeakContainer c(m_conteneur);
    QPointer<InformationsPage> page(this);
    m_formulaire->soumettre([c, page, corps]() -> QCoro::Task<> {
        const std::shared_ptr<InstitutRepository> depot = c->read(institutRepositoryProvider);
        // A failed write throws here and is left to the form, so the reload, the announcement and
        // the navigation below happen only after a success.
        co_await depot->modifierInformations(corps);
        // Before the test on the page: the stored data has changed even if the page is gone, and
        // whoever reads the provider must not keep the old values.
        c->invalidate(informationsInstitutProvider);
        if (!page)
            co_return;
        // Announced before navigating, since the announcement needs the page and leaving may
        // destroy it.
        annoncer(page, QStringLiteral("Informations enregistrées."), {.ton = TonAnnonce::succes});
        const std::shared_ptr<toolkit::router::Router> routeur = c->read(routerProvider);
        // With a page underneath, popping returns to it as it was; with none, the hub is opened by
        // its path.
        if (routeur->canPop())
            routeur->pop();
        else
            routeur->go(QStringLiteral("/reglages"));
    });
}
