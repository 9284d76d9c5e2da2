/*
 * Builds JSON answers and drives the form's widgets by object name, so that a test can act as a
 * user and then read both the screen and the requests that were sent. The free functions make the
 * payloads, and the constructor of Banc gives default ones to the scripted server by method and
 * path. A test names the routes it wants to script itself, adds its own answers, then calls
 * ouvrir() before it clicks or reads.
 */
#pragma once

// The appointment form as the application shows it, signed in as Claire (id 1, admin), against a
// scripted back end (each test scripts its bookings): three services (one archived), a team of two, client 4 with two packages,
// no unavailability and Cal.com not in use unless a test says otherwise. The clock stands on
// Friday 3 May 2024 at 10:30, Paris time.

#include "support/banc_application.h"

#include "core/animation.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_annonce.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>

#include <boost/json.hpp>

namespace formulaire {

namespace bj = boost::json;

// envois() and dernierCorps() add this prefix themselves, while calls made directly on the server
// need the full path.
inline const QString api = QStringLiteral("/api/v1");

// Success answers carry their payload under "data": donnees(bj::array{}) gives {"data":[]}.
inline QByteArray donnees(const bj::value &valeur)
{
    return QByteArray::fromStdString(bj::serialize(bj::object{{"data", valeur}}));
}

// The price is in cents: 4500 is shown as 45,00 €. Fields without a value are present as null
// rather than left out.
inline bj::object prestation(int id, const char *nom, const char *categorie, int duree, qint64 prix, bool active = true)
{
    return {{"id", id}, {"nom", nom}, {"categorie", categorie}, {"description", nullptr}, {"duree_minutes", duree},
        {"prix", prix}, {"is_active", active}, {"calcom_event_type_id", nullptr}, {"couleur_agenda", nullptr}};
}

// Five sessions are included, so `restantes` belongs between 0 and 5. The package covers service
// 1, and est_expire stays false whatever date is given in `expire`.
inline bj::object forfait(int id, const char *nom, const char *achete, int restantes, bj::value expire = nullptr)
{
    return {{"id", id}, {"nom", nom}, {"prix_paye", 20000}, {"achete_le", achete}, {"expire_le", expire},
        {"est_expire", false}, {"seances_incluses", 5}, {"seances_restantes", restantes},
        {"prestations", bj::array{bj::object{{"prestation", "Soin visage éclat"}, {"prestation_id", 1}}}}};
}

// The phone number is the same for each client built here, and both consents are given.
inline bj::object client(int id, const char *prenom, const char *nom, bj::array forfaits = {})
{
    return {{"id", id}, {"prenom", prenom}, {"nom", nom}, {"email", nullptr}, {"telephone", "+33612345678"},
        {"remarques", nullptr}, {"consentement_email", true}, {"consentement_sms", true},
        {"sms_opt_out_at", nullptr}, {"rendez_vous", bj::array{}}, {"forfaits", std::move(forfaits)}};
}

// An appointment as the back end answers it: Camille Morel (4), "Soin visage éclat" (1) on
// 14 May 2024 at 9:00 Paris time, with Claire.
inline bj::object rendezVous(int id, int prestationId = 1, bj::value remarque = nullptr)
{
    // Paris is two hours ahead of UTC in May, hence 07:00Z for 9:00. The service's name and the
    // price stay those of service 1 even when `prestationId` is another id.
    return {{"id", id}, {"debut", "2024-05-14T07:00:00.000Z"}, {"fin", "2024-05-14T08:00:00.000Z"},
        {"statut", "reserve"}, {"statut_libelle", "Réservé"},
        {"client", bj::object{{"id", 4}, {"nom", "Morel"}, {"prenom", "Camille"}, {"telephone", nullptr}}},
        {"prestation", bj::object{{"id", prestationId}, {"nom", "Soin visage éclat"}, {"couleur_agenda", nullptr}}},
        {"praticien", bj::object{{"id", 1}, {"nom", "Dubois"}, {"prenom", "Claire"}, {"couleur_agenda", nullptr}}},
        {"forfait", nullptr}, {"prix_base", 5500}, {"remise_pourcentage", 0}, {"prix_final", 5500},
        {"montant_encaisse", 0}, {"reste_a_payer", 5500}, {"remarque", remarque}, {"reserve_en_ligne", false}};
}

// A refusal has no "data": the text is under "message" and the code under "error".
inline QByteArray refus(const char *code, const char *message)
{
    return QByteArray::fromStdString(bj::serialize(bj::object{{"message", message}, {"error", code}}));
}

// The const methods read the screen or the request log; the others act on the application.
struct Banc : banc::Banc {
    // `sauf`: the routes that the test scripts itself ("prestations", "indisponibilites", "creneaux",
    // "rdv12"), since answers scripted for one route are used in turn.
    explicit Banc(QStringList sauf = {})
        : banc::Banc(banc::connecte(Role::admin))
    {
        Animation::setDesactivees(true);
        // Were this default scripted as well as a test's own answer, it would come first in the
        // queue and serve the first request.
        if (!sauf.contains(QStringLiteral("prestations")))
            serveur.repondre("GET", api + QStringLiteral("/prestations"), 200,
            donnees(bj::array{prestation(1, "Soin visage éclat", "Visage", 60, 5500),
                prestation(2, "Massage relaxant", "Corps", 45, 4500),
                prestation(3, "Épilation sourcils", "Visage", 15, 1500, false)}));
        serveur.repondre("GET", api + QStringLiteral("/equipe"), 200,
            donnees(bj::array{bj::object{{"id", 1}, {"nom", "Dubois"}, {"prenom", "Claire"}},
                bj::object{{"id", 2}, {"nom", "Moreau"}, {"prenom", "Inès"}}}));
        // Both packages cover service 1 and have sessions left; they differ by purchase date and
        // by what remains, 5 against 3.
        serveur.repondre("GET", api + QStringLiteral("/clients/4"), 200,
            donnees(client(4, "Camille", "Morel",
                bj::array{forfait(31, "Forfait récent", "2024-04-20T10:00:00.000Z", 5),
                    forfait(30, "Forfait visage", "2024-02-01T10:00:00.000Z", 3)})));
        if (!sauf.contains(QStringLiteral("indisponibilites")))
            serveur.repondre("GET", api + QStringLiteral("/indisponibilites"), 200, donnees(bj::array{}));
        if (!sauf.contains(QStringLiteral("creneaux")))
            serveur.repondre("GET", api + QStringLiteral("/rendez-vous/creneaux"), 200,
                donnees(bj::object{{"calcom", false}, {"creneaux", bj::array{}}, {"erreur", nullptr}}));
        if (!sauf.contains(QStringLiteral("rdv12")))
            serveur.repondre("GET", api + QStringLiteral("/rendez-vous/12"), 200, donnees(rendezVous(12)));
        // The answer is the unchanged appointment whatever was sent, so a test checks a change in
        // the request's body.
        serveur.repondre("PATCH", api + QStringLiteral("/rendez-vous/12"), 200, donnees(rendezVous(12)));
    }

