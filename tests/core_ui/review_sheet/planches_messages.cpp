// The automatic messages' sheets: the page wide and narrow, a kind's card opened by a refused
// save, and the log, over a provider container that answers from memory.

#include "planches.h"

#include "core/api/api_exception.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "features/messages/data/messages_repository.h"
#include "features/messages/presentation/messages_page.h"
#include "features/messages/presentation/widgets/journal_messages.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/route_table.h"
#include "toolkit/router/router.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Refuses every save as the back end does a 422.
class DepotRefus : public MessagesRepository {
public:
    // Answers with default settings. The sheets do not depend on it for their content, because
    // porteur() overrides reglagesMessagesProvider with sample values.
    QCoro::Task<ReglagesMessages> reglages() override { co_return ReglagesMessages{}; }
    QCoro::Task<ReglagesMessages> enregistrer(ReglagesMessages) override
    {
        // The two keys have different shapes: "sms_fin" names a field of the whole page, while
        // "types.rappel_veille.sms_texte" is a dotted path to one field of one kind. One save
        // therefore brings back an error at page level and another inside a card.
        throw ApiException(QStringLiteral("Données invalides"), 422, std::nullopt,
            {{QStringLiteral("sms_fin"),
                 QStringLiteral("La fin de la plage d'envoi des SMS doit suivre son début.")},
                {QStringLiteral("types.rappel_veille.sms_texte"),
                    QStringLiteral("Ce texte est obligatoire pour ce canal.")}});
        // Unreachable, but it makes the function a coroutine. Without a co_ keyword the exception
        // would leave the call directly instead of being kept in the task and raised again where
        // the caller awaits it.
        co_return ReglagesMessages{};
    }
    QCoro::Task<std::vector<MessageClient>> journal(bool) override { co_return std::vector<MessageClient>{}; }
    QCoro::Task<std::vector<MessageClient>> messagesRendezVous(int) override
    {
        co_return std::vector<MessageClient>{};
    }
};

// Owns the container of what it shows; its content goes first.
class Porteur : public QWidget {
public:
    Porteur(int largeur, int hauteur)
    {
        setFixedSize(largeur, hauteur);
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        toolkit::router::RouteTable table;
        table.add(
            toolkit::router::Route::page(QStringLiteral("/"), [](const auto &) { return new QWidget; }));
        // The override is in place before any page exists, since callers build their page on an
        // already constructed Porteur. The container is ready here although it is declared further
        // down: member initialisers run before the constructor body.
        conteneur->overrideWithValue(
            routerProvider, std::make_shared<toolkit::router::Router>(std::move(table)));
    }
    ~Porteur() override
    {
        // QWidget's own destructor would delete the children only after this class's members are
        // gone, so they would outlive the container they were built on. Deleting them here
        // reverses that. Only direct children are listed, because each one deletes its own
        // descendants and a recursive list would end up holding freed pointers.
        qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        conteneur.reset();
    }
    std::unique_ptr<toolkit::ProviderContainer> conteneur = std::make_unique<toolkit::ProviderContainer>();

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A plain QWidget subclass draws no background of its own, so the theme's page colour is
        // filled in by hand behind the content.
        p.fillRect(rect(), couleurs(this).fondPage);
    }
};

