// The time grid's sheets: a day and a week with overlapping appointments of every status and short
// ones of 20, 25 and 30 minutes, a closing band, an absence strip, the current time and a drag under
// way, at a narrow and a wide width; the keyboard on a block, a band and a strip; the night the
// clocks go back, whose repeated hour draws appointments an hour apart at the same place; a day and
// a week of back-to-back quarter hours and a 5-minute touch-up.

#include "planches.h"

#include "core/plateforme/canaux_provider.h"
#include "core/theme.h"
#include "features/rendez_vous/presentation/widgets/corps_grille.h"
#include "features/rendez_vous/presentation/widgets/grille_horaire.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/clock/fake_clock.h"
#include "toolkit/providers/provider_container.h"

#include <QCoreApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QDate lundi()
{
    const QDate aujourdhui = QDate::currentDate();
    return aujourdhui.addDays(1 - aujourdhui.dayOfWeek());
}

// Owns the container of the grid it shows; the clock stands at `maintenant`, 11:40 today unless
// told.
class PorteurGrille : public QWidget {
public:
    PorteurGrille(int largeur, int hauteur,
        const QDateTime &maintenant = QDateTime(QDate::currentDate(), QTime(11, 40)))
        : horloge(maintenant)
    {
        setFixedSize(largeur, hauteur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        // No preference store: the colours stay by status.
        conteneur->overrideWithValue(canauxProvider, &canaux);
    }
    ~PorteurGrille() override
    {
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    toolkit::ChannelRegistry canaux;
    toolkit::FakeClock horloge;
    std::unique_ptr<toolkit::ProviderContainer> conteneur
        = std::make_unique<toolkit::ProviderContainer>(toolkit::ProviderContainer::Options{&horloge, {}});

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

struct Modele {
    const char *prenom;
    const char *nom;
    const char *prestation;
    const char *praticien;
};

const Modele kModeles[] = {
    {"Camille", "Morel", "Soin du visage éclat", "Inès"},
    {"Léa", "Fontaine", "Massage aux pierres chaudes", "Julie"},
    {"Sarah", "Benali", "Beauté des mains", nullptr},
    {"Manon", "Lefèvre", "Épilation jambes complètes", "Inès"},
    {"Chloé", "Garnier", "Modelage relaxant du dos et des épaules", "Julie"},
};

RendezVous rdv(
    int id, const QDateTime &debut, int minutes, StatutRendezVous statut, const Modele &m, int praticien)
{
    RendezVous r;
    r.id = id;
    r.debut = debut.toUTC();
    r.fin = r.debut.addSecs(minutes * 60);
    r.statut = statut;
    const char *libelles[] = {"Réservé", "Effectué", "Annulé", "Absent"};
    r.statutLibelle = QString::fromUtf8(libelles[int(statut)]);
    r.clientPrenom = QString::fromUtf8(m.prenom);
    r.clientNom = QString::fromUtf8(m.nom);
    r.prestationNom = QString::fromUtf8(m.prestation);
    if (m.praticien)
        r.praticien
            = MembreEquipe{praticien, QStringLiteral("Roux"), QString::fromUtf8(m.praticien), std::nullopt};
    r.prixFinal = 6500;
    r.resteAPayer = statut == StatutRendezVous::effectue && praticien == 1 ? 6500 : 0;
    return r;
}

RendezVous rdv(int id, const QDate &jour, QTime debut, int minutes, StatutRendezVous statut, int modele)
{
    return rdv(id, QDateTime(jour, debut), minutes, statut, kModeles[modele % 5], modele);
}

// A make-up trial of 25 minutes and a brow shaping of 20, too short for their second line; a
// half-hour manicure, which just holds both.
const Modele kEssai{"Jade", "Marchand", "Essai maquillage", "Inès"};
const Modele kSourcils{"Louise", "Perret", "Restructuration sourcils", "Julie"};
const Modele kManucure{"Agathe", "Poirier", "Manucure express", "Inès"};

std::vector<RendezVous> journee(const QDate &jour, int base)
{
    using S = StatutRendezVous;
    return {rdv(base + 1, jour, QTime(9, 0), 60, S::effectue, base + 0),
        rdv(base + 2, jour, QTime(9, 30), 90, S::effectue, base + 1),
        rdv(base + 3, jour, QTime(10, 0), 45, S::annule, base + 2),
        rdv(base + 4, jour, QTime(14, 0), 60, S::reserve, base + 3),
        rdv(base + 5, jour, QTime(15, 0), 75, S::reserve, base + 4),
        rdv(base + 6, jour, QTime(16, 30), 10, S::absent, base + 0),
        rdv(base + 7, jour, QTime(17, 0), 60, S::reserve, base + 1),
        rdv(base + 8, QDateTime(jour, QTime(11, 10)), 25, S::reserve, kEssai, 1),
        rdv(base + 9, QDateTime(jour, QTime(13, 35)), 20, S::effectue, kSourcils, 2),
        rdv(base + 10, QDateTime(jour, QTime(18, 15)), 30, S::reserve, kManucure, 1)};
}

Indisponibilite fermeture(int id, const QDateTime &debut, const QDateTime &fin, MotifIndisponibilite motif)
{
    Indisponibilite i;
    i.id = id;
    i.type = TypeIndisponibilite::fermeture;
    i.motif = motif;
    i.debut = debut;
    i.fin = fin;
    i.journeeEntiere = debut.time() == QTime(0, 0) && fin.time() == QTime(0, 0);
    return i;
}

Indisponibilite absence(int id, const QDate &jour)
{
    Indisponibilite i;
    i.id = id;
    i.type = TypeIndisponibilite::absence;
    i.motif = MotifIndisponibilite::formation;
    i.debut = QDateTime(jour, QTime(0, 0));
    i.fin = QDateTime(jour.addDays(1), QTime(0, 0));
    i.praticiens.push_back({std::nullopt, 2, QStringLiteral("Roux"), QStringLiteral("Julie")});
    return i;
}

// The grid shown, then a booked appointment dragged one column right (in the week) and 1 h 30
// down; or, `auClavier`, that block reached with the keyboard, or the element of key `cle` (a
// closing's band, a day's strip of absences).
QWidget *vueGrille(int largeur, bool semaine, bool auClavier = false, const QString &cle = {})
{
    auto *porteur = new PorteurGrille(largeur, 900);
    const QDate aujourdhui = QDate::currentDate();
    GrilleHoraire::Entrees e;
    if (semaine) {
        for (int i = 0; i < 7; ++i) {
            const QDate jour = lundi().addDays(i);
            e.jours.push_back(jour);
            if (i < 5) {
                std::vector<RendezVous> j = journee(jour, 10 * i);
                e.rendezVous.insert(e.rendezVous.end(), j.begin(), j.end());
            }
        }
        e.indisponibilites.push_back(fermeture(1, QDateTime(lundi().addDays(6), QTime(0, 0)),
            QDateTime(lundi().addDays(7), QTime(0, 0)), MotifIndisponibilite::fermetureExceptionnelle));
        e.indisponibilites.push_back(fermeture(2, QDateTime(lundi().addDays(4), QTime(12, 0)),
            QDateTime(lundi().addDays(4), QTime(13, 30)), MotifIndisponibilite::autre));
        e.indisponibilites.push_back(absence(3, lundi().addDays(2)));
    } else {
        e.jours = {aujourdhui};
        e.rendezVous = journee(aujourdhui, 0);
        e.indisponibilites.push_back(fermeture(
            1, QDateTime(aujourdhui, QTime(12, 0)), QDateTime(aujourdhui, QTime(13, 30)), MotifIndisponibilite::autre));
        e.indisponibilites.push_back(absence(3, aujourdhui));
    }
    const RendezVous deplace = e.rendezVous.at(semaine ? 3 : 4);
    auto *g = new GrilleHoraire(*porteur->conteneur, std::move(e), porteur);
    porteur->layout()->addWidget(g);
    // The keyboard is in the grid only where a sheet puts it: alone in its window, the grid would
    // otherwise get it on its first control.
    porteur->setFocus(Qt::OtherFocusReason);
    porteur->show();
    QCoreApplication::sendPostedEvents();
    auto *corps = static_cast<CorpsGrille *>(g->corps());
    if (auClavier) {
        porteur->activateWindow();
        QCoreApplication::processEvents();
        QWidget *cible = cle.isEmpty() ? corps->blocAccessible(deplace.id) : corps->findChild<QWidget *>(cle);
        cible->setFocus(Qt::TabFocusReason);
        return porteur;
    }
    corps->commencerGlissement(deplace, 10);
    const QRectF bloc = g->element(QStringLiteral("bloc_rendez_vous_%1").arg(deplace.id))->zone;
    const double dx = semaine ? bloc.width() + 4 : 0;
    corps->suivreGlissement(corps->mapToGlobal(QPointF(bloc.center().x() + dx, bloc.top() + 10 + 96).toPoint()));
    return porteur;
}

// 31 October 2027 in Paris, when the clocks go back from 03:00 to 02:00: Claire's appointment at
// 02:30 summer time, Léa's at 02:45 summer time and Inès's at 02:30 winter time, 45 minutes each,
// share pixels though the two 02:30 are an hour apart; the day goes on as usual. In the week, the
// days before are ordinary. The clock stands at 09:40 that morning.
QWidget *vueHeureRepetee(int largeur, bool semaine)
{
    const QDate automne(2027, 10, 31);
    auto *porteur = new PorteurGrille(largeur, 900, QDateTime(automne, QTime(9, 40)));
    const auto utc = [&](int h, int m) { return QDateTime(automne, QTime(h, m), Qt::UTC); };
    using S = StatutRendezVous;
    const Modele claire{"Camille", "Vasseur", "Soin du visage éclat", "Claire"};
    const Modele lea{"Sophie", "Fontaine", "Massage aux pierres chaudes", "Léa"};
    const Modele ines{"Nadia", "Benali", "Beauté des mains", "Inès"};
    GrilleHoraire::Entrees e;
    e.rendezVous = {rdv(101, utc(0, 30), 45, S::effectue, claire, 2),
        rdv(102, utc(0, 45), 45, S::reserve, lea, 3), rdv(103, utc(1, 30), 45, S::reserve, ines, 2),
        rdv(104, QDateTime(automne, QTime(10, 0)), 60, S::reserve, kModeles[3], 3)};
    if (semaine) {
        // Monday 25 to Sunday 31 October.
        for (int i = 0; i < 7; ++i) {
            const QDate jour = automne.addDays(i - 6);
            e.jours.push_back(jour);
            if (i < 6) {
                std::vector<RendezVous> j = journee(jour, 10 * i);
                e.rendezVous.insert(e.rendezVous.end(), j.begin(), j.end());
            }
        }
    } else {
        e.jours = {automne};
        std::vector<RendezVous> j = journee(automne, 0);
        e.rendezVous.insert(e.rendezVous.end(), j.begin() + 3, j.end());
    }
    auto *g = new GrilleHoraire(*porteur->conteneur, std::move(e), porteur);
    porteur->layout()->addWidget(g);
    porteur->setFocus(Qt::OtherFocusReason);
    return porteur;
}

// An ordinary week of short services (Monday 8 to Sunday 14 March 2027): back-to-back quarter
// hours, a 5-minute touch-up with the next client at 14:05, quarter hours leading into longer
// services. The clock stands at 11:40 on the Wednesday, the day shown alone.
const Modele kCourts[] = {
    {"Emma", "Roussel", "Épilation sourcils", "Inès"},
    {"Margaux", "Guyot", "Teinture des cils", "Inès"},
    {"Lina", "Perrin", "Épilation lèvre supérieure", "Julie"},
    {"Zoé", "Caron", "Retouche vernis", "Julie"},
};

std::vector<RendezVous> journeeCourte(const QDate &jour, int base)
{
    using S = StatutRendezVous;
    const auto court = [&](int n, QTime debut, int minutes, S statut, int modele) {
        return rdv(base + n, QDateTime(jour, debut), minutes, statut, kCourts[(base / 20 + modele) % 4],
            1 + modele % 2);
    };
    return {court(1, QTime(9, 0), 15, S::effectue, 0), court(2, QTime(9, 15), 15, S::effectue, 1),
        court(3, QTime(9, 30), 15, S::absent, 2), rdv(base + 4, jour, QTime(9, 45), 60, S::effectue, 0),
        court(5, QTime(11, 0), 15, S::effectue, 3), court(6, QTime(11, 15), 15, S::annule, 0),
        court(7, QTime(14, 0), 5, S::reserve, 3), rdv(base + 8, jour, QTime(14, 5), 25, S::reserve, 2),
        court(9, QTime(16, 0), 15, S::reserve, 0), court(10, QTime(16, 15), 15, S::reserve, 1),
        rdv(base + 11, jour, QTime(16, 30), 60, S::reserve, 3), court(12, QTime(17, 30), 15, S::reserve, 2),
        court(13, QTime(17, 45), 15, S::reserve, 1)};
}

QWidget *vueQuartsDHeure(int largeur, bool semaine)
{
    const QDate lundi(2027, 3, 8);
    const QDate mercredi = lundi.addDays(2);
    auto *porteur = new PorteurGrille(largeur, 900, QDateTime(mercredi, QTime(11, 40)));
    GrilleHoraire::Entrees e;
    if (semaine) {
        for (int i = 0; i < 7; ++i) {
            const QDate jour = lundi.addDays(i);
            e.jours.push_back(jour);
            if (i < 6) {
                std::vector<RendezVous> j = journeeCourte(jour, 20 * i);
                e.rendezVous.insert(e.rendezVous.end(), j.begin(), j.end());
            }
        }
    } else {
        e.jours = {mercredi};
        e.rendezVous = journeeCourte(mercredi, 40);
    }
    auto *g = new GrilleHoraire(*porteur->conteneur, std::move(e), porteur);
    porteur->layout()->addWidget(g);
    porteur->setFocus(Qt::OtherFocusReason);
    return porteur;
}

} // namespace

static std::vector<Planche> planchesGrille()
{
    return {
        {QStringLiteral("30-grille-jour"), [](Theme &) { return vueGrille(1280, false); }},
        {QStringLiteral("31-grille-jour-etroit"), [](Theme &) { return vueGrille(600, false); }},
        {QStringLiteral("32-grille-semaine"), [](Theme &) { return vueGrille(1280, true); }},
        {QStringLiteral("33-grille-semaine-etroit"), [](Theme &) { return vueGrille(600, true); }},
        {QStringLiteral("34-grille-semaine-clavier"), [](Theme &) { return vueGrille(1280, true, true); }},
        {QStringLiteral("35-grille-semaine-clavier-etroit"),
            [](Theme &) { return vueGrille(600, true, true); }},
        {QStringLiteral("36-grille-semaine-clavier-bande"),
            [](Theme &) { return vueGrille(1280, true, true, QStringLiteral("grille_indisponibilite_2")); }},
        {QStringLiteral("37-grille-semaine-clavier-fermeture-etroit"),
            [](Theme &) { return vueGrille(600, true, true, QStringLiteral("grille_indisponibilite_1")); }},
        {QStringLiteral("38-grille-jour-clavier-absences-etroit"),
            [](Theme &) {
                return vueGrille(600, false, true,
                    QStringLiteral("grille_absences_") + QDate::currentDate().toString(Qt::ISODate));
            }},
        {QStringLiteral("39-grille-jour-heure-repetee"),
            [](Theme &) { return vueHeureRepetee(1280, false); }},
        {QStringLiteral("39-grille-jour-heure-repetee-etroit"),
            [](Theme &) { return vueHeureRepetee(600, false); }},
        {QStringLiteral("3A-grille-semaine-heure-repetee"),
            [](Theme &) { return vueHeureRepetee(1280, true); }},
        {QStringLiteral("3B-grille-semaine-heure-repetee-etroit"),
            [](Theme &) { return vueHeureRepetee(600, true); }},
        {QStringLiteral("3C-grille-jour-quarts-d-heure"),
            [](Theme &) { return vueQuartsDHeure(1280, false); }},
        {QStringLiteral("3C-grille-jour-quarts-d-heure-etroit"),
            [](Theme &) { return vueQuartsDHeure(600, false); }},
        {QStringLiteral("3D-grille-semaine-quarts-d-heure"),
            [](Theme &) { return vueQuartsDHeure(1280, true); }},
        {QStringLiteral("3D-grille-semaine-quarts-d-heure-etroit"),
            [](Theme &) { return vueQuartsDHeure(600, true); }},
    };
}

namespace {
const EnregistrementPlanches enregistrement(QStringLiteral("grille"), planchesGrille);
}
