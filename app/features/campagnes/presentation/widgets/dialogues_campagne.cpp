/*
 * Asks the user, in two modal dialogs, where to send a campaign's test and when to send the
 * campaign itself. Each function is a coroutine that builds an overlay, opens it, then waits for
 * its result: a button closes the overlay with a typed answer or rejects it, and the coroutine
 * turns that into an optional. The send dialog also keeps a shared Programmation, which the date
 * and time pickers update and the confirm button reads. As the pickers are awaited too, the dialog
 * can be gone when they answer.
 */
#include "features/campagnes/presentation/widgets/dialogues_campagne.h"

#include "core/glyphes.h"
#include "core/locale_francaise.h"
#include "core/theme.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/ui/libelle.h"
#include "core/ui/selecteur_date.h"
#include "core/ui/selecteur_heure.h"
#include "core/ui/surcouche_modale.h"
#include "features/campagnes/domain/textes_assistant_campagne.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/local_time.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Libelle *titreDialogue(const QString &texte, QWidget *parent)
{
    auto *titre = new Libelle(texte, StyleTexte::titreDialogue, &CouleursBelvane::textePrincipal, parent);
    titre->setWordWrap(true);
    return titre;
}

// Trims the text, and makes a blank one count as not given: spaces alone give none, and an address
// typed with a trailing space loses it.
std::optional<QString> texteOuRien(const QString &texte)
{
    const QString t = texte.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// The scheduling part of the send dialog: the day and time chosen, the instant they make (none for
// a time the clocks skip that day), and what shows them.
struct Programmation {
    QDate jour;
    QTime heure;
    std::optional<QDateTime> le;
    // These pointers do not own the widgets and turn null when they are destroyed. A picker still
    // waiting can therefore hold the shared structure after the dialog has closed, and test what
    // is left of it.
    QPointer<Libelle> libelle;
    QPointer<Libelle> erreur;
    QPointer<QWidget> dialogue;

    void choisir(const QDate &j, const QTime &h)
    {
        jour = j;
        // Seconds are dropped, so the instant falls on the whole minute that the label shows.
        heure = QTime(h.hour(), h.minute());
        // When the clocks jump from 02:00 to 03:00, a choice of 02:30 leaves le empty: the label
        // still reads 02:30, the error shows, and the confirm button refuses to schedule it. A
        // later valid choice fills le and hides the error.
        le = toolkit::localInstant(jour, heure);
        // A time that makes no instant still shows as chosen, its message under it.
        const QString texte = le ? textes_assistant::dateEnvoi(*le)
                                 : localeFrancaise().toString(jour, QStringLiteral("dddd d MMMM 'à' "))
                + heure.toString(QStringLiteral("HH:mm"));
        if (libelle)
            libelle->setText(texte);
        if (erreur) {
            erreur->setText(le ? QString() : Formulaire::heureInexistante());
            erreur->setVisible(!le);
        }
    }
};

// Asks for the day, then the time, and applies both together at the end: cancelling the time
// picker also drops the day just picked, and the former choice stays whole. The days offered run
// from the local day of maintenant to 365 days later. The parameters are taken by value because
// they must last in the coroutine while the pickers are open.
QCoro::Task<> choisirLe(std::shared_ptr<Programmation> programmation, QDateTime maintenant)
{
    const QDate premiere = toolkit::localDay(maintenant);
    const QDate derniere = premiere.addDays(365);
    const QDate initiale = programmation->jour;
    QWidget *dialogue = programmation->dialogue;
    const std::optional<QDate> jour = co_await choisirDate(dialogue, initiale, premiere, derniere);
    // The dialog may have been destroyed during the wait, so its pointer is tested after each
    // picker and read again before it serves as the parent of the next one.
    if (!jour || !programmation->dialogue)
        co_return;
    const QTime heureInitiale = programmation->heure;
    dialogue = programmation->dialogue;
    const std::optional<QTime> heure = co_await choisirHeure(dialogue, heureInitiale);
    if (!heure || !programmation->dialogue)
        co_return;
    programmation->choisir(*jour, *heure);
}

} // namespace

