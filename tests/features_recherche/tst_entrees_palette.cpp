/*
 * Tests the building of the command palette's entries as a plain function, without a window or a
 * server. The sources give the typed text, the role, the sale mode, the clients and the day's
 * appointments; the callbacks come from a Trace that writes down what gets called. One test
 * compares the labels in order for different sources, the other checks the details of single
 * entries and then runs some of them to read the trace.
 */
#include "features/clients/domain/client.h"
#include "features/recherche/presentation/entree_palette.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include <QTest>

namespace {

// Phone and email are absent by default, which gives the fixtures below their three cases: Camille
// has both, Léa an email only, Zoé neither.
Client client(int id, const char *prenom, const char *nom, std::optional<QString> telephone = std::nullopt,
    std::optional<QString> email = std::nullopt)
{
    Client c;
    c.id = id;
    c.prenom = QString::fromUtf8(prenom);
    c.nom = QString::fromUtf8(nom);
    c.telephone = std::move(telephone);
    c.email = std::move(email);
    return c;
}

// The start is given in local time and stored in UTC, as an hour-long appointment. The expected
// "09:00" therefore holds in whatever time zone the test runs, provided the label is converted
// back to local time.
RendezVous rdv(int id, QTime debut, const char *prenom, const char *nom, const char *prestation)
{
    RendezVous r;
    r.id = id;
    r.debut = QDateTime(QDate(2024, 5, 3), debut).toUTC();
    r.fin = r.debut.addSecs(3600);
    r.clientPrenom = QString::fromUtf8(prenom);
    r.clientNom = QString::fromUtf8(nom);
    r.prestationNom = QString::fromUtf8(prestation);
    return r;
}

// Seven clients, one more than the palette shows, so that the last one proves the limit.
const std::vector<Client> kClients{
    client(1, "Camille", "Morel", QStringLiteral("+33612345678"), QStringLiteral("camille@exemple.test")),
    client(2, "Léa", "Girard", std::nullopt, QStringLiteral("lea@exemple.test")),
    client(3, "Zoé", "Petit"),
    client(4, "Anne", "Roux"),
    client(5, "Inès", "Blanc"),
    client(6, "Hugo", "Faure"),
    client(7, "Paul", "Septième"),
};

const std::vector<RendezVous> kJour{
    rdv(41, QTime(9, 0), "Anaïs", "Lœvenbruck", "Soin visage"),
    rdv(42, QTime(14, 30), "Emma", "Martin", "Massage relaxant"),
};

// The order counts: the practitioner's case keeps the first four and drops the campaign.
const QStringList kActionsAdmin{"Nouveau rendez-vous", "Nouvelle indisponibilité", "Nouveau client",
    "Vendre un forfait…", "Nouvelle campagne"};
// The order counts here too: the first three destinations are the ones a practitioner also sees.
const QStringList kAllerAdmin{"Accueil", "Agenda", "Clients", "Catalogue", "Réglages", "Chiffre d'affaires",
    "Campagnes", "Informations de l'entreprise", "Réservation en ligne (Cal.com)", "Messages aux clients",
    "Envoi des emails", "Passerelle SMS", "Personnel"};
const QStringList kClientsVus{
    "Camille Morel", "Léa Girard", "Zoé Petit", "Anne Roux", "Inès Blanc", "Hugo Faure"};
const QStringList kJourVu{"09:00 · Anaïs Lœvenbruck", "14:30 · Emma Martin"};

// Records each callback as a line of text, in call order. The callbacks capture this object's
// address, so it must stay in place for as long as entries built from them can be run.
struct Trace {
    QStringList actions;
    ActionsPalette palette()
    {
        return {
            .pousser = [this](const QString &c) { actions << QStringLiteral("push ") + c; },
            .aller = [this](const QString &c) { actions << QStringLiteral("go ") + c; },
            .nouvelleIndisponibilite = [this] { actions << QStringLiteral("indisponibilite"); },
            .vendreForfait = [this] { actions << QStringLiteral("vente"); },
            .choisirClient = [this](const Client &c) { actions << QStringLiteral("client %1").arg(c.id); },
        };
    }
};

// Keeps the order of the entries, so comparing the labels also checks the order of the groups.
QStringList libelles(const std::vector<EntreePalette> &entrees)
{
    QStringList l;
    for (const EntreePalette &e : entrees)
        l << e.libelle;
    return l;
}

} // namespace

class TstEntreesPalette : public QObject {
    Q_OBJECT

private slots:
    void filtrer_data()
    {
        QTest::addColumn<QString>("requete");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("vente");
        QTest::addColumn<bool>("avecClients");
        QTest::addColumn<QStringList>("attendus");

        QTest::newRow("vide admin: actions, aller à, clients, aujourd'hui")
            << QString() << true << false << true << kActionsAdmin + kAllerAdmin + kClientsVus + kJourVu;
        QTest::newRow("espaces seuls comme vide")
            << QStringLiteral("   ") << true << false << false << kActionsAdmin + kAllerAdmin + kJourVu;
        QTest::newRow("praticien sans entrée d'admin")
            << QString() << false << false << false
            << kActionsAdmin.mid(0, 4) + kAllerAdmin.mid(0, 3) + kJourVu;
        QTest::newRow("regl admin") << QStringLiteral("regl") << true << false << false
                                    << QStringList{"Réglages"};
        // The same text finds "Réglages" for an admin, but nothing here, because role decides
        // which entries exist before the text is matched.
        QTest::newRow("regl praticien") << QStringLiteral("regl") << false << false << false << QStringList{};
        // Covers trimming and case together: the outer spaces are ignored, the inner one still
        // counts.
        QTest::newRow("accents et casse") << QStringLiteral(" NOUVELLE INDISPO ") << true << false << false
                                          << QStringList{"Nouvelle indisponibilité"};
        QTest::newRow("OE trouve œ") << QStringLiteral("OE") << false << false << false
                                     << QStringList{"09:00 · Anaïs Lœvenbruck"};
        // The label holds only the time and the client's name, so this match comes from the
        // service name.
        QTest::newRow("rendez-vous par prestation")
            << QStringLiteral("massage") << true << false << false << QStringList{"14:30 · Emma Martin"};
        // Clients are taken as already searched by whoever supplies them: a text that matches no
        // label still leaves the six.
        QTest::newRow("les clients ne sont pas filtrés")
            << QStringLiteral("zzz") << true << false << true << kClientsVus;
        // "agenda" would match a destination, so its absence shows that the sale mode leaves out
        // the other groups.
        QTest::newRow("vente: les clients seuls")
            << QStringLiteral("agenda") << true << true << true << kClientsVus;
        QTest::newRow("vente sans recherche") << QString() << true << true << false << QStringList{};
    }

