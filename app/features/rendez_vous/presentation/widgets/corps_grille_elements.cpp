#include "features/rendez_vous/presentation/widgets/corps_grille.h"

#include "core/formatage.h"
#include "core/locale_francaise.h"
#include "core/routeur.h"
#include "core/ui/accessibilite.h"
#include "features/rendez_vous/presentation/widgets/element_grille_accessible.h"

#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QScrollArea>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <limits>

// The grid's body with the keyboard and assistive technologies: the widgets that stand for what it
// paints, their names, their order, and where the keyboard goes when one of them goes.

namespace {

QString heureMinute(const QDateTime &local)
{
    return local.toString(QStringLiteral("HH:mm"));
}

// The name of an appointment's block: its time (which of the two, in the hour the clocks repeat),
// client, service and status.
QString nomBloc(const RendezVous &r)
{
    return QStringList{heureLue(r.debut), r.clientNomComplet(), r.prestationNom, r.statutLibelle}.join(
        QStringLiteral(", "));
}

// When an unavailability holds within `jour`: the whole day, or its hours there.
QString heuresDansLeJour(const Indisponibilite &i, const QDate &jour)
{
    const QDateTime debut = toolkit::localTime(i.debut);
    const QDateTime fin = toolkit::localTime(i.fin);
    const bool desMinuit = debut.date() < jour || debut.time() == QTime(0, 0);
    // The end is excluded: a whole day ends at the next midnight.
    const bool jusquAMinuit = fin.date() > jour;
    if (desMinuit && jusquAMinuit)
        return QStringLiteral("toute la journée");
    if (desMinuit)
        return QStringLiteral("jusqu’à ") + heureMinute(fin);
    if (jusquAMinuit)
        return QStringLiteral("à partir de ") + heureMinute(debut);
    return QStringLiteral("de %1 à %2").arg(heureMinute(debut), heureMinute(fin));
}

// The name of a band or strip: each of its unavailabilities as the list view titles it, with when
// it holds on that day, the day said once ("Institut fermé · Congés, lundi 10 mars, toute la
// journée").
QString nomIndisponibilites(const std::vector<const Indisponibilite *> &liste, const QDate &jour)
{
    QStringList parties;
    for (const Indisponibilite *i : liste) {
        QString partie = i->titre() + QStringLiteral(" · ") + motif_indisponibilite::libelle(i->motif);
        if (parties.isEmpty())
            partie += QStringLiteral(", ") + localeFrancaise().toString(jour, QStringLiteral("dddd d MMMM"));
        parties << partie + QStringLiteral(", ") + heuresDansLeJour(*i, jour);
    }
    return parties.join(QStringLiteral(" ; "));
}

// Their whole period as the back end words it, and their note, as the list view's cards say them.
QString descriptionIndisponibilites(const std::vector<const Indisponibilite *> &liste)
{
    QStringList parties;
    for (const Indisponibilite *i : liste) {
        QStringList textes;
        if (!i->periode.isEmpty())
            textes << i->periode;
        if (i->note && !i->note->trimmed().isEmpty())
            textes << *i->note;
        if (!textes.isEmpty())
            parties << textes.join(QStringLiteral(" · "));
    }
    return parties.join(QStringLiteral(" ; "));
}

QString cleJour(const QDate &jour)
{
    return jour.toString(QStringLiteral("yyyy-MM-dd"));
}

QString cleBloc(int id)
{
    return QStringLiteral("bloc_rendez_vous_%1").arg(id);
}

QString cleBande(int id)
{
    return QStringLiteral("grille_indisponibilite_%1").arg(id);
}

QString cleAbsences(const QDate &jour)
{
    return QStringLiteral("grille_absences_") + cleJour(jour);
}

// A band shows on every day its unavailability covers, under the same key.
QString identiteBande(int id, const QDate &jour)
{
    return cleBande(id) + QLatin1Char('@') + cleJour(jour);
}

constexpr double kRayonBloc = 6;
constexpr double kRayonAbsences = 6;

} // namespace

