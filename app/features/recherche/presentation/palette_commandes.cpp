/*
 * Keeps the palette's state and rebuilds the whole list from it at each change. Typing, arrows,
 * pointer, width and provider updates set a few fields and call `construire`, which works out the
 * highlight and hands the entries to the list. Actions and pages are filtered at once, whereas the
 * client search waits for a pause in the typing. While a subscription is being set up, `m_suivi`
 * keeps `construire` from running inside it. Actions that leave the palette close its overlay
 * first, then work from copies taken beforehand.
 */
#include "features/recherche/presentation/palette_commandes.h"

#include "core/glyphes.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/surcouche_modale.h"
#include "core/widgets/touche.h"
#include "features/auth/data/session_controleur.h"
#include "features/clients/data/clients_repository.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "features/recherche/presentation/liens_recherche.h"
#include "features/recherche/presentation/liste_palette.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/domain/vue_agenda.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace {

constexpr std::chrono::milliseconds kPauseRecherche{300};
constexpr int kRayonDialogue = 28; // the dialog surface's corners

// One hint of the footer: key caps, then what they do.
QWidget *aide(const QStringList &touches, const QString &texte, QWidget *parent)
{
    auto *bloc = new QWidget(parent);
    auto *rangee = new QHBoxLayout(bloc);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(6);
    rangee->addWidget(new Touche(touches, false, bloc));
    rangee->addWidget(new Libelle(texte, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, bloc));
    return bloc;
}

// Sells a package over the opener, then has the client's record read again so that it shows the
// package. The record just pushed parks the page below it out of the window: the sale then opens
// over the window the palette was opened in, where the user is.
QCoro::Task<> vendrePuisRelire(QPointer<QWidget> contexte, QPointer<QWidget> fenetre,
    toolkit::WeakContainer conteneur, int clientId, QString nom)
{
    // An opener that is gone or sits in another window is replaced by the window itself; when that
    // is gone too, the sale does not open.
    QWidget *cible = contexte && contexte->window() == fenetre ? contexte.data() : fenetre.data();
    if (!cible)
        co_return;
    // A sale given up leaves the client's record as it was read.
    if (co_await liens_recherche::vendreFormule(cible, *conteneur, clientId, nom))
        conteneur->invalidate(ficheClientProvider(clientId));
}

// The search bar over a hairline: painted, the line is nothing assistive technologies meet.
class BarreRecherche : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), couleurs(this).bordure);
    }
};

// The footer's band: the variant surface under a hairline.
class Pied : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        // In the dialog, the band follows its rounded bottom corners.
        if (const SurcoucheModale *s = SurcoucheModale::de(this);
            s && s->forme() == SurcoucheModale::Forme::dialogue) {
            // The rectangle reaches 28 above the band, so its two upper rounded corners fall
            // outside and only the lower ones cut the fill. For a band 48 high, the path runs from
            // -28 to 48 and the upper curves end at 0.
            QPainterPath bord;
            bord.addRoundedRect(
                QRectF(rect()).adjusted(0, -kRayonDialogue, 0, 0), kRayonDialogue, kRayonDialogue);
            p.setClipPath(bord);
        }
        p.fillRect(rect(), k.surfaceVariante);
        p.fillRect(QRect(0, 0, width(), 1), k.bordure);
    }
};

} // namespace

