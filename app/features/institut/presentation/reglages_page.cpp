/*
 * Builds the settings hub: rows that open the other settings pages, the institute's code to copy,
 * the theme choice and the keyboard shortcuts. The constructor first makes the widgets, then
 * subscribes to the session, the theme and the configuration of each integration; the callbacks
 * write into widgets kept as members, so that order matters. The SMS row joins two sources, the
 * gateway's configuration and the phone's state, through suivrePasserelle and actualiserSms. The
 * width of the window decides whether the shortcuts show.
 */
#include "features/institut/presentation/reglages_page.h"

#include "core/glyphes.h"
#include "core/navigation/barre_page.h"
#include "core/preferences.h"
#include "core/raccourcis/aide_raccourcis.h"
#include "core/routeur.h"
#include "core/ui/boutons.h"
#include "core/ui/boutons_segmentes.h"
#include "core/ui/carte.h"
#include "core/ui/centrage.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/titre_section.h"
#include "core/widgets/touche.h"
#include "features/auth/data/session_controleur.h"
#include "features/email/data/email_repository.h"
#include "features/institut/data/institut_repository.h"
#include "features/institut/domain/etats_reglages.h"
#include "features/institut/presentation/widgets/ligne_reglage.h"
#include "features/messages/data/messages_repository.h"
#include "features/sms/data/sms_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kLargeurMax = 720;

// A card whose rows are separated by indented rules.
Carte *carteLignes(const QList<QWidget *> &lignes)
{
    auto *carte = new Carte(nullptr, true);
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(0, 4, 0, 4);
    colonne->setSpacing(0);
    // The card adds no rule of its own: the caller puts the separators in the list, between the
    // rows. Adding a row to the layout also makes the card its parent.
    for (QWidget *ligne : lignes)
        colonne->addWidget(ligne);
    return carte;
}

} // namespace

