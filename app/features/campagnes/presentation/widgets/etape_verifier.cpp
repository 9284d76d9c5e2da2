/*
 * Shows the campaign as it stands before it is sent: the estimate, a summary card, the previews
 * and the test button. The summary is not edited here; actualiser rereads the whole of it from the
 * shared state whenever the channels, the target, the busy flag or the name change. The button is
 * only created and enabled here, and tester() hands it to the code that acts on it.
 */
#include "features/campagnes/presentation/widgets/etape_verifier.h"

#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/boutons.h"
#include "core/ui/carte.h"
#include "core/ui/libelle.h"
#include "features/campagnes/domain/textes_assistant_campagne.h"
#include "features/campagnes/presentation/widgets/apercus_campagne.h"
#include "features/campagnes/presentation/widgets/etape_ciblage.h"
#include "features/campagnes/presentation/widgets/etat_assistant_campagne.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

EtapeVerifier::EtapeVerifier(toolkit::ProviderContainer &conteneur, EtatAssistantCampagne &etat, QWidget *parent)
    : QWidget(parent)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("campagne_etape_verifier"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(new EstimationCampagneVue(conteneur, etat, this));
    colonne->addSpacing(8);

    auto *resume = new Carte(this, true);
    resume->setObjectName(QStringLiteral("campagne_resume"));
    auto *grille = new QGridLayout(resume);
    grille->setContentsMargins(16, 16, 16, 16);
    grille->setHorizontalSpacing(0);
    grille->setVerticalSpacing(8);
    grille->setColumnMinimumWidth(0, 120);
    grille->setColumnStretch(1, 1);
    // Adds one caption and value row to the card and returns the value label, left empty for
    // actualiser to fill. The object name goes to the value, not to the caption.
    const auto ligne = [&](int rang, const QString &libelle, const QString &cle) {
        auto *etiquette = new Libelle(libelle, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, resume);
        grille->addWidget(etiquette, rang, 0, Qt::AlignTop);
        auto *valeur = new Libelle({}, StyleTexte::bodyMedium, nullptr, resume);
        valeur->setObjectName(cle);
        valeur->setWordWrap(true);
        grille->addWidget(valeur, rang, 1, Qt::AlignTop);
        return valeur;
    };
    m_nom = ligne(0, QStringLiteral("Campagne"), QStringLiteral("campagne_resume_nom"));
    m_canaux = ligne(1, QStringLiteral("Canaux"), QStringLiteral("campagne_resume_canaux"));
    m_ciblage = ligne(2, QStringLiteral("Clients visés"), QStringLiteral("campagne_resume_ciblage"));
    colonne->addWidget(resume);

    colonne->addSpacing(16);
    m_apercus = new ApercusCampagne(etat, false, this);
    colonne->addWidget(m_apercus);
    colonne->addSpacing(16);
    m_tester = boutons::contour(QStringLiteral("M'envoyer un test"), this, glyphes::flacon);
    m_tester->setObjectName(QStringLiteral("campagne_tester"));
    auto *rangee = new QHBoxLayout;
    rangee->addWidget(m_tester);
    rangee->addStretch(1);
    colonne->addLayout(rangee);
    colonne->addStretch(1);

    // All changes lead to the same full refresh, which is cheap and leaves no order between
    // signals to respect.
    connect(&etat, &EtatAssistantCampagne::canauxChanges, this, &EtapeVerifier::actualiser);
    connect(&etat, &EtatAssistantCampagne::ciblageChange, this, &EtapeVerifier::actualiser);
    connect(&etat, &EtatAssistantCampagne::occupeChange, this, &EtapeVerifier::actualiser);
    // The message step sets this editor, so it must be built before this one: without it no
    // connection is made, and later typing would not reach the summary.
    if (etat.nom)
        connect(etat.nom, &QLineEdit::textChanged, this, &EtapeVerifier::actualiser);
    actualiser();
}

void EtapeVerifier::actualiser()
{
    // The pointer may be null, which is treated like a blank name: both show a dash. "  Été  " is
    // shown as "Été".
    const QString nom = m_etat.nom ? m_etat.nom->text().trimmed() : QString();
    m_nom->setText(nom.isEmpty() ? QStringLiteral("—") : nom);
    m_canaux->setText(textes_assistant::canaux(m_etat.email(), m_etat.sms()));
    m_ciblage->setText(textes_assistant::ciblage(m_etat.ciblage(), m_etat.prestationsOffertes()));
    m_apercus->setVisible(m_etat.email() || m_etat.sms());
    // A test needs at least one channel and no work in progress, so turning both channels off
    // disables the button even when the state is idle.
    m_tester->setEnabled(!m_etat.occupe() && (m_etat.email() || m_etat.sms()));
}
