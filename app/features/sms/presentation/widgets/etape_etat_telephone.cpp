/*
 * Shows the phone's state and sends a test SMS. The constructor builds a fixed frame, with a zone
 * for the state, a refresh button and the number field, then subscribes to the state provider.
 * Each value goes through afficher, which replaces the single view in the zone. The refresh button
 * and a successful test don't touch that view: they invalidate the provider, and the new state
 * comes back through the same subscription.
 */
#include "features/sms/presentation/widgets/etape_etat_telephone.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_envoi.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/libelle.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "features/sms/data/sms_repository.h"
#include "features/sms/domain/textes_sms.h"

#include "toolkit/providers/provider_container.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One line of the phone's state: an 18 px icon, 4 px, the text.
QWidget *info(char32_t glyphe, const QString &texte)
{
    auto *ligne = new QWidget;
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(4);
    auto *icone = new IconeGlyphe(glyphe, 18, &CouleursBelvane::texteDoux);
    icone->setFixedSize(18, 18);
    rangee->addWidget(icone, 0, Qt::AlignVCenter);
    rangee->addWidget(new Libelle(texte), 0, Qt::AlignVCenter);
    return ligne;
}

QWidget *bandeauErreur(const QString &texte, const QString &cle)
{
    auto *bandeau = new BandeauMessage(texte, {.erreur = true});
    bandeau->setObjectName(cle);
    return bandeau;
}

} // namespace

EtapeEtatTelephone::EtapeEtatTelephone(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : CarteEtape(4, QStringLiteral("État du téléphone"), parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("sms_etape_4"));
    auto *contenu = new QWidget;
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);

    auto *zone = new QWidget;
    m_zone = new QVBoxLayout(zone);
    m_zone->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(zone);
    QPushButton *actualiser = boutons::texte(QStringLiteral("Actualiser"), nullptr, glyphes::recharger);
    actualiser->setObjectName(QStringLiteral("sms_actualiser"));
    toolkit::WeakContainer c(m_conteneur);
    connect(actualiser, &QPushButton::clicked, this, [c] { c->invalidate(etatPasserelleProvider); });
    colonne->addWidget(actualiser, 0, Qt::AlignRight);

    auto *trait = new QFrame;
    trait->setFrameShape(QFrame::HLine);
    trait->setFixedHeight(1);
    colonne->addWidget(trait);
    colonne->addSpacing(4);
    colonne->addWidget(new Libelle(QStringLiteral("SMS de test"), StyleTexte::titleSmall));

    m_envoi = new ChampEnvoi({
        .cle = QStringLiteral("sms_test_telephone"),
        .libelle = QStringLiteral("Numéro de mobile"),
        .cleServeur = QStringLiteral("telephone"),
        .libelleBouton = QStringLiteral("Envoyer"),
        .cleBouton = QStringLiteral("sms_test_envoyer"),
        .glyphe = glyphes::sms,
    });
    ChampFormulaire *telephone = m_envoi->champ();
    telephone->saisie()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    telephone->saisie()->setPlaceholderText(QStringLiteral("06 39 98 12 34"));
    // Three text lines at most, so a long error message doesn't keep pushing the card's height.
    telephone->messageErreur()->setMaximumHeight(telephone->messageErreur()->fontMetrics().lineSpacing() * 3);
    colonne->addWidget(m_envoi);
    ajouterContenu(contenu);
    connect(m_envoi, &ChampEnvoi::demande, this, &EtapeEtatTelephone::tester);

    // Comes last because afficher writes to m_zone, which must exist if a state is delivered
    // during the call.
    m_suivi = conteneur.watch(etatPasserelleProvider, this,
        [this](const toolkit::AsyncValue<EtatPasserelle> &etat) { afficher(etat); });
}