ReglagesPage::ReglagesPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("reglages_page"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    // The pages under the hub pass "/reglages" here; the hub itself passes nothing.
    disposition->addWidget(new BarrePage(conteneur, QStringLiteral("Réglages"), {}, this));

    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(16, 0, 16, 24);
    colonne->setSpacing(0);

    auto *entreprise = entree(QStringLiteral("reglages_entreprise"), glyphes::boutique,
        QStringLiteral("Informations de l'entreprise"), QStringLiteral("Nom, coordonnées, adresse, SIRET"),
        QStringLiteral("/reglages/entreprise"));
    auto *personnel = entree(QStringLiteral("reglages_personnel"), glyphes::groupe,
        QStringLiteral("Personnel"), QStringLiteral("Activer les nouveaux comptes, gérer les rôles"),
        QStringLiteral("/reglages/personnel"));
    // Kept as a member so that it can be hidden with the code's row; otherwise a rule would be
    // left under the last visible row.
    m_separateurCode = new SeparateurLignes;
    m_ligneCode = ligneCode();
    colonne->addWidget(new TitreSection(QStringLiteral("Institut")));
    colonne->addWidget(
        carteLignes({entreprise, new SeparateurLignes, personnel, m_separateurCode, m_ligneCode}));

    // Kept as a member, unlike the two rows above that only navigate, because a subscription below
    // updates its state.
    m_calcom = entree(QStringLiteral("reglages_calcom"), glyphes::calendrierCoche,
        QStringLiteral("Réservation en ligne (Cal.com)"),
        QStringLiteral("Import automatique des réservations dans l'agenda"),
        QStringLiteral("/reglages/calcom"));
    colonne->addWidget(new TitreSection(QStringLiteral("Réservations")));
    colonne->addWidget(carteLignes({m_calcom}));

    m_messages = entree(QStringLiteral("reglages_messages"), glyphes::conversations,
        QStringLiteral("Messages aux clients"),
        QStringLiteral("Confirmation, rappels et remerciement par email et SMS"),
        QStringLiteral("/reglages/messages"));
    m_email = entree(QStringLiteral("reglages_email"), glyphes::enveloppe, QStringLiteral("Envoi des emails"),
        QStringLiteral("Serveur de votre messagerie (Gmail, Outlook, hébergeur…) pour écrire aux clients"),
        QStringLiteral("/reglages/email"));
    m_sms
        = entree(QStringLiteral("reglages_sms"), glyphes::telephonePortable, QStringLiteral("Passerelle SMS"),
            QStringLiteral("Téléphone de l'institut qui envoie les SMS (Trivenhal)"),
            QStringLiteral("/reglages/sms"));
    colonne->addWidget(new TitreSection(QStringLiteral("Communication")));
    colonne->addWidget(carteLignes({m_messages, new SeparateurLignes, m_email, new SeparateurLignes, m_sms}));

    colonne->addWidget(new TitreSection(QStringLiteral("Application")));
    colonne->addWidget(carteApplication());
    colonne->addStretch(1);

    auto *contenu = new QWidget;
    auto *centre = new QVBoxLayout(contenu);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addLayout(centrer(corps, kLargeurMax));
    centre->addStretch(1);
    auto *zone = new ZoneDefilement(contenu);
    zone->setAccessibleName(QStringLiteral("Réglages"));
    disposition->addWidget(zone, 1);

    auto *largeur = new LargeurFenetre(this);
    connect(largeur, &LargeurFenetre::changee, this, &ReglagesPage::disposer);
    // The signal tells of later changes only, so the present width is applied once by hand.
    disposer(largeur->largeur());

    // Subscribing comes last: the callbacks use m_titreCode, m_theme and the rows, which must all
    // exist even if one is called at once. The subscriptions are kept in m_suivis so that they
    // last beyond the constructor.
    toolkit::WeakContainer c(m_conteneur);
    m_suivis.push_back(c->watch(sessionProvider, this, [this](const ValeurSession &session) {
        // There are three levels to go through: the session may have no value, the value may hold
        // no user, and the user may have no institute. If one is missing, the code stays absent
        // and its row is hidden with the separator.
        const std::optional<Utilisateur> *utilisateur = session.valueOrNull();
        std::optional<QString> code;
        if (utilisateur && *utilisateur && (*utilisateur)->institut)
            code = (*utilisateur)->institut->code;
        m_code = code.value_or(QString());
        m_titreCode->setText(QStringLiteral("Code de l'institut : ") + m_code);
        m_separateurCode->setVisible(code.has_value());
        m_ligneCode->setVisible(code.has_value());
    }));
    // This is the way from the preference to the buttons; the handler in carteApplication is the
    // way back.
    m_suivis.push_back(c->watch(modeThemeProvider, this,
        [this](ModeTheme mode) { m_theme->setValeur(PreferenceModeTheme::nom(mode)); }));
    // The whole AsyncValue is passed on, not just its value, so that the row's state can also
    // depend on a load under way or failed. The messages and email rows below work alike.
    m_suivis.push_back(c->watch(
        configurationCalcomProvider, this, [this](const toolkit::AsyncValue<ConfigurationCalcom> &v) {
            m_calcom->setEtat(etats_reglages::calcom(v));
        }));
    m_suivis.push_back(
        c->watch(reglagesMessagesProvider, this, [this](const toolkit::AsyncValue<ReglagesMessages> &v) {
            m_messages->setEtat(etats_reglages::messages(v));
        }));
    m_suivis.push_back(
        c->watch(configurationEmailProvider, this, [this](const toolkit::AsyncValue<ConfigurationEmail> &v) {
            m_email->setEtat(etats_reglages::email(v));
        }));
    // The gateway has its own method because a second provider has to be followed or dropped
    // according to this value.
    m_suivis.push_back(c->watch(configurationPasserelleProvider, this,
        [this](const toolkit::AsyncValue<ConfigurationPasserelle> &v) { suivrePasserelle(v); }));
}

LigneReglage *ReglagesPage::entree(
    const QString &cle, char32_t glyphe, const QString &titre, const QString &detail, const QString &chemin)
{
    auto *ligne = new LigneReglage(cle, glyphe, titre, detail);
    toolkit::WeakContainer c(m_conteneur);
    // Pushing keeps the hub under the opened page, so that the page can be popped back to it. The
    // path is captured by copy, since the parameter is a reference that no longer holds when the
    // click comes.
    connect(ligne, &QAbstractButton::clicked, this, [c, chemin] { c->read(routerProvider)->push(chemin); });
    return ligne;
}

