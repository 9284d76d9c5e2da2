// The update window over a page: offered, downloading, refused by the installer, and mandatory,
// each at a narrow and a wide width; and a mandatory offer with notes on a short window, where its
// content scrolls above "Mettre à jour".

#include "planches.h"

#include "core/theme.h"
#include "features/mise_a_jour/data/installateur.h"
#include "features/mise_a_jour/data/installateur_systeme.h"
#include "features/mise_a_jour/data/mise_a_jour_repository.h"
#include "features/mise_a_jour/domain/erreur_systeme_fichiers.h"
#include "features/mise_a_jour/presentation/fenetre_mise_a_jour.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QCoreApplication>
#include <QPainter>

#include <coroutine>

namespace {

// Never resumes: the download stays where it stands.
struct Suspendu {
    bool await_ready() const noexcept { return false; }
    // The handle is dropped, so nothing can resume the coroutine later. Returning void hands
    // control back to the caller, which carries on with the download pending.
    void await_suspend(std::coroutine_handle<>) const noexcept { }
    void await_resume() const noexcept { }
};

class DepotPlanche : public MiseAJourRepository {
public:
    // The download stops at 37.5 %; otherwise it completes at once.
    bool suspendre = true;
    QCoro::Task<std::optional<MiseAJour>> verifier(int, QString) override { co_return std::nullopt; }
    QCoro::Task<> telecharger(QString, QString, Progression progression, qint64) override
    {
        // Reported before the possible suspension, so the window has its 37.5 % to show in both
        // cases.
        progression(0.375);
        // Read once per download, so it must be set before the download starts. When false, the
        // task completes and the caller can go on to the installation.
        if (suspendre)
            co_await Suspendu{};
    }
};

class InstallateurPlanche : public Installateur {
public:
    QString dossierTelechargement() override { return QStringLiteral("/tmp"); }
    // One below the build 42 that offre() proposes, so the offer counts as newer.
    QCoro::Task<int> buildActuel() override { co_return 41; }
    QCoro::Task<void> installer(QString) override
    {
        // The text comes from the real system installer, so the sheet follows its wording. The
        // co_return after the throw is never reached, but it makes this a coroutine, whose
        // exception surfaces where the task is awaited.
        throw ErreurSystemeFichiers(InstallateurSysteme::messageHorsPaquet(),
            QStringLiteral("/home/institut/belvane/build/bin/belvane"));
        co_return;
    }
};

// A page in the theme's background that owns the container of its window.
class Porteur : public QWidget {
public:
    Porteur(int largeur, int hauteur)
    {
        setFixedSize(largeur, hauteur);
        // Converted to the interface type the provider deals in. The container and this widget
        // then share ownership of the same object, so a change made through `depot` is seen by the
        // window.
        conteneur->overrideWithValue(miseAJourRepositoryProvider, std::shared_ptr<MiseAJourRepository>(depot));
        conteneur->overrideWithValue(installateurProvider, std::shared_ptr<Installateur>(installateur));
    }
    ~Porteur() override
    {
        // The children, the update window among them, must go while the container is alive; left
        // to QWidget's destructor, they would be deleted after it.
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    // Kept under its concrete type so that fenetre() can reach `suspendre`.
    std::shared_ptr<DepotPlanche> depot = std::make_shared<DepotPlanche>();
    std::shared_ptr<InstallateurPlanche> installateur = std::make_shared<InstallateurPlanche>();
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>();

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

MiseAJour offre(bool obligatoire, bool notes)
{
    MiseAJour m;
    m.version = QStringLiteral("2.4.0");
    m.build = 42;
    m.obligatoire = obligatoire;
    m.notes = !notes ? QString()
                     : QStringLiteral("• Agenda plus rapide sur les grandes semaines.\n"
                                      "• Les forfaits affichent les séances restantes.\n"
                                      "• Corrections dans l’envoi des rappels SMS.");
    m.taille = 48'000'000;
    m.url = QStringLiteral("https://telechargement.belvane.test/belvane-42.zip");
    return m;
}

// obligatoireCourte is the mandatory offer with notes, meant for a short window; obligatoire is
// the one without notes.
enum class Etat { propose, telechargement, echec, obligatoire, obligatoireCourte };

// Opens the window over a shown page, drives it to the wanted state and returns the page. The
// theme goes in before show(), so the first painting already uses it.
QWidget *fenetre(Theme &theme, Etat etat, int largeur, int hauteur = 720)
{
    auto *porteur = new Porteur(largeur, hauteur);
    theme.installer(porteur);
    porteur->show();
    toolkit::ProviderContainer &conteneur = *porteur->conteneur;
    toolkit::launch([&conteneur, porteur, etat]() -> QCoro::Task<> {
        const bool obligatoire = etat == Etat::obligatoire || etat == Etat::obligatoireCourte;
        const MiseAJour offerte = offre(obligatoire, etat != Etat::obligatoire);
        // `offerte` is a local of the coroutine, so it lives as long as this call is pending. The
        // captures live in the lambda object instead, and nothing reads them after this await.
        co_await FenetreMiseAJour::ouvrir(conteneur, porteur, offerte);
    });
    // No events run between the launch and this search, so the window is found only if ouvrir
    // creates it before first suspending.
    auto *f = porteur->findChild<FenetreMiseAJour *>();
    if (f && (etat == Etat::telechargement || etat == Etat::echec)) {
        // Set before mettreAJour(), which starts the download. For telechargement it stays at 37.5
        // %; for echec it completes, and the installer then throws.
        porteur->depot->suspendre = etat == Etat::telechargement;
        f->mettreAJour();
    }
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    return porteur;
}

} // namespace

static std::vector<Planche> planchesMiseAJour()
{
    std::vector<Planche> liste;
    const std::pair<Etat, const char *> etats[] = {{Etat::propose, "propose"},
        {Etat::telechargement, "telechargement"}, {Etat::echec, "echec"}, {Etat::obligatoire, "obligatoire"}};
    int numero = 90;
    // Numbers run on across states and widths: 90 and 91 for propose at 600 and 1280, up to 97 for
    // obligatoire. The lambda copies its values because it runs after the loop has ended.
    for (const auto &[etat, nom] : etats)
        for (int largeur : {600, 1280})
            liste.push_back({QStringLiteral("%1-mise-a-jour-%2-%3").arg(numero++).arg(QLatin1String(nom)).arg(largeur),
                [etat, largeur](Theme &theme) { return fenetre(theme, etat, largeur); }});
    // Continues the numbering with 98 and 99, the first named
    // "98-mise-a-jour-obligatoire-600x330". The height in the name sets these apart from the
    // full-height mandatory sheets.
    for (int largeur : {600, 1280})
        liste.push_back({QStringLiteral("%1-mise-a-jour-obligatoire-%2x330").arg(numero++).arg(largeur),
            [largeur](Theme &theme) { return fenetre(theme, Etat::obligatoireCourte, largeur, 330); }});
    return liste;
}

namespace {
const EnregistrementPlanches enregistrement(QStringLiteral("mise_a_jour"), planchesMiseAJour);
}
