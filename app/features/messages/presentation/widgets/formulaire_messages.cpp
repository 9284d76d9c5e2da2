/*
 * Edits a private copy of the settings, m_reglages, and saves it whole. The switch, the hour
 * buttons and the channel chips write into that copy, and actualiser() shows it again; the texts
 * stay in the cards until enregistrer() collects them. A save hides the old messages and runs
 * through m_formulaire, then either places the messages of the refusal or adopts the settings that
 * come back.
 */
#include "features/messages/presentation/widgets/formulaire_messages.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/carte.h"
#include "core/ui/formulaire.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"
#include "core/ui/selecteur_heure.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/carte_section.h"
#include "features/auth/data/session_controleur.h"
#include "features/messages/data/messages_repository.h"
#include "features/messages/presentation/widgets/carte_type_message.h"
#include "features/messages/presentation/widgets/journal_messages.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The one hour setting whose message has a place of its own, under the hours; both the placing and
// the choice of what goes to the banner rely on this key.
const QString cleSmsFin = QStringLiteral("sms_fin");

// "18:00" -> "18 h 00".
QString heureAffichee(const QString &heure)
{
    QString texte = heure;
    const qsizetype deuxPoints = texte.indexOf(QLatin1Char(':'));
    // Only the first colon is replaced, and a text without one is returned as it is.
    if (deuxPoints >= 0)
        texte.replace(deuxPoints, 1, QStringLiteral(" h "));
    return texte;
}

QFrame *separateur()
{
    auto *trait = new QFrame;
    trait->setFrameShape(QFrame::HLine);
    trait->setObjectName(QStringLiteral("separateur"));
    trait->setFixedHeight(1);
    return trait;
}

} // namespace