void CorpsGrille::placerElementsAccessibles()
{
    QList<Place> ordre;
    QList<ElementGrilleAccessible *> elements;
    QSet<QString> places;
    const auto placer = [&](const QString &identite, const QString &cle, const QDate &jour, auto &&clic) {
        QPointer<ElementGrilleAccessible> &element = m_elements[identite];
        if (!element) {
            element = new ElementGrilleAccessible(cle, this);
            connect(element, &QAbstractButton::clicked, this, clic);
            element->show();
        }
        ordre.append({identite, jour});
        elements.append(element);
        places.insert(identite);
        return element.data();
    };
    for (const grille::ColonnePlacee &c : m_disposition.colonnes) {
        const QDate jour = c.jour;
        if (c.absences) {
            const QString identite = cleAbsences(jour);
            placer(identite, identite, jour, [this, jour] { ouvrirIndisponibilite(jour, std::nullopt); })
                ->placer(nomIndisponibilites(c.absences->indisponibilites, jour),
                    descriptionIndisponibilites(c.absences->indisponibilites), c.absences->zone,
                    kRayonAbsences);
        }
        // Then the bands and the blocks from the top down, a band before the blocks it holds.
        std::vector<const grille::BandePlacee *> bandes;
        for (const grille::BandePlacee &b : c.bandes)
            bandes.push_back(&b);
        std::stable_sort(
            bandes.begin(), bandes.end(), [](const grille::BandePlacee *a, const grille::BandePlacee *b) {
                return a->zone.top() < b->zone.top();
            });
        auto bande = bandes.cbegin();
        const auto placerBandesAuDessus = [&](double haut) {
            for (; bande != bandes.cend() && (*bande)->zone.top() <= haut; ++bande) {
                const Indisponibilite &i = *(*bande)->indisponibilite;
                const QString identite = identiteBande(i.id, jour);
                placer(identite, cleBande(i.id), jour,
                    [this, id = i.id, jour] { ouvrirIndisponibilite(jour, id); })
                    ->placer(nomIndisponibilites({&i}, jour), descriptionIndisponibilites({&i}),
                        (*bande)->zone, 0);
            }
        };
        for (const grille::BlocPlace &b : c.blocs) {
            placerBandesAuDessus(b.zone.top());
            const int id = b.rendezVous->id;
            const QString cle = cleBloc(id);
            placer(cle, cle, jour,
                [this, id] { m_conteneur.read(routerProvider)->push(QStringLiteral("/agenda/%1").arg(id)); })
                ->placer(nomBloc(*b.rendezVous),
                    b.rendezVous->praticien ? QStringLiteral("avec ") + b.rendezVous->praticien->prenom
                                            : QString(),
                    b.zone, kRayonBloc);
        }
        placerBandesAuDessus(std::numeric_limits<double>::infinity());
    }
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        if (places.contains(it.key())) {
            ++it;
            continue;
        }
        if (ElementGrilleAccessible *element = *it) {
            if (element->window()->focusWidget() == element)
                deplacerFocus(it.key(), places);
            element->hide();
            element->deleteLater();
        }
        it = m_elements.erase(it);
    }
    // The order is set once the grid around the body stands (its days' headers, its scroll area).
    if (ordre == m_ordre || !m_grille->defilement())
        return;
    m_ordre = ordre;
    ordonnerElements(elements);
}

void CorpsGrille::ordonnerElements(const QList<ElementGrilleAccessible *> &elements)
{
    // Assistive technologies read the body's children in their order: the elements' own.
    for (ElementGrilleAccessible *element : elements)
        element->raise();
    // Tab goes from each day's header (week view) to that day's elements, then to the next day;
    // elements that came or moved with a reload take their place (a new one would otherwise come
    // after the page). The scroll area, which Tab passes over, holds the place where they start.
    QList<QWidget *> ordre{m_grille->defilement()};
    qsizetype n = 0;
    for (const grille::ColonnePlacee &c : m_disposition.colonnes) {
        if (QWidget *entete = m_grille->entete(c.jour))
            ordre.append(entete);
        for (; n < elements.size() && m_ordre.at(n).jour == c.jour; ++n)
            ordre.append(elements.at(n));
    }
    accessibilite::enchainerTabulation(ordre);
}

void CorpsGrille::deplacerFocus(const QString &identite, const QSet<QString> &restants)
{
    const auto ici = std::find_if(
        m_ordre.cbegin(), m_ordre.cend(), [&](const Place &p) { return p.identite == identite; });
    if (ici == m_ordre.cend())
        return;
    const QDate jour = ici->jour;
    const auto voisin = [&](auto debut, auto fin) -> QWidget * {
        for (auto p = debut; p != fin && p->jour == jour; ++p)
            if (restants.contains(p->identite))
                return m_elements.value(p->identite);
        return nullptr;
    };
    // The day's next element, else its header, else its element before.
    QWidget *cible = voisin(std::next(ici), m_ordre.cend());
    if (!cible)
        if (QWidget *entete = m_grille->entete(jour); entete && entete->isEnabled())
            cible = entete;
    if (!cible)
        cible = voisin(std::make_reverse_iterator(ici), m_ordre.crend());
    if (!cible)
        return;
    cible->setFocus(Qt::OtherFocusReason);
    if (isAncestorOf(cible))
        m_grille->defilement()->ensureWidgetVisible(cible);
}

const grille::ColonnePlacee *CorpsGrille::colonneDu(const QDate &jour) const
{
    for (const grille::ColonnePlacee &c : m_disposition.colonnes)
        if (c.jour == jour)
            return &c;
    return nullptr;
}

void CorpsGrille::ouvrirIndisponibilite(const QDate &jour, std::optional<int> bande)
{
    const grille::ColonnePlacee *colonne = colonneDu(jour);
    if (!colonne)
        return;
    const Indisponibilite *indisponibilite = nullptr;
    if (!bande && colonne->absences)
        indisponibilite = colonne->absences->indisponibilites.front();
    for (const grille::BandePlacee &b : colonne->bandes)
        if (bande && b.indisponibilite->id == *bande)
            indisponibilite = b.indisponibilite;
    if (!indisponibilite)
        return;
    if (ElementGrilleAccessible *element
        = m_elements.value(bande ? identiteBande(*bande, jour) : cleAbsences(jour));
        element && !element->hasFocus())
        element->setFocus(Qt::OtherFocusReason);
    if (const auto &ouvrir = m_grille->entrees().ouvrirIndisponibilite)
        ouvrir(*indisponibilite);
}

QWidget *CorpsGrille::blocAccessible(int rendezVousId) const
{
    return m_elements.value(cleBloc(rendezVousId));
}
