/*
 * Lays out a client's record inside a scroll area and replaces the whole content when the record
 * reloads or the width calls for another arrangement. The constructor, afficher and resizeEvent
 * all go through construire, which reads the current width and m_client, builds a new tree, swaps
 * it in and puts the scroll position back. The remarks card is the one piece carried from tree to
 * tree; the others are made afresh and hold no state worth keeping. The layout mode and side width
 * stored by construire are what resizeEvent compares against to decide on a rebuild.
 */
#include "features/clients/presentation/widgets/fiche_client.h"

#include "core/glyphes.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/libelle.h"
#include "core/widgets/titre_section.h"
#include "features/clients/domain/textes_clients.h"
#include "features/clients/presentation/client_fiche_page.h"
#include "features/clients/presentation/widgets/en_tete_client.h"
#include "features/clients/presentation/widgets/remarques_fiche.h"
#include "features/clients/presentation/widgets/rendez_vous_fiche.h"
#include "features/clients/presentation/widgets/sections_client.h"

#include "toolkit/clock/clock.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSeuilDeuxColonnes = 720;
constexpr int kMargeLaterale = 16;

} // namespace

FicheClient::FicheClient(toolkit::ProviderContainer &conteneur, const Client &client, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_client(client)
{
    setObjectName(QStringLiteral("client_fiche"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    m_zone = new QScrollArea(this);
    m_zone->setObjectName(QStringLiteral("client_defilement"));
    m_zone->setAccessibleName(QStringLiteral("Fiche client"));
    m_zone->setFrameShape(QFrame::NoFrame);
    m_zone->setWidgetResizable(true);
    m_zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_zone->viewport()->setAutoFillBackground(false);
    disposition->addWidget(m_zone);
    // Created once, without a parent: construire gives it one by adding it to the side column, so
    // it must exist before that first call.
    m_remarques = new RemarquesFiche(conteneur, client);
    construire();
}

void FicheClient::afficher(const Client &client)
{
    m_client = client;
    // The card is not rebuilt with the rest, so it has to be handed the new record itself. The
    // pointer is guarded and reads null if the card has been destroyed.
    if (m_remarques)
        m_remarques->setClient(client);
    construire();
}

int FicheClient::largeurCorps() const
{
    // The side margins come off before the cap: a width of 752 gives 720, just enough for two
    // columns, 751 gives 719 and stays single, and 1200 is held at 960.
    return std::min(width() - 2 * kMargeLaterale, largeurMax);
}

void FicheClient::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int corps = largeurCorps();
    const bool deux = corps >= kSeuilDeuxColonnes;
    // A rebuild drops and recreates nearly every widget, so it happens only when the number of
    // columns changes or, with two columns, when the side column needs another fixed width. Other
    // resizes are left to the Qt layouts. The constructor's first layout may use a provisional
    // width, which this check then corrects.
    if (deux != m_deuxColonnes || (deux && largeurColonneLaterale(corps) != m_largeurLaterale))
        construire();
}

void FicheClient::construire()
{
    const int defilement = m_zone->verticalScrollBar()->value();
    const int corps = largeurCorps();
    // Stored before building, so that the next resizeEvent compares with the layout actually in
    // place. The width is 0 in single-column mode, where it is not used.
    m_deuxColonnes = corps >= kSeuilDeuxColonnes;
    m_largeurLaterale = m_deuxColonnes ? largeurColonneLaterale(corps) : 0;
    // Read once per layout: what is upcoming and what is history agree with the summary.
    const QDateTime maintenant = m_conteneur.clock().now();
    const Client &c = m_client;
    toolkit::WeakContainer conteneur(m_conteneur);

    auto *porteur = new QWidget;
    auto *exterieur = new QVBoxLayout(porteur);
    exterieur->setContentsMargins(kMargeLaterale, 8, kMargeLaterale, 32);
    auto *colonneWidget = new QWidget(porteur);
    colonneWidget->setObjectName(QStringLiteral("client_colonne"));
    exterieur->addLayout(centrer(colonneWidget, largeurMax));
    exterieur->addStretch(1);
    auto *colonne = new QVBoxLayout(colonneWidget);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    // Shared by the header's tile and the button beside the packages title. It reads m_client when
    // clicked, unlike the booking handlers, which carry a copy of the id.
    const auto vendre = [this] { vendreDepuisFiche(this, m_conteneur, m_client.id, m_client.nomComplet()); };
    colonne->addWidget(new EnTeteClient(c, maintenant,
        {.reserver =
                [conteneur, id = c.id] {
                    conteneur->read(routerProvider)->push(QStringLiteral("/agenda/nouveau?client=%1").arg(id));
                },
            .vendre = vendre},
        colonneWidget));
    colonne->addSpacing(16);

    // The side column: contact details, remarks, packages.
    auto *laterale = new QWidget;
    laterale->setObjectName(QStringLiteral("client_colonne_laterale"));
    auto *cote = new QVBoxLayout(laterale);
    cote->setContentsMargins(0, 0, 0, 0);
    cote->setSpacing(12);
    cote->addWidget(sections_client::coordonnees(c));
    if (m_remarques)
        cote->addWidget(m_remarques);
    QPushButton *boutonVendre = boutons::texte(QStringLiteral("Vendre"), nullptr, glyphes::plus);
    boutonVendre->setObjectName(QStringLiteral("client_forfaits_vendre"));
    connect(boutonVendre, &QPushButton::clicked, this, vendre);
    auto *titre = new TitreSection(QStringLiteral("Forfaits"), boutonVendre, QMargins(4, 12, 4, 0));
    titre->setObjectName(QStringLiteral("client_forfaits"));
    cote->addWidget(titre);
    // Packages are judged by calendar day, so the instant is first turned to local time: 22:30 UTC
    // on 30 June is already 1 July in Paris in summer.
    const QDate aujourdhui = maintenant.toLocalTime().date();
    for (const ForfaitClient &f : c.forfaits)
        cote->addWidget(sections_client::carteForfait(f, aujourdhui));
    if (c.forfaits.empty()) {
        auto *vide = new Libelle(QStringLiteral("Aucun forfait."), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
        vide->setObjectName(QStringLiteral("client_forfaits_vide"));
        vide->setContentsMargins(4, 0, 4, 0);
        cote->addWidget(vide);
    }

    // The appointments.
    const RendezVousRepartis repartis = repartirRendezVous(c.rendezVous, maintenant);
    const CarteRendezVousFiche::Ouvrir ouvrir
        = [this](const RendezVousClient &r) { ouvrirRendezVousFiche(this, m_conteneur, r); };
    QPushButton *nouveau = boutons::texte(QStringLiteral("Nouveau"), nullptr, glyphes::plus);
    nouveau->setObjectName(QStringLiteral("client_rdv_nouveau"));
    connect(nouveau, &QPushButton::clicked, this, [conteneur, id = c.id] {
        conteneur->read(routerProvider)->push(QStringLiteral("/agenda/nouveau?client=%1").arg(id));
    });
    auto *aVenir = new CarteRendezVousFiche(QStringLiteral("À venir"), repartis.aVenir,
        QStringLiteral("Aucun rendez-vous à venir."), true, nouveau, ouvrir);
    aVenir->setObjectName(QStringLiteral("client_rdv_a_venir"));
    auto *historique = new CarteRendezVousFiche(QStringLiteral("Historique"), repartis.historique,
        QStringLiteral("Aucun rendez-vous passé."), false, nullptr, ouvrir);
    historique->setObjectName(QStringLiteral("client_rdv_historique"));
    auto *rendezVous = new QWidget;
    rendezVous->setObjectName(QStringLiteral("client_colonne_rendez_vous"));
    auto *rdv = new QVBoxLayout(rendezVous);
    rdv->setContentsMargins(0, 0, 0, 0);
    rdv->setSpacing(12);
    rdv->addWidget(aVenir);
    rdv->addWidget(historique);

    if (m_deuxColonnes) {
        auto *rangee = new QHBoxLayout;
        rangee->setSpacing(24);
        rdv->addStretch(1);
        cote->addStretch(1);
        // The side column keeps its computed width and the appointments, with stretch 1, take what
        // remains after the gap of 24. Both are aligned to the top, so the shorter one is not
        // centred against the taller.
        laterale->setFixedWidth(m_largeurLaterale);
        rangee->addWidget(rendezVous, 1, Qt::AlignTop);
        rangee->addWidget(laterale, 0, Qt::AlignTop);
        colonne->addLayout(rangee);
    } else {
        colonne->addWidget(laterale);
        colonne->addSpacing(12);
        colonne->addWidget(rendezVous);
    }

    // The remarks card moves to the new layout before the old one goes.
    QWidget *ancien = m_zone->takeWidget();
    m_zone->setWidget(porteur);
    porteur->setAutoFillBackground(false);
    if (ancien) {
        // takeWidget handed the old tree over, so it must be deleted here. Deletion waits for the
        // event loop because a rebuild could be reached from a signal of one of its own widgets;
        // hiding it takes it off the screen meanwhile.
        ancien->hide();
        ancien->deleteLater();
    }
    // The scroll bar bounds the value to its range, so a shorter layout ends up at its bottom.
    m_zone->verticalScrollBar()->setValue(defilement);
}
