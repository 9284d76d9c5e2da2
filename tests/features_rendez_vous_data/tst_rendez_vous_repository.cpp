#include "features/rendez_vous/data/http_rendez_vous_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "fixtures_rendez_vous.h"
#include "support/cas_repository.h"

#include <QTest>
#include <QTimeZone>

using Cas = CasOperation<RendezVousRepository>;
using Operation = Appel<RendezVousRepository>;
using Parametres = ParametresRequete;

Q_DECLARE_METATYPE(Cas)

namespace {

QDateTime local(int a, int m, int j, int h, int min)
{
    return QDateTime(QDate(a, m, j), QTime(h, min));
}

// What a call gave, in a few words, so that the table can say what each answer reads as.
QString resume(const RendezVous &r)
{
    return QStringLiteral("%1 %2 reste %3")
        .arg(r.id)
        .arg(statut_rendez_vous::api(r.statut))
        .arg(r.resteAPayer);
}

} // namespace

class TestRendezVousRepository : public QObject {
    Q_OBJECT
private slots:
    // Each operation: the request that reaches the back end, and how its answer reads.
    void requests_data()
    {
        colonnesCas<Cas>();

        using namespace fixtures;

        ajouterCas(Cas{.nom = "lister a week",
            .methode = QByteArray("GET"),
            .chemin = "/rendez-vous",
            .corps = QByteArray(),
            .reponse = data(liste({rendezVous(13), rendezVous(2), rendezVous(8)})),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                const QDate du(2025, 3, 10);
                const QDate au(2025, 3, 16);
                const std::vector<RendezVous> liste = co_await r.lister(du, au);
                co_return ids(liste);
            }),
            .resultat = "13,2,8",
            .parametres = Parametres{{"du", "2025-03-10"}, {"au", "2025-03-16"}},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});
        ajouterCas(Cas{.nom = "lister across the new year",
            .methode = QByteArray("GET"),
            .chemin = "/rendez-vous",
            .corps = QByteArray(),
            .reponse = data("[]"),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                const QDate du(2025, 12, 25);
                const QDate au(2026, 1, 7);
                const std::vector<RendezVous> liste = co_await r.lister(du, au);
                co_return ids(liste);
            }),
            .resultat = "",
            .parametres = Parametres{{"du", "2025-12-25"}, {"au", "2026-01-07"}},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});
        ajouterCas(Cas{.nom = "obtenir",
            .methode = QByteArray("GET"),
            .chemin = "/rendez-vous/1234567",
            .corps = QByteArray(),
            .reponse = data(rendezVous(1234567, "absent")),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                const RendezVous rdv = co_await r.obtenir(1234567);
                co_return resume(rdv);
            }),
            .resultat = "1234567 absent reste 4500",
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});

        ajouterCas(Cas{.nom = "creer without override",
            .methode = QByteArray("POST"),
            .chemin = "/rendez-vous",
            .corps = QByteArray(R"({"client_id": 4, "prestation_id": 9,
                    "debut": "2025-03-30T08:00:00.000Z", "user_id": null, "remise_pourcentage": 0,
                    "remarque": null, "utiliser_forfait": false})"),
            .reponse = data(rendezVous(30)),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                NouveauRendezVous n;
                n.clientId = 4;
                n.prestationId = 9;
                // The morning the clocks go forward.
                n.debut = local(2025, 3, 30, 10, 0);
                const RendezVous rdv = co_await r.creer(n);
                co_return resume(rdv);
            }),
            .resultat = "30 reserve reste 4500",
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});
        ajouterCas(Cas{.nom = "creer with every override",
            .methode = QByteArray("POST"),
            .chemin = "/rendez-vous",
            .corps = QByteArray(R"({"client_id": 4, "prestation_id": 9, "debut": "2025-11-03T17:45:00.000Z",
                    "user_id": 7, "remise_pourcentage": 15, "remarque": "Peau sensible",
                    "utiliser_forfait": true, "forcer": true, "sans_calcom": true,
                    "ignorer_indisponibilite": true})"),
            .reponse = data(rendezVous(31)),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                NouveauRendezVous n;
                n.clientId = 4;
                n.prestationId = 9;
                n.debut = local(2025, 11, 3, 18, 45);
                n.userId = 7;
                n.remisePourcentage = 15;
                n.remarque = QStringLiteral("Peau sensible");
                n.utiliserForfait = true;
                n.forcer = true;
                n.sansCalcom = true;
                n.ignorerIndisponibilite = true;
                const RendezVous rdv = co_await r.creer(n);
                co_return resume(rdv);
            }),
            .resultat = "31 reserve reste 4500",
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});

        ajouterCas(Cas{.nom = "modifier sends only the changes",
            .methode = QByteArray("PATCH"),
            .chemin = "/rendez-vous/5",
            .corps = QByteArray(R"({"debut": "2025-07-01T08:00:00.000Z", "statut": "annule", "remarque": null,
                    "user_id": 3, "ignorer_indisponibilite": true})"),
            .reponse = data(rendezVous(5, "annule")),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                ChangementsRendezVous c;
                c.definir(QStringLiteral("debut"), local(2025, 7, 1, 10, 0));
                c.definir(QStringLiteral("statut"), StatutRendezVous::annule);
                c.definir(QStringLiteral("remarque"), nullptr);
                c.definir(QStringLiteral("user_id"), 3);
                c.definir(QStringLiteral("ignorer_indisponibilite"), true);
                const RendezVous rdv = co_await r.modifier(5, c);
                co_return resume(rdv);
            }),
            .resultat = "5 annule reste 4500",
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});
        ajouterCas(Cas{.nom = "modifier a package and a discount",
            .methode = QByteArray("PATCH"),
            .chemin = "/rendez-vous/6",
            .corps = QByteArray(R"({"formule_client_id": null, "remise_pourcentage": 0})"),
            .reponse = data(rendezVous(6)),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                ChangementsRendezVous c;
                c.definir(QStringLiteral("formule_client_id"), nullptr);
                c.definir(QStringLiteral("remise_pourcentage"), 0);
                const RendezVous rdv = co_await r.modifier(6, c);
                co_return resume(rdv);
            }),
            .resultat = "6 reserve reste 4500",
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});

        ajouterCas(Cas{.nom = "encaisser the whole rest",
            .methode = QByteArray("POST"),
            .chemin = "/rendez-vous/8/encaisser",
            .corps = QByteArray(R"({"mode_paiement": "cb"})"),
            .reponse = data(rendezVous(8, "effectue")),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                const RendezVous rdv = co_await r.encaisser(8, ModePaiement::cb, std::nullopt);
                co_return resume(rdv);
            }),
            .resultat = "8 effectue reste 4500",
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});
        ajouterCas(Cas{.nom = "encaisser part with a gift card",
            .methode = QByteArray("POST"),
            .chemin = "/rendez-vous/8/encaisser",
            .corps = QByteArray(R"({"mode_paiement": "carte_cadeau", "montant": 2500})"),
            .reponse = data(rendezVous(8)),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                const RendezVous rdv = co_await r.encaisser(8, ModePaiement::carteCadeau, qint64(2500));
                co_return resume(rdv);
            }),
            .resultat = "8 reserve reste 4500",
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});

        ajouterCas(Cas{.nom = "equipe",
            .methode = QByteArray("GET"),
            .chemin = "/equipe",
            .corps = QByteArray(),
            .reponse = data(R"([{"id": 8, "nom": "Roux", "prenom": "Inès", "couleur_agenda": "prune"},
                                           {"id": 2, "nom": "Blanc", "prenom": "Léa", "couleur_agenda": null}])"),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                const std::vector<MembreEquipe> equipe = co_await r.equipe();
                QStringList out;
                for (const MembreEquipe &m : equipe)
                    out << QStringLiteral("%1 %2 %3")
                               .arg(m.id)
                               .arg(m.prenom,
                                   m.couleur ? couleur_agenda::api(*m.couleur) : QStringLiteral("-"));
                co_return out.join(QLatin1Char(','));
            }),
            .resultat = QString::fromUtf8("8 Inès prune,2 Léa -"),
            .parametres = Parametres{},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});

        ajouterCas(Cas{.nom = "creneaux of a new appointment",
            .methode = QByteArray("GET"),
            .chemin = "/rendez-vous/creneaux",
            .corps = QByteArray(),
            .reponse = data(
                R"({"calcom": true, "creneaux": [{"debut": "2025-10-26T09:00:00Z", "fin": "2025-10-26T10:00:00Z"}], "erreur": null})"),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                const QDate jour(2025, 10, 26);
                const CreneauxCalcom c = co_await r.creneaux(jour, 9, std::nullopt);
                co_return QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(c.calcom ? "true" : "false"))
                    .arg(c.creneaux.size())
                    .arg(c.erreur.value_or("-"));
            }),
            .resultat = "true 1 -",
            .parametres = Parametres{{"prestation_id", "9"}, {"date", "2025-10-26"}},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});
        ajouterCas(Cas{.nom = "creneaux of an appointment being edited",
            .methode = QByteArray("GET"),
            .chemin = "/rendez-vous/creneaux",
            .corps = QByteArray(),
            .reponse = data(R"({"calcom": false, "creneaux": [], "erreur": "Cal.com non configuré."})"),
            .appel = Operation([](RendezVousRepository &r) -> QCoro::Task<QString> {
                const QDate jour(2026, 2, 3);
                const CreneauxCalcom c = co_await r.creneaux(jour, 9, 41);
                co_return QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(c.calcom ? "true" : "false"))
                    .arg(c.creneaux.size())
                    .arg(c.erreur.value_or("-"));
            }),
            .resultat = QString::fromUtf8("false 0 Cal.com non configuré."),
            .parametres
            = Parametres{{"prestation_id", "9"}, {"date", "2026-02-03"}, {"rendez_vous_id", "41"}},
            .comparaison = ComparaisonCorps::jsonClesEnOrdre});
    }
    void requests()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpRendezVousRepository>(cas);
    }

    // A failed exchange reaches the caller as ApiException, with the back end's code for the
    // refusals that the user may override; an answer of another shape as MalformedAnswer.
    void failures_data()
    {
        colonnesCas<Cas>();

        const Operation creer = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            NouveauRendezVous n;
            n.clientId = 1;
            n.prestationId = 2;
            n.debut = local(2025, 3, 10, 9, 0);
            const RendezVous rdv = co_await r.creer(n);
            co_return resume(rdv);
        };
        const Operation modifier = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            ChangementsRendezVous c;
            c.definir(QStringLiteral("debut"), local(2025, 3, 10, 9, 0));
            const RendezVous rdv = co_await r.modifier(3, c);
            co_return resume(rdv);
        };
        const Operation lister = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            const QDate jour(2025, 3, 10);
            const std::vector<RendezVous> liste = co_await r.lister(jour, jour);
            co_return ids(liste);
        };
        const Operation obtenir = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            const RendezVous rdv = co_await r.obtenir(3);
            co_return resume(rdv);
        };
        const Operation equipe = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            const std::vector<MembreEquipe> liste = co_await r.equipe();
            co_return QString::number(liste.size());
        };
        const Operation creneaux = [](RendezVousRepository &r) -> QCoro::Task<QString> {
            const QDate jour(2025, 3, 10);
            const CreneauxCalcom c = co_await r.creneaux(jour, 2, std::nullopt);
            co_return QString::number(c.creneaux.size());
        };
        const QByteArray pc = "POST";
        const QString cc = "/rendez-vous";

        ajouterCas(Cas{.nom = "422 with field errors",
            .methode = pc,
            .chemin = cc,
            .reponse = QByteArray(
                R"({"message": "Certains champs sont invalides.", "errors": {"debut": ["Date passée."]}})"),
            .appel = creer,
            .statut = 422,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(422),
                .code = std::optional<QString>(),
                .message = "Certains champs sont invalides.",
                .champs = {{"debut", QString::fromUtf8("Date passée.")}}}});
        ajouterCas(Cas{.nom = "refused: unavailable",
            .methode = pc,
            .chemin = cc,
            .reponse = QByteArray(R"({"message": "Inès est absente ce jour-là.", "error": "indisponible"})"),
            .appel = creer,
            .statut = 409,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(409),
                .code = std::optional<QString>("indisponible"),
                .message = QString::fromUtf8("Inès est absente ce jour-là.")}});
        ajouterCas(Cas{.nom = "refused: slot",
            .methode = QByteArray("PATCH"),
            .chemin = "/rendez-vous/3",
            .reponse = QByteArray(R"({"message": "Ce créneau est déjà pris.", "error": "creneau_refuse"})"),
            .appel = modifier,
            .statut = 409,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(409),
                .code = std::optional<QString>("creneau_refuse"),
                .message = QString::fromUtf8("Ce créneau est déjà pris.")}});
        ajouterCas(Cas{.nom = "refused: Cal.com out of reach",
            .methode = pc,
            .chemin = cc,
            .reponse = QByteArray(R"({"message": "Cal.com ne répond pas.", "error": "calcom_injoignable"})"),
            .appel = creer,
            .statut = 503,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(503),
                .code = std::optional<QString>("calcom_injoignable"),
                .message = QString::fromUtf8("Cal.com ne répond pas.")}});
        ajouterCas(Cas{.nom = "500 not JSON",
            .methode = QByteArray("GET"),
            .chemin = cc,
            .reponse = QByteArray("<html>Bad gateway</html>"),
            .appel = lister,
            .statut = 500,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(500),
                .code = std::optional<QString>(),
                .message = QString::fromUtf8("Une erreur est survenue (code 500). Réessayez.")}});
        ajouterCas(Cas{.nom = "no answer",
            .methode = QByteArray("GET"),
            .chemin = "/rendez-vous/3",
            .reponse = QByteArray(),
            .appel = obtenir,
            .statut = 0,
            .erreur = ErreurAttendue{.api = true,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
        ajouterCas(Cas{.nom = "success without data",
            .methode = QByteArray("GET"),
            .chemin = "/rendez-vous/3",
            .reponse = QByteArray(R"({"rendez_vous": {}})"),
            .appel = obtenir,
            .statut = 200,
            .erreur = ErreurAttendue{.api = false,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
        ajouterCas(Cas{.nom = "data of another type",
            .methode = QByteArray("GET"),
            .chemin = cc,
            .reponse = fixtures::data(fixtures::rendezVous(1)),
            .appel = lister,
            .statut = 200,
            .erreur = ErreurAttendue{.api = false,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
        ajouterCas(Cas{.nom = "an element fails its reading",
            .methode = QByteArray("GET"),
            .chemin = "/equipe",
            .reponse = QByteArray(
                R"({"data": [{"id": 1, "nom": "Roux", "prenom": "Inès"}, {"id": 2, "nom": "Blanc"}]})"),
            .appel = equipe,
            .statut = 200,
            .erreur = ErreurAttendue{.api = false,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
        ajouterCas(Cas{.nom = "success that is not JSON",
            .methode = QByteArray("GET"),
            .chemin = "/rendez-vous/creneaux",
            .reponse = QByteArray("OK"),
            .appel = creneaux,
            .statut = 200,
            .erreur = ErreurAttendue{.api = false,
                .statut = std::optional<int>(),
                .code = std::optional<QString>(),
                .message = QString()}});
    }
    void failures()
    {
        QFETCH(Cas, cas);
        verifierRequete<HttpRendezVousRepository>(cas);
    }
};

QTEST_GUILESS_MAIN(TestRendezVousRepository)
#include "tst_rendez_vous_repository.moc"
