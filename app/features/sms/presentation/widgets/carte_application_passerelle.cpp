/*
 * Shows the application offer as one replaceable view in a fixed column. The constructor
 * subscribes to the provider, and each value delivered goes through afficher, which builds a
 * progress bar, a line of text or the full release view and swaps it for the former one. Nothing
 * is updated in place, so pointers to widgets inside a view must not be kept beyond the next
 * value.
 */
#include "features/sms/presentation/widgets/carte_application_passerelle.h"

#include "core/glyphes.h"
#include "core/ui/boutons.h"
#include "core/ui/libelle.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "features/sms/data/sms_repository.h"
#include "features/sms/domain/textes_sms.h"
#include "features/sms/presentation/widgets/code_qr.h"

#include "toolkit/providers/provider_container.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Libelle *petitTexte(const QString &texte, RoleCouleur couleur = &CouleursBelvane::texteDoux)
{
    auto *l = new Libelle(texte, StyleTexte::bodySmall, couleur);
    l->setWordWrap(true);
    return l;
}

} // namespace

CarteApplicationPasserelle::CarteApplicationPasserelle(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
{
    m_colonne = new QVBoxLayout(this);
    m_colonne->setContentsMargins(0, 4, 0, 8);
    m_colonne->setSpacing(0);
    // Subscribed last, since afficher needs m_colonne: a value delivered during the call would
    // find the layout ready.
    m_suivi = conteneur.watch(applicationPasserelleProvider, this,
        [this](const toolkit::AsyncValue<OffreApplicationPasserelle> &offre) { afficher(offre); });
}

void CarteApplicationPasserelle::afficher(const toolkit::AsyncValue<OffreApplicationPasserelle> &offre)
{
    using Show = toolkit::AsyncValue<OffreApplicationPasserelle>::Show;
    QWidget *vue = nullptr;
    switch (offre.show()) {
    case Show::Loading: {
        auto *barre = new QProgressBar;
        barre->setObjectName(QStringLiteral("sms_application_chargement"));
        // An empty range turns the bar into a busy indicator, as no progress is known.
        barre->setRange(0, 0);
        barre->setTextVisible(false);
        barre->setFixedHeight(4);
        barre->setAccessibleName(QStringLiteral("Chargement"));
        vue = barre;
        break;
    }
    case Show::Error:
        vue = petitTexte(QStringLiteral("Impossible de vérifier la dernière version de Trivenhal."));
        break;
    case Show::Data: {
        const OffreApplicationPasserelle &valeur = offre.value();
        // An offer without a release is a normal answer, not an error: the back end's reason is
        // shown, or the fallback text if it gave none.
        vue = valeur.application
            ? release(*valeur.application)
            : petitTexte(valeur.indisponible.value_or(QStringLiteral("Téléchargement indisponible.")));
        break;
    }
    }
    // The old view is hidden at once because deleteLater acts only when the event loop runs;
    // otherwise both views would share the column for a moment. Each case above sets vue, so a new
    // Show value needs its own case.
    if (m_vue) {
        m_vue->hide();
        m_vue->deleteLater();
    }
    m_vue = vue;
    m_colonne->addWidget(vue);
}

QWidget *CarteApplicationPasserelle::release(const ApplicationPasserelle &application)
{
    auto *release = new QWidget;
    release->setObjectName(QStringLiteral("sms_application"));
    auto *colonne = new QVBoxLayout(release);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    if (application.miseAJour) {
        auto *bandeau = new BandeauMessage(textes_sms::miseAJour(application),
            {.ton = application.obligatoire ? TonBandeau::erreur : TonBandeau::info});
        bandeau->setObjectName(QStringLiteral("sms_application_mise_a_jour"));
        colonne->addWidget(bandeau);
        colonne->addSpacing(8);
    }
    auto *titre = new Libelle(textes_sms::titreApplication(application), StyleTexte::titleSmall);
    titre->setObjectName(QStringLiteral("sms_application_titre"));
    titre->setWordWrap(true);
    colonne->addWidget(titre);
    // Claimed only when the installed version is known: without it and without an update, neither
    // this line nor the banner appears.
    if (application.versionInstallee && !application.miseAJour) {
        colonne->addSpacing(4);
        colonne->addWidget(petitTexte(QStringLiteral("Le téléphone passerelle est à jour.")));
    }
    // Notes made only of white space count as none, so no bare heading appears.
    if (const QString notes = application.notes.trimmed(); !notes.isEmpty()) {
        Libelle *nouveautes = petitTexte(QStringLiteral("Nouveautés : ") + notes);
        nouveautes->setObjectName(QStringLiteral("sms_application_notes"));
        colonne->addSpacing(4);
        colonne->addWidget(nouveautes);
    }
    colonne->addSpacing(12);
    auto *consigne = new Libelle(QStringLiteral(
        "Depuis le téléphone passerelle, scannez ce QR code pour télécharger l'application :"));
    consigne->setWordWrap(true);
    colonne->addWidget(consigne);
    colonne->addSpacing(8);
    auto *code = new CodeQr(application.url);
    code->setObjectName(QStringLiteral("sms_application_qr"));
    colonne->addWidget(code, 0, Qt::AlignLeft);
    colonne->addSpacing(4);
    QPushButton *copier = boutons::texte(QStringLiteral("Copier le lien"), nullptr, glyphes::copier);
    copier->setObjectName(QStringLiteral("sms_application_copier"));
    // Copied because application refers to data of the current offer, which may be gone by the
    // time of the click.
    const QString url = application.url;
    connect(copier, &QPushButton::clicked, this, [this, url] {
        QGuiApplication::clipboard()->setText(url);
        // The two hours are fixed wording, not read from the record, so a change in the link's
        // lifetime has to be carried over here by hand.
        annoncer(this, QStringLiteral("Lien copié (valable 2 heures)."), {.ton = TonAnnonce::info});
    });
    colonne->addWidget(copier, 0, Qt::AlignLeft);
    return release;
}
