/*
 * Builds the card with one address field and its send button, then runs the test sending. The
 * constructor links the field's demande signal to envoyer(), which hands the same field a
 * coroutine. That coroutine reads the repository, awaits the answer and announces the message it
 * returned.
 */
#include "features/email/presentation/widgets/carte_test_email.h"

#include "core/glyphes.h"
#include "core/ui/champ_envoi.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/libelle.h"
#include "core/widgets/annoncer.h"
#include "features/email/data/email_repository.h"

#include "toolkit/providers/provider_container.h"

#include <QLineEdit>

CarteTestEmail::CarteTestEmail(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : CarteEtape(2, QStringLiteral("Tester l'envoi"), parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("email_etape_2"));
    m_envoi = new ChampEnvoi({
        .cle = QStringLiteral("email_test"),
        .libelle = QStringLiteral("Envoyer un email de test à"),
        .cleServeur = QStringLiteral("email"),
        .libelleBouton = QStringLiteral("Envoyer"),
        .cleBouton = QStringLiteral("email_envoyer_test"),
        .glyphe = glyphes::enveloppe,
    });
    ChampFormulaire *champ = m_envoi->champ();
    champ->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    // Caps the error text at four lines of its own font: a line spacing of 16 pixels gives 64.
    champ->messageErreur()->setMaximumHeight(champ->messageErreur()->fontMetrics().lineSpacing() * 4);
    ajouterContenu(m_envoi);
    connect(m_envoi, &ChampEnvoi::demande, this, &CarteTestEmail::envoyer);
}

void CarteTestEmail::envoyer()
{
    const QString adresse = m_envoi->champ()->texte().trimmed();
    toolkit::WeakContainer c(m_conteneur);
    // The card can be destroyed while the request is awaited. The QPointer is then null and the
    // announcement is skipped.
    QPointer<CarteTestEmail> carte(this);
    m_envoi->envoyer([c, carte, adresse]() -> QCoro::Task<> {
        const std::shared_ptr<EmailRepository> depot = c->read(emailRepositoryProvider);
        const QString message = co_await depot->tester(adresse);
        if (carte)
            annoncer(carte, message, {.ton = TonAnnonce::succes});
    });
}
