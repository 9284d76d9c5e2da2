/*
 * Lets the user pick an existing client or create one, in a panel that closes with the result. A
 * stacked layout holds two pages: page 0 has the search field and its rows, page 1 the creation
 * form. Typed text goes through a delay timer into m_recherche, whose provider is watched, and the
 * state it reports rebuilds the rows. m_saisie runs ahead of m_recherche while the user types, so
 * choosing by keyboard first brings the two together. The form is prefilled from the typed text
 * and saved through the repository, whose errors come back to the fields or to the banner.
 */
#include "features/rendez_vous/presentation/widgets/choix_client.h"

#include "core/api/api_exception.h"
#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/champ_multiligne.h"
#include "core/ui/formulaire.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/interrupteur.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/surcouche_modale.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/avatar_initiales.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/panneau_choix.h"
#include "features/clients/data/clients_repository.h"
#include "features/clients/data/liste_clients_controleur.h"
#include "features/rendez_vous/domain/regles_formulaire.h"
#include "features/rendez_vous/presentation/widgets/liste_choix.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr std::chrono::milliseconds kDelaiRecherche{300};

// A row of the list: what leads it (avatar or badge), a title and a subtitle; the whole row is the
// button.
class LigneChoix : public QAbstractButton {
public:
    // The row takes no parent here: the layout it is later added to gives it one. The leading
    // widget becomes a child of the row in the same way, through the row's own layout.
    LigneChoix(QWidget *tete, const QString &titre, const QString &sousTitre)
    {
        accessibilite::activerParClic(this);
        setAccessibleName(titre);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(12, 8, 12, 8);
        rangee->setSpacing(14);
        // The children let the mouse through; otherwise the avatar or a label, not the button,
        // would be the widget under the pointer.
        tete->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(tete, 0, Qt::AlignVCenter);
        auto *textes = new QVBoxLayout;
        textes->setSpacing(2);
        m_titre = new LibelleElide(titre, StyleTexte::titleSmall);
        m_titre->setObjectName(QStringLiteral("choix_client_titre"));
        m_titre->setAttribute(Qt::WA_TransparentForMouseEvents);
        textes->addWidget(m_titre);
        // An empty subtitle adds no widget, so a client without a phone number gets a row of one
        // line.
        if (!sousTitre.isEmpty()) {
            auto *sous = new LibelleElide(sousTitre, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
            sous->setObjectName(QStringLiteral("choix_client_sous_titre"));
            sous->setAttribute(Qt::WA_TransparentForMouseEvents);
            textes->addWidget(sous);
        }
        rangee->addLayout(textes, 1);
    }

    // Changes the shown title and the accessible name together, so that a screen reader announces
    // what the row displays.
    void setTitre(const QString &titre)
    {
        m_titre->setTexte(titre);
        setAccessibleName(titre);
    }

protected:
    // Paints the state veil alone, since the avatar and the texts are widgets that paint
    // themselves. A fully transparent veil ends the method before a painter is opened.
    void paintEvent(QPaintEvent *) override
    {
        const QColor v = voileEtat(
            couleurs(this).textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
        if (v.alpha() == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(v);
        // Inset by 1 px above and below, which leaves 2 px between the veils of two neighbouring
        // rows, as the list has no spacing of its own.
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 12, 12);
    }

private:
    LibelleElide *m_titre;
};

// Turns a form text into an optional: " noix " gives "noix", while an empty text or one made of
// spaces gives no value at all rather than an empty string.
std::optional<QString> texteOuRien(const QString &texte)
{
    const QString t = texte.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Takes both arguments by value, so the repository and the data live in the coroutine's frame
// until the creation has finished, whatever becomes of the caller.
QCoro::Task<Client> creerClient(std::shared_ptr<ClientsRepository> depot, DonneesClient donnees)
{
    co_return co_await depot->creer(std::move(donnees));
}

} // namespace

// The order matters: the list page is added first to be page 0 and the form second to be page 1,
// the indexes montrerMode is called with. The search is followed last, because its callback writes
// into m_resultats, which construireListe creates.
ChoixClient::ChoixClient(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("choix_client"));
    m_delai = new QTimer(this);
    m_delai->setSingleShot(true);
    m_delai->setInterval(kDelaiRecherche);
    // m_recherche changes here and in choisirPremiereLigne only, both times trimmed, so spaces
    // around the words do not make a different search.
    connect(m_delai, &QTimer::timeout, this, [this] {
        m_recherche = m_saisie.trimmed();
        suivreRecherche();
    });
    m_modes = new QStackedLayout(this);
    m_modes->setContentsMargins(0, 0, 0, 0);
    m_modes->addWidget(construireListe());
    m_modes->addWidget(construireCreation());
    montrerMode(0);
    suivreRecherche();
    QPointer<QLineEdit> recherche(m_champRecherche);
    // Once the panel shows; a bottom sheet opens on no text field (the screen's keyboard would
    // come up over it), as the surface chose.
    QTimer::singleShot(0, this, [recherche] {
        // The guarded pointer covers a panel closed before this runs. With no modal surface around
        // the field, the focus is given as well.
        const SurcoucheModale *surface = recherche ? SurcoucheModale::de(recherche) : nullptr;
        if (recherche && !(surface && surface->forme() == SurcoucheModale::Forme::feuille))
            recherche->setFocus(Qt::OtherFocusReason);
    });
}

// Builds page 0 and sets m_champRecherche and m_resultats, which the rest of the class uses
// without a null check.
QWidget *ChoixClient::construireListe()
{
    auto *corps = new QWidget;
    // A fixed height keeps the panel from changing size each time a search returns more or fewer
    // rows.
    corps->setFixedHeight(400);
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    m_champRecherche = new QLineEdit;
    m_champRecherche->setObjectName(QStringLiteral("choix_client_recherche"));
    m_champRecherche->setPlaceholderText(QStringLiteral("Nom, email ou téléphone"));
    m_champRecherche->setAccessibleName(QStringLiteral("Rechercher un client"));
    m_champRecherche->setMinimumHeight(48);
    connect(m_champRecherche, &QLineEdit::textChanged, this, &ChoixClient::saisieModifiee);
    // The filter sees Down and Return before the line edit does; see eventFilter.
    m_champRecherche->installEventFilter(this);
    colonne->addWidget(m_champRecherche);
    auto *contenu = new QWidget;
    m_resultats = new QVBoxLayout(contenu);
    m_resultats->setContentsMargins(0, 0, 0, 0);
    m_resultats->setSpacing(0);
    colonne->addWidget(liste_choix::zone(contenu, QStringLiteral("choix_client_liste"), QStringLiteral("Clients")), 1);

    QPushButton *annuler = boutons::texte(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("choix_client_annuler"));
    connect(annuler, &QPushButton::clicked, this, [this] { rejeterPanneau(this); });
    return new PanneauChoix(QStringLiteral("Choisir le client"), corps, {annuler});
}

// Builds page 1. Fields are created once and stay alive while the list is shown, so what was
// entered survives a trip back to the search.
QWidget *ChoixClient::construireCreation()
{
    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    m_bandeau = new BandeauMessage({}, {.erreur = true});
    m_bandeau->setObjectName(QStringLiteral("choix_client_erreur"));
    m_bandeau->hide();
    colonne->addWidget(m_bandeau);

    const auto champ = [](const QString &cle, const QString &libelle, Qt::InputMethodHints clavier) {
        auto *c = new ChampFormulaire(QStringLiteral("choix_client_") + cle, libelle);
        // The same key names the field and finds its message in m_erreurs, so it has to match the
        // key the server uses in its errors.
        c->setCleServeur(cle);
        c->saisie()->setInputMethodHints(clavier);
        return c;
    };
    m_prenom = champ(QStringLiteral("prenom"), QStringLiteral("Prénom"), Qt::ImhNone);
    m_nom = champ(QStringLiteral("nom"), QStringLiteral("Nom"), Qt::ImhNone);
    m_telephone
        = champ(QStringLiteral("telephone"), QStringLiteral("Téléphone mobile"), Qt::ImhDialableCharactersOnly);
    m_telephone->setAide(QStringLiteral("Pour les rappels de rendez-vous par SMS."));
    m_email = champ(QStringLiteral("email"), QStringLiteral("Email"), Qt::ImhEmailCharactersOnly);
    const QList<ChampFormulaire *> lignes{m_prenom, m_nom, m_telephone, m_email};
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        colonne->addWidget(lignes[i]);
        // The return key of a field moves to the next one: first name, last name, phone, email.
        // The last has no successor and goes to the remarks, read from m_remarques when the key is
        // pressed, because that member is only assigned after this loop.
        QWidget *suivant = i + 1 < lignes.size() ? static_cast<QWidget *>(lignes[i + 1]->saisie()) : nullptr;
        connect(lignes[i], &ChampFormulaire::actionClavier, this, [this, suivant] {
            if (suivant)
                suivant->setFocus(Qt::TabFocusReason);
            else
                m_remarques->saisie()->setFocus(Qt::TabFocusReason);
        });
    }
    m_remarques = new ChampMultiligne(QStringLiteral("choix_client_remarques"), QStringLiteral("Remarques"));
    auto *aide = new Libelle(
        QStringLiteral("Allergies, contre-indications… Visible uniquement par le personnel."),
        StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    aide->setObjectName(QStringLiteral("champ_aide"));
    aide->setWordWrap(true);
    aide->setContentsMargins(12, 0, 12, 0);
    // Caps the help text at two lines: with a line spacing of 16 px the limit is 2 * 16 + 2 = 34
    // px.
    aide->setMaximumHeight(2 * aide->fontMetrics().lineSpacing() + 2);
    m_remarques->layout()->addWidget(aide);
    // The remarks are no ChampFormulaire, so their error has its own label, filled by
    // montrerErreurs and hidden while there is nothing to say.
    m_erreurRemarques = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur);
    m_erreurRemarques->setObjectName(QStringLiteral("champ_erreur"));
    m_erreurRemarques->setWordWrap(true);
    m_erreurRemarques->setContentsMargins(12, 0, 12, 0);
    m_erreurRemarques->hide();
    m_remarques->layout()->addWidget(m_erreurRemarques);
    colonne->addWidget(m_remarques);

