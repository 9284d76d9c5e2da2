/*
 * Stacks the page's bar above an asynchronous view of the settings. At each value the view's
 * builder returns one of three widgets: the form already on screen, a marked waiting widget while
 * the settings are being read again, or a new form. Once built, the form owns the user's edits,
 * which is why a later value must not rebuild it.
 */
#include "features/messages/presentation/messages_page.h"

#include "core/navigation/barre_page.h"
#include "core/ui/centrage.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/vue_asynchrone.h"
#include "core/ui/zone_defilement.h"
#include "features/messages/data/messages_repository.h"
#include "features/messages/presentation/widgets/formulaire_messages.h"

#include "toolkit/providers/provider_container.h"

#include <QVBoxLayout>

namespace {

constexpr int kLargeurMax = 760;
// Name of the dynamic property that tells the builder's own waiting widget from a real form.
constexpr char kAttente[] = "belvane_attente_reglages";

QWidget *chargement()
{
    auto *attente = new QWidget;
    auto *centre = new QVBoxLayout(attente);
    centre->addWidget(new IndicateurCirculaire(36), 0, Qt::AlignCenter);
    return attente;
}

} // namespace

MessagesPage::MessagesPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("messages_page"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(
        new BarrePage(conteneur, QStringLiteral("Messages aux clients"), QStringLiteral("/reglages"), this));

    // The builder runs again long after the constructor, so it captures this weak handle instead
    // of the reference it was given.
    toolkit::WeakContainer c(conteneur);
    auto *vue = new VueAsynchrone<toolkit::AsyncProvider<ReglagesMessages>>(
        conteneur, reglagesMessagesProvider,
        [c](const ReglagesMessages &reglages, QWidget *precedent) -> QWidget * {
            // A new value (after a save) leaves the form as the user has it.
            if (precedent && !precedent->property(kAttente).toBool())
                return precedent;
            // Opened while the settings read again (just after a save, say): the form is built
            // from the fresh value, never from the one being replaced, which a save would write back.
            if (c->read(reglagesMessagesProvider).isLoading()) {
                // The mark lets the next call get past the first test: the previous widget is then
                // not null, but its property is true, so it is replaced by the form. Without the
                // mark the circle would be taken for a form and stay for good.
                QWidget *attente = chargement();
                attente->setProperty(kAttente, true);
                return attente;
            }
            auto *contenu = new QWidget;
            auto *colonne = new QVBoxLayout(contenu);
            colonne->setContentsMargins(0, 0, 0, 0);
            colonne->addLayout(centrer(new FormulaireMessages(*c, reglages), kLargeurMax));
            // Takes up the spare height, so a form shorter than the window stays at the top.
            colonne->addStretch(1);
            auto *zone = new ZoneDefilement(contenu);
            zone->setAccessibleName(QStringLiteral("Messages aux clients"));
            return zone;
        },
        VueAsynchroneBase::Options{
            .messageErreur = QStringLiteral("Impossible de charger les réglages."),
            .garderDerniereValeur = true,
            .chargement = chargement,
        },
        this);
    disposition->addWidget(vue, 1);
}
