/*
 * Runs the last two steps: the bookings received with a synchronisation on demand, and the webhook
 * with its secret. `actualiser` brings each step the configuration, while the event list follows
 * its own provider. Actions disable their button, call the repository in a coroutine, invalidate
 * what the call may have changed, and touch the step again only if it still exists. The secret
 * goes from the repository to a dialog without being kept in the step. The helpers at the top draw
 * the boxes and rows that both steps are made of.
 */
#include "features/institut/presentation/widgets/etapes_calcom.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/locale_francaise.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/bouton_dispose.h"
#include "core/ui/boutons.h"
#include "core/ui/formulaire.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/surcouche_modale.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/panneau_choix.h"
#include "features/institut/data/institut_repository.h"
#include "features/institut/domain/textes_calcom.h"
#include "features/institut/presentation/widgets/chargement.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The instant is turned into this device's time zone before formatting: 09:30 UTC reads 10:30 on a
// device at UTC+1. The quotes keep the "à" out of the format's own letters.
QString heureLocale(const QDateTime &instant)
{
    return localeFrancaise().toString(instant.toLocalTime(), QStringLiteral("d MMM 'à' HH:mm"));
}

Libelle *texte(const QString &t, StyleTexte style = StyleTexte::bodyMedium, RoleCouleur couleur = nullptr)
{
    auto *l = new Libelle(t, style, couleur);
    l->setWordWrap(true);
    return l;
}

// A rounded background whose colour is a role, that is a pointer to a member of the palette. It is
// resolved at each paint, so a change of palette needs a repaint and no update of the box.
class Boite : public QWidget {
public:
    Boite(RoleCouleur fond)
        : m_fond(fond)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(couleurs(this).*m_fond);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }

private:
    RoleCouleur m_fond;
};