// Sets m_titreCode but leaves it empty: the session's callback in the constructor writes the text
// and decides whether the row shows.
QWidget *ReglagesPage::ligneCode()
{
    auto *ligne = new QWidget;
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(16, 12, 8, 12);
    rangee->setSpacing(16);
    rangee->addWidget(
        rondIcone(glyphes::cle, &CouleursBelvane::accentFond, &CouleursBelvane::accentTexte, ligne), 0,
        Qt::AlignVCenter);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    m_titreCode = new Libelle({}, StyleTexte::titleSmall, nullptr, ligne);
    m_titreCode->setObjectName(QStringLiteral("reglages_code_titre"));
    // Lets the user select the code in the title with the mouse, besides the copy button.
    m_titreCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textes->addWidget(m_titreCode);
    auto *aide
        = new Libelle(QStringLiteral("À donner à un nouveau membre du personnel pour créer son compte"),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, ligne);
    aide->setWordWrap(true);
    textes->addWidget(aide);
    rangee->addLayout(textes, 1);
    QToolButton *copier = boutons::icone(glyphes::copier, QStringLiteral("Copier le code"), ligne);
    copier->setObjectName(QStringLiteral("reglages_copier_code"));
    // m_code is read at the time of the click, so the latest code of the session is copied,
    // without the "Code de l'institut : " that precedes it in the title.
    connect(copier, &QToolButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_code);
        annoncer(this, QStringLiteral("Code copié"), {.ton = TonAnnonce::info});
    });
    rangee->addWidget(copier, 0, Qt::AlignVCenter);
    return ligne;
}

// Sets m_theme and m_raccourcis, so it must run before the theme's subscription and before the
// first call of disposer.
QWidget *ReglagesPage::carteApplication()
{
    auto *carte = new Carte(nullptr, true);
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(0, 16, 0, 4);
    colonne->setSpacing(0);

    auto *apparence = new QWidget;
    auto *haut = new QVBoxLayout(apparence);
    haut->setContentsMargins(16, 0, 16, 12);
    haut->setSpacing(12);
    haut->addWidget(new Libelle(QStringLiteral("Apparence sur cet appareil"), StyleTexte::titleSmall));
    m_theme = new BoutonsSegmentes(false, false);
    m_theme->setObjectName(QStringLiteral("reglages_theme"));
    // The value of each button is the name that PreferenceModeTheme::nom gives its mode. The
    // theme's subscription selects a button through the same function, so the two must not
    // diverge.
    m_theme->ajouter(PreferenceModeTheme::nom(ModeTheme::system), QStringLiteral("Système"),
        QStringLiteral("reglages_theme_systeme"), glyphes::themeSysteme);
    m_theme->ajouter(PreferenceModeTheme::nom(ModeTheme::light), QStringLiteral("Clair"),
        QStringLiteral("reglages_theme_clair"), glyphes::themeClair);
    m_theme->ajouter(PreferenceModeTheme::nom(ModeTheme::dark), QStringLiteral("Sombre"),
        QStringLiteral("reglages_theme_sombre"), glyphes::themeSombre);
    toolkit::WeakContainer c(m_conteneur);
    connect(m_theme, &BoutonsSegmentes::change, this, [this, c] {
        // The buttons deal in names and the preference in modes, so the name is looked up:
        // choosing "Sombre" gives the name of ModeTheme::dark, whose entry supplies the mode to
        // store. A name without an entry changes nothing.
        for (const auto &[mode, nom] : ChoixModeTheme::valeurs())
            if (nom == m_theme->valeur()) {
                auto preference = c->notifier(modeThemeProvider);
                // The notifier and the mode are copied into the task, which thus refers to nothing
                // local once this handler has returned.
                toolkit::launch([preference, mode] { return preference->choisir(mode); });
            }
    });
    haut->addWidget(m_theme);
    colonne->addWidget(apparence);

    // The rule is inside this block, not in the card's column, so that hiding the block leaves no
    // line at the bottom of the card.
    m_raccourcis = new QWidget;
    auto *bloc = new QVBoxLayout(m_raccourcis);
    bloc->setContentsMargins(0, 0, 0, 0);
    bloc->setSpacing(0);
    bloc->addWidget(new SeparateurLignes(0));
    auto *ligne = new QPushButton;
    ligne->setObjectName(QStringLiteral("reglages_raccourcis"));
    // The button has no text of its own, only labels laid out inside it, so a screen reader needs
    // this name.
    ligne->setAccessibleName(QStringLiteral("Raccourcis clavier"));
    boutons::setVariante(ligne, boutons::Variante::texte);
    // A QPushButton takes its size from its own text and icon, not from a layout put inside it.
    // With margins of 8 above and below, 56 leaves 40 for the content.
    ligne->setMinimumHeight(56);
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(16, 8, 16, 8);
    rangee->setSpacing(16);
    auto *icone = new IconeGlyphe(glyphes::clavier, 20, &CouleursBelvane::textePrincipal, ligne);
    // The icon, the label and the key all let the mouse through; otherwise a click on one of them
    // might not reach the button around it.
    icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(icone);
    auto *libelle = new Libelle(QStringLiteral("Raccourcis clavier"), StyleTexte::bodyLarge, nullptr, ligne);
    libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(libelle, 1);
    auto *touche = new Touche({QStringLiteral("?")}, false, ligne);
    touche->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(touche);
    // The task is given a QPointer, as the page may be destroyed before the help is closed.
    connect(ligne, &QPushButton::clicked, this, [this] {
        toolkit::launch(this, [](QPointer<ReglagesPage> page) { return afficherAideRaccourcis(page); });
    });
    bloc->addWidget(ligne);
    colonne->addWidget(m_raccourcis);
    return carte;
}