// Completes when the overlay gives its result. The opener and the container are used before that
// wait and not after it, so this coroutine does not need them to last until the end.
QCoro::Task<> PaletteCommandes::ouvrir(
    QWidget *contexte, toolkit::ProviderContainer &conteneur, bool venteForfait)
{
    if (!contexte)
        co_return;
    // The overlay's shape is chosen from the opener's width at this moment; `construire` later
    // tests the palette's own width for the close button, the footer and the key caps.
    const bool large = LargeurFenetre::de(contexte) >= points_rupture::large;
    auto *surcouche = new SurcoucheModale(
        contexte, large ? SurcoucheModale::Forme::dialogue : SurcoucheModale::Forme::fenetre);
    surcouche->disposition()->setContentsMargins(0, 0, 0, 0);
    if (large) {
        surcouche->setLargeur(640);
        surcouche->setCadreDialogue(560, 24, -0.6);
    }
    surcouche->carte()->setAccessibleName(QStringLiteral("Palette de commandes"));
    auto *palette = new PaletteCommandes(conteneur, contexte, venteForfait, surcouche->carte());
    surcouche->disposition()->addWidget(palette);
    // Closed, it may still fade out: nothing of it runs any more.
    QObject::connect(surcouche, &SurcoucheModale::fermee, palette, [palette] {
        palette->m_ouverte = false;
        palette->m_pause->stop();
    });
    surcouche->ouvrir();
    co_await surcouche->resultat();
}

