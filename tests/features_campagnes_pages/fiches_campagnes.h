/*
 * Builds the JSON answers of the campaign screens from text templates and provides the bench their
 * tests derive from or use. A test adjusts a campaign, turns it into JSON, wraps it under "data"
 * and scripts it on the bench's server, then clicks, reads labels and counts requests through the
 * bench. Values go into the templates without escaping, so they must hold no quote, backslash or
 * raw line break.
 */
#pragma once

// Campaigns and recipients as the back end writes them, and the bench of the campaign screens: an
// admin signed in, the scripted server, the announcement shown.

#include "support/banc_application.h"

#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"

#include <QAbstractButton>
#include <QLabel>

namespace fiches {

// One campaign; dates as ISO-8601 texts, empty for null.
struct Campagne {
    int id = 7;
    QString nom = QStringLiteral("Fête des mères");
    bool email = true;
    bool sms = true;
    // The code and its label are separate: a test that changes one has to change the other.
    QString statut = QStringLiteral("terminee");
    QString libelle = QStringLiteral("Terminée");
    QString envoyerLe;
    QString lanceeLe;
    QString termineeLe;
    // Written between quotes as it is, without the null case of the other dates, so it must not be
    // empty.
    QString creeLe = QStringLiteral("2025-03-01T09:00:00Z");
    // The number of emails is not stored: json() takes it as the difference, 10 - 5 = 5. Keep
    // `smsDestinataires` at or below `destinataires`.
    int destinataires = 10;
    int smsDestinataires = 5;
    int enAttente = 0;
    int envoyes = 7;
    int recus = 4;
    int echecs = 1;
    int nonEnvoyes = 0;

    // Fills the 21 places in three calls of 9, 9 and 3 values, because each call of arg() takes
    // the lowest numbers left. Text inserted by one call is scanned by the next, so a value must
    // not contain a percent sign followed by a digit; "-15 % sur" is fine because a space follows.
    // A channel that is off gets null for its texts.
    QByteArray json() const
    {
        // null goes without quotes, a date with them.
        const auto date = [](const QString &d) {
            return d.isEmpty() ? QStringLiteral("null") : QLatin1Char('"') + d + QLatin1Char('"');
        };
        const auto booleen = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
        return QStringLiteral(
            "{\"id\": %1, \"nom\": \"%2\", \"email\": %3, \"sms\": %4, \"sujet\": %5, \"email_texte\": %6, "
            "\"sms_texte\": %7, \"ciblage\": {\"prestations\": [], \"forfait\": null, \"inactifs_jours\": "
            "null}, "
            "\"statut\": \"%8\", \"statut_libelle\": \"%9\", \"envoyer_le\": %10, \"lancee_le\": %11, "
            "\"terminee_le\": %12, \"cree_le\": \"%13\", \"bilan\": {\"destinataires\": %14, \"emails\": "
            "%15, "
            "\"sms\": %16, \"en_attente\": %17, \"envoyes\": %18, \"recus\": %19, \"echecs\": %20, "
            "\"non_envoyes\": %21}}")
            .arg(QString::number(id), nom, booleen(email), booleen(sms),
                email ? QStringLiteral("\"Offre chez {institut}\"") : QStringLiteral("null"),
                email ? QStringLiteral("\"Bonjour {prenom},\\nprofitez de nos offres.\"")
                      : QStringLiteral("null"),
                sms ? QStringLiteral("\"{institut} : -15 % sur votre prochain soin.\"")
                    : QStringLiteral("null"),
                statut, libelle)
            .arg(date(envoyerLe), date(lanceeLe), date(termineeLe), creeLe, QString::number(destinataires),
                QString::number(destinataires - smsDestinataires), QString::number(smsDestinataires),
                QString::number(enAttente), QString::number(envoyes))
            .arg(QString::number(recus), QString::number(echecs), QString::number(nonEnvoyes))
            .toUtf8();
    }
};

inline QByteArray donnees(const QByteArray &json)
{
    return "{\"data\": " + json + "}";
}

// The comma goes before each item except the first, so an empty list gives {"data": []}.
inline QByteArray liste(const QList<Campagne> &campagnes)
{
    QByteArray corps = "[";
    for (qsizetype i = 0; i < campagnes.size(); ++i)
        corps += (i ? "," : "") + campagnes.at(i).json();
    return donnees(corps + "]");
}

// One recipient's message; `client` empty for a deleted client.
inline QByteArray message(int id, const char *client, bool sms, const char *destinataire, const char *statut,
    const char *libelle, const char *erreur = nullptr)
{
    // The name is cut at its first space: "Camille Morel" gives "Camille" and "Morel", and any
    // further words stay in the last name. An empty or null `client` makes the whole client null.
    const QString nom = QString::fromUtf8(client);
    return QStringLiteral(
        "{\"id\": %1, \"client\": %2, \"canal\": \"%3\", \"destinataire\": \"%4\", "
        "\"statut\": \"%5\", \"statut_libelle\": \"%6\", \"erreur\": %7, \"envoye_le\": null}")
        .arg(QString::number(id),
            nom.isEmpty() ? QStringLiteral("null")
                          : QStringLiteral("{\"id\": 4, \"prenom\": \"%1\", \"nom\": \"%2\"}")
                                .arg(nom.section(u' ', 0, 0), nom.section(u' ', 1)),
            sms ? QStringLiteral("sms") : QStringLiteral("email"), QString::fromUtf8(destinataire),
            QLatin1String(statut), QString::fromUtf8(libelle),
            erreur ? QLatin1Char('"') + QString::fromUtf8(erreur) + QLatin1Char('"') : QStringLiteral("null"))
        .toUtf8();
}

inline QByteArray messages(const QList<QByteArray> &liste)
{
    QByteArray corps = "[";
    for (qsizetype i = 0; i < liste.size(); ++i)
        corps += (i ? "," : "") + liste.at(i);
    return donnees(corps + "]");
}

// `nombre` adds this prefix itself; the paths given to `serveur` and to `toujours` must already
// carry it.
const QString api = QStringLiteral("/api/v1");

struct BancCampagnes : banc::Banc {
    // The retry policy is given 0: requests sent again after a failure would upset the counts the
    // tests compare.
    explicit BancCampagnes()
        : Banc(Options{.sessionFactice = banc::connecte(Role::admin), .relance = toolkit::RetryPolicy{0}})
    { }

