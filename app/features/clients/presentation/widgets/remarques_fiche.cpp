/*
 * Shows a client's remarks in a card that switches between a reading view and an edit field, and
 * writes the edited text back. The two views share one column, and construireLecture and editer
 * decide which of them is visible. A save runs from enregistrer through ecrire, which updates the
 * repository and then refreshes the record. setClient stores the text of a reloaded record, and
 * quitterEdition rebuilds the reading view from that stored text. m_edition keeps a reload from
 * replacing the view during editing, and m_occupe blocks a second save while one is running.
 */
#include "features/clients/presentation/widgets/remarques_fiche.h"

#include "core/api/api_exception.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/boutons.h"
#include "core/ui/formulaire.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/carte_section.h"
#include "features/clients/data/clients_repository.h"
#include "core/ui/champ_multiligne.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The remarks on the amber tint, as a warning the staff cannot miss.
class EncadreRemarques : public QWidget {
public:
    explicit EncadreRemarques(const QString &remarques)
    {
        setObjectName(QStringLiteral("client_remarques_texte"));
        auto *rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(12, 12, 12, 12);
        rangee->setSpacing(10);
        rangee->addWidget(new IconeGlyphe(glyphes::attention, 18, &CouleursBelvane::ambreTexte, this), 0, Qt::AlignTop);
        auto *texte = new Libelle(remarques, StyleTexte::bodyMedium, &CouleursBelvane::ambreTexte, this);
        texte->setObjectName(QStringLiteral("client_remarques_valeur"));
        texte->setWordWrap(true);
        texte->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        rangee->addWidget(texte, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(couleurs(this).ambreFond);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

// The arguments are taken by value because the coroutine outlives the call that starts it: a
// reference to a caller's local could dangle after the first suspension. An exception from either
// step reaches enregistrer, which turns it into a message.
QCoro::Task<> ecrire(toolkit::WeakContainer conteneur, int id, std::optional<QString> remarques)
{
    // Holding the shared_ptr keeps the repository alive across the await.
    std::shared_ptr<ClientsRepository> depot = conteneur->read(clientsRepositoryProvider);
    co_await depot->modifierRemarques(id, remarques);
    // The card leaves editing once the record shows what was saved.
    co_await conteneur->refresh(ficheClientProvider(id));
}

} // namespace

// A client without remarks is stored as an empty string, so the rest of the class tests isEmpty()
// alone. The call to construireLecture comes last because it fills m_lecture and m_action through
// the layouts created here.
RemarquesFiche::RemarquesFiche(toolkit::ProviderContainer &conteneur, const Client &client, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_id(client.id)
    , m_remarques(client.remarques.value_or(QString()))
{
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    m_lecture = new QWidget(contenu);
    auto *lecture = new QVBoxLayout(m_lecture);
    lecture->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(m_lecture);

    m_edite = new QWidget(contenu);
    auto *edite = new QVBoxLayout(m_edite);
    edite->setContentsMargins(0, 0, 0, 0);
    edite->setSpacing(8);
    m_champ = new ChampMultiligne(QStringLiteral("client_remarques_champ"), QString(), m_edite);
    m_champ->saisie()->setAccessibleName(QStringLiteral("Remarques"));
    m_champ->setIndication(QStringLiteral("Allergies, contre-indications, préférences…"));
    m_champ->setLignes(3, 8);
    m_champ->setCompteur(5000);
    edite->addWidget(m_champ);
    auto *boutonsRangee = new QHBoxLayout;
    boutonsRangee->setSpacing(8);
    boutonsRangee->addStretch(1);
    m_annuler = boutons::texte(QStringLiteral("Annuler"), m_edite);
    m_annuler->setObjectName(QStringLiteral("client_remarques_annuler"));
    m_enregistrer = boutons::plein(QStringLiteral("Enregistrer"), m_edite);
    m_enregistrer->setObjectName(QStringLiteral("client_remarques_enregistrer"));
    boutonsRangee->addWidget(m_annuler);
    boutonsRangee->addWidget(m_enregistrer);
    edite->addLayout(boutonsRangee);
    m_edite->hide();
    colonne->addWidget(m_edite);
    connect(m_annuler, &QPushButton::clicked, this, &RemarquesFiche::quitterEdition);
    connect(m_enregistrer, &QPushButton::clicked, this, &RemarquesFiche::enregistrer);

    m_action = new QWidget;
    m_actionDisposition = new QVBoxLayout(m_action);
    m_actionDisposition->setContentsMargins(0, 0, 0, 0);

    auto *carte = new CarteSection(QStringLiteral("Remarques"), contenu, m_action);
    carte->setObjectName(QStringLiteral("client_remarques"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(carte);
    construireLecture();
}

void RemarquesFiche::setClient(const Client &client)
{
    // Stored even during editing: the field keeps what is being typed, and quitterEdition later
    // displays this newer text.
    m_remarques = client.remarques.value_or(QString());
    if (!m_edition)
        construireLecture();
}

// Rebuilds the text and its button from m_remarques, then makes the reading view visible. An empty
// text gives the invitation with "Ajouter", any other text the tinted box with "Modifier"; both
// buttons lead to editer.
void RemarquesFiche::construireLecture()
{
    // Direct children only: deleting a widget also deletes its descendants, so a recursive list
    // would hold pointers already freed. Layouts are not widgets, so they survive and are filled
    // again below.
    for (QWidget *ancien : m_lecture->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete ancien;
    for (QWidget *ancien : m_action->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete ancien;
    QPushButton *action;
    if (m_remarques.isEmpty()) {
        auto *vide = new Libelle(QStringLiteral("Aucune remarque. Notez ici les allergies, contre-indications "
                                                "ou préférences du client."),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, m_lecture);
        vide->setObjectName(QStringLiteral("client_remarques_vide"));
        vide->setWordWrap(true);
        m_lecture->layout()->addWidget(vide);
        action = boutons::texte(QStringLiteral("Ajouter"), m_action, glyphes::plus);
    } else {
        m_lecture->layout()->addWidget(new EncadreRemarques(m_remarques));
        action = boutons::texte(QStringLiteral("Modifier"), m_action, glyphes::crayon);
    }
    action->setObjectName(QStringLiteral("client_remarques_modifier"));
    connect(action, &QPushButton::clicked, this, &RemarquesFiche::editer);
    m_actionDisposition->addWidget(action);
    m_lecture->show();
    m_edite->hide();
    m_action->show();
}

void RemarquesFiche::editer()
{
    m_edition = true;
    // Starts from the stored text each time, so a draft abandoned with "Annuler" does not come
    // back. The cursor moves after the text is set, to land at its end.
    m_champ->setTexte(m_remarques);
    m_champ->saisie()->moveCursor(QTextCursor::End);
    m_champ->setErreur(std::nullopt);
    m_lecture->hide();
    m_action->hide();
    m_edite->show();
    m_champ->saisie()->setFocus(Qt::OtherFocusReason);
}

// Shared by "Annuler" and by a successful save. The field is not copied into m_remarques: the view
// shows the last text received from the record.
void RemarquesFiche::quitterEdition()
{
    m_edition = false;
    construireLecture();
}

void RemarquesFiche::setOccupe(bool occupe)
{
    m_occupe = occupe;
    m_champ->saisie()->setReadOnly(occupe);
    m_champ->setEnabled(!occupe);
    m_annuler->setEnabled(!occupe);
    m_enregistrer->setEnabled(!occupe);
    boutons::setOccupe(m_enregistrer, occupe);
}

void RemarquesFiche::enregistrer()
{
    if (m_occupe)
        return;
    // Surrounding blanks are dropped, and a text of blanks alone becomes nullopt: "  Allergie " is
    // sent as "Allergie", "   " as no remark.
    const QString texte = m_champ->texte().trimmed();
    setOccupe(true);
    m_champ->setErreur(std::nullopt);
    toolkit::WeakContainer conteneur(m_conteneur);
    const int id = m_id;
    const std::optional<QString> remarques = texte.isEmpty() ? std::nullopt : std::optional<QString>(texte);
    toolkit::launch(this, [conteneur, id, remarques](QPointer<RemarquesFiche> carte) -> QCoro::Task<> {
        std::optional<QString> erreur;
        try {
            co_await ecrire(conteneur, id, remarques);
        } catch (const ApiException &e) {
            // A message attached to the "remarques" field wins over the general message of the
            // exception.
            erreur = e.erreur(QStringLiteral("remarques")).value_or(e.message());
        } catch (...) {
            erreur = Formulaire::messageGenerique;
        }
        // The card may have been destroyed during the await. The save needs nothing from it, since
        // the id and the text were captured as copies, but the steps below do.
        if (!carte)
            co_return;
        carte->setOccupe(false);
        if (erreur) {
            // Editing stays open with the typed text, unlocked again, so the user can correct it
            // and retry.
            carte->m_champ->setErreur(erreur);
            co_return;
        }
        carte->quitterEdition();
        annoncer(carte, QStringLiteral("Remarques enregistrées."), {.ton = TonAnnonce::succes});
    });
}
