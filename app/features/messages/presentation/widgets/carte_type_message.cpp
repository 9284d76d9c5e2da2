/*
 * Builds the foldable editor of one kind of message, whose widgets hold the texts being typed. A
 * chip toggle updates m_email and m_sms, then the subtitle, then signals the owner; an edit of the
 * SMS or a new institute name renders the preview again. In the other direction the owner sets the
 * channels through setCanaux(), which emits nothing, collects the whole with reglage(), and passes
 * the messages of a refusal to setErreurs(). Object names and server field paths both derive from
 * the kind.
 */
#include "features/messages/presentation/widgets/carte_type_message.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/apercu_sms.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/champ_multiligne.h"
#include "core/ui/cible_variables.h"
#include "core/ui/disposition_flux.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/puce.h"
#include "core/ui/texte_brut.h"
#include "features/messages/domain/rendre_texte.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The header of the card: a button that folds and unfolds it.
class EnteteCarte : public QAbstractButton {
public:
    explicit EnteteCarte(QWidget *parent)
        : QAbstractButton(parent)
    {
        accessibilite::activerParClic(this);
        // Makes Qt repaint the header when the pointer enters or leaves, which paintEvent needs
        // since it reads underMouse().
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    // Without a layout the answer is an invalid size, which Qt takes as no recommendation.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }
    // The subtitle wraps, so a narrower card needs a taller header; the layout knows by how much.
    bool hasHeightForWidth() const override { return layout() && layout()->hasHeightForWidth(); }
    int heightForWidth(int w) const override { return layout() ? layout()->totalHeightForWidth(w) : -1; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor voile
            = voileEtat(couleurs(this).textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
        if (voile.alpha() == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        // Drawn one pixel inside each edge: a header of 300 by 60 gets a veil of 298 by 58.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 19, 19);
    }
};

} // namespace

// The kind is stored before the body runs because cle() builds the object names from it. The three
// calls at the end need the subtitle, the preview, the body and the chevron, so they must stay
// after the widgets are created.
CarteTypeMessage::CarteTypeMessage(TypeMessage type, const ReglageTypeMessage &reglage,
    const std::vector<VariableModele> &variables, QWidget *parent)
    : Carte(parent)
    , m_type(type)
    , m_email(reglage.email)
    , m_sms(reglage.sms)
{
    setObjectName(QStringLiteral("messages_type_") + type_message::api(type));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(contentsMargins());
    colonne->setSpacing(0);

    m_entete = new EnteteCarte(this);
    m_entete->setObjectName(cle(QStringLiteral("_entete")));
    m_entete->setAccessibleName(type_message::libelle(type));
    auto *ligne = new QHBoxLayout(m_entete);
    ligne->setContentsMargins(16, 14, 16, 14);
    ligne->setSpacing(12);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *titre = new Libelle(type_message::libelle(type), StyleTexte::titleMedium, nullptr, m_entete);
    // The labels and the chevron lie on top of the header; letting mouse events through them makes
    // the whole surface one button.
    titre->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(titre);
    m_sousTitre = new Libelle({}, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, m_entete);
    m_sousTitre->setObjectName(cle(QStringLiteral("_sous_titre")));
    m_sousTitre->setWordWrap(true);
    m_sousTitre->setAttribute(Qt::WA_TransparentForMouseEvents);
    textes->addWidget(m_sousTitre);
    ligne->addLayout(textes, 1);
    m_chevron = new IconeGlyphe(glyphes::chevronBas, 18, &CouleursBelvane::texteDoux, m_entete);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->addWidget(m_chevron, 0, Qt::AlignVCenter);
    colonne->addWidget(m_entete);
    connect(m_entete, &QAbstractButton::clicked, this, [this] { setDeplie(!m_deplie); });

    m_corps = new QWidget(this);
    m_corps->setObjectName(cle(QStringLiteral("_corps")));
    auto *contenu = new QVBoxLayout(m_corps);
    contenu->setContentsMargins(16, 4, 16, 16);
    contenu->setSpacing(16);

    auto *canaux = new QHBoxLayout;
    canaux->setSpacing(8);
    m_puceEmail = new Puce(QStringLiteral("Email"), true, glyphes::enveloppe, m_corps);
    m_puceEmail->setObjectName(cle(QStringLiteral("_email")));
    // Both chips get their state before their signal is connected, so building the card reports no
    // change.
    m_puceEmail->setChecked(m_email);
    m_puceSms = new Puce(QStringLiteral("SMS"), true, glyphes::sms, m_corps);
    m_puceSms->setObjectName(cle(QStringLiteral("_sms")));
    m_puceSms->setChecked(m_sms);
    for (Puce *puce : {m_puceEmail, m_puceSms}) {
        canaux->addWidget(puce);
        // Reads both chips whichever one moved, so the signal carries the full pair.
        connect(puce, &QAbstractButton::toggled, this, [this] {
            m_email = m_puceEmail->isChecked();
            m_sms = m_puceSms->isChecked();
            actualiserSousTitre();
            emit canauxModifies(m_email, m_sms);
        });
    }
    canaux->addStretch(1);
    contenu->addLayout(canaux);

    m_sujet = new ChampFormulaire(cle(QStringLiteral("_sujet")), QStringLiteral("Objet de l'email"), m_corps);
    // Path of this field in the server's answers, such as "types.rappel_jour.sujet"; setErreurs()
    // looks up the same form.
    m_sujet->setCleServeur(QStringLiteral("types.") + type_message::api(type) + QStringLiteral(".sujet"));
    m_sujet->setTexte(reglage.sujet);
    contenu->addWidget(m_sujet);
    m_texteEmail = new ChampMultiligne(
        cle(QStringLiteral("_email_texte")), QStringLiteral("Texte de l'email"), m_corps);
    m_texteEmail->setLignes(4, 12);
    m_texteEmail->setTexte(reglage.emailTexte);
    contenu->addWidget(m_texteEmail);
    m_texteSms
        = new ChampMultiligne(cle(QStringLiteral("_sms_texte")), QStringLiteral("Texte du SMS"), m_corps);
    m_texteSms->setLignes(2, 6);
    m_texteSms->setTexte(reglage.smsTexte);
    contenu->addWidget(m_texteSms);

    m_apercu = new ApercuSms(cle(QStringLiteral("_apercu")), cle(QStringLiteral("_cout")), m_corps);
    // The negative spacer brings the preview nearer to the SMS field than the 16 pixels between
    // the other blocks.
    contenu->addSpacing(-8);
    contenu->addWidget(m_apercu);
    // Only the SMS text has a preview, so the two e-mail fields need no such connection.
    connect(m_texteSms->saisie(), &QPlainTextEdit::textChanged, this, &CarteTypeMessage::actualiserApercu);

    auto *legende = new Libelle(QStringLiteral("Variables (touchez pour l'insérer au curseur)"),
        StyleTexte::bodySmall, &CouleursBelvane::texteDoux, m_corps);
    legende->setWordWrap(true);
    contenu->addWidget(legende);
    m_cible = new CibleVariables({m_texteEmail->saisie(), m_sujet->saisie(), m_texteSms->saisie()}, this);
    auto *puces = new QWidget(m_corps);
    auto *flux = new DispositionFlux(puces, 8, 8);
    flux->setContentsMargins(0, 0, 0, 0);
    for (const VariableModele &variable : variables) {
        // The braces are part of what the chip shows and of what it inserts: the key "nom" would
        // give "{nom}".
        const QString texte = QStringLiteral("{") + variable.cle + QStringLiteral("}");
        auto *puce = new Puce(texte, false, 0, puces);
        puce->setObjectName(cle(QStringLiteral("_variable_")) + variable.cle);
        // A variable chip only triggers an insertion and must not stay pressed in like the channel
        // chips.
        puce->setCheckable(false);
        texte_brut::setInfobulle(puce, variable.description);
        connect(puce, &QAbstractButton::clicked, this, [this, texte] { m_cible->inserer(texte); });
        flux->addWidget(puce);
    }
    contenu->addSpacing(-8);
    contenu->addWidget(puces);
    colonne->addWidget(m_corps);

    // First fill: the subtitle was created empty, and setDeplie(false) also hides the body and
    // sets the tooltip and the accessible state.
    actualiserSousTitre();
    actualiserApercu();
    setDeplie(false);
}

// Gives names unique among the cards: for rappelVeille the suffix "_sms" becomes
// "messages_rappel_veille_sms".
QString CarteTypeMessage::cle(const QString &suffixe) const
{
    return QStringLiteral("messages_") + type_message::api(m_type) + suffixe;
}

// The blockers matter: going from e-mail only to SMS only, the first setChecked() would otherwise
// run the slot with both chips off, and canauxModifies would report that passing state to the
// owner. As the slot stays silent, the members and the subtitle are updated here.
void CarteTypeMessage::setCanaux(bool email, bool sms)
{
    m_email = email;
    m_sms = sms;
    const QSignalBlocker blocEmail(m_puceEmail);
    const QSignalBlocker blocSms(m_puceSms);
    m_puceEmail->setChecked(email);
    m_puceSms->setChecked(sms);
    actualiserSousTitre();
}

// The name is kept because later edits of the SMS render the preview with it again.
void CarteTypeMessage::setNomInstitut(const std::optional<QString> &nom)
{
    m_nomInstitut = nom;
    actualiserApercu();
}

// The channels come from the members, which the chips keep up to date; the texts are read from the
// fields at the time of the call.
ReglageTypeMessage CarteTypeMessage::reglage() const
{
    return ReglageTypeMessage{
        .email = m_email,
        .sms = m_sms,
        .sujet = m_sujet->texte(),
        .emailTexte = m_texteEmail->texte(),
        .smsTexte = m_texteSms->texte(),
    };
}

// Each field takes the message found under its path, and a path absent from the map clears its
// field, so an empty map clears all three. The fold moves only when the presence of errors changes
// since the last call: none to some opens, some to none folds, and otherwise the user's choice
// stays.
void CarteTypeMessage::setErreurs(const QHash<QString, QString> &erreurs)
{
    const QString prefixe = QStringLiteral("types.") + type_message::api(m_type) + QLatin1Char('.');
    const auto message = [&](const char *champ) -> std::optional<QString> {
        const auto trouve = erreurs.constFind(prefixe + QLatin1String(champ));
        return trouve == erreurs.cend() ? std::nullopt : std::optional<QString>(*trouve);
    };
    m_sujet->setErreur(message("sujet"));
    m_texteEmail->setErreur(message("email_texte"));
    m_texteSms->setErreur(message("sms_texte"));
    const bool avecErreurs = m_sujet->erreur() || m_texteEmail->erreur() || m_texteSms->erreur();
    if (avecErreurs != m_avecErreurs)
        setDeplie(avecErreurs);
    m_avecErreurs = avecErreurs;
}

// Leaves m_avecErreurs alone, so the next setErreurs() compares with the previous outcome and not
// with the emptied fields. A card opened by a refusal can then fold once a save succeeds.
void CarteTypeMessage::effacerMessages()
{
    m_sujet->setErreur(std::nullopt);
    m_texteEmail->setErreur(std::nullopt);
    m_texteSms->setErreur(std::nullopt);
}

// Keeps the flag, the body, the chevron, the accessible state and the tooltip in step, so the fold
// must change only through here. The tooltip names the next action: "Replier" while the card is
// open.
void CarteTypeMessage::setDeplie(bool deplie)
{
    m_deplie = deplie;
    m_corps->setVisible(deplie);
    m_chevron->setCode(deplie ? glyphes::chevronHaut : glyphes::chevronBas);
    accessibilite::setDeplie(m_entete, deplie);
    texte_brut::setInfobulle(
        m_entete, deplie ? QStringLiteral("Replier") : QStringLiteral("Afficher le détail"));
}

// With both channels the end reads "email et SMS", with one its name alone, and with none
// "désactivé".
void CarteTypeMessage::actualiserSousTitre()
{
    QStringList canaux;
    if (m_email)
        canaux.append(QStringLiteral("email"));
    if (m_sms)
        canaux.append(QStringLiteral("SMS"));
    m_sousTitre->setText(type_message::description(m_type) + QStringLiteral(" · ")
        + (canaux.isEmpty() ? QStringLiteral("désactivé") : canaux.join(QStringLiteral(" et "))));
}

// Renders from the field's current text, with sample values in place of the variables.
void CarteTypeMessage::actualiserApercu()
{
    m_apercu->setTexte(rendreTexte(m_texteSms->texte(), valeursApercu(m_nomInstitut)));
}
