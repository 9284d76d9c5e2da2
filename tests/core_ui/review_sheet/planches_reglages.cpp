// The settings' sheets: the hub with and without the institute's code and with each of its pills,
// the institute's form with errors, each step of the Cal.com page and the dialog of a new webhook
// secret, over containers that answer from memory.

#include "planches.h"
#include "planches_porteur.h"

#include "core/plateforme/canaux_provider.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/widgets/carte_etape.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/email/data/email_repository.h"
#include "features/institut/data/institut_repository.h"
#include "features/institut/presentation/calcom_page.h"
#include "features/institut/presentation/informations_page.h"
#include "features/institut/presentation/reglages_page.h"
#include "features/institut/presentation/widgets/etapes_calcom.h"
#include "features/messages/data/messages_repository.h"
#include "features/sms/data/sms_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/channels/channel_registry.h"

#include <QLineEdit>

#include <stdexcept>

namespace {

// What the hub's pills read; none leaves that provider without data.
struct Pastilles {
    // An empty optional makes hub() install a provider that throws, while a value, even false,
    // answers with data. Sheet 62 sets only calcom and passerelleConfiguree, so its messages and
    // e-mail providers both fail.
    std::optional<ConfigurationCalcom> calcom;
    std::optional<bool> messagesActifs;
    std::optional<bool> emailConfigure;
    std::optional<bool> passerelleConfiguree;
    // Not optional, unlike the others: hub() gives the gateway's state a value in every case, even
    // where the gateway's configuration fails to load.
    bool joignable = true;
};

// The synchronisation date depends on the key alone and the error is set apart from it, so
// calcom(true, true) carries both: a past synchronisation and the failure that came after.
// calcom(false) has neither.
ConfigurationCalcom calcom(bool cle, bool erreur = false, bool secret = false,
    const QString &url = QStringLiteral("https://api.belvane.test/webhooks/calcom/1"))
{
    ConfigurationCalcom c;
    c.cleApiConfiguree = cle;
    c.secretWebhookConfigure = secret;
    c.urlWebhook = url;
    if (cle)
        c.synchroniseLe = QDateTime(QDate(2025, 3, 8), QTime(9, 41), Qt::UTC);
    if (erreur)
        c.erreurSynchronisation = QStringLiteral("Cal.com ne répond pas : la clé a peut-être été révoquée.");
    return c;
}

// A provider without data: its first load failed.
template <class T> void sansDonnees(PorteurPlanche *porteur, const toolkit::AsyncProvider<T> &provider)
{
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. Without
    // it the exception would leave the call itself instead of being carried by the task, which is
    // how a failed load arrives. It also requires T to be default constructible.
    porteur->conteneur->overrideWith(provider, [](toolkit::Ref &) -> QCoro::Task<T> {
        throw std::runtime_error("hors ligne");
        co_return T{};
    });
}

// Sets every override on the holder's container before it builds the page, so that the page's
// first reads already meet the data in memory. Each optional in `p` chooses between a value and a
// failing provider.
QWidget *hub(int largeur, bool code, const Pastilles &p)
{
    auto *porteur = new PorteurPlanche(largeur, 1000);
    // No platform: the appearance shows its default.
    static toolkit::ChannelRegistry canaux;
    // The container receives only the registry's address, so the registry is static: it has to
    // outlive the container of every hub sheet, and they all share it.
    porteur->conteneur->overrideWithValue(canauxProvider, &canaux);
    Utilisateur admin = PorteurPlanche::membre(1, "Claire", "Dubois", Role::admin);
    // The code is removed before connecter() receives the user, so the session starts without it.
    // The arrow relies on membre() having given the user an institute.
    if (!code)
        admin.institut->code.reset();
    porteur->connecter(admin);
    if (p.calcom)
        porteur->conteneur->overrideWithValue(configurationCalcomProvider, *p.calcom);
    else
        sansDonnees(porteur, configurationCalcomProvider);
    // This tests whether a value is present, not what it is: messagesActifs = false comes in here
    // and gives settings that are loaded but inactive, and only an empty optional takes the
    // failing branch. The e-mail and gateway blocks below work the same way.
    if (p.messagesActifs) {
        ReglagesMessages m;
        m.actif = *p.messagesActifs;
        porteur->conteneur->overrideWithValue(reglagesMessagesProvider, m);
    } else {
        sansDonnees(porteur, reglagesMessagesProvider);
    }
    if (p.emailConfigure) {
        ConfigurationEmail e;
        e.configure = *p.emailConfigure;
        porteur->conteneur->overrideWithValue(configurationEmailProvider, e);
    } else {
        sansDonnees(porteur, configurationEmailProvider);
    }
    if (p.passerelleConfiguree) {
        ConfigurationPasserelle c;
        c.configuree = *p.passerelleConfiguree;
        porteur->conteneur->overrideWithValue(configurationPasserelleProvider, c);
    } else {
        sansDonnees(porteur, configurationPasserelleProvider);
    }
    EtatPasserelle etat;
    etat.joignable = p.joignable;
    porteur->conteneur->overrideWithValue(etatPasserelleProvider, etat);
    // The page takes the holder as its parent, so whoever destroys the returned widget destroys
    // the page with it.
    porteur->layout()->addWidget(new ReglagesPage(*porteur->conteneur, porteur));
    return porteur;
}

QWidget *informations(int largeur)
{
    auto *porteur = new PorteurPlanche(largeur, 1000);
    InformationsInstitut i;
    i.nom = QStringLiteral("Institut Les Tilleuls");
    i.email = QStringLiteral("contact@les-tilleuls.fr");
    i.telephone = QStringLiteral("+33299001122");
    i.adresse = QStringLiteral("12 rue des Lices");
    // Four digits where the message set below asks for 5; the SIRET likewise has 9 digits out of
    // 14. Value and message have to be changed together for the sheet to stay believable.
    i.codePostal = QStringLiteral("3500");
    i.ville = QStringLiteral("Rennes");
    i.siret = QStringLiteral("123 456 789");
    porteur->conteneur->overrideWithValue(informationsInstitutProvider, i);
    // The form is looked up as soon as the constructor returns, so the errors appear only if the
    // page builds its form at once from the overridden value. Otherwise the lookup gives null and
    // the sheet shows the page without errors.
    auto *page = new InformationsPage(*porteur->conteneur, porteur);
    porteur->layout()->addWidget(page);
    // A refused save: the banner and the back end's messages under their fields.
    if (auto *f = page->findChild<Formulaire *>()) {
        f->setErreur(Formulaire::messageCorrection);
        // Fields are found by object name, the key followed by "_champ": "institut_siret" leads to
        // "institut_siret_champ". A field renamed in the page must be renamed here too.
        for (auto [cle, message] : {std::pair{"institut_code_postal", "Le code postal compte 5 chiffres."},
                 std::pair{"institut_siret", "Le numéro SIRET compte 14 chiffres."}})
            page->findChild<ChampFormulaire *>(QLatin1String(cle) + QStringLiteral("_champ"))
                ->setErreur(QString::fromUtf8(message));
    }
    return porteur;
}

std::vector<Prestation> prestations()
{
    const auto p = [](int id, const char *nom, bool actif) {
        Prestation r;
        r.id = id;
        r.nom = QString::fromUtf8(nom);
        r.dureeMinutes = 60;
        r.isActive = actif;
        return r;
    };
    // The ids 1, 2 and 8 are the ones types() links to. Number 8 is inactive, which gives the page
    // an event type tied to a service that is no longer offered.
    return {p(1, "Soin visage hydratant", true), p(2, "Massage relaxant aux huiles essentielles", true),
        p(8, "Gommage au sel de mer", false)};
}

std::vector<TypeEvenementCalcom> types()
{
    const auto t = [](int id, const char *titre, const char *slug, std::optional<int> duree, bool masque,
                       std::optional<int> prestation) {
        TypeEvenementCalcom r;
        r.id = id;
        r.titre = QString::fromUtf8(titre);
        r.slug = QString::fromUtf8(slug);
        r.dureeMinutes = duree;
        r.masque = masque;
        r.prestationId = prestation;
        return r;
    };
    // Each row is a different case. Type 11 lasts 60 minutes like its service, type 12 lasts 90
    // against the service's 60, type 13 is hidden and linked to the inactive service 8, and type
    // 14 has no service at all.
    return {t(11, "Soin visage 60 min", "soin-visage", 60, false, 1),
        t(12, "Massage relaxant", "massage-relaxant", 90, false, 2),
        t(13, "Gommage (ancien)", "gommage", 40, true, 8), t(14, "Consultation offerte", "consultation", 15, false, {})};
}

std::vector<EvenementCalcom> evenements()
{
    const auto e = [](int id, const char *declencheur, StatutEvenementCalcom statut, const char *message,
                       std::optional<int> rdv, bool synchro) {
        EvenementCalcom r;
        r.id = id;
        r.declencheur = QString::fromLatin1(declencheur);
        r.statut = statut;
        // A null message leaves the field at its default, so an event without a message stays
        // distinct from one that has a text.
        if (message)
            r.message = QString::fromUtf8(message);
        r.rendezVousId = rdv;
        // The id shifts the minute, so events 1 to 4 arrive from 08:13 to 08:16 and none share a
        // time. An id above 47 would pass minute 59 and make the time invalid.
        r.recuLe = QDateTime(QDate(2025, 3, 8), QTime(8, 12 + id), Qt::UTC);
        r.synchro = synchro;
        return r;
    };
    // The list covers the three statuses, both values of synchro, and events with and without an
    // appointment. Event 3 fails because its type has no service, the situation of type 14 in
    // types().
    return {e(1, "BOOKING_CREATED", StatutEvenementCalcom::traite, nullptr, 42, false),
        e(2, "BOOKING_RESCHEDULED", StatutEvenementCalcom::traite, "Déplacé au 12 mars à 15:00", 43, true),
        e(3, "BOOKING_CREATED", StatutEvenementCalcom::erreur,
            "Type de rendez-vous non associé à une prestation : réservation non importée.", std::nullopt, true),
        e(4, "PING", StatutEvenementCalcom::ignore, nullptr, std::nullopt, false)};
}

// Answers all four providers with values, so the sheets differ only by the configuration, the size
// and what the callers then do to the built page.
QWidget *pageCalcom(int largeur, int hauteur, const ConfigurationCalcom &configuration)
{
    auto *porteur = new PorteurPlanche(largeur, hauteur);
    porteur->conteneur->overrideWithValue(configurationCalcomProvider, configuration);
    porteur->conteneur->overrideWithValue(typesEvenementsCalcomProvider, types());
    porteur->conteneur->overrideWithValue(prestationsProvider, prestations());
    porteur->conteneur->overrideWithValue(evenementsCalcomProvider, evenements());
    porteur->layout()->addWidget(new CalcomPage(*porteur->conteneur, porteur));
    return porteur;
}

QWidget *calcomSansCle(int largeur)
{
    // The flags are spelled out to reach the last parameter: this sheet replaces the default
    // public webhook address with a loopback one.
    QWidget *porteur
        = pageCalcom(largeur, 1000, calcom(false, false, false, QStringLiteral("http://127.0.0.1:8000/api/v1/webhooks/calcom/1")));
    if (auto *champ = porteur->findChild<ChampFormulaire *>(QStringLiteral("calcom_cle_api_champ"))) {
        // The typed key stays in the field beside its error, as after a refused attempt. Only the
        // widget changes: the configuration still has no key.
        champ->saisie()->setText(QStringLiteral("cle_de_test"));
        champ->setErreur(
            QStringLiteral("Cal.com refuse cette clé API : vérifiez-la dans les réglages de votre compte."));
    }
    return porteur;
}

// Step 1 unfolded over a stored key: the explanation, then the field to replace it.
QWidget *calcomCleDepliee(int largeur)
{
    QWidget *porteur = pageCalcom(largeur, 900, calcom(true, false, true));
    // basculer() flips the current state, so this relies on step 1 starting folded once a key is
    // stored. If the page opened it by default, the same call would close it.
    if (auto *etape = porteur->findChild<CarteEtape *>(QStringLiteral("etape_1")))
        etape->basculer();
    return porteur;
}

QWidget *secret(Theme &theme)
{
    // The cast holds because pageCalcom() creates a PorteurPlanche and merely returns it as a
    // QWidget. It has to be revisited if that function ever returns another type.
    auto *porteur = static_cast<PorteurPlanche *>(pageCalcom(900, 760, calcom(true, false, true)));
    theme.installer(porteur);
    porteur->show();
    // The task is launched, not awaited, so the function returns while the dialog is still open,
    // ready to be drawn. The lambda captures nothing and takes the holder as a parameter, which
    // the coroutine's frame keeps across suspensions; the QPointer becomes null if the holder is
    // destroyed.
    toolkit::launch(porteur, [](QPointer<PorteurPlanche> p) -> QCoro::Task<> {
        co_await montrerSecret(p, QStringLiteral("whsec_9f2c41d7a0b84e6c93e1f05b7d28aa61"));
    });
    return porteur;
}

} // namespace