QCoro::Task<std::optional<DemandeTestCampagne>> demanderTestCampagne(
    QWidget *contexte, std::optional<QString> email, std::optional<QString> telephone)
{
    if (!contexte)
        co_return std::nullopt;
    auto *surcouche = new SurcoucheModale(contexte, SurcoucheModale::Forme::dialogue);
    QWidget *carte = surcouche->carte();
    carte->setObjectName(QStringLiteral("campagne_test_dialogue"));
    QVBoxLayout *colonne = surcouche->disposition();
    colonne->addWidget(titreDialogue(QStringLiteral("M'envoyer un test"), carte));
    colonne->addSpacing(16);
    auto *explication = new Libelle(QStringLiteral("La campagne vous est envoyée tout de suite, avec votre prénom."),
        StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, carte);
    explication->setWordWrap(true);
    colonne->addWidget(explication);
    colonne->addSpacing(16);
    auto *champEmail
        = new ChampFormulaire(QStringLiteral("campagne_test_email"), QStringLiteral("Email (facultatif)"), carte);
    champEmail->setIcone(glyphes::enveloppe);
    champEmail->saisie()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    champEmail->setTexte(email.value_or(QString()));
    colonne->addWidget(champEmail);
    colonne->addSpacing(12);
    auto *champTelephone
        = new ChampFormulaire(QStringLiteral("campagne_test_telephone"), QStringLiteral("Mobile (facultatif)"), carte);
    champTelephone->setIcone(glyphes::telephone);
    champTelephone->saisie()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    champTelephone->setTexte(telephone.value_or(QString()));
    colonne->addWidget(champTelephone);
    colonne->addSpacing(24);

    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    rangee->addStretch(1);
    auto *annuler = boutons::texte(QStringLiteral("Annuler"), carte);
    annuler->setObjectName(QStringLiteral("campagne_test_annuler"));
    auto *envoyer = boutons::plein(QStringLiteral("Envoyer le test"), carte);
    envoyer->setObjectName(QStringLiteral("campagne_test_envoyer"));
    rangee->addWidget(annuler);
    rangee->addWidget(envoyer);
    colonne->addLayout(rangee);
    surcouche->setLargeur(400 + 48);

    QObject::connect(annuler, &QPushButton::clicked, surcouche, [surcouche] { surcouche->rejeter(); });
    QObject::connect(envoyer, &QPushButton::clicked, surcouche, [surcouche, champEmail, champTelephone] {
        // The answer is closed with this exact type, the one std::any_cast looks for below;
        // another type would read as a cancellation.
        DemandeTestCampagne demande{texteOuRien(champEmail->texte()), texteOuRien(champTelephone->texte())};
        // Both blank: nothing to send to, the dialog stays.
        if (demande.email || demande.telephone)
            surcouche->fermer(demande);
    });
    // The keyboard's action key goes through the send button's click, so it meets the same check
    // on blank fields.
    for (ChampFormulaire *champ : {champEmail, champTelephone})
        QObject::connect(champ, &ChampFormulaire::actionClavier, envoyer, &QPushButton::click);
    surcouche->ouvrir();

    const std::optional<std::any> reponse = co_await surcouche->resultat();
    // The pointer form of any_cast gives null on another type instead of throwing, so a rejected
    // dialog and an unexpected answer both end as none.
    const auto *demande = reponse ? std::any_cast<DemandeTestCampagne>(&*reponse) : nullptr;
    co_return demande ? std::optional(*demande) : std::nullopt;
}

