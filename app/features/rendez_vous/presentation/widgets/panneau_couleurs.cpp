/*
 * Builds the rows of agenda colours and saves the choices made in them. The panel's content
 * rebuilds its rows in construire() whenever a session, staff or service value arrives and
 * whenever a choice is made; a row's colour is fixed at construction, so a new colour means a new
 * row. A choice goes from the row's menu through its Choix callback to choisirMembre or
 * choisirPrestation, which shows it at once and then sends it to the repository. Success
 * invalidates the providers that depend on it; an ApiException puts the earlier colour back and
 * announces the message.
 */
#include "features/rendez_vous/presentation/widgets/panneau_couleurs.h"

#include "core/api/api_exception.h"
#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/entree_menu.h"
#include "core/ui/libelle.h"
#include "core/ui/rangee_choix.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/panneau_choix.h"
#include "core/widgets/titre_section.h"
#include "features/auth/data/session_controleur.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/personnel/data/personnel_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/couleurs_agenda.h"
#include "features/rendez_vous/presentation/pastille_couleur_agenda.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

QString libelleCouleurAgenda(CouleurAgenda couleur)
{
    // The order must match couleur_agenda::index(), which picks the entry. An index outside the
    // list gives an empty string rather than a crash.
    static const QStringList libelles = {QStringLiteral("Terracotta"), QStringLiteral("Ardoise"),
        QStringLiteral("Sauge"), QStringLiteral("Prune"), QStringLiteral("Ambre"), QStringLiteral("Rose"),
        QStringLiteral("Lagon"), QStringLiteral("Olive"), QStringLiteral("Lavande"), QStringLiteral("Taupe")};
    return libelles.value(couleur_agenda::index(couleur));
}

namespace {

// Wraps any integer onto the ten colours. The second step is for negative values, whose remainder
// is negative in C++: 23 gives 3, and -3 gives -3, then 7, then 7.
CouleurAgenda automatiqueA(int index)
{
    return couleur_agenda::toutes[size_t(((index % 10) + 10) % 10)];
}

} // namespace

LigneCouleur::LigneCouleur(const QString &cle, const QString &titre, const QString &detail,
    std::optional<CouleurAgenda> couleur, CouleurAgenda automatique, Choix onChoisir, QWidget *parent)
    : QAbstractButton(parent)
    , m_couleur(couleur)
    , m_automatique(automatique)
    , m_onChoisir(std::move(onChoisir))
{
    setObjectName(cle);
    // With no chosen colour the wording still names the one shown, as in "Automatique (Prune)". A
    // detail goes in front: "Visage" with Sauge chosen reads "Visage · Sauge".
    const QString formulation = couleur
        ? libelleCouleurAgenda(*couleur)
        : QStringLiteral("Automatique (") + libelleCouleurAgenda(automatique) + QLatin1Char(')');
    m_sousTitre = detail.isEmpty() ? formulation : detail + QStringLiteral(" · ") + formulation;
    setText(titre);
    // The member is tested, not the parameter, which has been moved from. An empty callback leaves
    // the row without click, hover, focus or menu, and paintEvent then leaves out the veil and the
    // chevron.
    if (m_onChoisir) {
        accessibilite::activerParClic(this, accessibilite::Forme::menu);
        setToolTip(QStringLiteral("Couleur de ") + titre);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, &LigneCouleur::ouvrirMenu);
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    setAccessibleName(titre);
    setAccessibleDescription(m_sousTitre);
    auto *pastille = new PastilleCouleurAgenda(couleur.value_or(automatique), 24, {}, this);
    pastille->setObjectName(QStringLiteral("couleur_pastille"));
    // The swatch covers part of the row, so it lets the mouse through; a click on it must still
    // reach the button.
    pastille->setAttribute(Qt::WA_TransparentForMouseEvents);
    // 16 px above and below the 24 px swatch make up the 56 px of sizeHint(). The text starts at x
    // = 56, another 16 px to its right.
    pastille->setGeometry(16, 16, 24, 24);
}

QSize LigneCouleur::sizeHint() const
{
    return QSize(320, 56);
}

