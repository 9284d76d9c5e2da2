#include "core/ui/vue_asynchrone.h"

#include "core/api/api_exception.h"
#include "core/ui/accessibilite.h"
#include "core/ui/entree_page.h"
#include "core/ui/rafraichissement.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/message_erreur.h"
#include "core/widgets/squelette_liste.h"

#include "toolkit/async/launch.h"

#include <QAbstractScrollArea>
#include <QVBoxLayout>

namespace {

QString messageDe(std::exception_ptr erreur, const QString &messageEcran)
{
    try {
        if (erreur)
            std::rethrow_exception(erreur);
    } catch (const ApiException &api) {
        return api.message();
    } catch (...) { }
    return messageEcran;
}

// Set aside, not deleted at once: the button that asked for the change may be inside it.
void retirer(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    w->deleteLater();
}

} // namespace

QWidget *VueAsynchroneBase::blocErreur(
    std::exception_ptr erreur, const QString &messageEcran, std::function<void()> reessayer)
{
    return new MessageErreur(messageDe(erreur, messageEcran), std::move(reessayer));
}

VueAsynchroneBase::VueAsynchroneBase(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("vue_asynchrone"));
    m_disposition->setContentsMargins(0, 0, 0, 0);
    m_disposition->setSpacing(0);
}

QWidget *VueAsynchroneBase::placeDeTabulation()
{
    // The view takes no keyboard: its own place in the chain is where it was built (before the
    // page around it was placed, or in a list built once the window widened), and the content
    // would come after whatever followed it then. It comes after the control painted before it.
    if (!accessibilite::prendTabulation(this))
        if (QWidget *avant = accessibilite::precedent(this))
            return avant;
    return this;
}

void VueAsynchroneBase::remplacer(QWidget *vue, bool montrerContenu)
{
    if (m_vue != vue)
        retirer(m_vue);
    m_vue = vue;
    if (m_cadreContenu && (vue || montrerContenu))
        m_cadreContenu->setVisible(vue == nullptr);
    if (vue) {
        m_disposition->addWidget(vue);
        vue->show();
        accessibilite::placerTabulation(placeDeTabulation(), vue);
    }
}

void VueAsynchroneBase::montrerChargement()
{
    if (m_affichage == Affichage::chargement && m_vue)
        return;
    QWidget *chargement = m_options.chargement ? m_options.chargement() : nullptr;
    if (!chargement) {
        chargement = new SqueletteListe;
        chargement->setObjectName(QStringLiteral("vue_asynchrone_chargement"));
    }
    remplacer(chargement);
    m_affichage = Affichage::chargement;
    emit affichageChange();
}

bool VueAsynchroneBase::refusFinSession(std::exception_ptr erreur)
{
    return erreur && toolkit::detail::isProviderDisposed(erreur);
}

void VueAsynchroneBase::montrerErreur(std::exception_ptr erreur)
{
    const QString message = messageDe(erreur, m_options.messageErreur);
    if (m_affichage == Affichage::erreur && m_vue && message == m_messageErreur)
        return;
    m_messageErreur = message;
    QWidget *bloc = new MessageErreur(message, [this] {
        if (m_options.reessayer)
            m_options.reessayer();
        else
            reessayer();
    });
    if (!m_options.cleErreur.isEmpty())
        bloc->setObjectName(m_options.cleErreur);
    if (m_options.erreurEnHaut) {
        auto *liste = new QWidget;
        auto *colonne = new QVBoxLayout(liste);
        // The block keeps its own margin of 24 around what it shows.
        colonne->setContentsMargins(0, std::max(0, *m_options.erreurEnHaut - 24), 0, 0);
        colonne->addWidget(bloc);
        colonne->addStretch(1);
        auto *zone = new ZoneDefilement(liste);
        zone->setObjectName(QStringLiteral("vue_asynchrone_erreur"));
        bloc = zone;
    }
    remplacer(bloc);
    m_affichage = Affichage::erreur;
    emit affichageChange();
}