    QString annonce() const
    {
        // No announcement on screen gives an empty text, so a QTRY_COMPARE can wait for one to
        // come.
        BarreAnnonce *b = HoteAnnonces::pour(vue.get())->courante();
        return b ? b->message() : QString();
    }
    void cliquer(const QString &cle)
    {
        auto *b = trouver<QAbstractButton>(cle);
        // A failed check marks the test as failed but returns from this helper only; the calling
        // test goes on to its next line.
        QVERIFY2(b, qPrintable(cle));
        QVERIFY2(b->isEnabled(), qPrintable(cle));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // From now on every request of the route gets this answer: `repondre` queues its answers, each
    // used once in turn, so a route already answered would first give the older one again.
    void toujours(const QByteArray &methode, const QString &chemin, ServeurHttpTest::Reponse reponse)
    {
        // The answer is captured by value, as the function is called long after the argument is
        // gone.
        serveur.repondreAvec(
            methode, chemin, [reponse](const ServeurHttpTest::Requete &) { return reponse; });
    }
    void toujours(const QByteArray &methode, const QString &chemin, int statut, const QByteArray &corps)
    {
        toujours(methode, chemin, {.statut = statut, .corps = corps});
    }
    qsizetype nombre(const QByteArray &methode, const QString &chemin) const
    {
        return serveur.requetes(methode, api + chemin).size();
    }
    // The texts of the visible labels under the widget of key `cle`.
    QStringList textes(const QString &cle) const
    {
        // A missing widget gives an empty list, so a comparison fails cleanly. The labels come in
        // the order of the widget tree, which the tests compare as it is.
        QStringList t;
        if (QWidget *w = trouver(cle))
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->isVisible())
                    t << l->text();
        return t;
    }
};

} // namespace fiches

// Lets QtTest carry a campaign as a column of a data table; the macro has to stand outside the
// namespace.
Q_DECLARE_METATYPE(fiches::Campagne)
