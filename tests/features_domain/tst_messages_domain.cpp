/*
 * Checks the messages domain without a window or network. Fixed JSON answers are read into
 * settings and message objects, then single keys are altered with `modifie` to show which ones may
 * be missing, null or unknown and which make the reading throw `MalformedAnswer`. Settings are
 * also written back and compared as JSON. The rest feeds plain strings to the template renderer
 * and the SMS cost counter, whose results depend on the text alone. Table-driven tests take their
 * rows from the slot of the same name ending in `_data`.
 */
#include "core/cout_sms.h"
#include "features/messages/domain/message_client.h"
#include "features/messages/domain/reglages_messages.h"
#include "features/messages/domain/rendre_texte.h"

#include "json_cas.h"

#include <QTimeZone>

using namespace json_cas;
using toolkit::json::MalformedAnswer;

// Lets a test table column hold this type, because Qt Test carries column values through the
// meta-type system for `addColumn` and `QFETCH`.
Q_DECLARE_METATYPE(ValeursVariables)

namespace {

// A complete settings answer that the tests alter one key at a time. Two details matter:
// `email_configure` is null, to show that it reads as false, and `remerciement` comes first in
// `types`, so that the order written by `toJson` can't simply be copied from the input.
const char *const kReglages = R"({
  "actif": true, "actif_depuis": "2025-01-10T08:00:00+01:00",
  "heure_rappel_veille": "18:00", "heure_rappel_jour": "08:30", "heure_remerciement": "10:00",
  "sms_debut": "08:00", "sms_fin": "20:00",
  "types": {
    "remerciement": {"email": true, "sms": false, "sujet": "Merci", "email_texte": "Merci {prenom}", "sms_texte": ""},
    "confirmation": {"email": true, "sms": true, "sujet": "RDV", "email_texte": "Bonjour", "sms_texte": "RDV {date}"},
    "rappel_veille": {"email": false, "sms": true, "sujet": "", "email_texte": "", "sms_texte": "Demain"},
    "rappel_jour": {"email": false, "sms": false, "sujet": "", "email_texte": "", "sms_texte": ""}},
  "variables": [{"cle": "prenom", "description": "Prénom du client"}, {"cle": "date", "description": "Date"}],
  "sms_configure": true, "email_configure": null
})";

// A failed SMS whose `sujet` is null, so reading it unchanged already proves that a message may
// have no subject.
const char *const kMessage = R"({
  "id": 1, "rendez_vous_id": 12, "type_libelle": "Rappel la veille", "canal": "sms", "canal_libelle": "SMS",
  "destinataire": "+33612345678", "sujet": null, "contenu": "Demain 14h30", "statut": "echec",
  "statut_libelle": "Échec", "erreur": "Téléphone injoignable", "envoye_le": "2025-03-09T17:00:00Z",
  "cree_le": "2025-03-09T16:59:58Z", "client": {"prenom": "Camille", "nom": "Morel"}
})";

// Builds texts of an exact length, so that a cost row can sit right on a segment boundary or one
// character past it, such as 160 and 161.
QString repete(const QString &motif, int fois)
{
    return motif.repeated(fois);
}

} // namespace

// Qt Test runs the private slots as tests and pairs `x_data` with `x` by name, so both must be
// renamed together or the test loses its rows.
class TestMessagesDomain : public QObject {
    Q_OBJECT
private slots:
    void reglages()
    {
        const ReglagesMessages r = ReglagesMessages::fromJson(objet(kReglages));
        QVERIFY(r.actif);
        // The fixture says 08:00 at +01:00, which is 07:00 UTC.
        QCOMPARE(r.actifDepuis, QDateTime(QDate(2025, 1, 10), QTime(7, 0), QTimeZone::utc()));
        QCOMPARE(r.heureRappelJour, QStringLiteral("08:30"));
        QCOMPARE(r.smsFin, QStringLiteral("20:00"));
        QCOMPARE(r.reglage(TypeMessage::confirmation).smsTexte, QStringLiteral("RDV {date}"));
        QCOMPARE(r.reglage(TypeMessage::remerciement).sujet, QStringLiteral("Merci"));
        QVERIFY(r.reglage(TypeMessage::rappelVeille).sms);
        QCOMPARE(r.variables.size(), size_t(2));
        QCOMPARE(r.variables[0].cle, QStringLiteral("prenom"));
        QCOMPARE(r.variables[0].description, QStringLiteral("Prénom du client"));
        QVERIFY(r.smsConfigure);
        // Null in the fixture, read as false rather than refused.
        QVERIFY(!r.emailConfigure);

        // These three keys are tolerated when they carry nothing: a null start date gives no date,
        // a missing variable list gives an empty one, and a missing SMS flag gives false. Passing
        // `nullptr` to `modifie` removes the key, while the text "null" keeps it with a JSON null.
        const auto sans = ReglagesMessages::fromJson(
            modifie(modifie(modifie(objet(kReglages), "actif_depuis", "null"), "variables", nullptr),
                "sms_configure", nullptr));
        QCOMPARE(sans.actifDepuis, std::nullopt);
        QVERIFY(sans.variables.empty());
        QVERIFY(!sans.smsConfigure);
    }