// Sample settings for the four kinds of message. `configures` sets the SMS and email services
// together, so no sheet shows one configured without the other.
ReglagesMessages reglages(bool configures)
{
    ReglagesMessages r;
    r.actif = true;
    r.actifDepuis = QDateTime(QDate(2025, 3, 1), QTime(8, 15), Qt::UTC);
    r.heureRappelVeille = QStringLiteral("18:00");
    r.heureRappelJour = QStringLiteral("08:30");
    r.heureRemerciement = QStringLiteral("10:00");
    r.smsDebut = QStringLiteral("08:00");
    r.smsFin = QStringLiteral("20:00");
    // Opens with a blank line so that it can be appended directly to a text. Three kinds use it;
    // rappelJour goes without.
    const QString signature = QStringLiteral("\n\nÀ très bientôt,\nL'équipe de {institut}");
    // Across the four kinds, the two leading flags take each possible combination once: both on
    // here, then only the second, neither, and only the first. Changing one of them loses a case
    // from the sheets.
    r.reglage(TypeMessage::confirmation) = {true, true, QStringLiteral("Votre rendez-vous du {date_courte}"),
        QStringLiteral(
            "Bonjour {prenom},\n\nVotre rendez-vous « {prestation} » est confirmé le {date} à {heure} "
            "avec {praticien}.")
            + signature,
        QStringLiteral(
            "{institut} : RDV {prestation} confirmé le {jour} {date_courte} à {heure} avec {praticien}. "
            "Adresse : {adresse}. Pour modifier : {telephone_institut}.")};
    r.reglage(TypeMessage::rappelVeille) = {false, true, QStringLiteral("C'est demain !"),
        QStringLiteral("Bonjour {prenom}, à demain {heure}.") + signature,
        QStringLiteral("Rappel : {prestation} demain à {heure} chez {institut}.")};
    // The emoji lies outside the basic plane, so it takes two UTF-16 units in a QString and size()
    // counts it as two.
    r.reglage(TypeMessage::rappelJour) = {false, false, QStringLiteral("C'est aujourd'hui"),
        QStringLiteral("Bonjour {prenom}, à tout à l'heure."), QStringLiteral("À tout à l'heure ! 😊")};
    r.reglage(TypeMessage::remerciement) = {true, false, QStringLiteral("Merci de votre visite"),
        QStringLiteral("Merci {prenom} !") + signature, QStringLiteral("Merci {prenom} !")};
    // The list's type is spelled out because nested braces alone give the loop nothing to deduce
    // from. The pairs are plain UTF-8 literals, hence fromUtf8 for the accented descriptions.
    for (const auto &[cle, description] :
        std::initializer_list<std::pair<const char *, const char *>>{{"prenom", "Prénom du client"},
            {"nom", "Nom du client"}, {"prestation", "Prestation réservée"}, {"date", "Date complète"},
            {"jour", "Jour de la semaine"}, {"date_courte", "Date courte"}, {"heure", "Heure du rendez-vous"},
            {"praticien", "Praticien"}, {"adresse", "Adresse de l'institut"},
            {"telephone_institut", "Téléphone de l'institut"}, {"institut", "Nom de l'institut"}})
        r.variables.push_back({QString::fromUtf8(cle), QString::fromUtf8(description)});
    r.smsConfigure = configures;
    r.emailConfigure = configures;
    return r;
}

// Builds a log entry whose identifiers and times derive from `id`: id 3 gives appointment 43,
// created at 08:08 UTC. Since the minute is 5 + id, ids must stay below 55 for the time to be
// valid.
MessageClient message(int id, StatutMessage statut, const char *libelle, bool sms, const char *client,
    std::optional<QString> erreur = {})
{
    MessageClient m;
    m.id = id;
    m.rendezVousId = 40 + id;
    m.sms = sms;
    m.typeLibelle = sms ? QStringLiteral("Rappel la veille") : QStringLiteral("Confirmation");
    m.canalLibelle = sms ? QStringLiteral("SMS") : QStringLiteral("Email");
    m.destinataire = sms ? QStringLiteral("06 12 34 56 78") : QStringLiteral("camille.morel@exemple.fr");
    m.statut = statut;
    m.statutLibelle = QString::fromUtf8(libelle);
    m.erreur = erreur;
    m.creeLe = QDateTime(QDate(2025, 3, 8), QTime(8, 5 + id), Qt::UTC);
    // Only a sent or received message gets a sending time, one minute after its creation: id 1 is
    // created at 08:06 and sent at 08:07. The other statuses leave the field untouched.
    if (statut == StatutMessage::envoye || statut == StatutMessage::recu)
        m.envoyeLe = m.creeLe.addSecs(60);
    // A null client leaves nomClient unset, which is how message 4 stands for an entry without a
    // client name.
    if (client)
        m.nomClient = QString::fromUtf8(client);
    return m;
}

std::vector<MessageClient> journal()
{
    // One entry for each of five statuses, oldest first. Only the failed and abandoned ones carry
    // an error text.
    return {message(1, StatutMessage::recu, "Reçu", false, "Camille Morel"),
        message(2, StatutMessage::envoye, "Envoyé", true, "Léa Fontaine"),
        message(
            3, StatutMessage::echec, "Échec", true, "Hugo Marchand", QStringLiteral("Numéro injoignable.")),
        message(4, StatutMessage::abandonne, "Abandonné", true, nullptr,
            QStringLiteral("Le client a refusé les SMS.")),
        message(5, StatutMessage::enAttente, "En attente", false, "Inès Roux")};
}

