/*
 * Checks which colours an appointment takes in the agenda, and what the status and colour chips
 * expose. Rank in the staff list or an id picks a practitioner's colour; mode, status,
 * practitioner and service then settle background, border and text in both themes. Tests of the
 * stored mode and of the follow-up object build a Banc, which wires a fake platform and a counted
 * staff fetch into a provider container. Table-driven tests take their rows from the slot of the
 * same name ending in _data, which Qt Test runs first, and values must be streamed in column
 * order.
 */
#include "core/plateforme/canaux_provider.h"
#include "core/widgets/pastille_statut.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/couleurs_agenda.h"
#include "features/rendez_vous/presentation/pastille_couleur_agenda.h"

#include "host_support/fake_platform.h"

#include "toolkit/channels/channel_registry.h"
#include "toolkit/providers/providers.h"

#include <QTest>

namespace {

// Without a colour of its own, a member is coloured by rank or id, so the id is all that tells two
// such members apart here.
MembreEquipe membre(int id, std::optional<CouleurAgenda> couleur = std::nullopt)
{
    return MembreEquipe{id, QStringLiteral("Nom"), QStringLiteral("Prénom"), couleur};
}

// The triple a case expects: the status's, or the agenda colour's.
enum class Source { statut, terracotta, ardoise, sauge, prune, olive, rose };

// Turns the symbolic source of a row into real colours for theme k, so one row serves both themes.
// The status counts only for Source::statut; the other sources ignore it.
TripleCouleurs triple(const CouleursBelvane &k, Source s, StatutRendezVous statut)
{
    switch (s) {
    case Source::statut:
        return couleursStatut(k, statut);
    case Source::terracotta:
        return k.teinte(CouleurAgenda::terracotta);
    case Source::ardoise:
        return k.teinte(CouleurAgenda::ardoise);
    case Source::sauge:
        return k.teinte(CouleurAgenda::sauge);
    case Source::prune:
        return k.teinte(CouleurAgenda::prune);
    case Source::olive:
        return k.teinte(CouleurAgenda::olive);
    case Source::rose:
        return k.teinte(CouleurAgenda::rose);
    }
    // Each enumerator returns above, so this is reached only by a value outside the enum; it keeps
    // the function from ending without a result.
    return {};
}

// Compares all three parts, for the test that expects a whole triple. couleursDuRendezVous
// compares part by part instead, because its border may come from another triple than its
// background.
bool operator==(const TripleCouleurs &a, const TripleCouleurs &b)
{
    return a.fond == b.fond && a.lisere == b.lisere && a.texte == b.texte;
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace, and after the enum is defined.
Q_DECLARE_METATYPE(Source)

class TstCouleursStatut : public QObject {
    Q_OBJECT

    struct Banc {
        // Declaration order matters: the platform is built on the registry, and the container,
        // declared after both, is destroyed before the registry it points to.
        toolkit::ChannelRegistry canaux;
        test_support::FakePlatform plateforme{canaux};
        toolkit::ProviderContainer conteneur;
        int equipes = 0;
        Banc()
        {
            conteneur.overrideWithValue(canauxProvider, &canaux);
            conteneur.overrideWith(
                equipeProvider, [this](toolkit::Ref &) -> QCoro::Task<std::vector<MembreEquipe>> {
                    // Counts the runs of the fetch, which lets a test tell a list that was never
                    // asked for from one loaded once or twice. The lambda holds this, so a Banc
                    // must stay where it was built.
                    ++equipes;
                    co_return std::vector<MembreEquipe>{membre(12), membre(5)};
                });
        }
    };

private slots:
    void couleursAutomatiques()
    {
        const std::vector<MembreEquipe> equipe
            = {membre(12), membre(5), membre(40), membre(8, CouleurAgenda::lagon)};
        const QHash<int, int> rangs = rangsPraticiens(equipe);
        // The first three members have no colour, so their places 0, 1 and 2 in the list give
        // terracotta, ardoise and sauge, whatever their ids.
        QCOMPARE(couleurPraticien(equipe[0], rangs), CouleurAgenda::terracotta);
        QCOMPARE(couleurPraticien(equipe[1], rangs), CouleurAgenda::ardoise);
        QCOMPARE(couleurPraticien(equipe[2], rangs), CouleurAgenda::sauge);
        // A colour set on the member wins over its place in the list.
        QCOMPARE(couleurPraticien(equipe[3], rangs), CouleurAgenda::lagon);
        // Out of the list: by id, with a remainder that is never negative.
        QCOMPARE(couleurPraticien(membre(23), rangs), CouleurAgenda::prune);
        // A plain C++ remainder of -3 would be negative and unusable as an index; the expected
        // colour needs it brought back into range first.
        QCOMPARE(couleurPraticien(membre(-3), rangs), CouleurAgenda::olive);
        // The order of the list decides.
        QCOMPARE(
            couleurPraticien(equipe[0], rangsPraticiens({membre(5), membre(12)})), CouleurAgenda::ardoise);

        // A service has no rank: its own colour if it has one, otherwise its id decides. Id 17
        // gives the olive that couleursDuRendezVous relies on, and -1 must still land on a colour.
        QCOMPARE(couleurPrestation(17, std::nullopt), CouleurAgenda::olive);
        QCOMPARE(couleurPrestation(17, CouleurAgenda::rose), CouleurAgenda::rose);
        QCOMPARE(couleurPrestation(-1, std::nullopt), CouleurAgenda::taupe);
    }

    void couleursDuRendezVous_data()
    {
        QTest::addColumn<ModeCouleursAgenda>("mode");
        QTest::addColumn<StatutRendezVous>("statut");
        QTest::addColumn<std::optional<int>>("praticien");
        QTest::addColumn<Source>("fond");
        QTest::addColumn<Source>("lisere");
        // Streams the values in the order of the columns above; a value whose type differs from
        // its column's is rejected by Qt Test.
        const auto ligne = [](const char *nom, ModeCouleursAgenda m, StatutRendezVous s, std::optional<int> p,
                               Source f, Source l) { QTest::newRow(nom) << m << s << p << f << l; };
        using M = ModeCouleursAgenda;
        using S = StatutRendezVous;
        // Practitioner 5 is second in the staff list (ardoise); 23 is not in it (prune); service 17 is olive.
        ligne("statut", M::statut, S::reserve, 5, Source::statut, Source::statut);
        ligne("praticien", M::praticien, S::reserve, 5, Source::ardoise, Source::ardoise);
        ligne("praticien hors liste", M::praticien, S::effectue, 23, Source::prune, Source::prune);
        // With no practitioner to colour by, this mode falls back to the status for all three
        // parts.
        ligne("praticien absent", M::praticien, S::reserve, std::nullopt, Source::statut, Source::statut);
        ligne("prestation", M::prestation, S::effectue, 5, Source::olive, Source::olive);
        // The one mode that mixes two triples: background and text come from the service, the
        // border from the practitioner.
        ligne("prestation et praticien", M::prestationEtPraticien, S::reserve, 5, Source::olive,
            Source::ardoise);
        // Here the missing practitioner makes the border follow the service, not the status as in
        // the practitioner mode.
        ligne("prestation sans praticien", M::prestationEtPraticien, S::reserve, std::nullopt, Source::olive,
            Source::olive);
        // Cancelled and absent appointments keep their status colours in every mode, even with a
        // practitioner and a service at hand. The mode's label keeps the row names distinct.
        for (M m : mode_couleurs_agenda::tous) {
            ligne(qPrintable(QStringLiteral("annulé ") + mode_couleurs_agenda::libelle(m)), m, S::annule, 5,
                Source::statut, Source::statut);
            ligne(qPrintable(QStringLiteral("absent ") + mode_couleurs_agenda::libelle(m)), m, S::absent, 5,
                Source::statut, Source::statut);
        }
    }
    void couleursDuRendezVous()
    {
        QFETCH(ModeCouleursAgenda, mode);
        QFETCH(StatutRendezVous, statut);
        QFETCH(std::optional<int>, praticien);
        QFETCH(Source, fond);
        QFETCH(Source, lisere);
        RendezVous r;
        r.statut = statut;
        // No colour is set for the service here, so the olive expected by the rows comes from id
        // 17 alone.
        r.prestationId = 17;
        if (praticien)
            r.praticien = membre(*praticien);
        for (const CouleursBelvane *k : {&CouleursBelvane::clair(), &CouleursBelvane::sombre()}) {
            const TripleCouleurs t = couleursRendezVous(*k, mode, {membre(12), membre(5)}, r);
            // Text is checked against the source of the background, since the two must stay
            // readable together; the border has its own column.
            QVERIFY(t.fond == triple(*k, fond, statut).fond);
            QVERIFY(t.texte == triple(*k, fond, statut).texte);
            QVERIFY(t.lisere == triple(*k, lisere, statut).lisere);
        }
    }

    void couleursDesStatuts_data()
    {
        // Each list holds background, border and text, in the order noms builds them.
        QTest::addColumn<StatutRendezVous>("statut");
        QTest::addColumn<QStringList>("clair");
        QTest::addColumn<QStringList>("sombre");
        QTest::newRow("réservé") << StatutRendezVous::reserve << QStringList{"#f6e2d7", "#a8471f", "#5a2410"}
                                 << QStringList{"#4a2415", "#e88a62", "#ffd9c8"};
        QTest::newRow("effectué") << StatutRendezVous::effectue
                                  << QStringList{"#dceae1", "#3d6b55", "#173a2a"}
                                  << QStringList{"#1e3a2c", "#86bfa0", "#cdebd9"};
        QTest::newRow("annulé") << StatutRendezVous::annule << QStringList{"#efebe6", "#8f847a", "#5e554d"}
                                << QStringList{"#2a2420", "#75695f", "#bdb2a7"};
        QTest::newRow("absent") << StatutRendezVous::absent << QStringList{"#fbe3e1", "#b3261e", "#8c1d18"}
                                << QStringList{"#5c1a16", "#ff8a80", "#ffdad6"};
    }
    void couleursDesStatuts()
    {
        QFETCH(StatutRendezVous, statut);
        QFETCH(QStringList, clair);
        QFETCH(QStringList, sombre);
        const auto noms = [](const TripleCouleurs &t) {
            // QColor::name() gives lower-case #rrggbb without the alpha, so the expected strings
            // must be written in lower case.
            return QStringList{t.fond.name(), t.lisere.name(), t.texte.name()};
        };
        QCOMPARE(noms(couleursStatut(CouleursBelvane::clair(), statut)), clair);
        QCOMPARE(noms(couleursStatut(CouleursBelvane::sombre(), statut)), sombre);
    }

    void modeStocke_data()
    {
        QTest::addColumn<std::optional<QString>>("stocke");
        QTest::addColumn<ModeCouleursAgenda>("attendu");
        // Nothing stored and an unknown word both have to end on the status mode.
        QTest::newRow("rien") << std::optional<QString>() << ModeCouleursAgenda::statut;
        QTest::newRow("praticien") << std::optional<QString>(QStringLiteral("praticien"))
                                   << ModeCouleursAgenda::praticien;
        QTest::newRow("les deux") << std::optional<QString>(QStringLiteral("prestationEtPraticien"))
                                  << ModeCouleursAgenda::prestationEtPraticien;
        QTest::newRow("inconnu") << std::optional<QString>(QStringLiteral("couleur"))
                                 << ModeCouleursAgenda::statut;
    }
    void modeStocke()
    {
        QFETCH(std::optional<QString>, stocke);
        QFETCH(ModeCouleursAgenda, attendu);
        Banc banc;
        if (stocke)
            banc.plateforme.preferences.insert(QStringLiteral("couleurs_agenda"), *stocke);
        // The first read answers at once with the default, before the stored value has arrived;
        // the retried comparison below lets the event loop run until it has. The preference
        // therefore has to be inserted before this read.
        QCOMPARE(banc.conteneur.read(couleursAgendaProvider), ModeCouleursAgenda::statut);
        QTRY_COMPARE(banc.conteneur.read(couleursAgendaProvider), attendu);
    }

    // The staff list is fetched only in the modes that colour by practitioner, and a change of
    // either redraws.
    void suiviDesCouleurs()
    {
        Banc banc;
        QObject contexte;
        int redessins = 0;
        // Declared last, so it is destroyed first, while the container, the context object and the
        // counter its callback increments still exist.
        SuiviCouleursAgenda suivi(banc.conteneur, &contexte, [&] { ++redessins; });
        // Lets the event loop turn, so that a fetch started by mistake would have had time to be
        // counted.
        QTest::qWait(20);
        QCOMPARE(banc.equipes, 0);
        QCOMPARE(suivi.mode(), ModeCouleursAgenda::statut);

        toolkit::launch([&]() -> QCoro::Task<> {
            co_await banc.conteneur.notifier(couleursAgendaProvider)->choisir(ModeCouleursAgenda::praticien);
        });
        QTRY_COMPARE(int(suivi.equipe().size()), 2);
        QCOMPARE(banc.equipes, 1);
        // The choice is also written back, under the same key that modeStocke reads from.
        QTRY_COMPARE(banc.plateforme.preferences.value(QStringLiteral("couleurs_agenda")),
            QStringLiteral("praticien"));
        QVERIFY(redessins >= 1);
        // The number of redraws per change is not fixed by this test, so it only asks for more
        // than before.
        const int avant = redessins;
        // The second fetch returns the same two members, yet it must be counted and must redraw.
        banc.conteneur.invalidate(equipeProvider);
        QTRY_VERIFY(redessins > avant);
        QCOMPARE(banc.equipes, 2);

        RendezVous r;
        r.praticien = membre(5);
        // Member 5 is second in the fetched list, hence ardoise; with a null first argument the
        // light theme's colours are expected.
        QVERIFY(suivi.couleurs(nullptr, r) == CouleursBelvane::clair().teinte(CouleurAgenda::ardoise));
    }

    void pastilleStatut_data()
    {
        QTest::addColumn<StatutRendezVous>("statut");
        QTest::addColumn<TonPastille>("ton");
        QTest::addColumn<uint>("icone");
        QTest::addColumn<bool>("barre");
        // The u suffix is needed: the column is a uint, and a plain int literal would not match
        // its type.
        QTest::newRow("réservé") << StatutRendezVous::reserve << TonPastille::primaire << 0u << false;
        QTest::newRow("effectué") << StatutRendezVous::effectue << TonPastille::succes << 0xE182u << false;
        QTest::newRow("annulé") << StatutRendezVous::annule << TonPastille::neutre << 0xE3DEu << true;
        QTest::newRow("absent") << StatutRendezVous::absent << TonPastille::erreur << 0xE4CEu << false;
    }
    void pastilleStatut()
    {
        QFETCH(StatutRendezVous, statut);
        QFETCH(TonPastille, ton);
        QFETCH(uint, icone);
        QFETCH(bool, barre);
        PastilleStatut pastille(statut, QStringLiteral("Libellé du serveur"));
        QCOMPARE(pastille.ton(), ton);
        QCOMPARE(uint(PastilleStatut::iconeDe(statut)), icone);
        QCOMPARE(pastille.barre(), barre);
        // The text stays as given to the constructor; it is not derived from the status.
        QCOMPARE(pastille.libelle(), QStringLiteral("Libellé du serveur"));
    }

    void pastilleCouleur()
    {
        PastilleCouleurAgenda pastille(CouleurAgenda::sauge, 22, QStringLiteral("J"));
        // 9.9 is 0.45 times the side of 22. QCOMPARE allows floating-point values a small relative
        // tolerance, so rounding does not fail it.
        QCOMPARE(pastille.tailleTexte(), 9.9);
        QCOMPARE(pastille.size(), QSize(22, 22));
    }
};

// The class is declared in a .cpp, so its moc code has to be included after it, in this same file.
QTEST_MAIN(TstCouleursStatut)
#include "tst_couleurs_statut.moc"
