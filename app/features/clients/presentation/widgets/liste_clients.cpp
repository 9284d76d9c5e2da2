/*
 * Shows the clients found by a search as selectable rows, and fetches further pages as the end of
 * the list comes into view. afficher receives a page holding the items gathered so far and either
 * appends the missing rows, rebuilds the list, or shows an empty state. Scrolling, wheel turns,
 * resizes and new content all lead to verifierSuite, which waits for the layout to settle and
 * calls chargerSuite if the loading indicator is in sight. chargerSuite adds no rows itself: they
 * come only through afficher. After a failed load, m_retenue holds back automatic requests until
 * the user scrolls again.
 */
#include "features/clients/presentation/widgets/liste_clients.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/avatar_initiales.h"
#include "core/widgets/bloc_lignes.h"
#include "core/widgets/etat_vide.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "features/clients/domain/textes_clients.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kMargeSuite = 16;

} // namespace

LigneClient::LigneClient(const Client &client, QWidget *parent)
    : QAbstractButton(parent)
    , m_id(client.id)
{
    accessibilite::activerParClic(this);
    // setSelectionnee returns early when the state does not change, so the initial accessible
    // state has to be given here.
    accessibilite::setSelectionne(this, false);
    setObjectName(QStringLiteral("client_%1").arg(client.id));
    setAccessibleName(client.nomComplet());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(16, 8, 12, 8);
    rangee->setSpacing(16);
    auto *avatar = new AvatarInitiales(client.initiales(), client.nomComplet(), 40, this);
    rangee->addWidget(avatar, 0, Qt::AlignVCenter);

    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    m_titre = new Libelle(client.nomComplet(), StyleTexte::bodyLarge, nullptr, this);
    m_titre->setObjectName(QStringLiteral("client_nom"));
    textes->addWidget(m_titre);
    QStringList coordonnees;
    if (client.telephone && !client.telephone->isEmpty())
        coordonnees.append(formaterTelephone(*client.telephone));
    if (client.email && !client.email->isEmpty())
        coordonnees.append(*client.email);
    if (!coordonnees.isEmpty()) {
        m_sousTitre = new LibelleElide(coordonnees.join(QStringLiteral(" · ")), StyleTexte::bodyMedium,
            &CouleursBelvane::texteDoux, this);
        m_sousTitre->setObjectName(QStringLiteral("client_coordonnees"));
        textes->addWidget(m_sousTitre);
    }
    rangee->addLayout(textes, 1);
    m_chevron = new IconeGlyphe(glyphes::chevronDroit, 18, &CouleursBelvane::texteDoux, this);
    rangee->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // The labels, avatar and chevron let the mouse through, so the whole row hovers and clicks as
    // one button. This must come after the children are created, as it reaches only those that
    // exist.
    for (QWidget *enfant : findChildren<QWidget *>())
        enfant->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize LigneClient::sizeHint() const
{
    // With the fixed vertical policy this is the row's exact height: 68 with a line of contact
    // details, 56 with the name alone.
    return {320, m_sousTitre ? 68 : 56};
}

void LigneClient::setSelectionnee(bool selectionnee)
{
    if (selectionnee == m_selectionnee)
        return;
    m_selectionnee = selectionnee;
    accessibilite::setSelectionne(this, selectionnee);
    // A null role gives the title back the colour it was built with.
    const RoleCouleur texte = selectionnee ? &CouleursBelvane::accentTexte : nullptr;
    m_titre->setCouleur(texte);
    if (m_sousTitre)
        m_sousTitre->setCouleur(selectionnee ? &CouleursBelvane::accentTexte : &CouleursBelvane::texteDoux);
    m_chevron->setCouleur(selectionnee ? &CouleursBelvane::accentTexte : &CouleursBelvane::texteDoux);
    update();
}

void LigneClient::enterEvent(QEnterEvent *event)
{
    m_survolee = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LigneClient::leaveEvent(QEvent *event)
{
    m_survolee = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void LigneClient::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    // The inset leaves 2 pixels between the tiles of neighbouring rows: a row of 320 by 68 paints
    // a tile of 304 by 66.
    const QRectF tuile = QRectF(rect()).adjusted(8, 1, -8, -1);
    if (m_selectionnee || m_survolee || isDown()) {
        p.setPen(Qt::NoPen);
        // Selection wins over hover and press, so a selected row keeps its accent under the
        // pointer.
        p.setBrush(m_selectionnee ? k.accentFond : k.surfaceVariante);
        p.drawRoundedRect(tuile, 14, 14);
    }
    if (hasFocus()) {
        p.setPen(QPen(k.accent, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tuile.adjusted(1, 1, -1, -1), 13, 13);
    }
}

ListeClients::ListeClients(
    toolkit::ProviderContainer &conteneur, QString recherche, Ouvrir ouvrir, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_recherche(std::move(recherche))
    , m_ouvrir(std::move(ouvrir))
{
    setObjectName(QStringLiteral("clients_liste"));
    m_disposition = new QVBoxLayout(this);
    m_disposition->setContentsMargins(0, 0, 0, 0);
    m_disposition->setSpacing(0);
}

void ListeClients::afficher(const PageClients &page)
{
    const bool etaitVide = m_page.items.empty();
    // Rows already shown stay when a further page follows them; a reload starts again, keeping
    // the scroll where it can.
    bool suite = m_vue && !etaitVide && page.currentPage > m_page.currentPage
        && page.items.size() >= m_page.items.size();
    // The rows on screen must match the start of the new page, id by id and in order. With 30 rows
    // shown, a second page of 60 items that begins with the same 30 clients adds only items 30 to
    // 59; one difference among the first 30 rebuilds everything. The size test above keeps the
    // index within the new items.
    for (qsizetype i = 0; suite && i < m_rangees.size(); ++i)
        suite = m_rangees.at(i)->idClient() == page.items[std::size_t(i)].id;
    m_page = page;
    if (page.items.empty()) {
        construireVide();
        return;
    }
    if (!suite) {
        // Read before construireListe replaces m_defilement. The value is put back from a zero
        // timer because the new scroll bar has no useful range until its content is laid out, and
        // the timer lapses if that scroll area is destroyed first.
        const int defilement = m_defilement ? m_defilement->verticalScrollBar()->value() : 0;
        construireListe();
        if (defilement > 0)
            QTimer::singleShot(0, m_defilement,
                [zone = m_defilement, defilement] { zone->verticalScrollBar()->setValue(defilement); });
    }
    // No block is made when there is nothing to add; the loop below then does not run, so the null
    // pointer is never used.
    QVBoxLayout *bloc
        = std::size_t(m_rangees.size()) < page.items.size() ? ajouterBlocLignes(m_lignes) : nullptr;
    QWidget *premiereNouvelle = nullptr;
    for (std::size_t i = std::size_t(m_rangees.size()); i < page.items.size(); ++i) {
        const Client &client = page.items[i];
        auto *ligne = new LigneClient(client);
        if (!premiereNouvelle)
            premiereNouvelle = ligne;
        // Rows created after setIdSelectionne still pick up the selection here. An empty selection
        // equals no id.
        ligne->setSelectionnee(m_idSelectionne == client.id);
        connect(ligne, &QAbstractButton::clicked, this,
            [this, id = client.id] { m_ouvrir(QStringLiteral("/clients/%1").arg(id)); });
        bloc->addWidget(ligne);
        m_rangees.append(ligne);
    }
    m_compte->setText(texteNombreClients(page.total));
    montrerSuite(m_suite, page.currentPage < page.lastPage, premiereNouvelle);
    verifierSuite(false);
}

void ListeClients::construireVide()
{
    if (m_vue) {
        m_vue->hide();
        m_vue->deleteLater();
    }
    // These point into the view that is about to be deleted. verifierSuite and eventFilter test
    // them for null, and setIdSelectionne walks m_rangees, so a stale value would reach destroyed
    // widgets.
    m_defilement = nullptr;
    m_compte = nullptr;
    m_lignes = nullptr;
    m_suite = nullptr;
    m_rangees.clear();
    QWidget *action = nullptr;
    if (m_recherche.isEmpty()) {
        m_vue = new EtatVide(IconeDuotone::depuisTrait(glyphes::clients),
            QStringLiteral("Aucun client pour le moment."),
            QStringLiteral("Ajoutez-en un avec « Nouveau client »."));
    } else {
        QPushButton *creer = boutons::creer(boutons::Variante::tonal,
            QStringLiteral("Créer « %1 »").arg(m_recherche), nullptr, glyphes::plus);
        creer->setObjectName(QStringLiteral("clients_creer_recherche"));
        // The search text is percent-encoded so that its own characters cannot cut the query
        // short: "Zoé & fils" becomes "Zo%C3%A9%20%26%20fils". The result is plain ASCII, which
        // makes the Latin-1 conversion lossless.
        connect(creer, &QPushButton::clicked, this, [this] {
            m_ouvrir(QStringLiteral("/clients/nouveau?recherche=")
                + QString::fromLatin1(QUrl::toPercentEncoding(m_recherche)));
        });
        action = creer;
        m_vue = new EtatVide(IconeDuotone::depuisTrait(glyphes::recherche),
            QStringLiteral("Aucun client ne correspond à « %1 ».").arg(m_recherche),
            QStringLiteral("Vérifiez l'orthographe, ou cherchez par téléphone ou par email."), action);
    }
    m_vue->setObjectName(QStringLiteral("clients_vide"));
    m_disposition->addWidget(m_vue);
}

void ListeClients::construireListe()
{
    if (m_vue) {
        m_vue->hide();
        m_vue->deleteLater();
    }
    // The old rows go with the old view. Emptying the list also makes afficher start again from
    // item 0.
    m_rangees.clear();
    auto *zone = new QScrollArea;
    zone->setObjectName(QStringLiteral("clients_defilement"));
    zone->setAccessibleName(QStringLiteral("Clients"));
    zone->setFrameShape(QFrame::NoFrame);
    zone->setWidgetResizable(true);
    zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    // Room at the bottom for the floating button over the last rows.
    colonne->setContentsMargins(0, 0, 0, 88);
    colonne->setSpacing(0);
    m_compte = new Libelle({}, StyleTexte::labelMedium, &CouleursBelvane::texteDoux, contenu);
    m_compte->setObjectName(QStringLiteral("clients_compte"));
    m_compte->setContentsMargins(16, 4, 16, 8);
    colonne->addWidget(m_compte);
    auto *lignes = new QWidget(contenu);
    m_lignes = new QVBoxLayout(lignes);
    m_lignes->setContentsMargins(0, 0, 0, 0);
    m_lignes->setSpacing(0);
    colonne->addWidget(lignes);
    m_suite = new QWidget(contenu);
    m_suite->setObjectName(QStringLiteral("clients_suite"));
    auto *centre = new QHBoxLayout(m_suite);
    centre->setContentsMargins(kMargeSuite, kMargeSuite, kMargeSuite, kMargeSuite);
    centre->addWidget(new IndicateurCirculaire(24, m_suite), 0, Qt::AlignCenter);
    colonne->addWidget(m_suite);
    colonne->addStretch(1);
    zone->setWidget(contenu);
    zone->viewport()->setAutoFillBackground(false);
    contenu->setAutoFillBackground(false);
    // The scroll bar signal alone is not enough: a list shorter than the viewport never scrolls,
    // and a taller viewport can uncover the indicator without a change of value.
    zone->viewport()->installEventFilter(this);
    connect(zone->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { verifierSuite(true); });
    m_defilement = zone;
    m_vue = zone;
    m_disposition->addWidget(zone);
}

void ListeClients::setIdSelectionne(std::optional<int> id)
{
    m_idSelectionne = id;
    // An empty id matches no row, which clears the selection.
    for (LigneClient *ligne : std::as_const(m_rangees))
        ligne->setSelectionnee(id == ligne->idClient());
}

bool ListeClients::eventFilter(QObject *objet, QEvent *event)
{
    if (m_defilement && objet == m_defilement->viewport()) {
        if (event->type() == QEvent::Resize)
            verifierSuite(false);
        // A wheel turned at the very bottom moves nothing but asks for more all the same.
        else if (event->type() == QEvent::Wheel)
            verifierSuite(true);
    }
    // The events are only observed; passing them on lets the scroll area resize and scroll as
    // usual.
    return QWidget::eventFilter(objet, event);
}

void ListeClients::verifierSuite(bool demandee)
{
    // `demandee` is true for scrolling and wheel turns, which lift the hold left by a failure.
    // This comes before the early return, so a gesture counts even when a check is already
    // waiting.
    if (demandee)
        m_retenue = false;
    if (m_verificationPrevue)
        return;
    // Several triggers in one pass, such as a resize that also moves the scroll bar, share a
    // single check.
    m_verificationPrevue = true;
    // After the current layout pass, as the indicator's place is known only then.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the tests below, since a check that gives up must not block the ones that
        // follow.
        m_verificationPrevue = false;
        if (!m_defilement || !m_suite || m_suite->isHidden() || m_retenue || !isVisible())
            return;
        QWidget *contenu = m_defilement->widget();
        // `haut` is the top of the indicator and `bas` the lower edge of what is visible, both in
        // content coordinates. With a content height of 2200, a bottom margin of 88 and an
        // indicator 56 high, `haut` is 2056: a viewport of 600 scrolled to 1456 ends exactly there
        // and loads nothing, while 1457 starts the load. The stretch that ends the column adds
        // nothing to the size hint.
        const int haut = contenu->layout()->sizeHint().height()
            - contenu->layout()->contentsMargins().bottom() - m_suite->sizeHint().height();
        const int bas = m_defilement->verticalScrollBar()->value() + m_defilement->viewport()->height();
        if (haut < bas)
            chargerSuite();
    });
}

void ListeClients::chargerSuite()
{
    std::shared_ptr<ListeClientsControleur> controleur
        = m_conteneur.notifier(listeClientsProvider(m_recherche));
    // The coroutine keeps its own share of the controller, so the load can finish even if this
    // widget is destroyed meanwhile. The list is held by a guarded pointer for the same reason.
    toolkit::launch(this, [controleur](QPointer<ListeClients> liste) -> QCoro::Task<> {
        std::optional<QString> echec;
        try {
            co_await controleur->chargerSuite();
        } catch (const ApiException &e) {
            // Any other error goes on to the launch's handler.
            echec = e.message();
        }
        // Tested after the wait, as the list may have gone by then. On success there is nothing
        // more to do here.
        if (!liste || !echec)
            co_return;
        // The indicator is probably still in view after a failure, so without this hold the next
        // resize would send the request again and repeat the error message.
        liste->m_retenue = true;
        annoncer(liste, *echec, {.ton = TonAnnonce::erreur});
    });
}