void LigneCouleur::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    if (m_onChoisir)
        rangee_choix::dessinerVoile(p, this, k, isDown(), underMouse(), hasFocus());
    // An editable row keeps 44 px free on the right for the chevron, a read-only one just 16. At a
    // width of 320 the text gets 220 px or 248 px; the chevron then spans 284 to 304, 8 px after
    // the text ends.
    rangee_choix::dessinerTextes(p, this, k,
        {.titre = text(),
            .sousTitre = m_sousTitre,
            .x = 56,
            .largeur = width() - 56.0 - (m_onChoisir ? 44 : 16),
            .ecart = 1,
            .styleTitre = StyleTexte::bodyLarge,
            .styleSousTitre = StyleTexte::bodyMedium});
    if (m_onChoisir)
        icones::dessiner(p, QRectF(width() - 36, (height() - 20) / 2.0, 20, 20), 20, glyphes::chevronBas,
            k.texteDoux);
}

// Builds a fresh menu for each opening, with the current choice ticked, and maps each action to
// the value it stands for so that one handler serves them all.
void LigneCouleur::ouvrirMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("couleur_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    EntreeMenu *automatique = EntreeMenu::ajouter(menu, QStringLiteral("couleur_automatique"), 0,
        QStringLiteral("Automatique (") + libelleCouleurAgenda(m_automatique) + QLatin1Char(')'));
    // Exactly one entry is ticked: this one without a chosen colour, otherwise the colour equal to
    // m_couleur, since an empty optional never equals a colour.
    automatique->setCoche(!m_couleur);
    EntreeMenu::ajouterSeparateur(menu);
    // The automatic entry maps to an empty optional, which is the value the callback receives for
    // "no choice".
    QHash<QAction *, std::optional<CouleurAgenda>> valeurs;
    valeurs.insert(menu->actions().first(), std::nullopt);
    for (CouleurAgenda c : couleur_agenda::toutes) {
        EntreeMenu *entree = EntreeMenu::ajouter(menu, QStringLiteral("couleur_") + couleur_agenda::api(c), 0,
            libelleCouleurAgenda(c));
        auto *pastille = new PastilleCouleurAgenda(c, 18, {}, entree);
        pastille->setAttribute(Qt::WA_TransparentForMouseEvents);
        pastille->setGeometry(16, 15, 18, 18);
        entree->setCoche(m_couleur == c);
        // The action is found as the last one in the menu, so this must stay right after the entry
        // is added and before the next one is.
        valeurs.insert(menu->actions().last(), c);
    }
    // The map is captured by value because popup() returns at once and the menu outlives this
    // function. The contains() test matters: value() on an unknown action would give an empty
    // optional, which reads as a choice of the automatic colour.
    connect(menu, &QMenu::triggered, this, [this, valeurs](QAction *action) {
        if (valeurs.contains(action) && m_onChoisir)
            m_onChoisir(valeurs.value(action));
    });
    // Opens at the row's lower left corner. The menu deletes itself when it closes.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