// The order of the steps counts: the first two cards create the switch, the warnings and the hour
// buttons, the message cards join m_cartes before the session is watched, and actualiser() runs
// last because it goes through all of them.
FormulaireMessages::FormulaireMessages(
    toolkit::ProviderContainer &conteneur, ReglagesMessages reglages, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_reglages(std::move(reglages))
{
    setObjectName(QStringLiteral("messages_formulaire"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(16, 8, 16, 32);
    colonne->setSpacing(12);

    m_formulaire = new Formulaire(this,
        Formulaire::Options{
            .refusParticulier =
                [this](const ApiException &refus) {
                    // Every refusal places the messages it names; a 422 says so in the banner,
                    // another refusal in its own words. What no field shows follows in the banner.
                    QHash<QString, QString> erreurs;
                    for (const auto &[cle, message] : refus.erreurs())
                        erreurs.insert(cle, message);
                    // Also clears the fields that this refusal does not name, since a missing key
                    // counts as no message.
                    placerErreurs(erreurs);
                    QStringList sansChamp;
                    for (const auto &[cle, message] : refus.erreurs()) {
                        // A key has its place if it is "sms_fin" or one of 4 kinds times 3 texts,
                        // so 12 paths such as "types.remerciement.sms_texte". A message under
                        // "sms_debut", for instance, matches none of them and is kept for the
                        // banner.
                        bool place = cle == cleSmsFin;
                        for (TypeMessage type : type_message::tous)
                            for (const char *champ : {"sujet", "email_texte", "sms_texte"})
                                place = place
                                    || cle
                                        == QStringLiteral("types.") + type_message::api(type)
                                            + QLatin1Char('.') + QLatin1String(champ);
                        // Several keys with the same message give a single line.
                        if (!place && !sansChamp.contains(message))
                            sansChamp.append(message);
                    }
                    // Only a 422 gets the extra lines, below the general request to correct; for
                    // another status the banner holds the refusal's own message alone.
                    QString bandeau = refus.statut() == 422 ? Formulaire::messageCorrection : refus.message();
                    if (refus.statut() == 422 && !sansChamp.isEmpty())
                        bandeau += QLatin1Char('\n') + sansChamp.join(QLatin1Char('\n'));
                    m_formulaire->setErreur(bandeau);
                    return true;
                },
        });

    colonne->addWidget(carteActivation());
    colonne->addWidget(carteHeures());
    for (TypeMessage type : type_message::tous) {
        auto *carte = new CarteTypeMessage(type, m_reglages.reglage(type), m_reglages.variables, this);
        // Copies the choice into m_reglages as well. Without this the next actualiser(), after a
        // change of hour for instance, would set the chips back to the old channels.
        connect(carte, &CarteTypeMessage::canauxModifies, this, [this, type](bool email, bool sms) {
            ReglageTypeMessage &r = m_reglages.reglage(type);
            r.email = email;
            r.sms = sms;
        });
        m_cartes.append(carte);
        colonne->addWidget(carte);
    }

    auto *bandeau = new BandeauMessage({}, {.erreur = true});
    bandeau->setObjectName(QStringLiteral("messages_erreur"));
    bandeau->hide();
    m_formulaire->setBandeau(bandeau);
    colonne->addWidget(bandeau);

    QPushButton *enregistrer = boutons::plein(QStringLiteral("Enregistrer"), this, glyphes::coche);
    enregistrer->setObjectName(QStringLiteral("messages_enregistrer"));
    enregistrer->setMinimumHeight(48);
    m_formulaire->setBoutonEnvoi(enregistrer);
    connect(enregistrer, &QPushButton::clicked, this, &FormulaireMessages::enregistrer);
    colonne->addWidget(enregistrer);

    colonne->addSpacing(12);
    colonne->addWidget(new JournalMessages(conteneur, this));

    // The previews quote the name of the institute, so they follow the session while the form is
    // open.
    m_session = conteneur.watch(sessionProvider, this, [this](const ValeurSession &session) {
        std::optional<QString> nom;
        // Three levels can be missing: the session's value, the user in it and the user's
        // institute. In each case the cards receive no name.
        if (const std::optional<Utilisateur> *u = session.valueOrNull(); u && *u && (*u)->institut)
            nom = (*u)->institut->nom;
        for (CarteTypeMessage *carte : std::as_const(m_cartes))
            carte->setNomInstitut(nom);
    });
    // The hour buttons were created without text and the two warnings without regard to the
    // settings; this first call settles both.
    actualiser();
}

// Creates the switch, its subtitle and the two warnings but leaves them unfilled: their state
// comes from actualiser(). The card has no parent until the constructor adds it to the column.
QWidget *FormulaireMessages::carteActivation()
{
    auto *carte = new Carte;
    auto *colonne = new QVBoxLayout(carte);
    const QMargins marge = carte->contentsMargins();
    colonne->setContentsMargins(16, 14 + marge.top(), 16, 14 + marge.bottom());
    colonne->setSpacing(12);

    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(16);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    const QString titre = QStringLiteral("Envoyer les messages automatiques");
    textes->addWidget(new Libelle(titre, StyleTexte::bodyLarge));
    m_sousTitreActif = new Libelle({}, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    m_sousTitreActif->setObjectName(QStringLiteral("messages_actif_sous_titre"));
    m_sousTitreActif->setWordWrap(true);
    textes->addWidget(m_sousTitreActif);
    ligne->addLayout(textes, 1);
    m_actif = new Interrupteur(carte);
    m_actif->setObjectName(QStringLiteral("messages_actif"));
    m_actif->setAccessibleName(titre);
    // Changes the local copy only; nothing is sent before the save. The call to actualiser()
    // brings the subtitle in line, and does not come back here because it blocks the switch's
    // signals.
    connect(m_actif, &QAbstractButton::toggled, this, [this](bool actif) {
        m_reglages.actif = actif;
        actualiser();
    });
    ligne->addWidget(m_actif, 0, Qt::AlignVCenter);
    colonne->addLayout(ligne);

    // Adds a banner to the card in the order of the calls and returns it, so that actualiser() can
    // show or hide it. Its button pushes the settings page of the channel on top of this one.
    const auto avertissement
        = [this, colonne](const QString &message, const QString &cle, const QString &chemin) {
              QPushButton *configurer = boutons::texte(QStringLiteral("Configurer"));
              configurer->setObjectName(cle);
              toolkit::WeakContainer c(m_conteneur);
              connect(configurer, &QPushButton::clicked, this,
                  [c, chemin] { c->read(routerProvider)->push(chemin); });
              auto *bandeau = new BandeauMessage(message, {.ton = TonBandeau::info, .action = configurer});
              colonne->addWidget(bandeau);
              return bandeau;
          };
    m_configurerSms
        = avertissement(QStringLiteral("Passerelle SMS non configurée : seuls les emails partent."),
            QStringLiteral("messages_configurer_sms"), QStringLiteral("/reglages/sms"));
    m_configurerEmail
        = avertissement(QStringLiteral("Envoi des emails non configuré : seuls les SMS partent."),
            QStringLiteral("messages_configurer_email"), QStringLiteral("/reglages/email"));
    return carte;
}

QWidget *FormulaireMessages::carteHeures()
{
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    // One line of the card. The pointer to member lets a single loop and a single slot serve all
    // five hours, and a null label stands for a separator.
    struct Rangee {
        const char *libelle;
        const char *suffixe;
        QString ReglagesMessages::*champ;
    };
    const Rangee rangees[] = {
        {"Rappel la veille", "rappel_veille", &ReglagesMessages::heureRappelVeille},
        {"Rappel le jour même", "rappel_jour", &ReglagesMessages::heureRappelJour},
        {"Remerciement, le lendemain", "remerciement", &ReglagesMessages::heureRemerciement},
        {nullptr, nullptr, nullptr},
        {"SMS envoyés à partir de", "sms_debut", &ReglagesMessages::smsDebut},
        {"SMS envoyés jusqu'à", "sms_fin", &ReglagesMessages::smsFin},
    };
    for (const Rangee &r : rangees) {
        // Has to come before the other uses of the row, whose pointers are all null here.
        if (!r.libelle) {
            colonne->addWidget(separateur());
            continue;
        }
        auto *ligne = new QHBoxLayout;
        ligne->setSpacing(12);
        // The labels hold accented letters and need decoding as UTF-8, while the suffixes are
        // plain ASCII.
        const QString libelle = QString::fromUtf8(r.libelle);
        ligne->addWidget(new Libelle(libelle, StyleTexte::bodyLarge), 1);
        QPushButton *bouton = boutons::contour({}, nullptr, glyphes::horloge);
        bouton->setObjectName(QStringLiteral("messages_heure_") + QLatin1String(r.suffixe));
        // Not only for screen readers: actualiser() reads this description back to compose the
        // button's name.
        bouton->setAccessibleDescription(libelle);
        // The slot needs a copy, because r refers to an array that is gone once this method
        // returns.
        const auto champ = r.champ;
        connect(bouton, &QPushButton::clicked, this, [this, champ] { choisirHeure(champ); });
        ligne->addWidget(bouton);
        colonne->addLayout(ligne);
        // Ties the button to its field, so that actualiser() can refresh its text.
        m_heures.append({r.champ, bouton});
    }
    m_erreurHeures = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur);
    m_erreurHeures->setObjectName(QStringLiteral("messages_heures_erreur"));
    m_erreurHeures->setWordWrap(true);
    m_erreurHeures->hide();
    colonne->addWidget(m_erreurHeures);
    auto *note
        = new Libelle(QStringLiteral("Une confirmation prise le soir part par email tout de suite, et par "
                                     "SMS à l'ouverture de la plage. Un rappel est sauté si le rendez-vous "
                                     "est pris le jour même du rappel."),
            StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    note->setWordWrap(true);
    colonne->addWidget(note);
    auto *carte = new CarteSection(QStringLiteral("Heures d'envoi"), contenu);
    carte->setObjectName(QStringLiteral("messages_heures"));
    return carte;
}

// Starts the picker at the stored hour: "18:00" splits into 18 and 0. A missing part counts as 0,
// so "18" would start at 18:00 and an empty text at 00:00.
void FormulaireMessages::choisirHeure(QString ReglagesMessages::*champ)
{
    const QStringList parties = (m_reglages.*champ).split(QLatin1Char(':'));
    const QTime initiale(parties.value(0).toInt(), parties.value(1).toInt());
    toolkit::launch(this, [champ, initiale](QPointer<FormulaireMessages> moi) -> QCoro::Task<> {
        // The leading colons select the free function; without them the name would resolve to this
        // method.
        const std::optional<QTime> choisie = co_await ::choisirHeure(moi, initiale);
        // The form can be destroyed while the picker is open, so the guarded pointer is tested
        // before any use. A picker closed without a choice leaves the hour as it was.
        if (!moi || !choisie)
            co_return;
        moi->m_reglages.*champ = choisie->toString(QStringLiteral("HH:mm"));
        moi->actualiser();
    });
}

// Shows m_reglages in the widgets, apart from the texts of the cards, so it can run in the middle
// of typing without losing a word. Call it after each change to the copy that does not come from a
// channel chip.
void FormulaireMessages::actualiser()
{
    const ReglagesMessages &r = m_reglages;
    {
        // Without the blocker, a new value would emit toggled, whose slot writes the copy and
        // calls this method again.
        const QSignalBlocker bloc(m_actif);
        m_actif->setChecked(r.actif);
    }
    // The switch changes only actif, while actifDepuis comes with the loaded or saved settings.
    // Switched on with no such date, the form announces an activation that takes effect with the
    // save.
    if (!r.actif)
        m_sousTitreActif->setText(QStringLiteral("Désactivés : aucun message ne part."));
    else if (!r.actifDepuis)
        m_sousTitreActif->setText(QStringLiteral(
            "Actifs après enregistrement : seuls les rendez-vous pris ensuite seront confirmés."));
    else
        m_sousTitreActif->setText(QStringLiteral("Actifs depuis le ") + formaterDate(*r.actifDepuis)
            + QStringLiteral(" à ") + r.actifDepuis->toLocalTime().toString(QStringLiteral("HH:mm"))
            + QLatin1Char('.'));
    m_configurerSms->setVisible(!r.smsConfigure);
    m_configurerEmail->setVisible(!r.emailConfigure);
    for (const auto &[champ, bouton] : std::as_const(m_heures)) {
        bouton->setText(heureAffichee(r.*champ));
        // Uses the text set just before, so the order counts: the name becomes, for example,
        // "Rappel la veille : 18 h 00".
        bouton->setAccessibleName(bouton->accessibleDescription() + QStringLiteral(" : ") + bouton->text());
    }
    for (CarteTypeMessage *carte : std::as_const(m_cartes)) {
        const ReglageTypeMessage &t = r.reglage(carte->type());
        // Emits nothing, so the copy is not written back while it is being read.
        carte->setCanaux(t.email, t.sms);
    }
}

// Each call replaces the whole set of messages: an empty map hides the one under the hours and
// clears all the cards. Every card receives the full map and picks the paths of its own kind.
void FormulaireMessages::placerErreurs(const QHash<QString, QString> &erreurs)
{
    const auto sous = erreurs.constFind(cleSmsFin);
    m_erreurHeures->setText(sous == erreurs.cend() ? QString() : *sous);
    m_erreurHeures->setVisible(sous != erreurs.cend());
    for (CarteTypeMessage *carte : std::as_const(m_cartes))
        carte->setErreurs(erreurs);
}

void FormulaireMessages::enregistrer()
{
    // A click during a save stops here, before the messages are hidden and a second request is
    // prepared.
    if (m_formulaire->occupe())
        return;
    // The texts as typed, untrimmed; what is typed after this point is not part of the save.
    ReglagesMessages envoi = m_reglages;
    // Works on the copy to be sent, so m_reglages keeps its earlier texts until the save succeeds.
    for (CarteTypeMessage *carte : std::as_const(m_cartes))
        envoi.reglage(carte->type()) = carte->reglage();
    // Messages of an earlier refusal vanish as the save starts; placerErreurs() decides on their
    // return once the outcome is known.
    m_erreurHeures->hide();
    for (CarteTypeMessage *carte : std::as_const(m_cartes))
        carte->effacerMessages();
    // The save may outlast the form, so the task holds a weak handle, a guarded pointer and its
    // own copy of the settings, and never this.
    toolkit::WeakContainer c(m_conteneur);
    QPointer<FormulaireMessages> moi(this);
    m_formulaire->soumettre([c, moi, envoi]() -> QCoro::Task<> {
        // The shared pointer keeps the repository alive while the request is suspended.
        const std::shared_ptr<MessagesRepository> depot = c->read(messagesRepositoryProvider);
        ReglagesMessages enregistres;
        // Both branches throw again, so m_formulaire still learns of the failure. An ApiException
        // passes without clearing anything here, because refusParticulier places its messages.
        try {
            enregistres = co_await depot->enregistrer(envoi);
        } catch (const ApiException &) {
            throw;
        } catch (...) {
            // Nothing to place: the cards lose the messages of an earlier refusal.
            if (moi)
                moi->placerErreurs({});
            throw;
        }
        // The hub's pill follows; the open form keeps its own copy.
        c->invalidate(reglagesMessagesProvider);
        // Tested only after the provider is invalidated, so the settings are read again elsewhere
        // even if the form was closed during the save.
        if (!moi)
            co_return;
        // The copy is replaced before actualiser() reads it, so the subtitle can show the
        // activation date returned by the save. The empty map then folds the cards that a previous
        // refusal had opened.
        moi->m_reglages = std::move(enregistres);
        moi->placerErreurs({});
        moi->actualiser();
        annoncer(moi, QStringLiteral("Réglages enregistrés"), {.ton = TonAnnonce::succes});
    });
}
