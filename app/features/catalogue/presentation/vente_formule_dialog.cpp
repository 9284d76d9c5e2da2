/*
 * Lets the user pick a package, adjust its price and payment method, then sends the sale. Loading
 * the packages fills the list with rows; a click on one goes through choisir, which stores the
 * choice, prefills the price and reveals the rest of the form. The form's busy state is the shared
 * lock: while it is set, rows, price, methods and buttons refuse changes. actualiser derives the
 * submit button from the choice, the price text and that lock, so it must run after any of them
 * changes. A recorded sale closes the panel with true, which vendreFormule passes to its caller.
 */
#include "features/catalogue/presentation/vente_formule_dialog.h"

#include "core/api/api_exception.h"
#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/ui/groupe_puces.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/libelle.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/panneau_choix.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/domain/textes_formule.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The packages still on sale, read again each time the panel opens (nothing else watches them).
const toolkit::AsyncProvider<std::vector<Formule>> formulesActivesProvider(
    [](toolkit::Ref &ref) -> QCoro::Task<std::vector<Formule>> {
        std::shared_ptr<FormulesRepository> depot = ref.watch(formulesRepositoryProvider);
        co_return co_await depot->lister(true);
    });

// The member's name of a method ("carteCadeau"), from its wire value ("carte_cadeau").
QString nomMembre(ModePaiement mode)
{
    // The first word stays as it is and each later one gets a capital initial: "carte" and
    // "cadeau" join as "carteCadeau". The result only serves to build object names.
    const QStringList mots = mode_paiement::api(mode).split(QLatin1Char('_'));
    QString nom = mots.value(0);
    for (qsizetype i = 1; i < mots.size(); ++i)
        nom += mots.at(i).left(1).toUpper() + mots.at(i).mid(1);
    return nom;
}

} // namespace

