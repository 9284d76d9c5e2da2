/*
 * Runs the wizard in a real window against a server whose answers are written in advance. The free
 * functions build JSON bodies; the constructor scripts default answers with them, and a test adds
 * or replaces its own before calling ouvrir, since the page sends requests as it opens. The test
 * then clicks by key and reads back the visible widgets and the requests the server recorded. The
 * reading helpers add the API prefix to the path themselves.
 */
#pragma once

// The bench of the campaign wizard: an admin signed in, the scripted server answering the
// configuration, the catalogue, the estimate and the campaign's writes, and the keys read back.

#include "support/banc_application.h"

#include "core/animation.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/widgets/hote_annonces.h"
#include "features/campagnes/presentation/campagne_formulaire_page.h"
#include "features/campagnes/presentation/widgets/etat_assistant_campagne.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace assistant {

const QString api = QStringLiteral("/api/v1");

// Wraps a body in the data envelope. The JSON goes in as it is, so it must be complete already.
// prestation and campagne return bare objects to wrap; estimation returns one already wrapped.
inline QByteArray donnees(const QByteArray &json)
{
    return "{\"data\": " + json + "}";
}

struct Configuration {
    bool email = true;
    bool sms = true;
    QByteArray json() const
    {
        // The STOP line and the SMS pace come back word for word in the texts the tests expect, so
        // both places change together.
        return QStringLiteral("{\"variables\": [{\"cle\": \"prenom\", \"description\": \"Prénom du client\"}, "
                              "{\"cle\": \"nom\", \"description\": \"Nom du client\"}, "
                              "{\"cle\": \"institut\", \"description\": \"Nom de l'institut\"}], "
                              "\"mention_stop\": \"STOP au 36111\", \"email_configure\": %1, "
                              "\"sms_configure\": %2, \"rythme_sms\": \"Un SMS toutes les 5 secondes\"}")
            .arg(email ? "true" : "false", sms ? "true" : "false")
            .toUtf8();
    }
};

inline QByteArray prestation(int id, const char *nom, bool active = true)
{
    return QStringLiteral("{\"id\": %1, \"nom\": \"%2\", \"categorie\": null, \"description\": null, "
                          "\"duree_minutes\": 60, \"prix\": 5000, \"is_active\": %3}")
        .arg(QString::number(id), QString::fromUtf8(nom), active ? "true" : "false")
        .toUtf8();
}

// A draft as the back end answers it.
inline QByteArray campagne(int id, const QString &nom, bool email = true, bool sms = true,
    const QByteArray &ciblage = "{\"prestations\": [], \"forfait\": null, \"inactifs_jours\": null}",
    const QString &smsTexte = QStringLiteral("Bonjour {prenom}"))
{
    // One call takes all the arguments and replaces the markers in a single pass, so a name or SMS
    // text holding something like %2 stays as given. The target is raw JSON, not a quoted string.
    return QStringLiteral("{\"id\": %1, \"nom\": \"%2\", \"email\": %3, \"sms\": %4, \"sujet\": \"Offre\", "
                          "\"email_texte\": \"Bonjour\", \"sms_texte\": \"%5\", \"ciblage\": %6, "
                          "\"statut\": \"brouillon\", \"statut_libelle\": \"Brouillon\", \"envoyer_le\": null, "
                          "\"lancee_le\": null, \"terminee_le\": null, \"cree_le\": \"2024-05-01T09:00:00Z\", "
                          "\"bilan\": {\"destinataires\": 0, \"emails\": 0, \"sms\": 0, \"en_attente\": 0, "
                          "\"envoyes\": 0, \"recus\": 0, \"echecs\": 0, \"non_envoyes\": 0}}")
        .arg(QString::number(id), nom, email ? "true" : "false", sms ? "true" : "false", smsTexte,
            QString::fromUtf8(ciblage))
        .toUtf8();
}

inline QByteArray estimation(int email, int sms, const char *duree = nullptr)
{
    // The duration gets its quotes only when there is one: "2 minutes" becomes a JSON string, no
    // argument becomes null.
    return donnees(QStringLiteral("{\"email\": %1, \"sms\": %2, \"duree_sms\": %3}")
                       .arg(email)
                       .arg(sms)
                       .arg(duree ? QLatin1Char('"') + QString::fromUtf8(duree) + QLatin1Char('"')
                                  : QStringLiteral("null"))
                       .toUtf8());
}