// Settings and log are given as ready values, so a page built on this container finds them without
// a repository. The returned widget has no parent, so the caller takes charge of it.
Porteur *porteur(int largeur, int hauteur, bool configures)
{
    auto *p = new Porteur(largeur, hauteur);
    p->conteneur->overrideWithValue(reglagesMessagesProvider, reglages(configures));
    p->conteneur->overrideWithValue(journalMessagesProvider, journal());
    return p;
}

void deplier(QWidget *dans, const char *type)
{
    // The header is found by its object name, "messages_confirmation_entete" for "confirmation".
    // If that name changes in the page, nothing fails: the sheet is simply drawn without the
    // click.
    if (auto *entete = dans->findChild<QAbstractButton *>(
            QStringLiteral("messages_") + QLatin1String(type) + QStringLiteral("_entete")))
        entete->click();
}

QWidget *page(int largeur, int hauteur, bool configures)
{
    Porteur *p = porteur(largeur, hauteur, configures);
    auto *page = new MessagesPage(*p->conteneur, p);
    p->layout()->addWidget(page);
    deplier(page, "confirmation");
    return p;
}

// A refused save: the hours' message and the SMS text of the reminder, its card opened.
QWidget *erreurs(Theme &)
{
    Porteur *p = porteur(1280, 2200, true);
    // Must come before the page is built and the save clicked, so that the save reaches the
    // refusing repository. deplier() is not called here, because opening the card is left to the
    // page's handling of the refusal.
    p->conteneur->overrideWithValue(messagesRepositoryProvider, std::make_shared<DepotRefus>());
    auto *page = new MessagesPage(*p->conteneur, p);
    p->layout()->addWidget(page);
    // findChild also finds hidden widgets, so the card need not be open. Emptying the text makes
    // the field agree with the error it will receive; DepotRefus refuses whatever the content.
    if (auto *sms = page->findChild<QPlainTextEdit *>(QStringLiteral("messages_rappel_veille_sms_texte")))
        sms->setPlainText(QString());
    if (auto *enregistrer = page->findChild<QAbstractButton *>(QStringLiteral("messages_enregistrer")))
        enregistrer->click();
    // The refusal may come back through queued events, so several rounds run before the sheet is
    // returned; one round can post work for the next.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    return p;
}

QWidget *journalCarte(int largeur, bool echecs)
{
    Porteur *p = porteur(largeur, 560, true);
    // Replaces the sample log set by porteur() with an empty one, so this variant shows the
    // failures view with nothing in it. It has to precede the card, which is built on the same
    // container.
    if (echecs)
        p->conteneur->overrideWithValue(journalMessagesProvider, std::vector<MessageClient>{});
    // The cast holds because Porteur's constructor installs a QVBoxLayout. It is needed for
    // addStretch, which QLayout lacks.
    auto *colonne = static_cast<QVBoxLayout *>(p->layout());
    colonne->setContentsMargins(16, 24, 16, 24);
    auto *carte = new JournalMessages(*p->conteneur);
    // Adding the card to the layout makes it a child of `p`, so Porteur's destructor deletes it
    // before the container.
    colonne->addWidget(carte);
    // The stretch takes the spare height, keeping the card at the top of the 560-pixel sheet.
    colonne->addStretch(1);
    if (echecs)
        if (auto *segment = carte->findChild<QAbstractButton *>(QStringLiteral("messages_journal_echecs")))
            segment->click();
    return p;
}

} // namespace

static std::vector<Planche> planchesMessages()
{
    // Each entry holds a function, so a page is built only when its sheet is asked for. The narrow
    // page is also the one with neither service configured.
    return {
        {QStringLiteral("60-messages-large"), [](Theme &) { return page(1280, 2100, true); }},
        {QStringLiteral("61-messages-etroit"), [](Theme &) { return page(600, 2500, false); }},
        {QStringLiteral("62-messages-erreurs"), erreurs},
        {QStringLiteral("63-messages-journal"), [](Theme &) { return journalCarte(720, false); }},
        {QStringLiteral("64-messages-journal-echecs-etroit"),
            [](Theme &) { return journalCarte(600, true); }},
    };
}

namespace {
// Constructed during static initialisation, so no other code has to name planchesMessages.
// Internal linkage lets the other sheet files use the same variable name.
const EnregistrementPlanches enregistrement(QStringLiteral("messages"), planchesMessages);
}