void EtapeEtatTelephone::afficher(const toolkit::AsyncValue<EtatPasserelle> &etat)
{
    // The last state received decides, also while the next one loads.
    const EtatPasserelle *dernier = etat.valueOrNull();
    // Set apart from the view: during a refresh the mark stays as the last state left it while the
    // zone shows the spinner.
    setFaite(dernier && dernier->joignable);

    QWidget *vue;
    // The order of the tests matters. Loading goes first, so a retry after an error shows the
    // spinner. Without a value, either this branch or the error branch is taken, so the last two
    // can dereference dernier.
    if (etat.isLoading() || (!dernier && !etat.hasError())) {
        vue = new QWidget;
        vue->setObjectName(QStringLiteral("sms_etat_chargement"));
        auto *centre = new QVBoxLayout(vue);
        centre->setContentsMargins(0, 12, 0, 12);
        centre->addWidget(new IndicateurCirculaire(32), 0, Qt::AlignCenter);
    } else if (etat.hasError()) {
        // Null when the error is of another type; a general text then takes the place of the
        // message.
        const auto *api = etat.errorAs<ApiException>();
        auto *texte = new Libelle(api ? api->message() : QStringLiteral("Impossible de lire l'état."),
            StyleTexte::bodyMedium, &CouleursBelvane::erreur);
        texte->setObjectName(QStringLiteral("sms_etat_erreur"));
        texte->setWordWrap(true);
        vue = texte;
    } else if (!dernier->joignable) {
        // Here the request succeeded and the answer says the phone is unreachable, so this is a
        // state, not an error; the fallback covers a missing reason.
        vue = bandeauErreur(dernier->erreur.value_or(QStringLiteral("Passerelle injoignable.")),
            QStringLiteral("sms_etat_injoignable"));
    } else {
        vue = etatJoignable(*dernier);
    }
    // The first call has no old view. Later ones hide it now, since it is destroyed only when the
    // event loop runs and would otherwise show beside the new one.
    if (m_vue) {
        m_vue->hide();
        m_vue->deleteLater();
    }
    m_vue = vue;
    m_zone->addWidget(vue);
}

// Lists what the phone reported: battery and operators are left out when absent, while the queue
// is shown even at 0.
QWidget *EtapeEtatTelephone::etatJoignable(const EtatPasserelle &etat)
{
    auto *vue = new QWidget;
    vue->setObjectName(QStringLiteral("sms_etat"));
    auto *colonne = new QVBoxLayout(vue);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    auto *lignes = new QWidget;
    lignes->setObjectName(QStringLiteral("sms_etat_infos"));
    auto *flux = new DispositionFlux(lignes, 16, 8);
    flux->setContentsMargins(0, 0, 0, 0);
    flux->addWidget(info(glyphes::cocheCercle, textes_sms::joignable(etat)));
    // With 80 the text is "Batterie 80 %": the final percent sign has no digit after it, so arg
    // leaves it alone.
    if (etat.batterie)
        flux->addWidget(info(etat.enCharge ? glyphes::batterieEnCharge : glyphes::batterie,
            QStringLiteral("Batterie %1 %").arg(*etat.batterie)));
    if (!etat.operateurs.isEmpty())
        flux->addWidget(info(glyphes::signalMobile, etat.operateurs.join(QStringLiteral(", "))));
    flux->addWidget(info(glyphes::fileAttente, QStringLiteral("%1 en file").arg(etat.fileAttente)));
    colonne->addWidget(lignes);
    auto *quotas = new Libelle(textes_sms::quotas(etat), StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    quotas->setObjectName(QStringLiteral("sms_quotas"));
    quotas->setWordWrap(true);
    colonne->addWidget(quotas);
    // The two warnings are independent and can show together; the step stays marked as done in
    // both cases.
    if (etat.simulationTelephone)
        colonne->addWidget(
            bandeauErreur(QStringLiteral("Mode simulation actif sur le téléphone : aucun SMS réel ne part."),
                QStringLiteral("sms_simulation_telephone")));
    if (etat.horairesTelephoneActifs)
        colonne->addWidget(bandeauErreur(
            QStringLiteral("La fenêtre horaire du téléphone bloque l'envoi en ce moment : décochez-la dans "
                           "Trivenhal, c'est Belvane qui gère les horaires."),
            QStringLiteral("sms_horaires_telephone")));
    return vue;
}

void EtapeEtatTelephone::tester()
{
    // Read before the coroutine starts, so later edits don't change the number sent. No format
    // check is made in this method.
    const QString numero = m_envoi->champ()->texte().trimmed();
    toolkit::WeakContainer c(m_conteneur);
    QPointer<EtapeEtatTelephone> etape(this);
    m_envoi->envoyer([c, etape, numero]() -> QCoro::Task<> {
        // The local shared_ptr keeps the repository alive while the coroutine waits.
        const std::shared_ptr<SmsRepository> depot = c->read(smsRepositoryProvider);
        // If the call throws, the lines below are skipped: no refresh and no success message.
        const QString message = co_await depot->tester(numero);
        // The queue and the quotas change.
        c->invalidate(etatPasserelleProvider);
        // The page can drop this step during the wait, when the gateway stops being configured.
        // Once it is destroyed the QPointer is null and only the announcement is left out.
        if (etape)
            annoncer(etape, message, {.ton = TonAnnonce::succes});
    });
}