    const auto interrupteur = [colonne](const QString &cle, const QString &libelle) {
        auto *ligne = new QHBoxLayout;
        ligne->setSpacing(16);
        ligne->addWidget(new Libelle(libelle, StyleTexte::bodyLarge), 1);
        auto *i = new Interrupteur;
        i->setObjectName(cle);
        i->setAccessibleName(libelle);
        i->setChecked(true);
        ligne->addWidget(i, 0, Qt::AlignVCenter);
        colonne->addLayout(ligne);
        return i;
    };
    m_consentementEmail = interrupteur(
        QStringLiteral("choix_client_consentement_email"), QStringLiteral("Accepte les offres par email"));
    m_consentementSms
        = interrupteur(QStringLiteral("choix_client_consentement_sms"), QStringLiteral("Accepte les offres par SMS"));

    m_retour = boutons::texte(QStringLiteral("Retour"));
    m_retour->setObjectName(QStringLiteral("choix_client_retour"));
    connect(m_retour, &QPushButton::clicked, this, &ChoixClient::retour);
    m_creer = boutons::plein(QStringLiteral("Créer et choisir"));
    m_creer->setObjectName(QStringLiteral("choix_client_creer"));
    connect(m_creer, &QPushButton::clicked, this, &ChoixClient::enregistrer);
    return new PanneauChoix(QStringLiteral("Nouveau client"), corps, {m_retour, m_creer});
}