PaletteCommandes::PaletteCommandes(
    toolkit::ProviderContainer &conteneur, QWidget *contexte, bool venteForfait, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_routeur(conteneur.read(routerProvider))
    , m_contexte(contexte)
    , m_fenetre(contexte ? contexte->window() : nullptr)
    , m_choixClientPourVente(venteForfait)
    , m_largeur(new LargeurFenetre(this))
{
    setObjectName(QStringLiteral("palette_commandes"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto *barre = new BarreRecherche(this);
    auto *rangee = new QHBoxLayout(barre);
    // Under the field, 8 of padding, then the hairline.
    rangee->setContentsMargins(12, 8, 16, 8 + 1);
    rangee->setSpacing(8);
    m_fermer = boutons::icone(glyphes::fermer, QStringLiteral("Fermer"), barre);
    m_fermer->setObjectName(QStringLiteral("palette_fermer"));
    connect(m_fermer, &QToolButton::clicked, this, [this] {
        if (SurcoucheModale *s = SurcoucheModale::de(this))
            s->rejeter();
    });
    rangee->addWidget(m_fermer);
    m_loupe = new IconeGlyphe(glyphes::recherche, 20, &CouleursBelvane::texteDoux, barre);
    m_loupe->setFixedSize(40, 40);
    rangee->addWidget(m_loupe);
    m_champ = new QLineEdit(barre);
    m_champ->setObjectName(QStringLiteral("palette_recherche"));
    m_champ->setFrame(false);
    m_champ->setFont(typographie::police(StyleTexte::bodyLarge, 17));
    m_champ->setMinimumHeight(40);
    // The field keeps the keyboard, so the arrows have to be caught on their way to it.
    m_champ->installEventFilter(this);
    rangee->addWidget(m_champ, 1);
    colonne->addWidget(barre);

    m_liste = new ListePalette(this);
    colonne->addWidget(m_liste, 1);
    connect(m_liste, &ListePalette::survolee, this, [this](int index) {
        if (index == m_surlignee)
            return;
        // The selection moves without `montrerSelection`: scrolling here would slide the rows
        // under the pointer and could select yet another one.
        m_selection = index;
        construire();
    });
    connect(m_liste, &ListePalette::activee, this, &PaletteCommandes::executer);

    m_vide = new Libelle({}, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    m_vide->setObjectName(QStringLiteral("palette_vide"));
    m_vide->setAlignment(Qt::AlignCenter);
    m_vide->setWordWrap(true);
    m_vide->setContentsMargins(24, 24, 24, 24);
    m_vide->setMinimumHeight(120);
    // The message and the list have the same stretch, and `construire` shows one or the other, so
    // either fills the space between the bar and the footer.
    colonne->addWidget(m_vide, 1);

    m_pied = new Pied(this);
    m_pied->setObjectName(QStringLiteral("palette_pied"));
    auto *flux = new DispositionFlux(m_pied, 16, 6);
    flux->setContentsMargins(16, 10, 16, 10);
    flux->addWidget(aide({QStringLiteral("↑"), QStringLiteral("↓")}, QStringLiteral("pour choisir"), m_pied));
    flux->addWidget(aide({QStringLiteral("Entrée")}, QStringLiteral("pour ouvrir"), m_pied));
    flux->addWidget(aide({QStringLiteral("Échap")}, QStringLiteral("pour fermer"), m_pied));
    colonne->addWidget(m_pied);

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseRecherche);
    // The text is read when the pause ends, not when it starts, so a burst of typing leads to one
    // search with its final text. `m_ouverte` stops a search from starting while the closed
    // overlay fades out.
    connect(m_pause, &QTimer::timeout, this, [this] {
        if (!m_ouverte)
            return;
        m_requeteClients = m_champ->text().trimmed();
        suivreClients();
        construire();
    });
    connect(m_champ, &QLineEdit::textChanged, this, &PaletteCommandes::surSaisie);
    connect(m_champ, &QLineEdit::returnPressed, this, [this] {
        // The highlight is -1 when the list is empty: Enter then does nothing.
        if (m_surlignee >= 0)
            executer(m_surlignee);
    });
    // The close button, the footer and the key caps depend on the width.
    connect(m_largeur, &LargeurFenetre::changee, this, [this] { construire(); });

    // A callback made while `watch` is still running just stores the role; the list is built once,
    // below. The widgets had to exist by now, since `construire` touches them.
    m_suivi = true;
    m_suiviSession = m_conteneur.watch(sessionProvider, this, [this](const auto &etat) {
        const auto *u = etat.valueOrNull();
        // No value yet, no signed-in user and any other role all count as not an administrator, so
        // the reserved entries appear once the session is known.
        m_admin = u && *u && (*u)->role == Role::admin;
        construire();
    });
    m_suivi = false;
    construire();
}

const std::vector<EntreePalette> &PaletteCommandes::entrees() const
{
    return m_liste->entrees();
}

// Called at each rebuild, so it returns at once while the day is unchanged. Past midnight it
// follows the new day and drops the old appointments, which would otherwise stay listed as
// today's.
void PaletteCommandes::suivreAgenda(const QDate &jour)
{
    const Periode periode = periodeAgenda(VueAgenda::jour, jour);
    if (m_suiviAgenda.isOpen() && periode == m_jour)
        return;
    m_jour = periode;
    m_agenda = {};
    // The former value is restored rather than false, so that a guard already set by a caller
    // would survive. A value delivered during `watch` is stored in `m_agenda` and read by the
    // `construire` that called this.
    const bool avant = std::exchange(m_suivi, true);
    m_suiviAgenda = m_conteneur.watch(agendaProvider(periode), this, [this](const auto &etat) {
        m_agenda = etat;
        construire();
    });
    m_suivi = avant;
}

// The former results go first, so they are not shown as the answer to the new query. An empty
// query also drops the subscription. The caller must run `construire` afterwards, because the
// guard silences it here.
void PaletteCommandes::suivreClients()
{
    m_clients = {};
    if (m_requeteClients.isEmpty()) {
        m_suiviClients = {};
        return;
    }
    const bool avant = std::exchange(m_suivi, true);
    m_suiviClients
        = m_conteneur.watch(listeClientsProvider(m_requeteClients), this, [this](const auto &etat) {
              m_clients = etat;
              construire();
          });
    m_suivi = avant;
}

// Built anew for each list. The outer closures use `this` and run while the palette is there;
// those handed to `fermerPuis` hold copies of the router, the weak container and the guarded
// opener.
ActionsPalette PaletteCommandes::actions()
{
    // What runs after the palette has closed holds no pointer to it.
    const std::shared_ptr<toolkit::router::Router> routeur = m_routeur;
    toolkit::WeakContainer conteneur(m_conteneur);
    const QPointer<QWidget> contexte = m_contexte;
    return ActionsPalette{
        .pousser = [this, routeur](
                       const QString &chemin) { fermerPuis([routeur, chemin] { routeur->push(chemin); }); },
        .aller
        = [this, routeur](const QString &chemin) { fermerPuis([routeur, chemin] { routeur->go(chemin); }); },
        .nouvelleIndisponibilite =
            [this, conteneur, contexte] {
                fermerPuis([conteneur, contexte] {
                    // The opener may have been destroyed by the time the overlay is closed: the
                    // panel then does not open.
                    if (!contexte)
                        return;
                    toolkit::launch(contexte.data(), [conteneur](QPointer<QWidget> moi) -> QCoro::Task<> {
                        if (moi)
                            co_await liens_recherche::ouvrirIndisponibilite(moi, *conteneur);
                    });
                });
            },
        .vendreForfait = [this] { passerEnVente(); },
        .choisirClient = [this](const Client &client) { choisirClient(client); },
    };
}

// Reads the whole state and leaves `m_selection` as it is, so it can run at any time and any
// number of times. It does not scroll: callers that move the selection call `montrerSelection`
// after it.
void PaletteCommandes::construire()
{
    if (m_suivi)
        return;
    // Read at each rebuild, so a palette left open past midnight moves on to the new day.
    const QDate jour = m_conteneur.clock().now().toLocalTime().date();
    suivreAgenda(jour);

    // The first clients of the page the server gave, none while it has given none.
    std::vector<Client> clients;
    // `m_requeteClients` lags behind `m_requete` by the typing pause: until it catches up, the
    // clients shown still answer the previous query, beside actions already filtered by the new
    // one.
    const bool avecClients = !m_requeteClients.isEmpty() && m_clients.hasValue();
    if (avecClients)
        for (const Client &c : m_clients.value().items) {
            if (clients.size() == size_t(entrees_palette::kClientsMax))
                break;
            clients.push_back(c);
        }
    // `clients` is a local and `sources` points to it, which is enough because the entries copy
    // what they need before this method returns.
    const SourcesPalette sources{
        .requete = m_requete,
        .choixClientPourVente = m_choixClientPourVente,
        .admin = m_admin,
        .clients = avecClients ? &clients : nullptr,
        .aujourdhui = m_agenda.hasValue() ? &m_agenda.value() : nullptr,
        .jour = jour,
    };
    std::vector<EntreePalette> entrees = entrees_palette::construire(sources, actions());
    // Counted before the entries are moved into the list.
    const int n = int(entrees.size());
    // `m_selection` is the place asked for and `m_surlignee` the one that exists: a selection of 5
    // among 3 entries highlights 2, and 5 again if the list grows back. An empty list gives -1 and
    // skips `clamp`, whose upper bound would be below its lower one.
    m_surlignee = n == 0 ? -1 : std::clamp(m_selection, 0, n - 1);

    const bool large = LargeurFenetre::de(this) >= points_rupture::large;
    m_fermer->setVisible(!large);
    m_loupe->setVisible(large);
    m_pied->setVisible(large);
    m_champ->setPlaceholderText(m_choixClientPourVente
            ? QStringLiteral("Pour quel client ? Nom, email ou téléphone")
            : QStringLiteral("Rechercher un client, une page, une action…"));
    m_champ->setAccessibleName(m_champ->placeholderText());

    const QString q = m_requete.trimmed();
    if (n == 0) {
        m_vide->setText(m_choixClientPourVente && q.isEmpty()
                ? QStringLiteral("Tapez le nom du client.")
                : QStringLiteral("Aucun résultat pour « ") + q + QStringLiteral(" »."));
    }
    m_liste->afficher(std::move(entrees), m_surlignee, large);
    m_liste->setVisible(n > 0);
    m_vide->setVisible(n == 0);
}

void PaletteCommandes::surSaisie(const QString &texte)
{
    // The arrows took assistive technologies to the list: typing brings them back to the field.
    if (std::exchange(m_lecteurSurLaListe, false)) {
        QAccessibleEvent retour(m_champ, QAccessible::Focus);
        accessibilite::signaler(retour);
    }
    m_requete = texte;
    // A new text starts again from the first entry. The list is rebuilt before scrolling, since
    // the scroll relies on the new rows' places.
    m_selection = 0;
    construire();
    montrerSelection();
    // Starting a running timer restarts it, so the search waits for 300 ms without a keystroke.
    m_pause->start();
}

void PaletteCommandes::deplacer(int d)
{
    const int n = int(m_liste->entrees().size());
    if (n == 0)
        return;
    // Starts from the highlight and not from `m_selection`, which may lie beyond a list that has
    // shrunk.
    const int h = std::clamp(m_surlignee, 0, n - 1);
    // Wraps at both ends; the added `n` makes up for the negative remainder of C++. With 5
    // entries, up from 0 gives (-1 + 5) % 5 = 4, and down from 4 gives 0.
    m_selection = ((h + d) % n + n) % n;
    construire();
    // The direction comes from the indexes, not the key: wrapping from the last entry to the first
    // counts as going up and aligns to the top.
    montrerSelection(h < m_selection);
    // Asked for after the rebuild, which drops any pending announcement; it goes out once the
    // scroll has brought the row into view.
    m_liste->annoncerSurlignee();
    m_lecteurSurLaListe = true;
}

void PaletteCommandes::montrerSelection(bool versLeBas)
{
    if (!m_liste->entrees().empty())
        m_liste->montrer(m_selection, versLeBas);
}

void PaletteCommandes::executer(int index)
{
    const std::vector<EntreePalette> &liste = m_liste->entrees();
    // Covers Enter and presses alike: an index outside the present list, or an entry without an
    // action, does nothing.
    if (index < 0 || size_t(index) >= liste.size() || !liste[size_t(index)].ouvrir)
        return;
    // The action may rebuild the list it comes from.
    const std::function<void()> action = liste[size_t(index)].ouvrir;
    action();
}

// The overlay closes first, so that what the action opens does not come up beneath it. After
// `rejeter`, this method touches nothing but `action`, which belongs to the caller and not to the
// palette.
void PaletteCommandes::fermerPuis(const std::function<void()> &action)
{
    m_pause->stop();
    if (SurcoucheModale *s = SurcoucheModale::de(this))
        s->rejeter();
    action();
}

void PaletteCommandes::choisirClient(const Client &client)
{
    const std::shared_ptr<toolkit::router::Router> routeur = m_routeur;
    // The id and the name are copied before closing, so the deferred steps do not depend on the
    // entry that holds the client.
    const int id = client.id;
    if (!m_choixClientPourVente) {
        fermerPuis([routeur, id] { routeur->push(QStringLiteral("/clients/%1").arg(id)); });
        return;
    }
    toolkit::WeakContainer conteneur(m_conteneur);
    const QPointer<QWidget> contexte = m_contexte;
    const QPointer<QWidget> fenetre = m_fenetre;
    const QString nom = client.nomComplet();
    fermerPuis([=] {
        // The record is pushed before the sale starts, so `vendrePuisRelire` sees where the opener
        // ends up and can fall back on the window.
        routeur->push(QStringLiteral("/clients/%1").arg(id));
        toolkit::launch([=] { return vendrePuisRelire(contexte, fenetre, conteneur, id, nom); });
    });
}

// Runs from an entry of the list it rebuilds, without closing the palette. Both queries are
// emptied and the pause stopped, so no search for the old text follows; the list is then empty and
// the message asks for the client's name.
void PaletteCommandes::passerEnVente()
{
    m_choixClientPourVente = true;
    m_pause->stop();
    m_requete.clear();
    m_requeteClients.clear();
    m_selection = 0;
    suivreClients();
    {
        // Clearing the field would otherwise call `surSaisie`, which would rebuild the list and
        // start the search pause again.
        const QSignalBlocker bloque(m_champ);
        m_champ->clear();
    }
    construire();
    montrerSelection();
}

bool PaletteCommandes::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == m_champ && event->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(event);
        if (touche->key() == Qt::Key_Down || touche->key() == Qt::Key_Up) {
            deplacer(touche->key() == Qt::Key_Down ? 1 : -1);
            // Swallowed, so the arrows do not also act in the field; other keys go on to it and
            // edit the text as usual.
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}