// The retry policy is built with 0: retries would add requests to the counts the tests check and
// delay the error a scripted 500 brings up.
struct Banc : banc::Banc {
    explicit Banc(Configuration configuration = {},
        QByteArray prestations = "[" + prestation(3, "Soin visage") + "," + prestation(5, "Massage") + "]")
        : banc::Banc(banc::Banc::Options{.sessionFactice = banc::connecte(Role::admin), .relance = toolkit::RetryPolicy{0}})
    {
        Animation::setDesactivees(true);
        serveur.repondre("GET", api + QStringLiteral("/campagnes/configuration"), 200, donnees(configuration.json()));
        serveur.repondre("GET", api + QStringLiteral("/prestations"), 200, donnees(prestations));
        serveur.repondre("POST", api + QStringLiteral("/campagnes/estimation"), 200, estimation(3, 2));
        serveur.repondre("GET", api + QStringLiteral("/campagnes"), 200, donnees("[]"));
    }

    // Every estimate from now on answers this.
    void estimer(int statut, const QByteArray &corps)
    {
        // Both values are captured by copy, because the lambda runs on later requests, after this
        // call has returned.
        serveur.repondreAvec("POST", api + QStringLiteral("/campagnes/estimation"), [statut, corps](const auto &) {
            return ServeurHttpTest::Reponse{.statut = statut, .corps = corps};
        });
    }

    void ouvrir(const QString &location = QStringLiteral("/campagnes/nouvelle"), int largeur = 1000)
    {
        demarrer(location, largeur);
        // The shortcuts of a window answer only while it is active.
        vue->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(vue.get()));
        // Either end counts as opened: the wizard visible, or the page's error. A check that fails
        // in a helper like this one leaves only the helper; the test goes on to its next line.
        QTRY_VERIFY(assistant() || trouver(QStringLiteral("campagne_formulaire_erreur")));
    }
    // Null while no wizard is visible. nom reads through it without a check, so it needs the
    // wizard on screen.
    AssistantCampagne *assistant() const
    {
        for (auto *a : vue->findChildren<AssistantCampagne *>())
            if (a->isVisible())
                return a;
        return nullptr;
    }
    QString annonce() const
    {
        BarreAnnonce *b = HoteAnnonces::pour(vue.get())->courante();
        return b ? b->message() : QString();
    }
    void cliquer(const QString &cle)
    {
        auto *b = trouver<QAbstractButton>(cle);
        QVERIFY2(b, qPrintable(cle));
        QVERIFY2(b->isEnabled(), qPrintable(cle));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    QPlainTextEdit *texteLong(const QString &cle) const { return trouver<QPlainTextEdit>(cle); }
    qsizetype nombre(const QByteArray &methode, const QString &chemin) const
    {
        return serveur.requetes(methode, api + chemin).size();
    }
    // An empty object stands for no request, a body that is not JSON, or JSON that is not an
    // object. Reading a key from it with at() then throws.
    boost::json::object dernierCorps(const QByteArray &methode, const QString &chemin) const
    {
        const auto requetes = serveur.requetes(methode, api + chemin);
        if (requetes.isEmpty() || !requetes.constLast().json || !requetes.constLast().json->is_object())
            return {};
        return requetes.constLast().json->as_object();
    }
    static QStringList textesSous(QWidget *w)
    {
        QStringList t;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisible())
                t << l->text();
        return t;
    }
    // The name as typed, whatever the step shown.
    QString nom() const { return assistant()->etat().nom->text(); }
    // Counted from 0 while the keys count from 1: after campagne_etape_3 it is 2. Without a
    // visible wizard it is -1.
    int etape() const { return assistant() ? assistant()->etape() : -1; }
    // The banner's text, empty when it is hidden.
    QString banniere() const
    {
        auto *b = trouver<BandeauMessage>(QStringLiteral("campagne_erreur"));
        return b ? b->message() : QString();
    }
};

} // namespace assistant
