// The SMS gateway and e-mail server pages, narrow and wide, with their steps folded and open, over
// a provider container that answers from memory.

#include "planches.h"

#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/puce.h"
#include "core/widgets/carte_etape.h"
#include "features/email/data/email_repository.h"
#include "features/email/presentation/email_page.h"
#include "features/sms/data/sms_repository.h"
#include "features/sms/presentation/sms_page.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <functional>

#include <QCoroTimer>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The two widths stand on either side of the 720 limit that sms() and email() use to choose their
// height, so each view is drawn in both layouts.
constexpr int kEtroit = 600;
constexpr int kLarge = 1280;

// Owns the container of the page it shows.
class PorteurReglages : public QWidget {
public:
    PorteurReglages(int largeur, int hauteur)
    {
        setFixedSize(largeur, hauteur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        toolkit::router::RouteTable table;
        // A router with a single blank route answers the pages that read routerProvider, without
        // bringing in the application's real routes.
        table.add(
            toolkit::router::Route::page(QStringLiteral("/"), [](const auto &) { return new QWidget; }));
        conteneur->overrideWithValue(
            routerProvider, std::make_shared<toolkit::router::Router>(std::move(table)));
    }
    ~PorteurReglages() override
    {
        // The pages refer to the container, so they must go first. Left to Qt, the children would
        // be deleted by the base destructor, after this class's members, and would outlive the
        // container. Deleting the direct children is enough, since each one deletes its own
        // descendants.
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    // The initialiser runs before the constructor's body, which already sets an override on the
    // container.
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>();

    // Runs `action` on the widget of that key once the page has built it from its data.
    template <class W> void quandPret(const QString &cle, std::function<void(W *)> action)
    {
        // Looks for the widget every millisecond instead of once, because a page may build its
        // steps only after its providers have answered. The timer belongs to the holder, so the
        // search ends with it, and the lambda copies the key and the action because it outlives
        // this call.
        auto *attente = new QTimer(this);
        attente->setInterval(1);
        connect(attente, &QTimer::timeout, this, [this, attente, cle, action] {
            if (W *w = findChild<W *>(cle)) {
                // The timer stops before the action runs, so the action happens once even if it
                // lets events through. deleteLater() is needed because the timer is still emitting
                // its own signal here.
                attente->stop();
                attente->deleteLater();
                action(w);
            }
        });
        attente->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The colour is read at each paint and not stored, so a theme applied after construction
        // is taken into account.
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

ConfigurationPasserelle passerelle(bool configuree)
{
    ConfigurationPasserelle c;
    c.configuree = configuree;
    // Simulation is the exact opposite of configured: an institute without a gateway is shown
    // simulating its messages. The address, client and version below then keep their defaults.
    c.simulation = !configuree;
    c.urlWebhook = configuree ? QStringLiteral("http://localhost:8000/api/webhooks/sms/1")
                              : QStringLiteral("https://api.belvane.test/webhooks/sms/1");
    if (configuree) {
        c.url = QStringLiteral("http://100.64.0.7:8080");
        c.clientId = QStringLiteral("trv_institut_tilleuls");
        c.secretConfigure = true;
        c.simSlot = 0;
        c.version = QStringLiteral("2.4.1");
    }
    return c;
}

OffreApplicationPasserelle offre(bool miseAJour)
{
    ApplicationPasserelle a;
    a.version = QStringLiteral("2.4.1");
    a.notes = QStringLiteral("Envoi plus régulier quand l'écran est éteint. Suivi de remise plus fiable.");
    a.taille = 8'421'376;
    a.minSdk = 31;
    a.miseAJour = miseAJour;
    // The installed version accompanies an update only, and is older than the one offered: 2.3.0
    // against 2.4.1. Without an update the offer describes a first installation.
    if (miseAJour)
        a.versionInstallee = QStringLiteral("2.3.0");
    a.url = QStringLiteral("https://api.belvane.test/telechargements/trivenhal-2.4.1.apk");
    return {a, std::nullopt};
}

EtatPasserelle etatJoignable()
{
    EtatPasserelle e;
    e.joignable = true;
    e.version = QStringLiteral("2.4.1");
    e.batterie = 82;
    e.enCharge = true;
    e.operateurs = {QStringLiteral("Orange F"), QStringLiteral("Free")};
    e.fileAttente = 2;
    e.simulationTelephone = true;
    e.horairesTelephoneActifs = true;
    e.messages30Min = 4;
    e.messagesJour = 12;
    return e;
}

// The views differ by more than the configuration. `configuree` also offers an update,
// `suiviActif` has its webhook set but a phone that does not answer, and `offreTardive` delays a
// mandatory update.
enum class VueSms { aConfigurer, configuree, suiviActif, offreTardive };

QWidget *sms(VueSms vue, int largeur)
{
    const bool etroit = largeur < 720;
    // Only the width and whether the gateway is configured set the height: at 600 it is 1450 to
    // configure and 1850 otherwise, at 1280 it is 1300 and 1650.
    const int hauteur = vue == VueSms::aConfigurer ? (etroit ? 1450 : 1300) : (etroit ? 1850 : 1650);
    auto *porteur = new PorteurReglages(largeur, hauteur);
    ConfigurationPasserelle configuration = passerelle(vue != VueSms::aConfigurer);
    configuration.webhookConfigure = vue == VueSms::suiviActif;
    // passerelle(true) gives a localhost webhook address; with the webhook active, the public one
    // takes its place.
    if (vue == VueSms::suiviActif)
        configuration.urlWebhook = QStringLiteral("https://api.belvane.test/webhooks/sms/1");
    porteur->conteneur->overrideWithValue(configurationPasserelleProvider, configuration);
    if (vue == VueSms::offreTardive) {
        // The offer comes once step 1 stands, with its loading bar: the card grows as it would.
        porteur->conteneur->overrideWith(
            applicationPasserelleProvider, [](toolkit::Ref &) -> QCoro::Task<OffreApplicationPasserelle> {
                // The local timer lives in the coroutine's frame, so it survives the suspension.
                // During those 5 ms the event loop keeps running and the page can show its loading
                // state before the offer arrives.
                QTimer attente;
                attente.setSingleShot(true);
                attente.start(5);
                co_await attente;
                OffreApplicationPasserelle o = offre(true);
                o.application->obligatoire = true;
                co_return o;
            });
    } else {
        porteur->conteneur->overrideWithValue(
            applicationPasserelleProvider, offre(vue == VueSms::configuree));
    }
    EtatPasserelle etat = etatJoignable();
    if (vue == VueSms::suiviActif) {
        // Resetting the whole state first keeps the battery, operators and counters of a reachable
        // phone from appearing beside the error.
        etat = {};
        etat.erreur = QStringLiteral("Le téléphone ne répond pas sur 100.64.0.7:8080 (délai dépassé).");
    }
    porteur->conteneur->overrideWithValue(etatPasserelleProvider, etat);
    porteur->layout()->addWidget(new SmsPage(*porteur->conteneur, porteur));
    if (vue == VueSms::suiviActif)
        porteur->quandPret<CarteEtape>(QStringLiteral("sms_etape_2"), [](CarteEtape *e) { e->basculer(); });
    return porteur;
}

// Without a configuration, every other field keeps its default. With one, the sender equals the
// user name, the rule that the error message in email() states for Gmail.
ConfigurationEmail serveurEmail(bool configure)
{
    ConfigurationEmail c;
    c.configure = configure;
    if (configure) {
        c.motDePasseConfigure = true;
        c.hote = QStringLiteral("smtp.gmail.com");
        // Port 587 goes with STARTTLS, the usual pair for mail submission; a change to one calls
        // for a change to the other.
        c.port = 587;
        c.securite = SecuriteSmtp::starttls;
        c.utilisateur = QStringLiteral("institut.tilleuls@gmail.com");
        c.expediteur = QStringLiteral("institut.tilleuls@gmail.com");
        c.nomExpediteur = QStringLiteral("Institut Les Tilleuls");
        c.verifieLe = QDateTime(QDate(2025, 3, 8), QTime(9, 41), Qt::UTC);
    }
    return c;
}

enum class VueEmail { aConfigurer, configure, configureOuvert };

QWidget *email(VueEmail vue, int largeur)
{
    const bool etroit = largeur < 720;
    // The configured view stays folded and needs 520 at either width. The two views with an open
    // form need 1080 when narrow and 1000 when wide.
    const int hauteur = vue == VueEmail::configure ? 520 : (etroit ? 1080 : 1000);
    auto *porteur = new PorteurReglages(largeur, hauteur);
    porteur->conteneur->overrideWithValue(
        configurationEmailProvider, serveurEmail(vue != VueEmail::aConfigurer));
    porteur->layout()->addWidget(new EmailPage(*porteur->conteneur, porteur));
    if (vue == VueEmail::aConfigurer) {
        // The Gmail chip is clicked because the error set on the sender field speaks of Gmail.
        // Each action waits for its own widget through quandPret(), so neither assumes that the
        // page is already built.
        porteur->quandPret<Puce>(QStringLiteral("email_fournisseur_gmail"), [](Puce *p) { p->click(); });
        porteur->quandPret<ChampFormulaire>(QStringLiteral("email_expediteur_champ"), [](ChampFormulaire *c) {
            c->setErreur(
                QStringLiteral("L'adresse d'expédition doit appartenir au compte de l'identifiant : Gmail "
                               "refuse d'envoyer au nom d'une autre adresse."));
        });
    }
    // The step is toggled, not opened, so this counts on it starting folded once the server is
    // configured.
    if (vue == VueEmail::configureOuvert)
        porteur->quandPret<CarteEtape>(QStringLiteral("email_etape_1"), [](CarteEtape *e) { e->basculer(); });
    return porteur;
}

} // namespace

static std::vector<Planche> planchesSmsEmail()
{
    std::vector<Planche> liste;
    // Each width adds the seven views, which makes 14 sheets, with the width as suffix:
    // "sms-1-a-configurer-600". The lambdas copy `largeur` because they run after the loop has
    // ended.
    for (int largeur : {kEtroit, kLarge}) {
        const QString suffixe = QStringLiteral("-%1").arg(largeur);
        liste.push_back({QStringLiteral("sms-1-a-configurer") + suffixe,
            [largeur](Theme &) { return sms(VueSms::aConfigurer, largeur); }});
        liste.push_back({QStringLiteral("sms-2-configuree") + suffixe,
            [largeur](Theme &) { return sms(VueSms::configuree, largeur); }});
        liste.push_back({QStringLiteral("sms-3-suivi-actif") + suffixe,
            [largeur](Theme &) { return sms(VueSms::suiviActif, largeur); }});
        liste.push_back({QStringLiteral("sms-4-application-a-mettre-a-jour") + suffixe,
            [largeur](Theme &) { return sms(VueSms::offreTardive, largeur); }});
        liste.push_back({QStringLiteral("email-1-a-configurer") + suffixe,
            [largeur](Theme &) { return email(VueEmail::aConfigurer, largeur); }});
        liste.push_back({QStringLiteral("email-2-configure") + suffixe,
            [largeur](Theme &) { return email(VueEmail::configure, largeur); }});
        liste.push_back({QStringLiteral("email-3-configure-ouvert") + suffixe,
            [largeur](Theme &) { return email(VueEmail::configureOuvert, largeur); }});
    }
    return liste;
}

namespace {
// Passes the function itself, so the list is built only when it is called.
const EnregistrementPlanches enregistrement(QStringLiteral("sms_email"), planchesSmsEmail);
}
