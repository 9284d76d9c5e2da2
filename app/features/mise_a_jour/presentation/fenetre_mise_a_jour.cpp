/*
 * Draws the update card and runs the download and the installation from it, with a few optional
 * members as its state. mettreAJour sets m_progression, which marks the work as running, and
 * launches a coroutine; after a change to what is displayed, actualiser derives visibility, texts
 * and enabled buttons from those members. The coroutine holds the window through a QPointer and
 * tests it after its waits, since the window may be gone by then. A completed download is
 * remembered in m_fichier, so a retry after a failed installation starts at the installer.
 */
#include "features/mise_a_jour/presentation/fenetre_mise_a_jour.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/surcouche_modale.h"
#include "core/ui/zone_defilement.h"
#include "features/mise_a_jour/data/installateur.h"
#include "features/mise_a_jour/data/mise_a_jour_repository.h"
#include "features/mise_a_jour/domain/erreur_systeme_fichiers.h"

#include "toolkit/async/launch.h"
#include "toolkit/channels/channel_error.h"
#include "toolkit/providers/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Swallows the clicks on the scrim around the card: the window stays until a button or Escape
// closes it.
class SansFermetureExterieure : public QObject {
public:
    explicit SansFermetureExterieure(SurcoucheModale *surcouche)
        : QObject(surcouche)
        , m_surcouche(surcouche)
    { }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        // Qt delivers the second press of a fast pair as a double click instead of a press, so
        // testing presses alone would let that one through.
        if (objet == m_surcouche
            && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
            const auto *souris = static_cast<QMouseEvent *>(event);
            // geometry() is in the coordinates of the card's parent and position() in those of the
            // overlay, so the test holds only while the card is a direct child of the overlay.
            if (!m_surcouche->carte()->geometry().contains(souris->position().toPoint())) {
                event->accept();
                return true;
            }
        }
        return false;
    }

private:
    SurcoucheModale *m_surcouche;
};

Libelle *texte(const QString &contenu, StyleTexte style, RoleCouleur couleur, const QString &cle, QWidget *parent)
{
    auto *libelle = new Libelle(contenu, style, couleur, parent);
    libelle->setObjectName(cle);
    libelle->setWordWrap(true);
    libelle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return libelle;
}

} // namespace

