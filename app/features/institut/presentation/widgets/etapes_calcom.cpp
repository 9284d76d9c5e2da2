/*
 * Runs the first two steps: storing the API key, and linking event types to services. Both write
 * through the repository, then invalidate the providers concerned, so the new state comes back
 * through the providers and not from the reply. The coroutines hold a weak container and a
 * QPointer to the step, because the page may close while a request runs; after a wait, the widgets
 * are touched behind a check of such a pointer. Storing a key also invalidates the event types,
 * which the second step shows.
 */
#include "features/institut/presentation/widgets/etapes_calcom.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/ui/libelle.h"
#include "core/ui/liste_deroulante.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/annoncer.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/institut/data/institut_repository.h"
#include "features/institut/domain/textes_calcom.h"
#include "features/institut/presentation/widgets/chargement.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The width from which the field and the button share a line: 480 puts them side by side, 479
// stacks them.
constexpr int kLargeurLigne = 480;

Libelle *paragraphe(const QString &texte, StyleTexte style = StyleTexte::bodyMedium)
{
    auto *l = new Libelle(texte, style, nullptr);
    l->setWordWrap(true);
    return l;
}

} // namespace

// `actuel` refers to the caller's own pointer, null before the first call, and ends on the new
// widget. The old one is hidden at once, because deleteLater keeps it in the layout until the
// event loop runs and both would show until then. The new one goes at the end of `zone`, so it
// keeps its place only if nothing is added after it.
void remplacer(QVBoxLayout *zone, QWidget *&actuel, QWidget *nouveau)
{
    if (actuel) {
        actuel->hide();
        actuel->deleteLater();
    }
    actuel = nouveau;
    zone->addWidget(nouveau);
}

// Step 1.