// One row of a list inside a step: the leading mark, the title and the detail, and what ends it.
class LigneEvenement : public BoutonDispose {
public:
    // `fin` decides what the row is: with an ending mark it takes the keyboard and acts as a
    // button, without one it is inert text. `debut` must not be null, as it is used unchecked. The
    // button's own text is not painted, since `paintEvent` draws the veil alone and the labels
    // carry the words; the name and the description give assistive tools the whole row as one
    // control.
    LigneEvenement(QWidget *debut, const QString &titre, const QString &detail, QWidget *fin)
    {
        setText(titre);
        setAccessibleName(titre);
        setAccessibleDescription(detail);
        auto *rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(4, 8, 4, 8);
        rangee->setSpacing(12);
        // The mark, the labels and the ending mark let the mouse through, so a click on them lands
        // on the row itself.
        debut->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(debut, 0, Qt::AlignTop);
        auto *textes = new QVBoxLayout;
        textes->setSpacing(2);
        auto *t = texte(titre, StyleTexte::titleSmall);
        t->setAttribute(Qt::WA_TransparentForMouseEvents);
        textes->addWidget(t);
        auto *d = texte(detail, StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
        d->setAttribute(Qt::WA_TransparentForMouseEvents);
        textes->addWidget(d);
        rangee->addLayout(textes, 1);
        if (fin) {
            fin->setAttribute(Qt::WA_TransparentForMouseEvents);
            rangee->addWidget(fin, 0, Qt::AlignVCenter);
            setFocusPolicy(Qt::StrongFocus);
        } else {
            // Also what `paintEvent` tests to leave an inert row without a veil, so the two must
            // change together.
            setFocusPolicy(Qt::NoFocus);
            unsetCursor();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (focusPolicy() == Qt::NoFocus)
            return;
        const CouleursBelvane &k = couleurs(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One colour for the pressed, hovered and focused states; an alpha of 0 means that none
        // needs showing, and nothing is drawn.
        const QColor voile = voileEtat(k.textePrincipal, isDown(), underMouse(), hasFocus());
        if (voile.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(voile);
            p.drawRoundedRect(QRectF(rect()), 12, 12);
        }
    }
};

} // namespace

// `libelle`, when given, receives the inner label for later changes of text. The box owns that
// label, so the pointer is good only as long as the box lives.
QWidget *boiteTexte(const QString &t, RoleCouleur fond, RoleCouleur couleurTexte, Libelle **libelle)
{
    auto *boite = new Boite(fond);
    boite->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *colonne = new QVBoxLayout(boite);
    colonne->setContentsMargins(12, 12, 12, 12);
    auto *l = texte(t, StyleTexte::bodyMedium, couleurTexte);
    colonne->addWidget(l);
    if (libelle)
        *libelle = l;
    return boite;
}

// Step 3.

EtapeReservations::EtapeReservations(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : CarteEtape(3, QStringLiteral("Réservations reçues"), parent)
    , m_conteneur(conteneur)
{
    setRepliable(false);
    auto *contenu = new QWidget;
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_zone = new QVBoxLayout(contenu);
    m_zone->setContentsMargins(0, 0, 0, 0);
    m_zone->setSpacing(8);
    m_zone->addWidget(
        texte(QStringLiteral("Le serveur relit vos réservations Cal.com chaque minute et met l'agenda à "
                             "jour : nouvelles réservations, reports, annulations et absences.")));
    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(12);
    m_derniere = texte({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    m_derniere->setObjectName(QStringLiteral("calcom_derniere_synchro"));
    ligne->addWidget(m_derniere, 1);
    m_bouton = boutons::contour(QStringLiteral("Synchroniser maintenant"), nullptr, glyphes::recharger);
    m_bouton->setObjectName(QStringLiteral("calcom_synchroniser"));
    connect(m_bouton, &QPushButton::clicked, this, &EtapeReservations::synchroniser);
    ligne->addWidget(m_bouton);
    m_zone->addLayout(ligne);
    // `m_texteErreur` is filled in by this call, and `actualiser` relies on it. The box starts
    // empty and hidden, and shows once a configuration carries an error.
    m_boiteErreur
        = boiteTexte({}, &CouleursBelvane::erreurFond, &CouleursBelvane::erreurTexte, &m_texteErreur);
    m_boiteErreur->setObjectName(QStringLiteral("calcom_erreur_synchro"));
    m_boiteErreur->hide();
    m_zone->addWidget(m_boiteErreur);
    ajouterContenu(contenu);

    // Comes last because the callback adds the list at the end of `m_zone`: the explanation, the
    // button's row and the error box have to be there already for the list to stand below them.
    m_suiviEvenements = conteneur.watch(evenementsCalcomProvider, this,
        [this](const toolkit::AsyncValue<std::vector<EvenementCalcom>> &etat) { afficherEvenements(etat); });
}

void EtapeReservations::actualiser(const ConfigurationCalcom &configuration)
{
    // A date alone is not enough for the tick: after a synchronisation with a date and an error,
    // the date is shown, the error box is visible and the step is not ticked.
    setFaite(configuration.synchroniseLe && !configuration.erreurSynchronisation);
    m_derniere->setText(configuration.synchroniseLe
            ? QStringLiteral("Dernière synchronisation : ") + heureLocale(*configuration.synchroniseLe)
            : QStringLiteral("Pas encore synchronisé."));
    m_texteErreur->setText(configuration.erreurSynchronisation.value_or(QString()));
    m_boiteErreur->setVisible(configuration.erreurSynchronisation.has_value());
}

// Each state replaces the whole list, through `remplacer`, so that `m_liste` points at the one
// thing shown under the box: the indicator, an error, the empty text or the rows.
void EtapeReservations::afficherEvenements(const toolkit::AsyncValue<std::vector<EvenementCalcom>> &etat)
{
    using Show = toolkit::AsyncValue<std::vector<EvenementCalcom>>::Show;
    switch (etat.show()) {
    case Show::Loading:
        remplacer(m_zone, m_liste, indicateurChargement());
        return;
    case Show::Error: {
        // Null when the error is not an ApiException; the general sentence then stands in for a
        // message from the back end.
        const auto *api = etat.errorAs<ApiException>();
        auto *erreur = texte(api ? api->message() : QStringLiteral("Impossible de charger le journal."));
        erreur->setObjectName(QStringLiteral("calcom_evenements_erreur"));
        remplacer(m_zone, m_liste, erreur);
        return;
    }
    case Show::Data:
        break;
    }
    if (etat.value().empty()) {
        auto *vide = texte(
            QStringLiteral("Rien reçu pour le moment."), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
        vide->setObjectName(QStringLiteral("calcom_evenements_vide"));
        remplacer(m_zone, m_liste, vide);
        return;
    }
    auto *liste = new QWidget;
    auto *colonne = new QVBoxLayout(liste);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    for (const EvenementCalcom &e : etat.value())
        colonne->addWidget(ligneEvenement(e));
    remplacer(m_zone, m_liste, liste);
    // The rows that can take the focus are new, so the tab order has to be set again after they
    // are placed.
    accessibilite::ordonnerTabulation(this);
}

QWidget *EtapeReservations::ligneEvenement(const EvenementCalcom &e)
{
    // Starts null, and the row uses it unchecked: a status added to the enum needs its own case
    // below.
    IconeGlyphe *marque = nullptr;
    switch (e.statut) {
    case StatutEvenementCalcom::traite:
        marque = new IconeGlyphe(glyphes::cocheCercle, 22, &CouleursBelvane::accent);
        marque->setCode(glyphes::cocheCercle, StyleIcone::plein);
        break;
    case StatutEvenementCalcom::ignore:
        marque = new IconeGlyphe(glyphes::information, 22, &CouleursBelvane::texteDoux);
        break;
    case StatutEvenementCalcom::erreur:
        marque = new IconeGlyphe(glyphes::attention, 22, &CouleursBelvane::erreur);
        marque->setCode(glyphes::attention, StyleIcone::plein);
        break;
    }
    // The detail reads as time, source, then the message if there is one, for example "3 mai à
    // 10:30 · webhook".
    QStringList parties{
        heureLocale(e.recuLe), e.synchro ? QStringLiteral("synchro") : QStringLiteral("webhook")};
    if (e.message)
        parties.append(*e.message);
    // The arrow stands for a linked appointment. Without one it stays null, which makes the row
    // inert, in step with the click connected below.
    QWidget *fleche
        = e.rendezVousId ? new IconeGlyphe(glyphes::flecheDroite, 20, &CouleursBelvane::texteDoux) : nullptr;
    auto *ligne
        = new LigneEvenement(marque, e.libelleDeclencheur(), parties.join(QStringLiteral(" · ")), fleche);
    ligne->setObjectName(QStringLiteral("calcom_evenement_%1").arg(e.id));
    if (e.rendezVousId) {
        // The path is worked out now and the router read at the click, through a weak container
        // because the row does not own it.
        toolkit::WeakContainer c(m_conteneur);
        const QString chemin = QStringLiteral("/agenda/%1").arg(*e.rendezVousId);
        connect(
            ligne, &QAbstractButton::clicked, this, [c, chemin] { c->read(routerProvider)->push(chemin); });
    }
    return ligne;
}

void EtapeReservations::synchroniser()
{
    // Before the launch, so a second click cannot start another synchronisation while this one
    // runs.
    m_bouton->setEnabled(false);
    boutons::setOccupe(m_bouton, true);
    toolkit::WeakContainer c(m_conteneur);
    toolkit::launch(this, [c](QPointer<EtapeReservations> etape) -> QCoro::Task<> {
        // After the try block exactly one of the two is set: the result on success, the message on
        // failure. The announcement below relies on it when it reads `*echec`.
        std::optional<QString> echec;
        std::optional<ResultatSynchronisation> resultat;
        bool repondu = true;
        try {
            resultat = co_await c->read(institutRepositoryProvider)->synchroniserCalcom();
        } catch (const ApiException &refus) {
            echec = refus.message();
            // A refusal without a status means that no answer came. The other kinds of exception
            // leave `repondu` true, so the configuration is then read again.
            repondu = refus.statut().has_value();
        } catch (...) {
            echec = Formulaire::messageGenerique;
        }
        // A refusal leaves its error on the configuration: the step shows it. A back end that did
        // not answer recorded nothing, and reading it again now would only fail.
        if (repondu)
            c->invalidate(configurationCalcomProvider);
        // The events are read again only after a success. Both invalidations come before the check
        // on the step, so they take place even if the page was closed meanwhile.
        if (resultat)
            c->invalidate(evenementsCalcomProvider);
        if (!etape)
            co_return;
        if (resultat)
            annoncer(etape, textes_calcom::synchronisation(resultat->traites, resultat->erreurs),
                {.ton = TonAnnonce::info});
        else
            annoncer(etape, *echec, {.ton = TonAnnonce::erreur});
        // Success and failure both come through here, since the handlers above let no exception
        // from the call past; the button is given back in either case.
        etape->m_bouton->setEnabled(true);
        boutons::setOccupe(etape->m_bouton, false);
    });
}

// Step 4.

EtapeWebhook::EtapeWebhook(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : CarteEtape(4, QStringLiteral("Facultatif : webhook pour une arrivée instantanée"), parent)
    , m_conteneur(conteneur)
{
    setRepliable(true);
    auto *contenu = new QWidget;
    contenu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(texte(QStringLiteral(
        "La synchronisation importe déjà les réservations chaque minute. Le webhook les fait arriver à la "
        "seconde, une fois le serveur en ligne. Dans Cal.com : Settings › Developer › Webhooks › « New », "
        "puis :")));
    colonne->addSpacing(8);
    colonne->addWidget(texte(QStringLiteral("• Subscriber URL :"), StyleTexte::labelLarge));
    auto *ligneUrl = new QHBoxLayout;
    ligneUrl->setSpacing(8);
    m_url = texte({}, StyleTexte::bodyMedium);
    m_url->setObjectName(QStringLiteral("calcom_url_webhook"));
    m_url->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ligneUrl->addWidget(m_url, 1);
    QToolButton *copier = boutons::icone(glyphes::copier, QStringLiteral("Copier l'adresse"));
    copier->setObjectName(QStringLiteral("calcom_copier_url"));
    // Reads the label at the click and not an address captured here, so what is copied is what
    // `actualiser` last put there.
    connect(copier, &QToolButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_url->text());
        annoncer(this, QStringLiteral("Adresse copiée."), {.ton = TonAnnonce::succes});
    });
    ligneUrl->addWidget(copier, 0, Qt::AlignVCenter);
    colonne->addLayout(ligneUrl);
    colonne->addWidget(
        texte(QStringLiteral("• Secret : cliquez sur « Générer le secret » ci-dessous et collez-le."),
            StyleTexte::labelLarge));
    colonne->addSpacing(4);
    colonne->addWidget(
        texte(QStringLiteral("• Event triggers : Booking Created, Booking Rescheduled, Booking "
                             "Cancelled et Booking No-Show Updated."),
            StyleTexte::labelLarge));
    colonne->addSpacing(4);
    colonne->addWidget(texte(QStringLiteral(
        "Enregistrez, puis cliquez sur « Ping test » dans Cal.com : le test apparaît dans l'étape 3.")));
    // Wraps the box to carry the 12 pixels above it, so that hiding the wrapper removes the gap
    // along with the text.
    m_boiteLocale = new QWidget;
    auto *bloc = new QVBoxLayout(m_boiteLocale);
    bloc->setContentsMargins(0, 12, 0, 0);
    QWidget *boite
        = boiteTexte(QStringLiteral("Cette adresse n'est joignable que depuis ce poste : Cal.com ne pourra "
                                    "l'appeler qu'une fois le serveur mis en ligne (sur le VPS). En "
                                    "attendant, la synchronisation (étape 3) suffit."),
            &CouleursBelvane::pruneFond, &CouleursBelvane::pruneTexte);
    boite->setObjectName(QStringLiteral("calcom_url_locale"));
    bloc->addWidget(boite);
    m_boiteLocale->hide();
    colonne->addWidget(m_boiteLocale);
    colonne->addSpacing(12);
    m_bouton = boutons::contour(QStringLiteral("Générer le secret"), nullptr, glyphes::cle);
    m_bouton->setObjectName(QStringLiteral("calcom_generer_secret"));
    connect(m_bouton, &QPushButton::clicked, this, &EtapeWebhook::generer);
    colonne->addWidget(m_bouton, 0, Qt::AlignLeft);
    ajouterContenu(contenu);
}

void EtapeWebhook::actualiser(const ConfigurationCalcom &configuration)
{
    // Kept because `generer` needs it later: it decides whether a confirmation is asked before an
    // existing secret is replaced.
    m_secretEnregistre = configuration.secretWebhookConfigure;
    setFaite(m_secretEnregistre);
    m_url->setText(configuration.urlWebhook);
    m_boiteLocale->setVisible(configuration.urlLocale());
    m_bouton->setText(m_secretEnregistre ? QStringLiteral("Générer un nouveau secret")
                                         : QStringLiteral("Générer le secret"));
}

void EtapeWebhook::generer()
{
    toolkit::WeakContainer c(m_conteneur);
    // Taken at the click, so a configuration that arrives while the question is open does not
    // change the course of this run.
    const bool remplacer = m_secretEnregistre;
    m_bouton->setEnabled(false);
    toolkit::launch(this, [c, remplacer](QPointer<EtapeWebhook> etape) -> QCoro::Task<> {
        // Each way out of the coroutine below has to call this, or the button stays disabled. It
        // refers to the coroutine's own `etape`, which lives across the waits and turns null when
        // the step is deleted.
        const auto liberer = [&etape] {
            if (etape)
                etape->m_bouton->setEnabled(true);
        };
        if (remplacer) {
            // Named before the wait: a temporary aggregate does not survive it with every compiler.
            OptionsConfirmer options{
                .message = QStringLiteral("L'ancien secret cessera aussitôt de fonctionner : "
                                          "il faudra coller le nouveau dans Cal.com."),
                .libelleRetour = QStringLiteral("Annuler"),
                .cle = QStringLiteral("calcom_confirmer_secret")};
            const bool confirme = co_await confirmer(
                etape, QStringLiteral("Générer"), QStringLiteral("Générer un nouveau secret ?"), options);
            // The step may have gone while the question was open; the call is then not made, just
            // as after a refusal.
            if (!confirme || !etape) {
                liberer();
                co_return;
            }
        }
        QString secret;
        QString echec;
        try {
            secret = co_await c->read(institutRepositoryProvider)->genererSecretWebhook();
        } catch (const ApiException &refus) {
            echec = refus.message();
        } catch (...) {
            echec = Formulaire::messageGenerique;
        }
        // The handlers only record the message, and an empty one stands for success. The
        // invalidation comes before the dialog, so the step can already show the secret as stored
        // behind it.
        if (echec.isEmpty()) {
            c->invalidate(configurationCalcomProvider);
            // `std::exchange` hands the secret over and empties the local, which would otherwise
            // keep its text for as long as the dialog is open.
            if (etape)
                co_await montrerSecret(etape, std::exchange(secret, QString()));
        } else if (etape) {
            annoncer(etape, echec, {.ton = TonAnnonce::erreur});
        }
        // On success this comes after the dialog has closed, so no other secret can be asked for
        // from this button while one is on show.
        liberer();
    });
}

// The text is handed to the label and then dropped from the parameter, so its life is tied to the
// surface. As a coroutine, it keeps its parameters until it ends, which is after the dialog
// closes.
QCoro::Task<> montrerSecret(QWidget *contexte, QString secret)
{
    auto *surcouche = new SurcoucheModale(contexte, SurcoucheModale::Forme::dialogue);
    surcouche->setLargeur(480);
    surcouche->setFermable(false);
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    colonne->addWidget(
        texte(QStringLiteral("Copiez-le maintenant dans Cal.com (champ « Secret ») : il ne sera plus "
                             "affiché.")));
    auto *valeur = texte(secret);
    valeur->setObjectName(QStringLiteral("calcom_secret"));
    valeur->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    valeur->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    colonne->addWidget(valeur);
    QPushButton *copier = boutons::texte(QStringLiteral("Copier"), nullptr, glyphes::copier);
    copier->setObjectName(QStringLiteral("calcom_secret_copier"));
    // Reads the secret from the label: capturing it would put one more copy in the closure. With
    // the label as context, the connection ends with it.
    QObject::connect(copier, &QPushButton::clicked, valeur, [valeur] {
        QGuiApplication::clipboard()->setText(valeur->text());
        annoncer(valeur, QStringLiteral("Secret copié."), {.ton = TonAnnonce::succes});
    });
    QPushButton *fait = boutons::plein(QStringLiteral("C'est fait"));
    fait->setObjectName(QStringLiteral("calcom_secret_fermer"));
    // The surface deletes itself, so the button reaches it through a guarded pointer. `rejeter`
    // serves as a plain close here, as the result is awaited and not looked at.
    QPointer<SurcoucheModale> garde(surcouche);
    QObject::connect(fait, &QPushButton::clicked, surcouche, [garde] {
        if (garde)
            garde->rejeter();
    });
    surcouche->disposition()->addWidget(
        new PanneauChoix(QStringLiteral("Secret du webhook"), contenu, {copier, fait}, surcouche->carte()));
    // Must come after the label has taken its text and before the wait: the parameter would
    // otherwise hold the secret for as long as the dialog shows.
    secret.clear();
    surcouche->ouvrir();
    // The surface deletes itself once closed, and the only copy of the secret with it.
    co_await surcouche->resultat();
}