namespace {

// The panel's content: it follows the session, the staff and the services, and keeps the colours
// chosen while it is open, ahead of the answers.
class ContenuCouleurs : public QWidget {
public:
    explicit ContenuCouleurs(toolkit::ProviderContainer &conteneur)
        : m_conteneur(conteneur)
    {
        setObjectName(QStringLiteral("couleurs_contenu"));
        // The column is created before the watches, since each of their callbacks rebuilds into
        // it.
        m_colonne = new QVBoxLayout(this);
        m_colonne->setContentsMargins(0, 0, 0, 0);
        m_colonne->setSpacing(0);
        m_suiviSession = conteneur.watch(sessionProvider, this, [this](const ValeurSession &s) {
            const std::optional<Utilisateur> *u = s.valueOrNull();
            // Stays false while the session loads, when it has no value and when nobody is signed
            // in, so the rows are read-only until an admin is known. The tests run from left to
            // right and protect the dereferences after them.
            m_admin = !s.isLoading() && u && *u && (*u)->role == Role::admin;
            construire();
        });
        m_suiviEquipe = conteneur.watch(
            equipeProvider, this, [this](const toolkit::AsyncValue<std::vector<MembreEquipe>> &e) {
                // Loading or failing without a value empties the list, and construire() then
                // leaves out the whole section, title included.
                m_equipe = e.valueOrNull() ? *e.valueOrNull() : std::vector<MembreEquipe>();
                construire();
            });
        m_suiviPrestations = conteneur.watch(
            prestationsProvider, this, [this](const toolkit::AsyncValue<std::vector<Prestation>> &p) {
                // Inactive services are dropped here, so construire() can show the list as it is.
                m_prestations.clear();
                if (const std::vector<Prestation> *liste = p.valueOrNull())
                    for (const Prestation &prestation : *liste)
                        if (prestation.isActive)
                            m_prestations.push_back(prestation);
                construire();
            });
    }

private:
    // Empties the column and fills it again from the members. It can run inside a row's own menu
    // handler, through the callback, so the old rows must not be deleted on the spot.
    void construire()
    {
        while (QLayoutItem *item = m_colonne->takeAt(0)) {
            if (QWidget *w = item->widget()) {
                // deleteLater() acts only once control is back in the event loop; hiding keeps the
                // old row from showing beside the new ones until then.
                w->hide();
                w->deleteLater();
            }
            // takeAt() hands the item over to the caller, and deleting it does not delete its
            // widget.
            delete item;
        }
        auto *texte = new Libelle(m_admin
                ? QStringLiteral("Chaque couleur vaut pour toute l'équipe. Sans choix, Belvane en attribue une.")
                : QStringLiteral("Couleurs choisies par l'administrateur de l'institut."),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
        texte->setObjectName(QStringLiteral("couleurs_texte"));
        texte->setWordWrap(true);
        m_colonne->addWidget(texte);
        // Ranks come from the whole team, and each one picks a practitioner's automatic colour. An
        // id with no rank falls back to the id itself.
        const QHash<int, int> rangs = rangsPraticiens(m_equipe);
        if (!m_equipe.empty()) {
            m_colonne->addWidget(new TitreSection(QStringLiteral("Praticiens"), nullptr, QMargins(0, 16, 0, 4)));
            // The local choice wins whenever the map has an entry, even an empty one. If the
            // record says Sauge and the user picks automatic, the entry holds an empty optional
            // and the row shows automatic; looking at the value alone would bring Sauge back.
            for (const MembreEquipe &m : m_equipe) {
                const std::optional<CouleurAgenda> couleur
                    = m_membres.contains(m.id) ? m_membres.value(m.id) : m.couleur;
                LigneCouleur::Choix choix;
                // Only an admin's rows get a callback. It copies the member, because m_equipe may
                // be replaced while the row still exists.
                if (m_admin)
                    choix = [this, m](std::optional<CouleurAgenda> c) { choisirMembre(m, c); };
                m_colonne->addWidget(new LigneCouleur(QStringLiteral("couleur_praticien_%1").arg(m.id),
                    m.prenom + QLatin1Char(' ') + m.nom, {}, couleur, automatiqueA(rangs.value(m.id, m.id)),
                    choix, this));
            }
        }
        if (!m_prestations.empty()) {
            m_colonne->addWidget(new TitreSection(QStringLiteral("Prestations"), nullptr, QMargins(0, 16, 0, 4)));
            for (const Prestation &s : m_prestations) {
                const std::optional<CouleurAgenda> couleur
                    = m_services.contains(s.id) ? m_services.value(s.id) : s.couleur;
                LigneCouleur::Choix choix;
                if (m_admin)
                    choix = [this, s](std::optional<CouleurAgenda> c) { choisirPrestation(s, c); };
                // A service's automatic colour comes from its id, not from a rank: id 23 takes the
                // colour at position 3.
                m_colonne->addWidget(new LigneCouleur(QStringLiteral("couleur_prestation_%1").arg(s.id), s.nom,
                    s.categorie.value_or(QString()), couleur, automatiqueA(s.id), choix, this));
            }
        }
        // Rows built again come in Tab order where the list stands, before the panel's actions.
        accessibilite::placerTabulation(this, this);
    }

    // Shows the choice first and saves it afterwards. The reference may point into the closure of
    // the row being replaced; it stays valid after construire() because that row is only deleted
    // later.
    void choisirMembre(const MembreEquipe &m, std::optional<CouleurAgenda> couleur)
    {
        // The colour shown until now, with an earlier local choice ahead of the record, kept for
        // the failure path.
        const std::optional<CouleurAgenda> avant = m_membres.contains(m.id) ? m_membres.value(m.id) : m.couleur;
        m_membres.insert(m.id, couleur);
        construire();
        // The container, not the panel: the invalidations happen even when the panel has closed.
        toolkit::WeakContainer c(m_conteneur);
        // The coroutine gets its own copies of the id and the colours, since the member does not
        // outlive the row.
        toolkit::launch(this, [c, id = m.id, couleur, avant](QPointer<ContenuCouleurs> moi) -> QCoro::Task<> {
            try {
                const std::shared_ptr<PersonnelRepository> depot = c->read(personnelRepositoryProvider);
                co_await depot->choisirCouleur(id, couleur);
                c->invalidate(equipeProvider);
                // The agenda draws with these colours too, so it is invalidated along with the
                // staff.
                c->invalidate(agendaProvider);
            } catch (const ApiException &e) {
                // The panel may have closed during the request; there is then no row to restore
                // and nowhere to announce the error.
                if (!moi)
                    co_return;
                moi->m_membres.insert(id, avant);
                moi->construire();
                annoncer(moi, e.message(), {.ton = TonAnnonce::erreur});
            }
        });
    }

    // Same sequence as choisirMembre, on the services' own map. The two maps stay separate because
    // a practitioner and a service can have the same id.
    void choisirPrestation(const Prestation &s, std::optional<CouleurAgenda> couleur)
    {
        const std::optional<CouleurAgenda> avant = m_services.contains(s.id) ? m_services.value(s.id) : s.couleur;
        m_services.insert(s.id, couleur);
        construire();
        toolkit::WeakContainer c(m_conteneur);
        toolkit::launch(this, [c, id = s.id, couleur, avant](QPointer<ContenuCouleurs> moi) -> QCoro::Task<> {
            try {
                const std::shared_ptr<PrestationsRepository> depot = c->read(prestationsRepositoryProvider);
                co_await depot->choisirCouleur(id, couleur);
                c->invalidate(prestationsProvider);
                c->invalidate(agendaProvider);
            } catch (const ApiException &e) {
                if (!moi)
                    co_return;
                moi->m_services.insert(id, avant);
                moi->construire();
                annoncer(moi, e.message(), {.ton = TonAnnonce::erreur});
            }
        });
    }

    toolkit::ProviderContainer &m_conteneur;
    QVBoxLayout *m_colonne;
    bool m_admin = false;
    std::vector<MembreEquipe> m_equipe;
    std::vector<Prestation> m_prestations;
    // Choices made in this panel, by practitioner id: no entry means none was made, an empty
    // optional means automatic was chosen. m_services works the same way by service id.
    QHash<int, std::optional<CouleurAgenda>> m_membres;
    QHash<int, std::optional<CouleurAgenda>> m_services;
    // The subscriptions are declared last, so they are destroyed first, before the lists and maps
    // their callbacks use.
    toolkit::Subscription m_suiviSession;
    toolkit::Subscription m_suiviEquipe;
    toolkit::Subscription m_suiviPrestations;
};

} // namespace

QCoro::Task<> ouvrirCouleursAgenda(QWidget *contexte, toolkit::ProviderContainer &conteneur)
{
    toolkit::WeakContainer c(conteneur);
    // Named before the await: g++ 12 destroys a closure temporary of a co_await twice.
    const ConstructeurPanneau construire = [c](QWidget *surface) -> QWidget * {
        auto *fermer = boutons::texte(QStringLiteral("Fermer"));
        fermer->setObjectName(QStringLiteral("couleurs_fermer"));
        auto *panneau = new PanneauChoix(
            QStringLiteral("Couleurs de l'agenda"), new ContenuCouleurs(*c), {fermer}, surface);
        panneau->setObjectName(QStringLiteral("panneau_couleurs"));
        QObject::connect(fermer, &QPushButton::clicked, fermer, [fermer] { rejeterPanneau(fermer); });
        return panneau;
    };
    // The result is dropped: each choice is sent as it is made, so closing has nothing to confirm.
    co_await afficherPanneau<bool>(contexte, construire);
}