// Runs when the gateway's configuration changes. The subscription to the phone's state opens with
// the first configured value, stays open through the next ones and closes when the value is
// missing or says the gateway is not configured.
void ReglagesPage::suivrePasserelle(const toolkit::AsyncValue<ConfigurationPasserelle> &configuration)
{
    // Kept whole, because actualiserSms also runs when only the phone's state has changed and
    // needs the latest configuration then.
    m_configurationPasserelle = configuration;
    const ConfigurationPasserelle *c = configuration.valueOrNull();
    // The phone's state is asked for only while the gateway is configured.
    if (c && c->configuree) {
        // When the gateway was already configured, the open subscription is kept, and with it the
        // state already received.
        if (!m_suiviEtatPasserelle.isOpen()) {
            // Set before watching, so that a state delivered during the call is not overwritten.
            // An AsyncValue without a value differs from the empty optional: the state is being
            // followed but has not come yet.
            m_etatPasserelle = toolkit::AsyncValue<EtatPasserelle>();
            m_suiviEtatPasserelle = m_conteneur.watch(
                etatPasserelleProvider, this, [this](const toolkit::AsyncValue<EtatPasserelle> &etat) {
                    m_etatPasserelle = etat;
                    actualiserSms();
                });
        }
    } else {
        // Assigning an empty subscription ends the one that was open. Clearing the state as well
        // keeps the row from showing what the phone last reported for a gateway that is no longer
        // configured.
        m_suiviEtatPasserelle = {};
        m_etatPasserelle.reset();
    }
    // Needed in both cases: the configuration may have changed while the phone's state did not.
    actualiserSms();
}

// Joins the latest value of both sources. A null pointer means that the phone's state is not
// followed, whereas a pointer to an AsyncValue without a value means that it is still awaited.
void ReglagesPage::actualiserSms()
{
    m_sms->setEtat(
        etats_reglages::sms(m_configurationPasserelle, m_etatPasserelle ? &*m_etatPasserelle : nullptr));
}

void ReglagesPage::disposer(int largeurFenetre)
{
    // The limit is included: a window exactly points_rupture::large wide shows the shortcuts, and
    // one pixel less hides them.
    m_raccourcis->setVisible(largeurFenetre >= points_rupture::large);
}