QCoro::Task<std::optional<ChoixEnvoiCampagne>> demanderEnvoiCampagne(
    QWidget *contexte, std::optional<EstimationCampagne> estimation, QDateTime maintenant)
{
    if (!contexte)
        co_return std::nullopt;
    auto *surcouche = new SurcoucheModale(contexte, SurcoucheModale::Forme::dialogue);
    QWidget *carte = surcouche->carte();
    carte->setObjectName(QStringLiteral("campagne_envoi_dialogue"));
    QVBoxLayout *colonne = surcouche->disposition();
    colonne->addWidget(titreDialogue(QStringLiteral("Envoyer la campagne ?"), carte));
    colonne->addSpacing(16);
    auto *phrase = new Libelle(
        textes_assistant::phraseEnvoi(estimation), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, carte);
    phrase->setObjectName(QStringLiteral("campagne_envoi_phrase"));
    phrase->setWordWrap(true);
    colonne->addWidget(phrase);
    colonne->addSpacing(12);

    // Shared between the buttons' handlers and any picker still running, so it lives as long as
    // the last of them. Its widget pointers are weak, so it does not keep the dialog alive in
    // return.
    auto programmation = std::make_shared<Programmation>();
    programmation->dialogue = carte;
    auto *groupe = new QButtonGroup(carte);
    auto *maintenantBouton = new QRadioButton(QStringLiteral("Maintenant"), carte);
    maintenantBouton->setObjectName(QStringLiteral("campagne_envoi_maintenant"));
    // Checked before the toggled handler is connected, so the picker button's disabled state and
    // the confirm button's text are set by hand to match this choice.
    maintenantBouton->setChecked(true);
    auto *programmeBouton = new QRadioButton(QStringLiteral("Programmer"), carte);
    programmeBouton->setObjectName(QStringLiteral("campagne_envoi_programme"));
    groupe->addButton(maintenantBouton);
    groupe->addButton(programmeBouton);
    colonne->addWidget(maintenantBouton, 0, Qt::AlignLeft);
    colonne->addWidget(programmeBouton, 0, Qt::AlignLeft);
    auto *rangeeDate = new QHBoxLayout;
    rangeeDate->setContentsMargins(32, 0, 0, 0);
    rangeeDate->setSpacing(8);
    auto *date = new Libelle({}, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, carte);
    date->setObjectName(QStringLiteral("campagne_envoi_date"));
    programmation->libelle = date;
    rangeeDate->addWidget(date, 1);
    QToolButton *choisir = boutons::icone(glyphes::calendrier, QStringLiteral("Choisir la date"), carte);
    choisir->setObjectName(QStringLiteral("campagne_envoi_choisir_date"));
    choisir->setEnabled(false);
    rangeeDate->addWidget(choisir);
    colonne->addLayout(rangeeDate);
    auto *erreur = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur, carte);
    erreur->setObjectName(QStringLiteral("campagne_envoi_date_erreur"));
    erreur->setWordWrap(true);
    erreur->setContentsMargins(32, 0, 0, 0);
    programmation->erreur = erreur;
    colonne->addWidget(erreur);
    const QDateTime propose = toolkit::localTime(textes_assistant::envoiPropose(maintenant));
    // This has to follow the assignment of libelle and erreur, or the proposed time would be
    // stored without being shown. It also hides the empty error label when the proposal makes a
    // real instant.
    programmation->choisir(propose.date(), propose.time());
    colonne->addSpacing(24);

    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    rangee->addStretch(1);
    auto *retour = boutons::texte(QStringLiteral("Retour"), carte);
    retour->setObjectName(QStringLiteral("campagne_envoi_retour"));
    auto *confirmer = boutons::plein(QStringLiteral("Envoyer maintenant"), carte);
    confirmer->setObjectName(QStringLiteral("campagne_confirmer_envoi"));
    rangee->addWidget(retour);
    rangee->addWidget(confirmer);
    colonne->addLayout(rangee);
    surcouche->setLargeur(420 + 48);

    // The two buttons exclude each other, so choosing "Maintenant" unchecks this one and fires
    // toggled as well: one connection covers both directions.
    QObject::connect(programmeBouton, &QRadioButton::toggled, carte, [programmeBouton, choisir, confirmer] {
        const bool programme = programmeBouton->isChecked();
        choisir->setEnabled(programme);
        confirmer->setText(programme ? QStringLiteral("Programmer") : QStringLiteral("Envoyer maintenant"));
    });
    QObject::connect(choisir, &QToolButton::clicked, carte,
        [programmation, maintenant] {
            // The lambda is not a coroutine itself: it passes its captures to choisirLe(), which
            // keeps its own copies, so nothing depends on the lambda's life once the pickers are
            // open.
            toolkit::launch([programmation, maintenant] { return choisirLe(programmation, maintenant); });
        });
    QObject::connect(retour, &QPushButton::clicked, surcouche, [surcouche] { surcouche->rejeter(); });
    QObject::connect(
        confirmer, &QPushButton::clicked, surcouche, [surcouche, programmeBouton, programmation] {
            // A time that does not exist that day is refused: its message stays under it.
            if (programmeBouton->isChecked() && !programmation->le)
                return;
            // The stored instant counts only while "Programmer" is checked. With "Maintenant" the
            // answer carries none, even after a date was picked, and an impossible time does not
            // block the sending.
            surcouche->fermer(
                ChoixEnvoiCampagne{programmeBouton->isChecked() ? programmation->le : std::nullopt});
        });
    surcouche->ouvrir();

    const std::optional<std::any> reponse = co_await surcouche->resultat();
    const auto *choix = reponse ? std::any_cast<ChoixEnvoiCampagne>(&*reponse) : nullptr;
    // Two levels of none must stay apart: no ChoixEnvoiCampagne means that the user went back,
    // while a choice whose le is empty means send at once.
    co_return choix ? std::optional(*choix) : std::nullopt;
}