    // Opens a location of the form and waits for the form.
    bool ouvrir(const QString &location, int largeur = 1000)
    {
        demarrer(location, largeur);
        vue->activateWindow();
        // An inactive window gives a warning and not a failure, since tests that don't look at the
        // focus can still pass.
        if (!QTest::qWaitForWindowActive(vue.get()))
            qWarning("window not active");
        // The save button stands for the form. Answers may still be on their way, so tests wait
        // for the data they need.
        return QTest::qWaitFor([this] { return trouver(QStringLiteral("rdv_form_enregistrer")) != nullptr; }, 5000);
    }

    // True means that a click was sent, not that it had an effect; false, that no such button came
    // within 3 seconds.
    bool cliquer(const QString &cle)
    {
        if (!QTest::qWaitFor([&] { return trouver<QAbstractButton>(cle) != nullptr; }, 3000))
            return false;
        QTest::mouseClick(trouver<QAbstractButton>(cle), Qt::LeftButton);
        return true;
    }

    // A missing widget and an empty text both give an empty string, so waiting for a non-empty
    // text also waits for the widget.
    QString libelle(const QString &cle) const
    {
        if (auto *l = trouver<QLabel>(cle))
            return l->text();
        auto *e = trouver<LibelleElide>(cle);
        return e ? e->texte() : QString();
    }
    QString bandeau(const QString &cle = QStringLiteral("rdv_form_erreur")) const
    {
        auto *b = trouver<BandeauMessage>(cle);
        return b ? b->message() : QString();
    }
    QString resume() const { return libelle(QStringLiteral("rdv_form_resume")); }

    qsizetype envois(const QByteArray &methode, const QString &chemin) const
    {
        return serveur.requetes(methode, api + chemin).size();
    }
    // Gives nullopt when nothing was sent, as last() may not be called on an empty list.
    std::optional<boost::json::value> dernierCorps(const QByteArray &methode, const QString &chemin) const
    {
        const auto liste = serveur.requetes(methode, api + chemin);
        return liste.isEmpty() ? std::nullopt : liste.last().json;
    }

    // Through the chooser, once its panel has closed and the form has the service.
    bool choisirPrestation(int id)
    {
        // Each step runs only if the one before succeeded. Three separators mean a summary of at
        // least four parts.
        return cliquer(QStringLiteral("rdv_form_prestation")) && cliquer(QStringLiteral("choix_prestation_%1").arg(id))
            && QTest::qWaitFor([this] { return !trouver(QStringLiteral("choix_prestation")); }, 3000)
            && QTest::qWaitFor([this] { return resume().count(QStringLiteral(" · ")) >= 3; }, 3000);
    }

    // Returns void because QVERIFY leaves with a plain return; a failure ends this helper, not the
    // calling test.
    void choisirPraticien(const QString &nom)
    {
        auto *liste = trouver<QComboBox>(QStringLiteral("rdv_form_praticien"));
        QVERIFY(liste);
        const int i = liste->findText(nom);
        QVERIFY(i >= 0);
        liste->setCurrentIndex(i);
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a user's choice, so it is
        // emitted here.
        emit liste->activated(i);
    }

    // Bars on their way out can coexist with the current one, so they are skipped.
    QString annonce() const
    {
        for (BarreAnnonce *b : vue->findChildren<BarreAnnonce *>())
            if (!b->sortante())
                return b->message();
        return {};
    }
};

} // namespace formulaire
