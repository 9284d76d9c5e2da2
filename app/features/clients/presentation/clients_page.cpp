/*
 * Builds the client list screen: a search field above an asynchronous view, with a floating button
 * and shortcuts. Typing restarts a single-shot timer, whose timeout hands the trimmed text to
 * valider; that stores it in m_recherche and then points the view at the matching provider. The
 * builder given to the view compares m_recherche with the search of the list already in place, and
 * either refills that list or makes a new one. Rows, button and "n" shortcut all leave through
 * ouvrir.
 */
#include "features/clients/presentation/clients_page.h"

#include "core/glyphes.h"
#include "core/icones.h"
#include "core/navigation/barre_page.h"
#include "core/raccourcis/modificateurs.h"
#include "core/raccourcis/raccourcis_page.h"
#include "core/routeur.h"
#include "core/ui/bouton_flottant.h"
#include "core/ui/boutons.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/vue_asynchrone.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "features/clients/presentation/widgets/liste_clients.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <chrono>

namespace {

using CleListe = decltype(listeClientsProvider(QString()));
using VueListe = VueAsynchrone<CleListe>;

constexpr std::chrono::milliseconds kPauseRecherche{300};

} // namespace

ClientsPage::ClientsPage(
    toolkit::ProviderContainer &conteneur, std::optional<int> idSelectionne, bool dansVolet, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_idSelectionne(idSelectionne)
    , m_dansVolet(dansVolet)
{
    setObjectName(QStringLiteral("clients_page"));
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    auto *barre = new BarrePage(conteneur, QStringLiteral("Clients"), {}, contenu);
    // A section of its own: nothing to go back to, also beside a record.
    barre->setSansRetour(true);
    colonne->addWidget(barre);

    auto *zoneRecherche = new QWidget(contenu);
    auto *rangee = new QHBoxLayout(zoneRecherche);
    rangee->setContentsMargins(16, 4, 16, 8);
    m_champ = new QLineEdit(zoneRecherche);
    m_champ->setObjectName(QStringLiteral("clients_recherche"));
    m_champ->setPlaceholderText(QStringLiteral("Nom, email ou téléphone"));
    m_champ->setAccessibleName(QStringLiteral("Rechercher un client"));
    m_champ->setMinimumHeight(48);
    m_champ->addAction(icones::icone(glyphes::recherche, &CouleursBelvane::texteDoux, m_champ),
        QLineEdit::LeadingPosition);
    m_effacer = boutons::icone(glyphes::fermer, QStringLiteral("Effacer"), m_champ);
    m_effacer->setObjectName(QStringLiteral("clients_effacer"));
    // The button is a child of the line edit and would otherwise show its text cursor.
    m_effacer->setCursor(Qt::ArrowCursor);
    m_effacer->hide();
    auto *dansChamp = new QHBoxLayout(m_champ);
    dansChamp->setContentsMargins(0, 0, 6, 0);
    dansChamp->addStretch(1);
    dansChamp->addWidget(m_effacer, 0, Qt::AlignVCenter);
    // The layout laid over the field does not reserve room in the text area, so this margin keeps
    // long text from running beneath the clear button.
    m_champ->setTextMargins(0, 0, 36, 0);
    rangee->addWidget(m_champ);
    colonne->addWidget(zoneRecherche);

    m_minuterie = new QTimer(this);
    m_minuterie->setSingleShot(true);
    m_minuterie->setInterval(kPauseRecherche);
    // The text is read when the timer fires, not when it starts, so the last state of the field
    // counts. Trimming makes "anna " the same search as "anna", which valider then ignores.
    connect(m_minuterie, &QTimer::timeout, this, [this] { valider(m_champ->text().trimmed()); });
    connect(m_champ, &QLineEdit::textChanged, this, &ClientsPage::surSaisie);
    connect(m_effacer, &QToolButton::clicked, this, &ClientsPage::effacer);

    auto *corps = new QWidget(contenu);
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    toolkit::WeakContainer c(conteneur);
    auto *vue = new VueListe(
        conteneur, listeClientsProvider(m_recherche),
        [this, c](const PageClients &page, QWidget *precedent) -> QWidget * {
            // The cast gives null when there is no previous widget or it is of another type, and a
            // list is then made. When the search goes from "an" to "ann" the old list still
            // answers "an" and is replaced; new data for the same search goes into the existing
            // widget.
            auto *liste = qobject_cast<ListeClients *>(precedent);
            if (!liste || liste->recherche() != m_recherche) {
                liste = new ListeClients(*c, m_recherche, [this](const QString &lieu) { ouvrir(lieu); });
                // A new list knows nothing of the current selection, as setIdSelectionne reaches
                // only the list present when it is called.
                liste->setIdSelectionne(m_idSelectionne);
            }
            liste->afficher(page);
            return liste;
        },
        {.messageErreur = QStringLiteral("Impossible de charger les clients."),
            .rafraichissable = true,
            .chargement = chargementCentre},
        corps);
    vue->setObjectName(QStringLiteral("clients_vue"));
    m_vue = vue;
    disposition->addWidget(vue);
    colonne->addWidget(corps, 1);

    // Kept out of the layout and anchored to corps, so that it floats over the list and not over
    // the search field.
    auto *nouveau = new BoutonFlottant(glyphes::plus, QStringLiteral("Nouveau client"), corps);
    nouveau->setObjectName(QStringLiteral("clients_nouveau"));
    nouveau->setAccessibleName(QStringLiteral("Nouveau client"));
    nouveau->ancrer(corps);
    connect(nouveau, &QAbstractButton::clicked, this, [this] { ouvrir(QStringLiteral("/clients/nouveau")); });

    auto *raccourcis = new RaccourcisPage(
        {
            {Activateur::touche(Qt::Key_F, modificateurs::ctrl),
                [this] {
                    m_champ->setFocus(Qt::ShortcutFocusReason);
                    m_champ->selectAll();
                }},
            {Activateur::caractere(QStringLiteral("n")), [this] { ouvrir(QStringLiteral("/clients/nouveau")); }},
        },
        contenu);
    auto *exterieur = new QVBoxLayout(this);
    exterieur->setContentsMargins(0, 0, 0, 0);
    exterieur->addWidget(raccourcis);
}

void ClientsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Straight into the search on a window with a keyboard at hand; once, when the page opens.
    if (!m_focusDonne && LargeurFenetre::de(this) >= points_rupture::large) {
        // Set only when the focus is really given, so a page first shown below the width threshold
        // can still take it at a later show.
        m_focusDonne = true;
        m_champ->setFocus(Qt::OtherFocusReason);
    }
}