LigneFormule::LigneFormule(const Formule &formule, QWidget *parent)
    : QAbstractButton(parent)
{
    accessibilite::activerParClic(this);
    accessibilite::setChoixUnique(this);
    setCheckable(true);
    setObjectName(QStringLiteral("vente_formule_%1").arg(formule.id));
    setText(formule.nom);
    setAccessibleName(formule.nom);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *rangee = new QHBoxLayout(this);
    // The left margin of 48 keeps the texts clear of the selection mark, which paintEvent draws
    // between x = 14 and x = 34.
    rangee->setContentsMargins(48, 8, 12, 8);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *nom = new Libelle(formule.nom, StyleTexte::titleSmall, nullptr, this);
    nom->setWordWrap(true);
    textes->addWidget(nom);
    auto *detail = new Libelle(formule.resumeSeances() + QLatin1Char('\n') + formaterPrix(formule.prix)
            + QStringLiteral(" · ") + decrireValidite(formule.validiteJours),
        StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
    detail->setObjectName(QStringLiteral("vente_formule_detail"));
    detail->setWordWrap(true);
    textes->addWidget(detail);
    // The whole row is one control, so its sessions, price and validity are exposed as the
    // button's description.
    setAccessibleDescription(detail->text());
    rangee->addLayout(textes, 1);
    // The labels cover much of the button; letting the mouse through them makes a click or hover
    // anywhere count for the row. This must follow the creation of the labels, as it only affects
    // children that exist.
    for (QWidget *enfant : findChildren<QWidget *>())
        enfant->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LigneFormule::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    // Two pixels are taken off the top and bottom, so the veils of two neighbouring rows stay 4
    // pixels apart although the list has no spacing.
    const QRectF cadre = QRectF(rect()).adjusted(0, 2, 0, -2);
    if (const QColor voile = voileEtat(k.textePrincipal, isDown(), underMouse(), hasFocus()); voile.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        p.drawRoundedRect(cadre, 12, 12);
    }
    const QRectF marque(14, 14, 20, 20);
    p.setPen(QPen(isChecked() ? k.accent : k.bordureForte, 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so insetting by 1 keeps the ring within the
    // 20-pixel mark. The dot below is inset by 5, which makes it 10 wide and leaves a gap of 3
    // inside the ring.
    p.drawEllipse(marque.adjusted(1, 1, -1, -1));
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(k.accent);
        p.drawEllipse(marque.adjusted(5, 5, -5, -5));
    }
}

VenteFormuleDialog::VenteFormuleDialog(
    toolkit::ProviderContainer &conteneur, int clientId, const QString &nomClient, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_clientId(clientId)
{
    setObjectName(QStringLiteral("vente_formule"));
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto *liste = new QWidget(contenu);
    m_liste = new QVBoxLayout(liste);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(0);
    colonne->addWidget(liste);

    m_suite = new QWidget(contenu);
    auto *suite = new QVBoxLayout(m_suite);
    suite->setContentsMargins(0, 16, 0, 0);
    suite->setSpacing(0);
    m_prix = new ChampFormulaire(QStringLiteral("vente_prix"), QStringLiteral("Prix payé"), m_suite);
    m_prix->setAide(QStringLiteral("Modifiable en cas de geste commercial."));
    m_prix->setSuffixe(QStringLiteral("€"));
    m_prix->saisie()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The check accepts whatever lireMontant can read, the same function that feeds the button's
    // label and the amount sent, so the three agree on what a valid price is.
    m_prix->setVerification([](const QString &valeur) {
        return lireMontant(valeur)
            ? std::nullopt
            : std::optional<QString>(QStringLiteral("Indiquez le prix payé, par exemple 585 ou 585,50."));
    });
    suite->addWidget(m_prix);
    suite->addSpacing(16);
    auto *titreModes = new Libelle(QStringLiteral("Mode de paiement"), StyleTexte::titleSmall, nullptr, m_suite);
    suite->addWidget(titreModes);
    suite->addSpacing(8);
    m_modes = new GroupePuces(GroupePuces::Mode::unique, m_suite);
    m_modes->setObjectName(QStringLiteral("vente_modes"));
    m_modes->setObligatoire(true);
    for (ModePaiement mode : mode_paiement::tous)
        m_modes->ajouter(mode_paiement::api(mode), mode_paiement::libelle(mode),
            QStringLiteral("vente_mode_") + nomMembre(mode));
    // The preselected chip mirrors m_mode, so a sale has a payment method even if the user never
    // touches the chips.
    m_modes->setValeurs({mode_paiement::api(m_mode)});
    suite->addWidget(m_modes);
    // Stays hidden until choisir shows it, since a price has no meaning before a package is
    // chosen.
    m_suite->hide();
    colonne->addWidget(m_suite);

    m_erreur = new Libelle({}, StyleTexte::bodyMedium, &CouleursBelvane::erreur, contenu);
    m_erreur->setObjectName(QStringLiteral("vente_erreur"));
    m_erreur->setWordWrap(true);
    m_erreur->setContentsMargins(0, 16, 0, 0);
    m_erreur->hide();
    colonne->addWidget(m_erreur);

    m_annuler = boutons::texte(QStringLiteral("Annuler"));
    m_annuler->setObjectName(QStringLiteral("vente_annuler"));
    m_valider = boutons::plein(QStringLiteral("Encaisser"));
    m_valider->setObjectName(QStringLiteral("vente_valider"));
    // The busy test matters here too: closing with false during a send would report no sale while
    // one may be going through.
    connect(m_annuler, &QPushButton::clicked, this, [this] {
        if (!m_formulaire->occupe())
            fermerPanneau(this, false);
    });
    connect(m_valider, &QPushButton::clicked, this, &VenteFormuleDialog::vendre);

    // Any refusal shows in the form's words: the first field's message, else its own.
    m_formulaire = new Formulaire(this, {.refusParticulier = [this](const ApiException &refus) {
        m_formulaire->setErreur(refus.premierMessage());
        return true;
    }});
    m_formulaire->setZoneErreur(m_erreur, [this](const std::optional<QString> &erreur) {
        m_erreur->setText(erreur.value_or(QString()));
        m_erreur->setVisible(erreur.has_value());
    });
    m_formulaire->ajouterChamp(m_prix);
    m_formulaire->setBoutonEnvoi(m_valider);
    m_formulaire->desactiverPendantEnvoi(m_annuler);
    m_formulaire->desactiverPendantEnvoi(m_modes);
    // Nothing dismisses the panel while the sale is sent; the price stays readable.
    connect(m_formulaire, &Formulaire::etatChange, this, [this] {
        const bool occupe = m_formulaire->occupe();
        setPanneauFermable(this, !occupe);
        m_prix->saisie()->setReadOnly(occupe);
        for (auto &[id, ligne] : m_lignes)
            ligne->setEnabled(!occupe);
        actualiser();
    });
    connect(m_prix->saisie(), &QLineEdit::textChanged, this, &VenteFormuleDialog::actualiser);
    connect(m_modes, &GroupePuces::change, this, [this](const QStringList &valeurs) {
        // The chips carry wire values, so the method is found again by comparing them; if none
        // matches, m_mode keeps its previous value.
        for (ModePaiement mode : mode_paiement::tous)
            if (valeurs.contains(mode_paiement::api(mode)))
                m_mode = mode;
    });

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new PanneauChoix(
        QStringLiteral("Vendre un forfait à ") + nomClient, contenu, {m_annuler, m_valider}));

    // Comes last in the constructor because the callback uses the list, the form and the submit
    // button, which must exist by the time it runs.
    m_suivi = conteneur.watch(formulesActivesProvider, this,
        [this](const toolkit::AsyncValue<std::vector<Formule>> &etat) {
            // Only direct children are listed, as each takes its own descendants with it. Deletion
            // is deferred to the event loop, so a widget still handling an event is not destroyed
            // under it.
            for (QWidget *ancien : m_liste->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                ancien->deleteLater();
            // The rows are about to be deleted, so their pointers must leave the map before
            // choisir or the busy handler walks through it.
            m_lignes.clear();
            // Tested before the value, so an error wins over any packages the state might still
            // carry.
            if (etat.hasError()) {
                m_formules.clear();
                auto *texte = new Libelle(texteErreur(etat.error(), QStringLiteral("Impossible de charger les forfaits.")),
                    StyleTexte::bodyMedium, &CouleursBelvane::erreur);
                texte->setObjectName(QStringLiteral("vente_formules_erreur"));
                texte->setWordWrap(true);
                m_liste->addWidget(texte);
            } else if (const std::vector<Formule> *formules = etat.valueOrNull()) {
                m_formules = *formules;
                afficherFormules();
                // Made after the panel: Tab reaches them where they show, before the price.
                accessibilite::placerTabulation(m_liste->parentWidget(), m_liste->parentWidget());
            } else {
                auto *attente = new QWidget;
                attente->setFixedHeight(120);
                auto *centre = new QVBoxLayout(attente);
                centre->addWidget(new IndicateurCirculaire(32, attente), 0, Qt::AlignCenter);
                m_liste->addWidget(attente);
            }
            actualiser();
        });
}

void VenteFormuleDialog::afficherFormules()
{
    if (m_formules.empty()) {
        auto *vide = new Libelle(
            QStringLiteral("Aucun forfait n'est proposé. Un administrateur peut en créer dans le Catalogue."),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
        vide->setObjectName(QStringLiteral("vente_formules_vide"));
        vide->setWordWrap(true);
        m_liste->addWidget(vide);
        return;
    }
    for (const Formule &f : m_formules) {
        auto *ligne = new LigneFormule(f);
        // The choice is kept apart from the rows, by package, so a list built again marks the same
        // one by its id.
        ligne->setChoisie(m_choisie && m_choisie->id == f.id);
        // The package is captured by value: the row keeps its own copy even when m_formules is
        // replaced by a later load.
        connect(ligne, &QAbstractButton::clicked, this, [this, f] {
            if (!m_formulaire->occupe())
                choisir(f);
        });
        m_lignes[f.id] = ligne;
        m_liste->addWidget(ligne);
    }
}

void VenteFormuleDialog::choisir(const Formule &formule)
{
    m_choisie = formule;
    for (auto &[id, ligne] : m_lignes)
        ligne->setChoisie(id == formule.id);
    // Each choice overwrites a price typed earlier, including a new click on the row already
    // chosen. Errors are cleared next, as they concerned the previous choice.
    m_prix->setTexte(montantPourSaisie(formule.prix));
    m_prix->setErreur(std::nullopt);
    m_formulaire->setErreur(std::nullopt);
    m_suite->show();
    // The price field's signal is not enough: between two packages at the same price the text does
    // not change, so textChanged is not emitted.
    actualiser();
}

void VenteFormuleDialog::actualiser()
{
    const std::optional<qint64> montant = lireMontant(m_prix->texte());
    m_valider->setText(montant ? QStringLiteral("Encaisser ") + formaterPrix(*montant) : QStringLiteral("Encaisser"));
    // An unreadable price leaves the button enabled with the plain label "Encaisser"; the click
    // then lets the form show the field's error.
    m_valider->setEnabled(m_choisie && !m_formulaire->occupe());
}

void VenteFormuleDialog::vendre()
{
    // Guards the dereferences of m_choisie below and prevents a second sale while one is being
    // sent.
    if (!m_choisie || m_formulaire->occupe())
        return;
    // An unreadable price is refused by its field's check before anything is sent.
    const std::optional<qint64> montant = lireMontant(m_prix->texte());
    // The package's own price goes without an amount: the back end then takes it.
    const std::optional<qint64> prixPaye = !montant || *montant == m_choisie->prix ? std::nullopt : montant;
    // Everything the request needs is copied out before the submission, so the task reads no
    // member of the panel; a guarded pointer tells it whether the panel is still there to close.
    std::shared_ptr<FormulesRepository> depot = m_conteneur.read(formulesRepositoryProvider);
    const int clientId = m_clientId;
    const int formuleId = m_choisie->id;
    const ModePaiement mode = m_mode;
    m_formulaire->soumettre(
        [depot, clientId, formuleId, mode, prixPaye, panneau = QPointer(this)]() -> QCoro::Task<> {
            // If this throws, the closing below is skipped: the panel stays open and the form
            // handles the refusal.
            co_await depot->vendre(clientId, formuleId, mode, prixPaye);
            if (panneau)
                fermerPanneau(panneau.data(), true);
        });
}

// The client's name is taken by value so that the coroutine owns it for as long as the panel is
// open.
QCoro::Task<bool> vendreFormule(
    QWidget *contexte, toolkit::ProviderContainer &conteneur, int clientId, QString nomClient)
{
    toolkit::WeakContainer c(conteneur);
    // Named before the await: g++ 12 destroys a closure temporary of a co_await twice.
    const ConstructeurPanneau construire
        = [c, clientId, nomClient](QWidget *surface) { return new VenteFormuleDialog(*c, clientId, nomClient, surface); };
    const std::optional<bool> vendu = co_await afficherPanneau<bool>(contexte, construire);
    // A panel that ends without an answer gives an empty optional, which counts as no sale.
    co_return vendu.value_or(false);
}