// Shows page 0 (search) or 1 (creation). The stacked layout counts a page whose vertical policy is
// Ignored as having no height, so only the current page weighs on the size hint; updateGeometry
// then has the surrounding layout ask for it again.
void ChoixClient::montrerMode(int mode)
{
    // The panel takes the height of the mode shown, not of the taller one.
    for (int i = 0; i < m_modes->count(); ++i)
        m_modes->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == mode ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_modes->setCurrentIndex(mode);
    updateGeometry();
}

// Keeps the text as typed and retitles the creation row at once, while the search itself waits for
// the timer.
void ChoixClient::saisieModifiee(const QString &texte)
{
    m_saisie = texte;
    // Starting a running timer restarts it. With keys at 0 and 200 ms, the only search starts at
    // 500 ms, for the text as it then stands.
    m_delai->start();
    actualiserLigneCreation();
}

// Watches the provider of the current m_recherche and keeps that subscription in place of the one
// for the earlier search.
void ChoixClient::suivreRecherche()
{
    m_suivi = m_conteneur.watch(listeClientsProvider(m_recherche), this,
        [this](const toolkit::AsyncValue<PageClients> &etat) { montrerListe(etat); });
}

// Rebuilds the rows from scratch for the state received: a spinner, an error text, or the clients
// followed by the creation row.
void ChoixClient::montrerListe(const toolkit::AsyncValue<PageClients> &etat)
{
    liste_choix::vider(m_resultats);
    // Cleared by hand so that a key typed while the list loads, or after an error, finds no row to
    // retitle in actualiserLigneCreation.
    m_ligneCreation = nullptr;
    using Show = toolkit::AsyncValue<PageClients>::Show;
    // Remembered for choisirPremiereLigne, which must wait rather than act on a list that holds
    // only the spinner.
    m_chargement = etat.show() == Show::Loading;
    switch (etat.show()) {
    case Show::Loading: {
        m_resultats->addStretch(1);
        auto *attente = new IndicateurCirculaire(32);
        attente->setObjectName(QStringLiteral("choix_client_chargement"));
        m_resultats->addWidget(attente, 0, Qt::AlignCenter);
        m_resultats->addStretch(1);
        return;
    }
    case Show::Error: {
        // A Return waiting for this search is dropped; kept, it would choose a row by itself when
        // some later search succeeds.
        m_choisirALArrivee = false;
        const auto *api = etat.errorAs<ApiException>();
        auto *message = new Libelle(api ? api->message() : QStringLiteral("Recherche impossible."),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
        message->setObjectName(QStringLiteral("choix_client_erreur_recherche"));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        message->setContentsMargins(12, 24, 12, 24);
        m_resultats->addWidget(message);
        m_resultats->addStretch(1);
        return;
    }
    case Show::Data:
        break;
    }
    const PageClients &page = etat.value();
    for (const Client &c : page.items) {
        auto *avatar = new AvatarInitiales(c.initiales(), c.prenom + QLatin1Char(' ') + c.nom, 40);
        auto *ligne = new LigneChoix(avatar, c.prenom + QLatin1Char(' ') + c.nom,
            c.telephone && !c.telephone->isEmpty() ? formaterTelephone(*c.telephone) : QString());
        ligne->setObjectName(QStringLiteral("choix_client_%1").arg(c.id));
        // The client is captured by copy, because the page it comes from belongs to the state
        // passed in and the row outlives this call.
        connect(ligne, &QAbstractButton::clicked, this, [this, c] { fermerPanneau(this, c); });
        m_resultats->addWidget(ligne);
    }
    // Uses m_recherche, the text this answer is for, and not m_saisie, which may already be
    // longer. With an empty search and no clients, the creation row stands alone.
    if (page.items.empty() && !m_recherche.isEmpty()) {
        auto *aucun = new Libelle(QStringLiteral("Aucun client ne correspond à « %1 ».").arg(m_recherche),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
        aucun->setObjectName(QStringLiteral("choix_client_aucun"));
        aucun->setWordWrap(true);
        aucun->setContentsMargins(12, 12, 12, 12);
        m_resultats->addWidget(aucun);
    }
    auto *badge = new IconeGlyphe(glyphes::plus, 20, &CouleursBelvane::accentTexte);
    badge->setFond(&CouleursBelvane::accentFond, 40);
    badge->setFixedSize(40, 40);
    // The title is left empty here and set by actualiserLigneCreation below, once m_ligneCreation
    // points at the row.
    auto *creation = new LigneChoix(badge, QString(), QStringLiteral("Prénom, nom et mobile suffisent"));
    creation->setObjectName(QStringLiteral("choix_client_nouveau"));
    connect(creation, &QAbstractButton::clicked, this, &ChoixClient::creer);
    m_ligneCreation = creation;
    actualiserLigneCreation();
    // The creation row comes after the clients, so it is the first row, the one Return takes,
    // exactly when no client was found.
    m_resultats->addWidget(creation);
    m_resultats->addStretch(1);
    // Made after the panel: Tab reaches the rows where they show, before "Annuler" under them.
    accessibilite::placerTabulation(m_resultats->parentWidget(), m_resultats->parentWidget());
    // The flag is reset as it is read, so one Return chooses one row. The click is queued on the
    // row itself: if the row is destroyed first, Qt drops the call.
    if (std::exchange(m_choisirALArrivee, false))
        if (QAbstractButton *premiere = premiereLigne())
            // As a click would, once the rows are in place.
            QMetaObject::invokeMethod(premiere, &QAbstractButton::click, Qt::QueuedConnection);
}

// Looks through the layout in display order. Stretches have no widget and labels are no buttons,
// so both are skipped; the result is null while loading or after an error.
QAbstractButton *ChoixClient::premiereLigne() const
{
    for (int i = 0; i < m_resultats->count(); ++i)
        if (auto *ligne = qobject_cast<QAbstractButton *>(m_resultats->itemAt(i)->widget()))
            return ligne;
    return nullptr;
}

// Acts on what is typed, not on what is shown. If the list answers "du" and the field already
// reads "dup", the search for "dup" starts at once and its first row is chosen when it arrives.
void ChoixClient::choisirPremiereLigne()
{
    // The rows shown may answer what was typed before the last keys.
    if (m_delai->isActive() || m_recherche != m_saisie.trimmed()) {
        m_delai->stop();
        m_recherche = m_saisie.trimmed();
        // Set before the search is followed, since montrerListe is what reads it.
        m_choisirALArrivee = true;
        suivreRecherche();
        return;
    }
    // The right search is already under way: only the wish to choose is noted, and no second
    // search starts.
    if (m_chargement) {
        m_choisirALArrivee = true;
        return;
    }
    if (QAbstractButton *premiere = premiereLigne())
        premiere->click();
}

bool ChoixClient::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == m_champRecherche && event->type() == QEvent::KeyPress) {
        const auto *touche = static_cast<QKeyEvent *>(event);
        // Keys with Shift, Ctrl or Alt keep their usual effect. The keypad flag is ignored because
        // the keypad's Enter carries it.
        if ((touche->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (touche->key() == Qt::Key_Down) {
            if (QAbstractButton *premiere = premiereLigne())
                premiere->setFocus(Qt::TabFocusReason);
            // Consumed even when there is no row to go to.
            return true;
        }
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            // A held Return acts once; its repeats are swallowed, so they neither choose again nor
            // reach the line edit.
            if (!touche->isAutoRepeat())
                choisirPremiereLigne();
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

void ChoixClient::actualiserLigneCreation()
{
    // The cast is sound because montrerListe is the only place that sets this pointer, and it sets
    // it to a LigneChoix.
    auto *ligne = static_cast<LigneChoix *>(m_ligneCreation.data());
    if (!ligne)
        return;
    const QString saisie = m_saisie.trimmed();
    ligne->setTitre(saisie.isEmpty() ? QStringLiteral("Nouveau client")
                                     : QStringLiteral("Créer « %1 »").arg(saisie));
}

// Opens the form with whatever the typed text yields. A part preRemplir leaves out does not touch
// its field, which keeps what it held from an earlier visit. The focus goes to the first name only
// if that is still empty.
void ChoixClient::creer()
{
    const regles_formulaire::PreRemplissage p = regles_formulaire::preRemplir(m_saisie);
    m_creation = true;
    montrerMode(1);
    if (p.telephone)
        m_telephone->setTexte(*p.telephone);
    if (p.prenom)
        m_prenom->setTexte(*p.prenom);
    if (p.nom)
        m_nom->setTexte(*p.nom);
    if (m_prenom->texte().isEmpty())
        m_prenom->saisie()->setFocus(Qt::OtherFocusReason);
}

// Goes back to the search without clearing the form or the search text; the rows are still those
// of the last answer.
void ChoixClient::retour()
{
    m_creation = false;
    montrerMode(0);
    m_champRecherche->setFocus(Qt::OtherFocusReason);
}

// Brings the form in line with m_erreurs and m_erreur. Fields without an entry receive no value,
// which removes an earlier message, so calling this after clearing both members wipes the form's
// errors.
void ChoixClient::montrerErreurs()
{
    for (ChampFormulaire *c : {m_prenom, m_nom, m_telephone, m_email})
        c->setErreur(m_erreurs.contains(c->cleServeur()) ? std::optional(m_erreurs.value(c->cleServeur()))
                                                         : std::nullopt);
    const QString remarques = m_erreurs.value(QStringLiteral("remarques"));
    m_erreurRemarques->setText(remarques);
    m_erreurRemarques->setVisible(!remarques.isEmpty());
    m_bandeau->setMessage(m_erreur.value_or(QString()));
    m_bandeau->setVisible(m_erreur.has_value());
}

// While a creation runs, both buttons are off and the panel cannot be dismissed, so the answer
// finds it still open. Each call with true needs a later call with false, or the panel stays
// locked.
void ChoixClient::setOccupe(bool occupe)
{
    m_occupe = occupe;
    m_retour->setEnabled(!occupe);
    m_creer->setEnabled(!occupe);
    boutons::setOccupe(m_creer, occupe);
    setPanneauFermable(this, !occupe);
}

// Checks the two names locally, then creates the client in a coroutine. Success closes the panel
// with the client; failure unlocks the form and shows the errors.
void ChoixClient::enregistrer()
{
    if (m_occupe)
        return;
    const QString prenom = m_prenom->texte().trimmed();
    const QString nom = m_nom->texte().trimmed();
    // Both names are checked before returning, so two empty fields are both marked and the focus
    // goes to the first name.
    if (prenom.isEmpty() || nom.isEmpty()) {
        m_erreurs.clear();
        if (prenom.isEmpty())
            m_erreurs.insert(QStringLiteral("prenom"), QStringLiteral("Le prénom est obligatoire."));
        if (nom.isEmpty())
            m_erreurs.insert(QStringLiteral("nom"), QStringLiteral("Le nom est obligatoire."));
        montrerErreurs();
        allerALErreur();
        return;
    }
    m_erreurs.clear();
    m_erreur.reset();
    montrerErreurs();
    setOccupe(true);
    DonneesClient donnees{
        .nom = nom,
        .prenom = prenom,
        .email = texteOuRien(m_email->texte()),
        .telephone = texteOuRien(m_telephone->texte()),
        .remarques = texteOuRien(m_remarques->texte()),
        .consentementEmail = m_consentementEmail->isChecked(),
        .consentementSms = m_consentementSms->isChecked(),
    };
    // The coroutine can outlive this widget, so it works on its own copies and reaches the widget
    // through the guarded pointer moi, tested again after the await.
    toolkit::WeakContainer conteneur(m_conteneur);
    std::shared_ptr<ClientsRepository> depot = m_conteneur.read(clientsRepositoryProvider);
    toolkit::launch(this, [conteneur, depot, donnees](QPointer<ChoixClient> moi) -> QCoro::Task<> {
        try {
            const Client cree = co_await creerClient(depot, donnees);
            // Done before testing moi: the client now exists, so the lists must be reloaded even
            // if the panel is gone.
            conteneur->invalidate(listeClientsProvider);
            if (!moi)
                co_return;
            moi->setOccupe(false);
            fermerPanneau(moi.data(), cree);
            co_return;
        } catch (const ApiException &e) {
            if (!moi)
                co_return;
            moi->m_erreurs.clear();
            for (const auto &[cle, message] : e.erreurs())
                moi->m_erreurs.insert(cle, message);
            // Status 422 is a validation refusal: its messages belong to the fields and the banner
            // stays hidden. Other statuses show their message in the banner.
            moi->m_erreur = e.statut() == 422 ? std::nullopt : std::optional<QString>(e.message());
        } catch (...) {
            if (!moi)
                co_return;
            moi->m_erreur = Formulaire::messageGenerique;
        }
        moi->setOccupe(false);
        // The messages must be on the fields first, because allerALErreur finds its target by
        // asking each field for its error.
        moi->montrerErreurs();
        moi->allerALErreur();
    });
}

// Focuses the first of the four fields with an error, in display order. If the only error is in
// the remarks or the banner, the focus does not move.
void ChoixClient::allerALErreur()
{
    for (ChampFormulaire *c : {m_prenom, m_nom, m_telephone, m_email})
        if (c->erreur()) {
            c->saisie()->setFocus(Qt::OtherFocusReason);
            return;
        }
}

QCoro::Task<std::optional<Client>> choisirClient(QWidget *contexte, toolkit::ProviderContainer &conteneur)
{
    // The panel is built later, from a closure, so that closure holds the container weakly instead
    // of by a plain reference.
    toolkit::WeakContainer c(conteneur);
    // Named before the await: g++ 12 destroys a closure temporary of a co_await twice.
    const ConstructeurPanneau construire = [c](QWidget *surface) -> QWidget * { return new ChoixClient(*c, surface); };
    co_return co_await afficherPanneau<Client>(contexte, construire);
}