// The content may not be a list at this moment; the id is then just kept, and the builder passes
// it to the next list it makes.
void ClientsPage::setIdSelectionne(std::optional<int> id)
{
    m_idSelectionne = id;
    if (auto *liste = qobject_cast<ListeClients *>(m_vue->contenu()))
        liste->setIdSelectionne(id);
}

void ClientsPage::surSaisie()
{
    // The raw text decides whether there is something to clear.
    m_effacer->setVisible(!m_champ->text().isEmpty());
    // Starting a running timer restarts it: keys at 0, 200 and 400 ms lead to a single search at
    // 700 ms.
    m_minuterie->start();
}

void ClientsPage::effacer()
{
    m_champ->clear();
    // Clearing a non-empty field emits textChanged at once, which starts the timer through
    // surSaisie. The stop must therefore come after the clear.
    m_minuterie->stop();
    valider(QString());
    m_champ->setFocus(Qt::OtherFocusReason);
}

void ClientsPage::valider(const QString &recherche)
{
    if (recherche == m_recherche)
        return;
    // Must be set before the provider changes: the builder reads m_recherche, and with the old
    // value it would take the previous search's list for the current one.
    m_recherche = recherche;
    static_cast<VueListe *>(m_vue)->changerProvider(listeClientsProvider(recherche));
}

void ClientsPage::ouvrir(const QString &location)
{
    const std::shared_ptr<toolkit::router::Router> routeur = m_conteneur.read(routerProvider);
    if (m_dansVolet)
        routeur->go(location);
    else
        routeur->push(location);
}
