/*
 * Builds the agenda's list once, in the constructor, from the entries it receives. Appointments
 * are grouped by local day, days touched only by an unavailability are added, and each day then
 * gets a title followed by its cards. With no day at all, an empty state in its own scroll area
 * takes the place of the list. Both paths set `m_defilement`, so defilement() has an area to
 * return whichever one ran.
 */
#include "features/rendez_vous/presentation/widgets/vue_liste.h"

#include "core/glyphes.h"
#include "core/glyphes_agenda.h"
#include "core/icones.h"
#include "core/locale_francaise.h"
#include "core/ui/centrage.h"
#include "core/ui/libelle.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/etat_vide.h"
#include "features/rendez_vous/domain/vue_agenda.h"
#include "features/rendez_vous/presentation/carte_indisponibilite.h"
#include "features/rendez_vous/presentation/widgets/carte_rendez_vous.h"

#include "toolkit/clock/local_time.h"

#include <QMap>
#include <QScrollArea>
#include <QVBoxLayout>

// With 3 March as today, 4 March gives "Demain · mardi 4 mars" and 5 March just "mercredi 5 mars",
// as a lone part gets no separator.
QString VueListe::titreJour(const QDate &jour, const QDate &aujourdhui)
{
    QStringList parties;
    if (jour == aujourdhui)
        parties << QStringLiteral("Aujourd'hui");
    else if (jour == ajouterJours(aujourdhui, 1))
        parties << QStringLiteral("Demain");
    parties << localeFrancaise().toString(jour, QStringLiteral("dddd d MMMM"));
    return parties.join(QStringLiteral(" · "));
}

VueListe::VueListe(toolkit::ProviderContainer &conteneur, Entrees e, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("agenda_liste"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);

    // The map sorts the days, whatever order the appointments come in. Its pointers aim into
    // `e.rendezVous`, so they hold only during this constructor and while that vector is left
    // unchanged.
    QMap<QDate, std::vector<const RendezVous *>> parJour;
    // Grouping uses the local date: an appointment just after local midnight belongs to the new
    // day even if its UTC date is still the day before.
    for (const RendezVous &r : e.rendezVous)
        parJour[toolkit::localTime(r.debut).date()].push_back(&r);
    // An invalid QDate sorts before every valid one, so without isValid() a period with no start
    // would enter the loop.
    for (QDate jour = e.periode.du; jour.isValid() && jour <= e.periode.au; jour = ajouterJours(jour, 1))
        for (const Indisponibilite &i : e.indisponibilites)
            if (i.touche(jour)) {
                // operator[] inserts an empty list for a new day and leaves a filled one as it is.
                // One unavailability is enough to give the day its title, hence the break.
                parJour[jour];
                break;
            }

    if (parJour.isEmpty()) {
        auto *vide = new EtatVide(IconeDuotone{glyphes::agendaAplat, glyphes::agenda},
            QStringLiteral("Aucun rendez-vous sur cette période."),
            QStringLiteral("Touchez « Nouveau rendez-vous » pour en ajouter un."));
        vide->setObjectName(QStringLiteral("agenda_liste_vide"));
        // Centred in its own space; the frame around it is what the refresh follows.
        vide->setDansUnDefilement(false);
        auto *cadre = new QScrollArea;
        cadre->setObjectName(QStringLiteral("agenda_liste_defilement"));
        cadre->setAccessibleName(QStringLiteral("Rendez-vous de la période"));
        cadre->setFrameShape(QFrame::NoFrame);
        cadre->setWidgetResizable(true);
        cadre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        cadre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        cadre->viewport()->setAutoFillBackground(false);
        cadre->setWidget(vide);
        m_defilement = cadre;
        disposition->addWidget(cadre);
        return;
    }

    auto *colonneWidget = new QWidget;
    auto *colonne = new QVBoxLayout(colonneWidget);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    // Iteration follows the keys, so the days come out in ascending order.
    for (auto it = parJour.cbegin(); it != parJour.cend(); ++it) {
        const QDate &jour = it.key();
        auto *titre = new Libelle(titreJour(jour, e.aujourdhui), StyleTexte::titleSmall,
            jour == e.aujourdhui ? &CouleursBelvane::accent : &CouleursBelvane::texteDoux);
        titre->setObjectName(QStringLiteral("rdv_jour_") + jour.toString(Qt::ISODate));
        titre->setContentsMargins(8, 16, 8, 6);
        colonne->addWidget(titre);
        // An unavailability that spans several days gets a card under each listed day it touches:
        // one from 3 to 5 March shows three times.
        for (const Indisponibilite &i : e.indisponibilites)
            if (i.touche(jour)) {
                // The callback and the unavailability are captured by value, as `e` is gone once
                // the constructor returns and the tap comes later.
                auto *carte = new CarteIndisponibilite(i, [f = e.ouvrirIndisponibilite, i] {
                    if (f)
                        f(i);
                });
                // Read alone, it says the day it shows under, as the appointments' cards do.
                carte->setAccessibleName(carte->accessibleName() + QStringLiteral(", ")
                    + localeFrancaise().toString(jour, QStringLiteral("dddd d MMMM")));
                colonne->addWidget(carte);
            }
        for (const RendezVous *r : it.value())
            colonne->addWidget(new CarteRendezVous(conteneur, *r));
    }
    // Takes the height left over, so a short list stays at the top instead of spreading out.
    colonne->addStretch(1);

    auto *porteur = new QWidget;
    auto *centre = new QVBoxLayout(porteur);
    centre->setContentsMargins(8, 0, 8, 88);
    centre->addLayout(centrer(colonneWidget, 840));
    auto *zone = new ZoneDefilement(porteur);
    zone->setObjectName(QStringLiteral("agenda_liste_defilement"));
    zone->setAccessibleName(QStringLiteral("Rendez-vous de la période"));
    m_defilement = zone;
    disposition->addWidget(zone);
}
