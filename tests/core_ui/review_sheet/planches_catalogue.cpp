// The catalogue's and the staff's sheets: both tabs of the catalogue at a wide and a narrow width,
// a service moved from the keyboard, the forms of a service and of a package, and the staff page,
// over containers that answer from memory.

#include "planches.h"
#include "planches_porteur.h"

#include "core/ui/formulaire.h"
#include "features/catalogue/data/formules_repository.h"
#include "features/catalogue/data/prestations_repository.h"
#include "features/catalogue/presentation/catalogue_page.h"
#include "features/catalogue/presentation/formule_formulaire_page.h"
#include "features/catalogue/presentation/prestation_formulaire_page.h"
#include "features/personnel/data/personnel_repository.h"
#include "features/personnel/presentation/personnel_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>

namespace {

// The optional parts come last: a null category leaves the member at its default instead of making
// an empty text, and a service without a Cal.com event type keeps an empty optional.
Prestation prestation(int id, const char *nom, int duree, qint64 prix, const char *categorie, bool actif = true,
    std::optional<int> calcom = {})
{
    Prestation p;
    p.id = id;
    p.nom = QString::fromUtf8(nom);
    p.dureeMinutes = duree;
    p.prix = prix;
    if (categorie)
        p.categorie = QString::fromUtf8(categorie);
    p.isActive = actif;
    p.calcomEventTypeId = calcom;
    return p;
}

// The rows cover the cases the page must show: a name long enough to strain a narrow row, a
// service without a category, some without a Cal.com id and an inactive one. Other sheets here
// rely on ids 1 and 2, and on another service coming after 2.
std::vector<Prestation> prestations()
{
    return {prestation(1, "Soin visage hydratant", 60, 6500, "Visage", true, 101),
        prestation(2, "Massage relaxant aux huiles essentielles et pierres chaudes", 90, 9500, "Corps", true, 102),
        prestation(3, "Épilation demi-jambes", 30, 2500, "Épilation"),
        prestation(4, "Beauté des mains", 45, 3500, nullptr),
        prestation(8, "Gommage au sel de mer", 40, 4000, "Corps", false, 108)};
}

Formule formule(int id, const char *nom, qint64 prix, int seances, std::optional<int> validite, bool actif,
    std::vector<Formule::PrestationFormule> contenu)
{
    Formule f;
    f.id = id;
    f.nom = QString::fromUtf8(nom);
    f.prix = prix;
    f.seances = seances;
    f.validiteJours = validite;
    f.isActive = actif;
    f.prestations = std::move(contenu);
    return f;
}

// The ids and prices of the contents repeat those of prestations(): 1 at 6500, 2 at 9500, 4 at
// 3500. Keep the two lists in step. "Carte fidélité" has no validity limit, "Forfait été" is
// inactive, and 21 is the package that the edit sheet opens.
std::vector<Formule> formules()
{
    const Formule::PrestationFormule visage{QStringLiteral("Soin visage hydratant"), 1, 6500};
    const Formule::PrestationFormule massage{QStringLiteral("Massage relaxant"), 2, 9500};
    const Formule::PrestationFormule mains{QStringLiteral("Beauté des mains"), 4, 3500};
    return {formule(20, "Forfait 10 massages", 80000, 10, 365, true, {massage}),
        formule(21, "Forfait visage 5 séances", 30000, 5, 180, true, {visage, mains}),
        formule(22, "Carte fidélité", 35000, 10, std::nullopt, true, {mains}),
        formule(29, "Forfait été", 50000, 8, 90, false, {visage})};
}

// Returns the carrier before a page exists, so a caller can still add overrides of its own, as
// deplaceAuClavier() does with the repository.
PorteurPlanche *porteurCatalogue(int largeur, int hauteur)
{
    auto *porteur = new PorteurPlanche(largeur, hauteur);
    porteur->conteneur->overrideWithValue(prestationsProvider, prestations());
    porteur->conteneur->overrideWithValue(formulesProvider, formules());
    return porteur;
}

QWidget *catalogue(int largeur, int onglet)
{
    auto *porteur = porteurCatalogue(largeur, largeur < 720 ? 1100 : 760);
    auto *page = new CataloguePage(*porteur->conteneur, porteur);
    porteur->layout()->addWidget(page);
    // Tab 0 holds the services and tab 1 the packages, in the order the sheets below number them.
    page->onglets()->setCurrentIndex(onglet);
    return porteur;
}

// Stores whatever it is given at once.
class PrestationsEnMemoire : public PrestationsRepository {
public:
    QCoro::Task<std::vector<Prestation>> lister() override { co_return prestations(); }
    QCoro::Task<Prestation> creer(DonneesPrestation) override { co_return Prestation{}; }
    QCoro::Task<Prestation> modifier(int, DonneesPrestation) override { co_return Prestation{}; }
    QCoro::Task<> supprimer(int) override { co_return; }
    // Finishes without an error and keeps nothing: lister() would still answer in the order 1, 2,
    // 3, 4, 8. Any new order on the sheet comes from the page itself.
    QCoro::Task<> ordonner(std::vector<int>) override { co_return; }
    QCoro::Task<Prestation> choisirCouleur(int, std::optional<CouleurAgenda>) override
    {
        co_return Prestation{};
    }
};

// The second service moved one place down with Alt+Down: the focus stays on it, and the move is
// announced.
QWidget *deplaceAuClavier(int largeur)
{
    auto *porteur = porteurCatalogue(largeur, largeur < 720 ? 1100 : 760);
    // Put in place before the page is built, so that the save set off by the move is answered from
    // memory. The shared pointer is converted to the interface's type, the one named by the rest
    // of the code.
    porteur->conteneur->overrideWithValue(prestationsRepositoryProvider,
        std::shared_ptr<PrestationsRepository>(std::make_shared<PrestationsEnMemoire>()));
    auto *page = new CataloguePage(*porteur->conteneur, porteur);
    porteur->layout()->addWidget(page);
    // The page has to be shown and its pending events handled first: a hidden widget cannot take
    // the focus yet, and the rows need their places before one of them moves.
    porteur->show();
    QCoreApplication::processEvents();
    if (auto *rangee = page->findChild<QWidget *>(QStringLiteral("prestation_2"))) {
        porteur->activateWindow();
        rangee->setFocus(Qt::TabFocusReason);
        // Qt sets this attribute on a window when the focus moves by keyboard, and styles read it
        // to decide whether to draw the focus. The focus is set by code here, so the attribute is
        // set by hand.
        porteur->setAttribute(Qt::WA_KeyboardFocusChange);
        QKeyEvent touche(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
        // sendEvent delivers the key before it returns, so the event can live on the stack, and it
        // goes straight to the row even if the window system never made this window active.
        QCoreApplication::sendEvent(rangee, &touche);
    }
    return porteur;
}

QWidget *formulairePrestation(int largeur)
{
    auto *porteur = porteurCatalogue(largeur, 760);
    auto *page = new PrestationFormulairePage(*porteur->conteneur, std::nullopt, porteur);
    porteur->layout()->addWidget(page);
    // A first press on an empty form: the messages under the fields.
    if (auto *f = page->findChild<FormulairePrestation *>()) {
        // A price with three decimals, so this field holds a wrong value while the others are left
        // as a new form has them.
        f->findChild<QLineEdit *>(QStringLiteral("prestation_prix"))->setText(QStringLiteral("65,505"));
        // Plays the press by hand: the fields are checked, then the banner gets the shared text
        // asking for corrections. No save is called here.
        f->formulaire()->validerChamps();
        f->formulaire()->setErreur(Formulaire::messageCorrection);
    }
    return porteur;
}

QWidget *modificationPrestation(int largeur)
{
    auto *porteur = porteurCatalogue(largeur, 760);
    // 2 is the long-named massage of prestations(), which has a category and a Cal.com id, so the
    // narrow form is tried with its fullest service.
    porteur->layout()->addWidget(new PrestationFormulairePage(*porteur->conteneur, 2, porteur));
    return porteur;
}

QWidget *formulaireFormule(int largeur, std::optional<int> id)
{
    auto *porteur = porteurCatalogue(largeur, 1250);
    auto *page = new FormuleFormulairePage(*porteur->conteneur, id, porteur);
    porteur->layout()->addWidget(page);
    auto *coche = page->findChild<QCheckBox *>(QStringLiteral("formule_prestation_1"));
    // Only a new package is filled in; with an id the form keeps what the page loaded. If the
    // service's box is missing, the form is left as it is.
    if (!id && coche) {
        page->findChild<QLineEdit *>(QStringLiteral("formule_nom"))->setText(QStringLiteral("Forfait 10 soins"));
        coche->setChecked(true);
        page->findChild<QLineEdit *>(QStringLiteral("formule_prix"))->setText(QStringLiteral("550"));
    }
    return porteur;
}

QWidget *personnel(int largeur)
{
    auto *porteur = new PorteurPlanche(largeur, 900);
    // The signed-in admin, whose row is the own row.
    porteur->connecter(PorteurPlanche::membre(1, "Claire", "Dubois", Role::admin));
    // Member 1 repeats the signed-in admin, so the page can tell its own row. The others bring a
    // very long surname, two people created with false as last argument, and one without a first
    // name. The vector's type is spelled out because bare braces would give the template nothing
    // to deduce from.
    porteur->conteneur->overrideWithValue(listePersonnelProvider,
        std::vector<Utilisateur>{PorteurPlanche::membre(1, "Claire", "Dubois", Role::admin),
            PorteurPlanche::membre(2, "Inès", "Moreau", Role::praticien),
            PorteurPlanche::membre(3, "Léa", "Girard-Fontaine de Villeneuve", Role::praticien),
            PorteurPlanche::membre(5, "Hugo", "Lambert", Role::praticien, false),
            PorteurPlanche::membre(6, "", "Sans-Prénom", Role::praticien, false)});
    porteur->layout()->addWidget(new PersonnelPage(*porteur->conteneur, porteur));
    return porteur;
}

} // namespace

// The number at the front orders the sheets but does not identify them, since three share 43; the
// whole name has to stay distinct.
static std::vector<Planche> planchesCatalogue()
{
    return {
        {QStringLiteral("40-catalogue-prestations"), [](Theme &) { return catalogue(1280, 0); }},
        {QStringLiteral("41-catalogue-prestations-etroit"), [](Theme &) { return catalogue(600, 0); }},
        {QStringLiteral("42-catalogue-forfaits"), [](Theme &) { return catalogue(1280, 1); }},
        {QStringLiteral("43-catalogue-forfaits-etroit"), [](Theme &) { return catalogue(600, 1); }},
        {QStringLiteral("43-catalogue-deplace-au-clavier"), [](Theme &) { return deplaceAuClavier(1280); }},
        {QStringLiteral("43-catalogue-deplace-au-clavier-etroit"),
            [](Theme &) { return deplaceAuClavier(600); }},
        {QStringLiteral("44-prestation-erreurs"), [](Theme &) { return formulairePrestation(1280); }},
        {QStringLiteral("45-prestation-modification-etroit"), [](Theme &) { return modificationPrestation(600); }},
        {QStringLiteral("46-forfait-nouveau"), [](Theme &) { return formulaireFormule(1280, std::nullopt); }},
        {QStringLiteral("47-forfait-modification-etroit"), [](Theme &) { return formulaireFormule(600, 21); }},
        {QStringLiteral("48-personnel"), [](Theme &) { return personnel(1280); }},
        {QStringLiteral("49-personnel-etroit"), [](Theme &) { return personnel(600); }},
    };
}

namespace {
const EnregistrementPlanches enregistrement(QStringLiteral("catalogue"), planchesCatalogue);
}
