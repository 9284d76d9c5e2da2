// The campaign wizard's sheets: each step, wide and narrow, a new campaign refused with its
// messages under the fields and in the banner, over a container that answers from memory.

#include "planches.h"
#include "planches_porteur.h"

#include "core/api/api_exception.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/presentation/campagne_formulaire_page.h"
#include "features/campagnes/presentation/widgets/etat_assistant_campagne.h"
#include "features/catalogue/data/prestations_repository.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Refuses every save as the back end does a campaign with missing texts.
class DepotRefus : public CampagnesRepository {
public:
    // The calls that are not refused finish at once with empty values. The co_return makes each
    // body a coroutine, and a QCoro task starts running as soon as it is called, so nothing here
    // waits for the event loop.
    QCoro::Task<std::vector<Campagne>> lister() override { co_return {}; }
    QCoro::Task<Campagne> obtenir(int) override { co_return Campagne{}; }
    // With no co_ keyword in its body this is a plain function: the exception leaves the call
    // itself instead of being kept in a task. A coroutine that calls and awaits it inside one try
    // block catches it either way.
    QCoro::Task<Campagne> creer(DonneesCampagne) override { throw refus(); }
    QCoro::Task<Campagne> modifier(int, DonneesCampagne) override { throw refus(); }
    QCoro::Task<> supprimer(int) override { co_return; }
    QCoro::Task<QString> tester(int, std::optional<QString>, std::optional<QString>) override { co_return {}; }
    QCoro::Task<Campagne> envoyer(int, std::optional<QDateTime>) override { co_return Campagne{}; }
    QCoro::Task<EstimationCampagne> estimer(CiblageCampagne, bool, bool) override { co_return {}; }
    QCoro::Task<Campagne> dupliquer(int) override { co_return Campagne{}; }
    QCoro::Task<Campagne> annuler(int) override { co_return Campagne{}; }
    QCoro::Task<std::vector<MessageCampagne>> messages(int, std::optional<QString>) override { co_return {}; }
    QCoro::Task<ConfigurationCampagnes> configuration() override { co_return {}; }

private:
    // A general message goes with one message per field, keyed by the field's name. The two keys
    // belong to different parts of the campaign, its text and its targeting, so the refusal is not
    // confined to one step.
    static ApiException refus()
    {
        return ApiException(QStringLiteral("Données invalides."), 422, std::nullopt,
            {{QStringLiteral("sujet"), QStringLiteral("Le sujet de l'email est obligatoire.")},
                {QStringLiteral("ciblage"), QStringLiteral("Aucun client joignable ne correspond à ce ciblage.")}});
    }
};

// The flag changes only whether SMS is configured; e-mail stays configured. assistant() passes
// false for a new campaign, so the refused sheets also show the wizard without SMS.
ConfigurationCampagnes configuration(bool sms)
{
    ConfigurationCampagnes c;
    // Only the first entry names std::pair: the list takes its element type from it and the bare
    // braces convert to that. The keys include prenom, institut and telephone_institut, which the
    // texts of brouillon() use in braces, so rename them in both places.
    for (const auto &[cle, description] : {std::pair{"prenom", "Prénom du client"}, {"nom", "Nom du client"},
             {"institut", "Nom de l'institut"}, {"telephone_institut", "Téléphone de l'institut"}})
        c.variables.push_back({QString::fromUtf8(cle), QString::fromUtf8(description)});
    c.mentionStop = QStringLiteral("STOP au 36111");
    c.emailConfigure = true;
    c.smsConfigure = sms;
    c.rythmeSms = QStringLiteral("Les SMS partent au rythme de 6 par minute.");
    return c;
}

std::vector<Prestation> prestations()
{
    std::vector<Prestation> liste;
    // Ids follow the order of the names from 1, so 1 is "Soin visage éclat" and 4 is "Manucure".
    // Reordering the names changes which service the ids 1 and 4 in brouillon() stand for.
    int id = 1;
    for (const char *nom : {"Soin visage éclat", "Massage relaxant", "Épilation jambes", "Manucure",
             "Rituel dos apaisant", "Beauté des pieds"}) {
        Prestation p;
        p.id = id++;
        p.nom = QString::fromUtf8(nom);
        liste.push_back(p);
    }
    return liste;
}