EtapeCleApi::EtapeCleApi(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : CarteEtape(1, QStringLiteral("Clé d'API Cal.com"), parent)
    , m_conteneur(conteneur)
{
    setRepliable(true);
    ajouterContenu(
        paragraphe(QStringLiteral("Dans Cal.com : Settings › Developer › API Keys › « New ». Choisissez "
                                  "« Never expires », puis copiez la clé (elle commence par ")
            + textes_calcom::prefixeCle
            + QStringLiteral("). Elle permet de lire vos types de rendez-vous et vos réservations.")));

    m_saisie = new QWidget;
    m_saisie->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_ligne = new QBoxLayout(QBoxLayout::LeftToRight, m_saisie);
    // Apart from the explanation above it.
    m_ligne->setContentsMargins(0, 12, 0, 0);
    m_ligne->setSpacing(12);
    m_champ = new ChampFormulaire(QStringLiteral("calcom_cle_api"), QStringLiteral("Clé d'API"));
    m_champ->setCleServeur(QStringLiteral("cle_api"));
    m_champ->setMasque(true);
    m_champ->saisie()->setPlaceholderText(textes_calcom::prefixeCle + QStringLiteral("…"));
    m_champ->saisie()->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The message may come from the server at some length: its height stops at three lines of its
    // own font.
    m_champ->messageErreur()->setMaximumHeight(m_champ->messageErreur()->fontMetrics().lineSpacing() * 3);
    m_ligne->addWidget(m_champ, 1);
    m_bouton = boutons::plein(QStringLiteral("Vérifier et enregistrer"));
    m_bouton->setObjectName(QStringLiteral("calcom_enregistrer_cle"));
    // The button sits in a column of its own, so that a top margin can push it down to the field's
    // level while the stretch below keeps it from being centred.
    auto *place = new QWidget;
    m_placeBouton = new QVBoxLayout(place);
    m_placeBouton->setContentsMargins(0, 0, 0, 0);
    m_placeBouton->setSpacing(0);
    m_placeBouton->addWidget(m_bouton);
    m_placeBouton->addStretch(1);
    m_ligne->addWidget(place);
    // Two objects are watched: the input area for its width, and the line edit for its position
    // and height, which are known only once it is laid out.
    m_saisie->installEventFilter(this);
    m_champ->saisie()->installEventFilter(this);
    ajouterContenu(m_saisie);

    m_formulaire = new Formulaire(
        this, Formulaire::Options{.refus422 = Formulaire::Refus422::champUnique, .champUnique = m_champ});
    m_formulaire->ajouterChamp(m_champ);
    m_formulaire->setBoutonEnvoi(m_bouton);
    // Its error, whatever it is, shows under the key.
    QPointer<ChampFormulaire> champ(m_champ);
    // An empty optional is ignored: this callback sets an error and does not clear one.
    m_formulaire->setZoneErreur(m_champ, [champ](const std::optional<QString> &erreur) {
        if (champ && erreur)
            champ->setErreur(erreur);
    });
    connect(m_formulaire, &Formulaire::etatChange, this, &EtapeCleApi::actualiserBouton);
    connect(m_champ->saisie(), &QLineEdit::textChanged, this, &EtapeCleApi::actualiserBouton);
    // The keyboard does not go through the button, so the button's state is checked here to hold
    // back a blank key or a second submission.
    connect(m_champ, &ChampFormulaire::actionClavier, this, [this] {
        if (m_bouton->isEnabled())
            enregistrer();
    });
    connect(m_bouton, &QPushButton::clicked, this, &EtapeCleApi::enregistrer);
    actualiserBouton();
}

// Changes the title, the tick and the label but leaves the typed text alone, so a configuration
// that reloads during typing loses nothing.
void EtapeCleApi::actualiser(const ConfigurationCalcom &configuration)
{
    const bool cle = configuration.cleApiConfiguree;
    setTitre(cle ? QStringLiteral("Clé d'API enregistrée") : QStringLiteral("Clé d'API Cal.com"));
    setFaite(cle);
    m_champ->setLibelle(cle ? QStringLiteral("Remplacer la clé") : QStringLiteral("Clé d'API"));
}

// Depends on two things that change apart, the form's busy state and the text, hence its two
// connections. A key made of spaces counts as empty, as it does in `enregistrer`.
void EtapeCleApi::actualiserBouton()
{
    m_bouton->setEnabled(!m_formulaire->occupe() && !m_champ->texte().trimmed().isEmpty());
}

bool EtapeCleApi::eventFilter(QObject *objet, QEvent *event)
{
    const bool taille = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    // At 600 wide the two stand side by side and the field takes the spare width; at 400 they are
    // stacked and the stretch goes to 0, since it would then act on the height.
    if (objet == m_saisie && event->type() == QEvent::Resize) {
        const bool uneLigne = m_saisie->width() >= kLargeurLigne;
        m_ligne->setDirection(uneLigne ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_ligne->setStretchFactor(m_champ, uneLigne ? 1 : 0);
    }
    // On one line the button stands level with the field, below the field's label: read where
    // the field stands once it is laid out (a folded step lays it out only when unfolded).
    if ((objet == m_saisie && event->type() == QEvent::Resize) || (objet == m_champ->saisie() && taille)) {
        // Reads the direction that the block above may just have set, so the order of the two
        // matters. With the line edit at y = 22, the button's top margin becomes 22; once stacked
        // it returns to 0.
        const bool uneLigne = m_ligne->direction() == QBoxLayout::LeftToRight;
        const int haut = uneLigne ? m_champ->saisie()->y() : 0;
        // Set only when it differs: a new margin starts another layout, whose resize events come
        // back to this filter.
        if (m_placeBouton->contentsMargins().top() != haut)
            m_placeBouton->setContentsMargins(0, haut, 0, 0);
        m_bouton->setMinimumHeight(m_champ->saisie()->height());
    }
    return CarteEtape::eventFilter(objet, event);
}

void EtapeCleApi::enregistrer()
{
    // Copied and trimmed before the request starts, so later typing does not change what is sent
    // and spaces picked up by a paste are dropped.
    const QString cle = m_champ->texte().trimmed();
    if (cle.isEmpty())
        return;
    toolkit::WeakContainer c(m_conteneur);
    QPointer<EtapeCleApi> etape(this);
    m_formulaire->soumettre([c, etape, cle]() -> QCoro::Task<> {
        const std::shared_ptr<InstitutRepository> depot = c->read(institutRepositoryProvider);
        // Not caught here: a failure leaves the task for the form to handle and skips the lines
        // below, so the typed key stays in the field for another try.
        const int types = co_await depot->enregistrerCleApi(cle);
        if (etape)
            etape->m_champ->setTexte(QString());
        // Done even when the step has gone, since other users of these providers need the new
        // state as well.
        c->invalidate(configurationCalcomProvider);
        c->invalidate(typesEvenementsCalcomProvider);
        if (etape)
            annoncer(etape, textes_calcom::cleEnregistree(types), {.ton = TonAnnonce::succes});
    });
}

// Step 2.

EtapeTypes::EtapeTypes(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : CarteEtape(2, QStringLiteral("Associer chaque type de rendez-vous à une prestation"), parent)
    , m_conteneur(conteneur)
{
    setRepliable(true);
    auto *contenu = new QWidget;
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_zone = new QVBoxLayout(contenu);
    m_zone->setContentsMargins(0, 0, 0, 0);
    m_zone->setSpacing(8);
    m_zone->addWidget(paragraphe(QStringLiteral(
        "Une réservation n'est importée que si son type de rendez-vous est associé à une prestation : "
        "c'est elle qui donne le prix et le forfait à décompter.")));
    ajouterContenu(contenu);

    // The services first: the rows offer them.
    m_suiviPrestations = conteneur.watch(
        prestationsProvider, this, [this](const toolkit::AsyncValue<std::vector<Prestation>> &etat) {
            // `m_vue` is still null if this runs during the constructor. Afterwards a change in
            // the services remakes the rows, whose choices come from `m_prestations`.
            m_prestations = etat;
            if (m_vue)
                m_vue->reconstruire();
        });
    m_vue = new VueAsynchrone<TypesProvider>(conteneur, typesEvenementsCalcomProvider,
        [this](const std::vector<TypeEvenementCalcom> &types, QWidget *precedent) {
            return construire(types, precedent);
        },
        {.messageErreur = QStringLiteral("Impossible de lire les types de rendez-vous."),
            .chargement = indicateurChargement,
            .cleErreur = QStringLiteral("calcom_types_erreur")});
    m_zone->addWidget(m_vue);
    // Runs once new rows are in place. The tab order comes first, then the focus goes to the
    // control bearing the remembered name. The name is cleared whether or not it was found, so
    // that a later rebuild does not pull the keyboard back.
    connect(m_vue, &VueAsynchroneBase::contenuPlace, this, [this] {
        accessibilite::ordonnerTabulation(this);
        if (!m_cleFocus.isEmpty())
            if (auto *retrouve = m_vue->contenu()->findChild<QWidget *>(m_cleFocus))
                retrouve->setFocus(Qt::OtherFocusReason);
        m_cleFocus.clear();
    });
    // Rows placed while the view was being constructed came before the connection above, so their
    // tab order is set here.
    if (m_vue->affichage() == VueAsynchroneBase::Affichage::donnees)
        accessibilite::ordonnerTabulation(this);

    m_suiviTypes = conteneur.watch(typesEvenementsCalcomProvider, this,
        [this](const toolkit::AsyncValue<std::vector<TypeEvenementCalcom>> &etat) { resumer(etat); });
}

void EtapeTypes::resumer(const toolkit::AsyncValue<std::vector<TypeEvenementCalcom>> &etat)
{
    // The summary takes whatever value is present; the tick also wants the state to be shown as
    // data. With three types and one of them unlinked, the summary is made for 3 and there is no
    // tick. An empty list is tested apart, because `all_of` is true on it.
    const std::vector<TypeEvenementCalcom> *types = etat.valueOrNull();
    const bool charges
        = types && etat.show() == toolkit::AsyncValue<std::vector<TypeEvenementCalcom>>::Show::Data;
    setFaite(charges && !types->empty()
        && std::all_of(
            types->begin(), types->end(), [](const TypeEvenementCalcom &t) { return t.prestationId; }));
    setResume(types ? std::optional(textes_calcom::typesAssocies(int(types->size()))) : std::nullopt);
}

QWidget *EtapeTypes::construire(const std::vector<TypeEvenementCalcom> &types, QWidget *precedent)
{
    if (types.empty()) {
        auto *vide = paragraphe(QStringLiteral("Aucun type de rendez-vous dans ce compte Cal.com."));
        vide->setObjectName(QStringLiteral("calcom_types_vide"));
        return vide;
    }
    // The rows are made anew: the keyboard stays on the control it was on.
    // The window's: it keeps it while another window (the list's popup) is active.
    QWidget *focus = window()->focusWidget();
    // Kept only when the focus lies inside the old rows, so a rebuild never takes it from
    // elsewhere. Names come from the type's id: focus on "calcom_association_12" finds the new
    // list of the same name.
    m_cleFocus = precedent && focus && precedent->isAncestorOf(focus) ? focus->objectName() : QString();
    auto *liste = new QWidget;
    auto *colonne = new QVBoxLayout(liste);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    for (const TypeEvenementCalcom &type : types)
        colonne->addWidget(ligneType(type));
    return liste;
}

QWidget *EtapeTypes::ligneType(const TypeEvenementCalcom &type)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("calcom_type_%1").arg(type.id));
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 6, 0, 6);
    rangee->setSpacing(12);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *titre = new Libelle(type.titre, StyleTexte::titleSmall);
    titre->setWordWrap(true);
    textes->addWidget(titre);
    QStringList parties;
    if (type.dureeMinutes)
        parties.append(formaterDuree(*type.dureeMinutes));
    parties.append(QStringLiteral("/") + type.slug);
    if (type.masque)
        parties.append(QStringLiteral("masqué"));
    auto *detail = new Libelle(
        parties.join(QStringLiteral(" · ")), StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    detail->setWordWrap(true);
    textes->addWidget(detail);
    rangee->addLayout(textes, 1);

    auto *choix = new ListeDeroulante;
    choix->setObjectName(QStringLiteral("calcom_association_%1").arg(type.id));
    // Each choice is written at once: only an entry picked from the open list counts.
    choix->setChoixALaDemande(true);
    choix->setFixedWidth(240);
    choix->setAccessibleName(type.titre);
    // Must stay first and without data: index 0 is the fallback wherever a service is not found,
    // and the invalid QVariant is what is read back as no link.
    choix->addItem(QStringLiteral("Non associé"), QVariant());
    const std::vector<Prestation> *prestations = m_prestations.valueOrNull();
    if (prestations)
        for (const Prestation &p : *prestations)
            if (p.isActive || (type.prestationId && *type.prestationId == p.id)) {
                // An inactive service is offered only in the row already linked to it, so that the
                // row can still show its link.
                choix->addItem(p.nom, p.id);
                choix->setItemData(choix->count() - 1, p.nom, Qt::ToolTipRole);
            }
    // findData gives -1 when the service is not among the entries, for instance before the
    // services have loaded; max turns that into 0, the unlinked entry.
    const int index = type.prestationId ? choix->findData(*type.prestationId) : 0;
    choix->setCurrentIndex(std::max(index, 0));
    choix->setToolTip(choix->currentText());
    const int typeId = type.id;
    // The link as it was when the row was made. Picking it again writes nothing, and a failed
    // write goes back to it.
    const std::optional<int> avant = type.prestationId;
    connect(choix, &QComboBox::activated, this, [this, choix, typeId, avant](int i) {
        const QVariant donnee = choix->itemData(i);
        const std::optional<int> prestationId
            = donnee.isValid() ? std::optional(donnee.toInt()) : std::nullopt;
        if (prestationId == avant)
            return;
        choix->setToolTip(choix->currentText());
        associer(typeId, prestationId, avant, choix);
    });
    rangee->addWidget(choix, 0, Qt::AlignVCenter);
    return ligne;
}

void EtapeTypes::associer(
    int typeId, std::optional<int> prestationId, std::optional<int> avant, QWidget *liste)
{
    toolkit::WeakContainer c(m_conteneur);
    // A rebuild may delete the list during the request, so it is held weakly, apart from the step.
    QPointer<ListeDeroulante> choix(qobject_cast<ListeDeroulante *>(liste));
    toolkit::launch(
        this, [c, typeId, prestationId, avant, choix](QPointer<EtapeTypes> etape) -> QCoro::Task<> {
            QString echec;
            try {
                co_await c->read(institutRepositoryProvider)->associer(typeId, prestationId);
                // Success shows no message: the reloaded types make new rows that carry the new
                // link.
                c->invalidate(typesEvenementsCalcomProvider);
                c->invalidate(prestationsProvider);
                co_return;
            } catch (const ApiException &refus) {
                echec = refus.message();
            } catch (...) {
                echec = Formulaire::messageGenerique;
            }
            if (!etape)
                co_return;
            // Nothing reloads: the list goes back to what is stored.
            if (choix) {
                // setCurrentIndex does not emit `activated`, which comes from user choices, so
                // going back sends no second write.
                const int index = avant ? choix->findData(*avant) : 0;
                choix->setCurrentIndex(std::max(index, 0));
                choix->setToolTip(choix->currentText());
            }
            annoncer(etape, echec, {.ton = TonAnnonce::erreur});
        });
}