static std::vector<Planche> planchesReglages()
{
    return {
        {QStringLiteral("60-reglages"),
            [](Theme &) {
                return hub(1280, true,
                    {.calcom = calcom(true), .messagesActifs = true, .emailConfigure = false,
                        .passerelleConfiguree = true});
            }},
        {QStringLiteral("61-reglages-etroit-sans-code"),
            [](Theme &) {
                return hub(600, false,
                    {.calcom = calcom(true, true), .messagesActifs = false, .emailConfigure = true,
                        .passerelleConfiguree = true, .joignable = false});
            }},
        {QStringLiteral("62-reglages-a-configurer"),
            [](Theme &) {
                // The two fields left out stay empty, so this sheet shows unconfigured pills next
                // to pills whose provider failed.
                return hub(1280, true, {.calcom = calcom(false), .passerelleConfiguree = false});
            }},
        {QStringLiteral("63-institut-erreurs"), [](Theme &) { return informations(1280); }},
        {QStringLiteral("64-institut-erreurs-etroit"), [](Theme &) { return informations(600); }},
        {QStringLiteral("65-calcom-sans-cle"), [](Theme &) { return calcomSansCle(1280); }},
        {QStringLiteral("66-calcom-etapes"),
            [](Theme &) { return pageCalcom(1280, 1500, calcom(true, true)); }},
        {QStringLiteral("67-calcom-etapes-etroit"),
            [](Theme &) { return pageCalcom(600, 1900, calcom(true, false, true)); }},
        {QStringLiteral("67-calcom-cle-depliee"), [](Theme &) { return calcomCleDepliee(1280); }},
        {QStringLiteral("67-calcom-cle-depliee-etroit"), [](Theme &) { return calcomCleDepliee(600); }},
        {QStringLiteral("68-calcom-secret"), secret},
    };
}

namespace {
// Constructed during static initialisation, it receives the function and not its result, so
// declaring the sheets builds no widget. The unnamed namespace lets the other sheet files use the
// same variable name.
const EnregistrementPlanches enregistrement(QStringLiteral("reglages"), planchesReglages);
}