    // Matching on folded labels, the order of the groups, who sees what, and six clients at most.
    void filtrer()
    {
        QFETCH(QString, requete);
        QFETCH(bool, admin);
        QFETCH(bool, vente);
        QFETCH(bool, avecClients);
        QFETCH(QStringList, attendus);
        Trace trace;
        // A null client list stands for no clients at all, and the group is then missing from the
        // result.
        const SourcesPalette sources{.requete = requete,
            .choixClientPourVente = vente,
            .admin = admin,
            .clients = avecClients ? &kClients : nullptr,
            .aujourdhui = &kJour,
            .jour = QDate(2024, 5, 3)};
        QCOMPARE(libelles(entrees_palette::construire(sources, trace.palette())), attendus);
    }

    // What each kind of entry shows and runs.
    void entrees()
    {
        Trace trace;
        // No text is given, so nothing is filtered out and each entry can be looked up by its
        // label.
        const SourcesPalette sources{
            .admin = true, .clients = &kClients, .aujourdhui = &kJour, .jour = QDate(2024, 5, 3)};
        const std::vector<EntreePalette> liste = entrees_palette::construire(sources, trace.palette());
        // Returns a reference into the list, valid while the list lives unchanged. A label that is
        // not found stops the whole program, as there would be no entry to return.
        const auto trouver = [&](const QString &libelle) -> const EntreePalette & {
            for (const EntreePalette &e : liste)
                if (e.libelle == libelle)
                    return e;
            qFatal("no entry %s", qPrintable(libelle));
        };
        QCOMPARE(trouver(QStringLiteral("Nouveau rendez-vous")).touches, QStringList({"Ctrl", "N"}));
        QCOMPARE(trouver(QStringLiteral("Nouveau client")).touches, QStringList({"Ctrl", "Maj", "N"}));
        // The digit matches the rank among the destinations: "Campagnes" is the seventh in the
        // admin's list.
        QCOMPARE(trouver(QStringLiteral("Campagnes")).touches, QStringList({"Ctrl", "7"}));
        QCOMPARE(trouver(QStringLiteral("Nouvelle indisponibilité")).detail.value_or(QString()),
            QStringLiteral("Fermeture de l\u2019institut, absence, congés"));
        QCOMPARE(trouver(QStringLiteral("Vendre un forfait…")).detail.value_or(QString()),
            QStringLiteral("Choisissez ensuite le client"));
        QCOMPARE(trouver(QStringLiteral("Réglages")).groupe, QStringLiteral("Aller à"));
        QCOMPARE(trouver(QStringLiteral("Camille Morel")).groupe, QStringLiteral("Clients"));
        // The phone is preferred to the email and shown in national form: +33612345678 becomes 06
        // 12 34 56 78.
        QCOMPARE(trouver(QStringLiteral("Camille Morel")).detail.value_or(QString()),
            QStringLiteral("06 12 34 56 78"));
        QCOMPARE(trouver(QStringLiteral("Léa Girard")).detail.value_or(QString()),
            QStringLiteral("lea@exemple.test"));
        // With neither phone nor email the detail has no value at all, which differs from an empty
        // text.
        QVERIFY(!trouver(QStringLiteral("Zoé Petit")).detail);
        const EntreePalette &rdv = trouver(QStringLiteral("14:30 · Emma Martin"));
        QCOMPARE(rdv.groupe, QStringLiteral("Aujourd'hui"));
        QCOMPARE(rdv.detail.value_or(QString()), QStringLiteral("Massage relaxant"));

        for (const char *libelle : {"Nouveau rendez-vous", "Nouvelle indisponibilité", "Nouveau client",
                 "Vendre un forfait…", "Nouvelle campagne", "Accueil", "Chiffre d'affaires", "Personnel",
                 "Léa Girard", "14:30 · Emma Martin"})
            trouver(QString::fromUtf8(libelle)).ouvrir();
        // One line per entry run, in the order of the loop above. The day in the first address
        // comes from the sources, and "go" or "push" tells which of the two navigation callbacks
        // was used.
        QCOMPARE(trace.actions,
            QStringList({"push /agenda/nouveau?jour=2024-05-03", "indisponibilite", "push /clients/nouveau",
                "vente", "go /campagnes/nouvelle", "go /", "go /chiffre-affaires", "go /reglages/personnel",
                "client 2", "push /agenda/42"}));
    }
};

// The entries are plain data, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TstEntreesPalette)
#include "tst_entrees_palette.moc"