// What depends on the offer alone (version, notes, mandatory notice, "Plus tard") is built once
// here; actualiser later changes only what depends on the progress of the work.
FenetreMiseAJour::FenetreMiseAJour(
    toolkit::ProviderContainer &conteneur, MiseAJour offre, SurcoucheModale *surcouche)
    : QWidget(surcouche->carte())
    , m_conteneur(conteneur)
    , m_offre(std::move(offre))
    , m_surcouche(surcouche)
{
    setObjectName(QStringLiteral("mise_a_jour_fenetre"));
    auto *fenetre = new QVBoxLayout(this);
    fenetre->setContentsMargins(0, 0, 0, 0);
    fenetre->setSpacing(0);
    // Everything but the buttons scrolls: on a short window "Mettre à jour", which a mandatory
    // offer leaves as the only way on, keeps its place and its height.
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto *zone = new ZoneDefilement(contenu, this);
    zone->setObjectName(QStringLiteral("mise_a_jour_contenu"));
    zone->setAccessibleName(QStringLiteral("Mise à jour disponible"));
    fenetre->addWidget(zone, 1);

    auto *icone = new IconeGlyphe(glyphes::recharger, 32, &CouleursBelvane::accent, contenu);
    colonne->addWidget(icone, 0, Qt::AlignHCenter);
    colonne->addSpacing(16);
    auto *titre = new Libelle(QStringLiteral("Mise à jour disponible"), StyleTexte::titreDialogue,
        &CouleursBelvane::textePrincipal, contenu);
    titre->setObjectName(QStringLiteral("mise_a_jour_titre"));
    titre->setAlignment(Qt::AlignHCenter);
    titre->setWordWrap(true);
    colonne->addWidget(titre);
    colonne->addSpacing(16);

    colonne->addWidget(
        texte(QStringLiteral("La version ") + m_offre.version + QStringLiteral(" de Belvane est disponible."),
            StyleTexte::bodyLarge, &CouleursBelvane::textePrincipal, QStringLiteral("mise_a_jour_version"),
            contenu));
    if (m_offre.obligatoire) {
        colonne->addSpacing(8);
        colonne->addWidget(
            texte(QStringLiteral("Cette mise à jour est nécessaire pour continuer à utiliser l\u2019app."),
                StyleTexte::bodyMedium, &CouleursBelvane::erreur, QStringLiteral("mise_a_jour_obligatoire"),
                contenu));
    }
    // Notes made only of blanks count as none, so the heading never stands over an empty text.
    const QString notes = m_offre.notes.trimmed();
    if (!notes.isEmpty()) {
        colonne->addSpacing(16);
        colonne->addWidget(texte(QStringLiteral("Nouveautés"), StyleTexte::titleSmall,
            &CouleursBelvane::textePrincipal, QStringLiteral("mise_a_jour_nouveautes"), contenu));
        colonne->addSpacing(4);
        colonne->addWidget(texte(notes, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux,
            QStringLiteral("mise_a_jour_notes"), contenu));
    }

    colonne->addSpacing(16);
    m_barre = new QProgressBar(contenu);
    m_barre->setObjectName(QStringLiteral("mise_a_jour_progression"));
    // The bar counts in thousandths, finer than the whole percents of the text: a fraction of
    // 0.1234 gives 123 here and 12 % there.
    m_barre->setRange(0, 1000);
    m_barre->setTextVisible(false);
    colonne->addWidget(m_barre);
    m_texteProgression = texte({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux,
        QStringLiteral("mise_a_jour_texte_progression"), contenu);
    colonne->addSpacing(4);
    colonne->addWidget(m_texteProgression);
    m_libelleStatut = texte({}, StyleTexte::bodyMedium, &CouleursBelvane::textePrincipal,
        QStringLiteral("mise_a_jour_statut"), contenu);
    colonne->addWidget(m_libelleStatut);
    m_libelleDetail = texte({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux,
        QStringLiteral("mise_a_jour_detail"), contenu);
    colonne->addSpacing(4);
    colonne->addWidget(m_libelleDetail);

    fenetre->addSpacing(16);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    rangee->addStretch(1);
    // m_plusTard stays null for a mandatory offer, which is why actualiser tests it before use.
    if (!m_offre.obligatoire) {
        m_plusTard = boutons::texte(QStringLiteral("Plus tard"), this);
        m_plusTard->setObjectName(QStringLiteral("mise_a_jour_plus_tard"));
        rangee->addWidget(m_plusTard);
        connect(m_plusTard, &QPushButton::clicked, this, [this] {
            if (m_surcouche && !m_progression)
                m_surcouche->fermer(true);
        });
    }
    m_installer = boutons::plein(QStringLiteral("Mettre à jour"), this);
    m_installer->setObjectName(QStringLiteral("mise_a_jour_installer"));
    rangee->addWidget(m_installer);
    fenetre->addLayout(rangee);
    connect(m_installer, &QPushButton::clicked, this, &FenetreMiseAJour::mettreAJour);

    // Brings the new widgets to the idle state: with no progress, status or detail set, the bar
    // and its labels are hidden and the buttons enabled.
    actualiser();
}

// The window keeps the container by reference, so the container must outlive it; the offer is
// taken by value and moved into the window.
QCoro::Task<> FenetreMiseAJour::ouvrir(toolkit::ProviderContainer &conteneur, QWidget *contexte, MiseAJour offre)
{
    // With no widget to show the window over, the task completes at once, which the caller cannot
    // tell from a closed window.
    if (!contexte)
        co_return;
    auto *surcouche = new SurcoucheModale(contexte, SurcoucheModale::Forme::dialogue);
    // The filter is in place before the overlay opens, and is its child, so it lives exactly as
    // long as the clicks it has to stop.
    surcouche->installEventFilter(new SansFermetureExterieure(surcouche));
    auto *fenetre = new FenetreMiseAJour(conteneur, std::move(offre), surcouche);
    surcouche->disposition()->addWidget(fenetre);
    surcouche->setLargeur(440);
    surcouche->ouvrir();
    // Suspends for as long as the window stays open. The result is dropped, so the caller learns
    // that the window closed but not how.
    co_await surcouche->resultat();
}

// For 0.125 the product is exactly 12.5, so the text reads 13 %. The lone % after the placeholder
// is not a place marker, and arg leaves it as it is.
QString FenetreMiseAJour::texteProgression(double fraction)
{
    // std::lround rounds halves away from zero.
    return QStringLiteral("Téléchargement… %1 %").arg(std::lround(fraction * 100));
}

QString FenetreMiseAJour::messageEchec()
{
    return QStringLiteral("La mise à jour a échoué. Vérifiez la connexion, puis réessayez.");
}

QString FenetreMiseAJour::messageConfirmation()
{
    return QStringLiteral("Confirmez l'installation dans la fenêtre qui s'est ouverte.");
}

// m_progression does double duty: its presence means that work is running and its value is the
// share done, so 0.0 already shows the bar and disables the buttons.
void FenetreMiseAJour::actualiser()
{
    const bool enCours = m_progression.has_value();
    m_barre->setVisible(enCours);
    m_texteProgression->setVisible(enCours);
    if (enCours) {
        // QProgressBar ignores a value outside its range, so without the clamp a fraction of 1.02
        // would leave the bar where it was instead of full.
        m_barre->setValue(int(std::lround(std::clamp(*m_progression, 0.0, 1.0) * 1000)));
        m_texteProgression->setText(texteProgression(*m_progression));
    }
    m_libelleStatut->setVisible(m_statut.has_value());
    m_libelleStatut->setText(m_statut.value_or(QString()));
    m_libelleStatut->setCouleur(m_erreur ? &CouleursBelvane::erreur : &CouleursBelvane::textePrincipal);
    m_libelleDetail->setVisible(m_detail.has_value());
    m_libelleDetail->setText(m_detail.value_or(QString()));
    if (m_plusTard)
        m_plusTard->setEnabled(!enCours);
    m_installer->setEnabled(!enCours);
    // Recomputed on each pass, since an optional offer becomes closable again once its work ends,
    // whereas a mandatory one never does.
    if (m_surcouche)
        m_surcouche->setFermable(!enCours && !m_offre.obligatoire);
}

// Clears the running state before redrawing, so the buttons come back with the message in view.
// m_fichier is left alone: if the download had completed, the next attempt skips it.
void FenetreMiseAJour::echouer(const QString &statut, std::optional<QString> detail)
{
    m_progression.reset();
    m_erreur = true;
    m_statut = statut;
    m_detail = std::move(detail);
    actualiser();
}

void FenetreMiseAJour::mettreAJour()
{
    // A second call while work runs would start another download to the same file name, so it is
    // dropped here.
    if (m_progression)
        return;
    m_progression = 0.0;
    m_statut.reset();
    m_detail.reset();
    m_erreur = false;
    actualiser();

    // Both services are read now and captured as shared pointers, which keeps them alive through
    // the waits even if the window is destroyed.
    std::shared_ptr<MiseAJourRepository> depot = m_conteneur.read(miseAJourRepositoryProvider);
    std::shared_ptr<Installateur> installateur = m_conteneur.read(installateurProvider);
    toolkit::launch(this, [depot, installateur](QPointer<FenetreMiseAJour> fenetre) -> QCoro::Task<> {
        // What the window shows when the work fails: its status message, and the detail below.
        std::optional<std::pair<QString, std::optional<QString>>> echec;
        try {
            if (!fenetre->m_fichier) {
                // The build number makes the archive's name: build 42 gives belvane-42.zip in the
                // installer's download folder.
                const QString chemin = installateur->dossierTelechargement() + QStringLiteral("/belvane-")
                    + QString::number(fenetre->m_offre.build) + QStringLiteral(".zip");
                // Copied into the coroutine, so that the download does not depend on members of a
                // window that may be destroyed during the wait.
                const QString url = fenetre->m_offre.url;
                const qint64 taille = fenetre->m_offre.taille;
                MiseAJourRepository::Progression progression = [fenetre](double fraction) {
                    // Late reports are dropped: once the window is out of the running state,
                    // setting a value would show the bar and disable the buttons again.
                    if (fenetre && fenetre->isVisible() && fenetre->m_progression) {
                        fenetre->m_progression = fraction;
                        fenetre->actualiser();
                    }
                };
                co_await depot->telecharger(url, chemin, progression, taille);
                if (!fenetre)
                    co_return;
                // Reached only when telecharger ended without throwing, so after a failed download
                // the next attempt downloads again.
                fenetre->m_fichier = chemin;
            }
            const QString fichier = *fenetre->m_fichier;
            co_await installateur->installer(fichier);
            if (!fenetre || !fenetre->isVisible())
                co_return;
            // The buttons return along with the confirmation message, so the user can start the
            // installer again with the same archive.
            fenetre->m_progression.reset();
            fenetre->m_statut = messageConfirmation();
            fenetre->actualiser();
            co_return;
        } catch (const ApiException &e) {
            echec.emplace(messageEchec(), e.message());
        } catch (const toolkit::ChannelError &e) {
            echec.emplace(messageEchec(), e.code() + QStringLiteral(" : ") + e.message());
        } catch (const ErreurSystemeFichiers &e) {
            // This error carries its own message for the user, which replaces the general one. The
            // clause must come before std::exception, from which the type derives, or the general
            // text would win.
            echec.emplace(e.message() + QLatin1Char('.'), e.chemin());
        } catch (const std::exception &e) {
            echec.emplace(messageEchec(), QString::fromUtf8(e.what()));
        }
        if (!fenetre)
            co_return;
        if (!fenetre->isVisible()) {
            // Nothing runs any more: a window shown again offers its buttons.
            fenetre->m_progression.reset();
            fenetre->actualiser();
            co_return;
        }
        // echec needs no test here: the successful path has already returned, and each catch
        // clause fills it.
        fenetre->echouer(echec->first, echec->second);
    });
}