    void reglagesMalformes_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QByteArray>("valeur");
        // Keys that must be present. The dotted paths reach inside `types`: a whole kind may not
        // be left out, nor a single field of one kind.
        for (const char *cle : {"actif", "heure_rappel_veille", "heure_rappel_jour", "heure_remerciement",
                 "sms_debut", "sms_fin", "types", "types.rappel_jour", "types.confirmation.sms_texte",
                 "types.remerciement.email"})
            QTest::addRow("%s absent", cle) << QString::fromLatin1(cle) << QByteArray();
        // From here on the key stays and its value is wrong. "null" is four bytes long, so it
        // isn't mistaken for the empty array that asks for removal.
        QTest::newRow("heure null") << "sms_fin" << QByteArray("null");
        QTest::newRow("sujet null") << "types.confirmation.sujet" << QByteArray("null");
        // `actif_depuis` may be null, but a string that is there must parse as a date.
        QTest::newRow("depuis illisible") << "actif_depuis" << QByteArray(R"("janvier")");
        QTest::newRow("variable sans description") << "variables" << QByteArray(R"([{"cle": "prenom"}])");
        QTest::newRow("actif texte") << "actif" << QByteArray(R"("true")");
    }
    void reglagesMalformes()
    {
        QFETCH(QString, chemin);
        QFETCH(QByteArray, valeur);
        // An empty value becomes `nullptr`, which removes the key at `chemin`; other bytes replace
        // its value as JSON text.
        const auto o = modifie(objet(kReglages), chemin, valeur.isEmpty() ? nullptr : valeur.constData());
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, ReglagesMessages::fromJson(o));
    }

    void corpsDesReglages()
    {
        ReglagesMessages r = ReglagesMessages::fromJson(objet(kReglages));
        r.actif = false;
        // The text holds a curly apostrophe and one backslash. In this ordinary literal `\\` is
        // one backslash; in the raw JSON expected below, `\\` is the JSON escape for that same
        // character.
        r.reglage(TypeMessage::rappelJour).smsTexte = QStringLiteral("Aujourd’hui {heure} \\o/");
        // Nothing of what the back end owns goes back, and the kinds go in their own order.
        COMPARE_JSON(
            r.toJson(), R"({"actif": false, "heure_rappel_veille": "18:00", "heure_rappel_jour": "08:30",
            "heure_remerciement": "10:00", "sms_debut": "08:00", "sms_fin": "20:00", "types": {
            "confirmation": {"email": true, "sms": true, "sujet": "RDV", "email_texte": "Bonjour", "sms_texte": "RDV {date}"},
            "rappel_veille": {"email": false, "sms": true, "sujet": "", "email_texte": "", "sms_texte": "Demain"},
            "rappel_jour": {"email": false, "sms": false, "sujet": "", "email_texte": "", "sms_texte": "Aujourd’hui {heure} \\o/"},
            "remerciement": {"email": true, "sms": false, "sujet": "Merci", "email_texte": "Merci {prenom}", "sms_texte": ""}}})");
    }

    void typesDeMessage()
    {
        // Joining the three texts of a kind into one line lets a single comparison cover the wire
        // names, labels, descriptions and the order of `tous`.
        QStringList lignes;
        for (TypeMessage t : type_message::tous)
            lignes << type_message::api(t) + QLatin1Char('|') + type_message::libelle(t) + QLatin1Char('|')
                    + type_message::description(t);
        QCOMPARE(lignes,
            (QStringList{
                "confirmation|Confirmation|Dès la prise ou le report du rendez-vous",
                "rappel_veille|Rappel la veille|La veille, à l'heure choisie",
                "rappel_jour|Rappel le jour même|Le jour du rendez-vous, à l'heure choisie",
                "remerciement|Remerciement|Le lendemain, à l'heure choisie (sauf absence)",
            }));
    }

    void statuts()
    {
        // Round trip: what `api` writes, `depuis` must read back as the same status. A status
        // added to `tous` is checked here without further work.
        for (StatutMessage s : statut_message::tous)
            QCOMPARE(statut_message::depuis(statut_message::api(s)), s);
        QCOMPARE(statut_message::api(StatutMessage::enAttente), QStringLiteral("en_attente"));
        // Unknown text falls back to `enAttente` instead of throwing. The match is case-sensitive,
        // so "ECHEC" counts as unknown too.
        QCOMPARE(statut_message::depuis(QStringLiteral("perdu")), StatutMessage::enAttente);
        QCOMPARE(statut_message::depuis(QStringLiteral("ECHEC")), StatutMessage::enAttente);
    }

    void messageClient()
    {
        const MessageClient m = MessageClient::fromJson(objet(kMessage));
        QCOMPARE(m.id, 1);
        QCOMPARE(m.rendezVousId, 12);
        QVERIFY(m.sms);
        QCOMPARE(m.statut, StatutMessage::echec);
        QCOMPARE(m.statutLibelle, QStringLiteral("Échec"));
        QCOMPARE(m.erreur, QStringLiteral("Téléphone injoignable"));
        QCOMPARE(m.envoyeLe, QDateTime(QDate(2025, 3, 9), QTime(17, 0), QTimeZone::utc()));
        // Comparing two `QDateTime` values compares instants, so the time spec is checked
        // separately to prove that the value is held in UTC.
        QCOMPARE(m.creeLe.timeSpec(), Qt::UTC);
        QCOMPARE(m.nomClient, QStringLiteral("Camille Morel"));

        // A message without client, send time or error is valid and leaves those fields empty. The
        // channel is matched exactly: "SMS" in capitals isn't "sms", so the flag is false.
        const auto o
            = modifie(modifie(modifie(modifie(objet(kMessage), "client", "null"), "envoye_le", "null"),
                          "canal", R"("SMS")"),
                "erreur", nullptr);
        const MessageClient e = MessageClient::fromJson(o);
        QCOMPARE(e.nomClient, std::nullopt);
        QCOMPARE(e.envoyeLe, std::nullopt);
        QCOMPARE(e.erreur, std::nullopt);
        QVERIFY(!e.sms);
        QVERIFY(!MessageClient::fromJson(modifie(objet(kMessage), "canal", "null")).sms);
        // With an empty first name the full name has no leading space, unlike
        // `RendezVous::clientNomComplet`, which gives " Morel" for the same input.
        QCOMPARE(
            MessageClient::fromJson(modifie(objet(kMessage), "client", R"({"prenom": "", "nom": "Morel"})"))
                .nomClient,
            QStringLiteral("Morel"));
        // An unknown status is accepted and read as waiting, whereas a missing one is refused by
        // the loop below.
        QCOMPARE(MessageClient::fromJson(modifie(objet(kMessage), "statut", R"("inconnu")")).statut,
            StatutMessage::enAttente);

        for (const char *cle : {"id", "rendez_vous_id", "type_libelle", "canal_libelle", "destinataire",
                 "contenu", "statut", "statut_libelle", "cree_le"})
            QVERIFY_THROWS_EXCEPTION(
                MalformedAnswer, MessageClient::fromJson(modifie(objet(kMessage), cle, nullptr)));
        // Being optional doesn't excuse a wrong type: `sujet` may be null but not a number, and
        // `envoye_le` may be null but not an unreadable date. Likewise an id given as a string
        // isn't converted.
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, MessageClient::fromJson(modifie(objet(kMessage), "sujet", "3")));
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, MessageClient::fromJson(modifie(objet(kMessage), "id", R"("1")")));
        QVERIFY_THROWS_EXCEPTION(
            MalformedAnswer, MessageClient::fromJson(modifie(objet(kMessage), "envoye_le", R"("hier")")));
    }

    void rendre_data()
    {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<ValeursVariables>("valeurs");
        QTest::addColumn<QString>("attendu");
        // There is a value for `date_courte` but none for `date`, so the rows also show that a
        // name must match as a whole.
        const ValeursVariables v = {{"prenom", "Camille"}, {"date_courte", "27/09"}};
        // A placeholder without a value stays in the text as written, braces included.
        QTest::newRow("connue et inconnue")
            << "Bonjour {prenom}, le {date} à {heure}" << v << "Bonjour Camille, le {date} à {heure}";
        QTest::newRow("repetee") << "{prenom}{prenom} {prenom}" << v << "CamilleCamille Camille";
        QTest::newRow("souligne") << "le {date_courte}" << v << "le 27/09";
        // Names are case-sensitive, and a space inside the braces, as in the next row, prevents a
        // match.
        QTest::newRow("capitale") << "{Prenom} {PRENOM}" << v << "{Prenom} {PRENOM}";
        QTest::newRow("chiffre ou espace")
            << "{prenom2} { prenom} {prenom }" << v << "{prenom2} { prenom} {prenom }";
        QTest::newRow("accolade ouverte") << "Bonjour {prenom" << v << "Bonjour {prenom";
        // The inner `{prenom}` is replaced and the outer braces remain as ordinary text.
        QTest::newRow("accolades doublees") << "{{prenom}}" << v << "{Camille}";
        QTest::newRow("vide entre accolades") << "{}" << v << "{}";
        // Rendering is a single pass: the `{nom}` brought in by the first value isn't replaced
        // again, although `nom` has a value. Chained replacements, one per variable, would give
        // "Morel Morel".
        QTest::newRow("valeur avec variable")
            << "{prenom} {nom}" << ValeursVariables{{"prenom", "{nom}"}, {"nom", "Morel"}} << "{nom} Morel";
        // Values go in literally. A regular-expression replacement that interpreted `\1` would
        // alter this one.
        QTest::newRow("valeur avec barres et dollars")
            << "[{prenom}]" << ValeursVariables{{"prenom", R"(\1 $1 $& \\ {})"}} << R"([\1 $1 $& \\ {}])";
        // A known but empty value erases the placeholder, which differs from a missing value,
        // where the placeholder stays.
        QTest::newRow("valeur vide") << "a{prenom}b" << ValeursVariables{{"prenom", ""}} << "ab";
        QTest::newRow("sans valeurs") << "{prenom}" << ValeursVariables{} << "{prenom}";
        QTest::newRow("modele vide") << "" << v << "";
    }
    void rendre()
    {
        QFETCH(QString, modele);
        QFETCH(ValeursVariables, valeurs);
        QFETCH(QString, attendu);
        QCOMPARE(rendreTexte(modele, valeurs), attendu);
    }

    void valeursDApercu()
    {
        QStringList cles;
        for (const auto &[cle, valeur] : valeursExemple())
            cles << cle;
        // The order is part of what is checked, so reordering the sample values breaks this test
        // even if rendering stays the same.
        QCOMPARE(cles,
            (QStringList{"prenom", "nom", "prestation", "date", "jour", "date_courte", "heure", "praticien",
                "adresse", "telephone_institut"}));
        QCOMPARE(rendreTexte(QStringLiteral(
                                 "{prenom} {nom}, {prestation} le {date} ({jour}, {date_courte}) à {heure} "
                                 "avec {praticien}, {adresse}, {telephone_institut} — {institut}"),
                     valeursApercu(QStringLiteral("Belle Île"))),
            QStringLiteral(
                "Camille Morel, Massage relaxant le samedi 27 septembre 2026 (samedi, 27/09) à 14h30 "
                "avec Inès, 5 allée des Tilleuls, 35000 Rennes, 02 99 00 11 22 — Belle Île"));
        // Without a name, the preview falls back to a generic one. `valeursExemple` itself has no
        // `institut` entry, so the placeholder survives when it is used directly; `valeursApercu`
        // is what supplies it.
        QCOMPARE(rendreTexte(QStringLiteral("{institut}"), valeursApercu(std::nullopt)),
            QStringLiteral("Votre institut"));
        QCOMPARE(rendreTexte(QStringLiteral("{institut}"), valeursExemple()), QStringLiteral("{institut}"));
    }

    void cout_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("caracteres");
        QTest::addColumn<int>("segments");
        QTest::addColumn<bool>("unicode");
        const QString a = QStringLiteral("a");
        // An empty text costs no segment at all, not one.
        QTest::newRow("vide") << QString() << 0 << 0 << false;
        QTest::newRow("gsm 1") << a << 1 << 1 << false;
        // In the GSM alphabet one message holds 160 units, but once split, each part carries 153.
        // So 306 (2 × 153) still fits two parts, 307 needs three, and 459 (3 × 153) is the last
        // length for three.
        QTest::newRow("gsm 160") << repete(a, 160) << 160 << 1 << false;
        QTest::newRow("gsm 161") << repete(a, 161) << 161 << 2 << false;
        QTest::newRow("gsm 306") << repete(a, 306) << 306 << 2 << false;
        QTest::newRow("gsm 307") << repete(a, 307) << 307 << 3 << false;
        QTest::newRow("gsm 459") << repete(a, 459) << 459 << 3 << false;
        QTest::newRow("gsm 460") << repete(a, 460) << 460 << 4 << false;
        // The euro sign counts for two units: 159 + 2 = 161 spills into a second segment, while
        // 158 + 2 = 160 in the next row still fits one.
        QTest::newRow("euro compte deux") << repete(a, 159) + QStringLiteral("€") << 161 << 2 << false;
        QTest::newRow("euro a la limite") << repete(a, 158) + QStringLiteral("€") << 160 << 1 << false;
        QTest::newRow("saut de page compte deux") << repete(a, 159) + QChar(0x0C) << 161 << 2 << false;
        // Ten characters of the extension table at two units each give 20.
        QTest::newRow("extension entiere") << QStringLiteral("^{}\\[~]|€\f") << 20 << 1 << false;
        QTest::newRow("lignes et retours") << QStringLiteral("a\nb\r") << 4 << 1 << false;
        // The capital Ç is in the basic table and the small ç isn't, so one lowercase letter
        // switches the whole text to Unicode.
        QTest::newRow("C cedille capitale") << QStringLiteral("Ça va") << 5 << 1 << false;
        QTest::newRow("c cedille") << QStringLiteral("ça va") << 5 << 1 << true;
        // In Unicode one message holds 70 units and each part of a split one 67. That makes 134 (2
        // × 67) the last length for two segments, and 135 needs three.
        QTest::newRow("ucs2 70") << QStringLiteral("ç") + repete(a, 69) << 70 << 1 << true;
        QTest::newRow("ucs2 71") << QStringLiteral("ê") + repete(a, 70) << 71 << 2 << true;
        QTest::newRow("ucs2 134") << QStringLiteral("œ") + repete(a, 133) << 134 << 2 << true;
        QTest::newRow("ucs2 135") << QStringLiteral("’") + repete(a, 134) << 135 << 3 << true;
        // The euro counts once here: the double cost belongs to the GSM alphabet, and ç has
        // already moved the text to Unicode.
        QTest::newRow("ucs2 avec euro") << QStringLiteral("ç€") << 2 << 1 << true;
        // Unicode length is counted in UTF-16 units. The emoji is a surrogate pair, so 2 + 69 =
        // 71, one past the single-message limit.
        QTest::newRow("emoji compte deux") << QStringLiteral("😀") + repete(a, 69) << 71 << 2 << true;
        // Half a surrogate pair must still be counted as one unit, without failing.
        QTest::newRow("surrogat isole") << QString(QChar(0xD800)) + a << 2 << 1 << true;
        QTest::newRow("accent grave hors table") << QStringLiteral("`") << 1 << 1 << true;
        QTest::newRow("e accent grave dans la table") << QStringLiteral("è") << 1 << 1 << false;
        QTest::newRow("tabulation") << QStringLiteral("\t") << 1 << 1 << true;
        QTest::newRow("espace insecable") << QString(QChar(0xA0)) << 1 << 1 << true;
    }
    void cout()
    {
        QFETCH(QString, texte);
        QFETCH(int, caracteres);
        QFETCH(int, segments);
        QFETCH(bool, unicode);
        // The extra parentheses keep the commas of the braced value from being taken as separators
        // between macro arguments.
        QCOMPARE(coutSms(texte), (CoutSms{caracteres, segments, unicode}));
    }

    void tableGsmComplete()
    {
        const QString base
            = QStringLiteral("@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./0123456789:;<=>?"
                             "¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§¿abcdefghijklmnopqrstuvwxyzäöñüà");
        // Checks the literal itself first: the basic table has 128 positions, less the escape. A
        // character lost while editing the string shows up here. The next check then proves that
        // all of them cost one unit and keep the text out of Unicode.
        QCOMPARE(base.size(), 127);
        QCOMPARE(coutSms(base), (CoutSms{127, 1, false}));
        // The escape itself is no character of the text.
        QVERIFY(coutSms(QString(QChar(0x1B))).unicode);
    }
};

// Runs the tests with a `QCoreApplication`, so no display is needed. The `.moc` include that
// follows is required because the `Q_OBJECT` class is defined in this source file.
QTEST_GUILESS_MAIN(TestMessagesDomain)
#include "tst_messages_domain.moc"