void VueAsynchroneBase::montrerDonnees(QWidget *contenu)
{
    const bool montrerAussitot = !(m_nouveauContenuAuTourSuivant && contenu && contenu != m_contenu);
    if (contenu != m_contenu) {
        // The old content goes with the scroll area that may have been made for it.
        retirer(m_cadreContenu != m_contenu ? m_cadreContenu.data() : nullptr);
        retirer(m_contenu);
        m_contenu = contenu;
        m_cadreContenu = contenu;
        if (contenu) {
            brancherRafraichissement();
            m_disposition->addWidget(m_cadreContenu);
        }
    }
    remplacer(nullptr, montrerAussitot);
    if (m_cadreContenu && montrerAussitot)
        m_cadreContenu->show();
    // Tab reaches the content where the view stands, rows added to it since included.
    if (m_cadreContenu)
        accessibilite::placerTabulation(placeDeTabulation(), m_cadreContenu);
    entree_page::contenuArrive(this);
    const bool change = m_affichage != Affichage::donnees;
    m_affichage = Affichage::donnees;
    if (change)
        emit affichageChange();
    emit contenuPlace();
}

void VueAsynchroneBase::brancherRafraichissement()
{
    if (!m_options.rafraichissable)
        return;
    auto *zone = qobject_cast<QAbstractScrollArea *>(m_contenu.data());
    if (!zone)
        zone = m_contenu->findChild<QAbstractScrollArea *>();
    if (!zone) {
        auto *defilement = new ZoneDefilement(m_contenu);
        defilement->setObjectName(QStringLiteral("vue_asynchrone_defilement"));
        m_cadreContenu = zone = defilement;
    }
    new Rafraichissement(zone, [this] { return rafraichir(); });
}

VueAsynchroneMultiple::VueAsynchroneMultiple(
    toolkit::ProviderContainer &conteneur, Options options, QWidget *parent)
    : VueAsynchroneBase(std::move(options), parent)
    , m_conteneur(conteneur)
{
    m_nouveauContenuAuTourSuivant = true;
}

VueAsynchroneMultiple::~VueAsynchroneMultiple() = default;

void VueAsynchroneMultiple::demarrer(Construire construire)
{
    m_construire = std::move(construire);
    evaluer();
}

void VueAsynchroneMultiple::reconstruire()
{
    if (affichage() == Affichage::donnees)
        montrerDonnees(m_construire(contenu()));
}

void VueAsynchroneMultiple::evaluer()
{
    if (!m_construire)
        return;
    const Source *enErreur = nullptr;
    bool chargement = false;
    bool enMouvement = false;
    for (const auto &source : m_sources) {
        if (source->affichage == Affichage::erreur && !enErreur)
            enErreur = source.get();
        chargement = chargement || source->affichage == Affichage::chargement;
        enMouvement = enMouvement || source->enMouvement;
    }
    if (enErreur) {
        montrerErreur(enErreur->erreur);
        return;
    }
    if (chargement) {
        montrerChargement();
        return;
    }
    // A refresh under way, or a failure over a kept value, leaves the data as it is.
    if (affichage() == Affichage::donnees && enMouvement)
        return;
    montrerDonnees(m_construire(contenu()));
}

void VueAsynchroneMultiple::reessayer()
{
    // Copied first: a provider read again may answer at once, and the view follow.
    std::vector<Source *> echouees;
    for (const auto &source : m_sources)
        if (source->affichage == Affichage::erreur)
            echouees.push_back(source.get());
    for (Source *source : echouees)
        source->relire(m_conteneur);
}

QCoro::Task<> VueAsynchroneMultiple::rafraichir()
{
    // All started before the first wait: nothing of the view is touched after it, it may be gone.
    std::vector<QCoro::Task<>> lectures;
    for (const auto &source : m_sources)
        lectures.push_back(source->rafraichir(m_conteneur));
    // Each awaited to its end; the first failure is the refresh's.
    std::exception_ptr echec;
    for (auto &lecture : lectures) {
        try {
            co_await lecture;
        } catch (...) {
            if (!echec)
                echec = std::current_exception();
        }
    }
    if (echec)
        std::rethrow_exception(echec);
}
