#include "core/ui/vue_asynchrone.h"

#include "core/api/api_exception.h"
#include "core/ui/rafraichissement.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/message_erreur.h"
#include "core/widgets/squelette_liste.h"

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

VueAsynchroneBase::VueAsynchroneBase(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("vue_asynchrone"));
    m_disposition->setContentsMargins(0, 0, 0, 0);
    m_disposition->setSpacing(0);
}

void VueAsynchroneBase::remplacer(QWidget *vue)
{
    if (m_vue != vue)
        retirer(m_vue);
    m_vue = vue;
    if (m_cadreContenu)
        m_cadreContenu->setVisible(vue == nullptr);
    if (vue) {
        m_disposition->addWidget(vue);
        vue->show();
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

void VueAsynchroneBase::montrerErreur(std::exception_ptr erreur)
{
    const QString message = messageDe(erreur, m_options.messageErreur);
    if (m_affichage == Affichage::erreur && m_vue && message == m_messageErreur)
        return;
    m_messageErreur = message;
    QWidget *bloc = new MessageErreur(message, [this] { reessayer(); });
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
    remplacer(nullptr);
    if (m_cadreContenu)
        m_cadreContenu->show();
    const bool change = m_affichage != Affichage::donnees;
    m_affichage = Affichage::donnees;
    if (change)
        emit affichageChange();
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