Campagne brouillon()
{
    Campagne c;
    // Same id as the one assistant() opens the page with; change both together.
    c.id = 7;
    c.nom = QStringLiteral("Offre de printemps");
    c.email = true;
    c.sms = true;
    c.sujet = QStringLiteral("Le printemps chez {institut}");
    c.emailTexte = QStringLiteral("Bonjour {prenom},\n\nProfitez de -15 % sur votre prochain soin visage "
                                  "jusqu'à la fin du mois.\n\nÀ bientôt,\n{institut}");
    c.smsTexte = QStringLiteral("{institut} : -15 % sur votre prochain soin visage jusqu'à la fin du mois. "
                                "Réservez au {telephone_institut}.");
    c.ciblage = CiblageCampagne({1, 4}, CritereForfait::epuise, 45);
    return c;
}

// The wizard at `etape`; a new campaign (whose saves are refused) when `nouvelle`.
QWidget *assistant(int etape, int largeur, bool nouvelle = false)
{
    auto *porteur = new PorteurPlanche(largeur, largeur < 720 ? 1400 : 1000);
    porteur->connecter(PorteurPlanche::membre(1, "Claire", "Dubois", Role::admin));
    // The overrides come before the page is built, so that its first reads already find these
    // answers.
    porteur->conteneur->overrideWithValue(configurationCampagnesProvider, configuration(!nouvelle));
    porteur->conteneur->overrideWithValue(prestationsProvider, prestations());
    porteur->conteneur->overrideWithValue(campagneProvider, brouillon());
    porteur->conteneur->overrideWithValue(estimationCampagneProvider,
        EstimationCampagne{QStringLiteral("environ 2 minutes"), 128, 86});
    porteur->conteneur->overrideWithValue(campagnesRepositoryProvider, std::shared_ptr<CampagnesRepository>(new DepotRefus));
    // No id means a new campaign; 7 is the id of brouillon(). The page is a child of the carrier,
    // which owns it.
    auto *page = new CampagneFormulairePage(*porteur->conteneur, nouvelle ? std::nullopt : std::optional(7), porteur);
    porteur->layout()->addWidget(page);
    if (AssistantCampagne *a = page->assistant()) {
        if (nouvelle) {
            a->etat().nom->setText(QStringLiteral("Fête des pères"));
            // The order matters: the save goes out with a real name and meets the refusal of
            // DepotRefus, and only then is the name blanked and the next step asked for. Blanking
            // it first would send the save with a blank name.
            a->enregistrerBrouillon();
            a->etat().nom->setText(QStringLiteral("  "));
            a->allerA(1);
        }
        // Runs in both cases. The refused sheets pass 0, so after the attempt at step 1 they ask
        // for the first step again.
        a->allerA(etape);
    }
    return porteur;
}

} // namespace

static std::vector<Planche> planchesAssistantCampagne()
{
    std::vector<Planche> planches;
    const std::pair<const char *, int> etapes[]
        = {{"message", 0}, {"ciblage", 1}, {"verifier", 2}};
    // Three steps at two widths take 80 to 85, the wide sheet before the narrow one, and the
    // refused pair goes on with 86 and 87. A step added above shifts the numbers after it.
    int numero = 80;
    for (const auto &[nom, etape] : etapes)
        for (const int largeur : {1280, 600}) {
            const QString suffixe = largeur < 720 ? QStringLiteral("-etroite") : QString();
            // The lambda captures by value because it builds the sheet when called, after these
            // loops have ended.
            planches.push_back({QStringLiteral("%1-assistant-campagne-%2%3").arg(numero++).arg(QLatin1String(nom), suffixe),
                [etape, largeur](Theme &) { return assistant(etape, largeur); }});
        }
    for (const int largeur : {1280, 600})
        planches.push_back({QStringLiteral("%1-assistant-campagne-erreurs%2")
                                .arg(numero++)
                                .arg(largeur < 720 ? QStringLiteral("-etroite") : QString()),
            [largeur](Theme &) { return assistant(0, largeur, true); }});
    return planches;
}

namespace {
// Built during static initialization, this object hands the function over without a call from
// elsewhere in the file. The unnamed namespace lets other sheet files use the same variable name.
const EnregistrementPlanches enregistrement(QStringLiteral("assistant_campagne"), planchesAssistantCampagne);
}
