/*
 * Draws live previews of a campaign's SMS and email while the user types in the wizard. The shared
 * wizard state supplies the text fields, the institute's name and the chosen channels; its signals
 * make each preview render its text again with sample values. A hidden preview skips that work,
 * notes that it is late and catches up in its show event. ApercusCampagne holds both previews,
 * shows those whose channel is chosen and arranges them in a column or in a row that wraps on
 * narrow windows.
 */
#include "features/campagnes/presentation/widgets/apercus_campagne.h"

#include "core/cout_sms.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/apercu_sms.h"
#include "core/ui/carte.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/libelle_secable.h"
#include "core/widgets/avatar_initiales.h"
#include "features/campagnes/presentation/widgets/etat_assistant_campagne.h"
#include "features/messages/domain/rendre_texte.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

// Used both for the layout's margins and for painting the screen, so the content stays inside the
// frame when the value changes.
constexpr int kCadre = 8;
constexpr int kLargeurApercu = 320;
const QString kParClient = QStringLiteral(" SMS par client");

// A name that is missing or made only of spaces gives the generic wording; any other name is
// returned as it was entered, spaces included.
QString institut(const EtatAssistantCampagne &etat)
{
    const std::optional<QString> &nom = etat.nomInstitut();
    return nom && !nom->trimmed().isEmpty() ? *nom : QStringLiteral("Votre institut");
}

// The message bubble: rounded, its bottom-left corner nearly square.
class BulleSms : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The outline runs clockwise from the top-left. Each corner is a curve whose control point
        // is the rectangle's own corner, starting and ending 18 away from it, except at the
        // bottom-left, where 4 gives the nearly square corner.
        const QRectF r(rect());
        QPainterPath chemin;
        const double g = 18;
        const double p = 4;
        chemin.moveTo(r.left() + g, r.top());
        chemin.lineTo(r.right() - g, r.top());
        chemin.quadTo(r.topRight(), QPointF(r.right(), r.top() + g));
        chemin.lineTo(r.right(), r.bottom() - g);
        chemin.quadTo(r.bottomRight(), QPointF(r.right() - g, r.bottom()));
        chemin.lineTo(r.left() + p, r.bottom());
        chemin.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - p));
        chemin.lineTo(r.left(), r.top() + g);
        chemin.quadTo(r.topLeft(), QPointF(r.left() + g, r.top()));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(couleurs(this).surfaceVariante);
        painter.drawPath(chemin);
    }
};

// A hairline across the phone's screen.
QFrame *separateur(QWidget *parent)
{
    auto *ligne = new QFrame(parent);
    ligne->setFrameShape(QFrame::HLine);
    ligne->setFixedHeight(1);
    return ligne;
}

} // namespace

TelephoneSms::TelephoneSms(QWidget *parent)
    : QWidget(parent)
{
    m_colonne = new QVBoxLayout(this);
    // The frame, then the notch 8 below the screen's top, 18 high, and 8 under it.
    m_colonne->setContentsMargins(kCadre, kCadre + 8 + 18 + 8, kCadre, kCadre);
    m_colonne->setSpacing(0);
    m_nom = new LibelleElide({}, StyleTexte::labelMedium, nullptr, this);
    m_nom->setAlignement(Qt::AlignHCenter);
    auto *bulle = new BulleSms(this);
    auto *dansBulle = new QVBoxLayout(bulle);
    dansBulle->setContentsMargins(12, 8, 12, 8);
    m_message = new LibelleSecable({}, StyleTexte::bodyMedium, nullptr, bulle);
    m_message->setObjectName(QStringLiteral("campagne_apercu_sms"));
    dansBulle->addWidget(m_message);
    auto *legende = new Libelle(
        QStringLiteral("SMS · maintenant"), StyleTexte::labelSmall, &CouleursBelvane::texteDoux, this);

    m_colonne->addSpacing(36); // the avatar's place, filled by setExpediteur
    m_colonne->addSpacing(4);
    auto *rangeeNom = new QHBoxLayout;
    rangeeNom->setContentsMargins(16, 0, 16, 8);
    rangeeNom->addWidget(m_nom);
    m_colonne->addLayout(rangeeNom);
    m_colonne->addWidget(separateur(this));
    auto *rangeeBulle = new QHBoxLayout;
    // The right margin of 32 against 12 on the left keeps the bubble to the left, as a received
    // message stands.
    rangeeBulle->setContentsMargins(12, 16, 32, 8);
    rangeeBulle->addWidget(bulle);
    m_colonne->addLayout(rangeeBulle);
    auto *rangeeLegende = new QHBoxLayout;
    rangeeLegende->setContentsMargins(16, 0, 16, 24);
    rangeeLegende->addWidget(legende);
    m_colonne->addLayout(rangeeLegende);
    // Must come after the column is filled: it swaps the item at index 0, the 36 spacing, for a
    // first avatar showing "?". From then on index 0 holds the avatar.
    setExpediteur({});
}

// Builds a new avatar whenever the initial or the name changes, since both are given to its
// constructor. An empty name gives "?".
void TelephoneSms::setExpediteur(const QString &nom)
{
    QString initiale = QStringLiteral("?");
    if (!nom.isEmpty()) {
        // The first character as the reader sees it: an accented letter or an emoji stays whole.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, nom);
        // The boundary counts UTF-16 units: "Élodie" with a precomposed accent gives 1, an E
        // followed by a combining accent gives 2, and both keep the accent. If no boundary is
        // found the result is -1, and one unit is taken.
        const qsizetype fin = graphemes.toNextBoundary();
        initiale = nom.left(fin > 0 ? fin : 1).toUpper();
    }
    // Nothing is rebuilt for an unchanged sender, which matters because the SMS preview calls this
    // at each keystroke. The name is compared too: two names can share an initial.
    if (m_avatar && m_avatar->initiales() == initiale && m_nom->texte() == nom)
        return;
    m_nom->setTexte(nom);
    auto *avatar = new AvatarInitiales(initiale, nom, 36, this);
    // The avatar's place is the first of the column (a spacing until the first sender).
    delete m_colonne->takeAt(0);
    // Deleting the layout item above does not delete its widget, hence this second step. The order
    // counts: a widget deleted first would leave the layout by itself, and taking item 0 would
    // then remove the 4 spacing below the avatar. On the first call there is no avatar to delete.
    delete m_avatar;
    m_colonne->insertWidget(0, avatar, 0, Qt::AlignHCenter);
    m_avatar = avatar;
}

void TelephoneSms::setMessage(const QString &message)
{
    m_message->setText(message);
}

QString TelephoneSms::initiale() const
{
    return m_avatar ? m_avatar->initiales() : QString();
}

// Paints from back to front: the frame over the whole widget, the screen 8 inside it, then the
// notch in the frame's colour. For a width of 320 the screen spans 8 to 312 and the notch 124 to
// 196, from 16 to 34 in height. The constructor's top margin of 42 starts the content 8 below the
// notch, so these numbers must change together.
void TelephoneSms::paintEvent(QPaintEvent *)
{
    const CouleursBelvane &c = couleurs(this);
    const Theme *theme = Theme::de(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A phone's frame is dark: the deep text colour in the light theme; in the dark theme the page's
    // own colour, outlined so that it stands out from the page.
    const bool sombre = theme && theme->sombre();
    const QColor cadre = sombre ? c.fondPage : c.textePrincipal;
    p.setBrush(cadre);
    if (sombre) {
        p.setPen(QPen(c.bordureForte, 1.5));
        // Half of the 1.5 pen falls outside the path; the inset of 0.75 keeps the outline from
        // being cut at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 36, 36);
    } else {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(rect()), 36, 36);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c.surface);
    const QRectF ecran = QRectF(rect()).adjusted(kCadre, kCadre, -kCadre, -kCadre);
    p.drawRoundedRect(ecran, 28, 28);
    p.setBrush(cadre);
    p.drawRoundedRect(QRectF(ecran.center().x() - 36, ecran.top() + 8, 72, 18), 9, 9);
}

// Creates either the phone with its own cost line or the compact preview, never both. The other
// methods tell the two apart by whether m_compact is set.
ApercuSmsCampagne::ApercuSmsCampagne(EtatAssistantCampagne &etat, bool telephone, QWidget *parent)
    : QWidget(parent)
    , m_etat(etat)
{
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    if (telephone) {
        m_telephone = new TelephoneSms(this);
        colonne->addWidget(m_telephone);
        m_cout = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
        m_cout->setObjectName(QStringLiteral("campagne_cout_sms"));
        m_cout->setWordWrap(true);
        colonne->addWidget(m_cout);
    } else {
        m_compact = new ApercuSms(
            QStringLiteral("campagne_apercu_sms"), QStringLiteral("campagne_cout_sms"), this, kParClient);
        colonne->addWidget(m_compact);
    }
    colonne->addStretch(1);
    // The state may have no SMS field; the preview then renders an empty template and follows only
    // the institute's name.
    if (etat.smsTexte)
        connect(etat.smsTexte, &QPlainTextEdit::textChanged, this, &ApercuSmsCampagne::actualiser);
    connect(&etat, &EtatAssistantCampagne::nomInstitutChange, this, &ApercuSmsCampagne::actualiser);
    // Fills the preview at once, as the signals above only report later changes.
    actualiser();
}

void ApercuSmsCampagne::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Changes made while the preview was hidden are rendered here in one go, from the current
    // state of the fields.
    if (m_enRetard)
        actualiser();
}

void ApercuSmsCampagne::actualiser()
{
    // Asks whether the preview would show once its window does, so one that is merely waiting for
    // the window is still filled. While it is hidden, m_texte and the cost keep their last values.
    m_enRetard = !isVisibleTo(window());
    if (m_enRetard)
        return;
    const QString modele = m_etat.smsTexte ? m_etat.smsTexte->toPlainText() : QString();
    // The variables are replaced first, then smsFinal works on the result. The cost is thus
    // counted on the text shown, not on the template.
    m_texte = m_etat.configuration().smsFinal(rendreTexte(modele, valeursApercu(m_etat.nomInstitut())));
    if (m_compact) {
        m_compact->setTexte(m_texte);
        return;
    }
    m_telephone->setExpediteur(institut(m_etat));
    m_telephone->setMessage(m_texte);
    m_cout->setText(ApercuSms::ligneCout(m_texte, kParClient));
    // Two segments or more turn the cost line amber with weight 600. Both settings are applied on
    // each pass, so shortening the text back to one segment restores the plain look.
    const bool plusieurs = coutSms(m_texte).segments > 1;
    m_cout->setStyleTexte(
        StyleTexte::bodySmall, typographie::definition(StyleTexte::bodySmall).taille, plusieurs ? 600 : 0);
    m_cout->setCouleur(plusieurs ? &CouleursBelvane::ambre : &CouleursBelvane::texteDoux);
}

QString ApercuSmsCampagne::texte() const
{
    return m_texte;
}

// Reads the line from whichever widget displays it, so it is as recent as the last refresh of a
// visible preview.
QString ApercuSmsCampagne::cout() const
{
    return m_compact ? m_compact->cout() : m_cout->text();
}

// Lays out a card like an opened email: sender, subject, rule, body and an underlined unsubscribe
// line. That last line is a plain label with no action connected to it. The subject, body and
// sender are left empty here and filled by the refresh that ends the constructor.
ApercuEmailCampagne::ApercuEmailCampagne(EtatAssistantCampagne &etat, QWidget *parent)
    : QWidget(parent)
    , m_etat(etat)
{
    auto *exterieur = new QVBoxLayout(this);
    exterieur->setContentsMargins(0, 0, 0, 0);
    auto *carte = new Carte(this, true);
    exterieur->addWidget(carte);
    exterieur->addStretch(1);
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(16, 16, 16, 16);
    colonne->setSpacing(0);
    auto *entete = new QHBoxLayout;
    entete->setSpacing(8);
    entete->addWidget(new IconeGlyphe(glyphes::enveloppe, 16, &CouleursBelvane::texteDoux, carte));
    m_institut = new LibelleElide({}, StyleTexte::labelMedium, &CouleursBelvane::texteDoux, carte);
    entete->addWidget(m_institut, 1);
    colonne->addLayout(entete);
    colonne->addSpacing(8);
    m_sujet = new Libelle({}, StyleTexte::titleSmall, nullptr, carte);
    m_sujet->setObjectName(QStringLiteral("campagne_apercu_email_sujet"));
    m_sujet->setWordWrap(true);
    colonne->addWidget(m_sujet);
    colonne->addSpacing(7);
    colonne->addWidget(separateur(carte));
    colonne->addSpacing(8);
    m_corps = new Libelle({}, StyleTexte::bodyMedium, nullptr, carte);
    m_corps->setObjectName(QStringLiteral("campagne_apercu_email_texte"));
    m_corps->setWordWrap(true);
    colonne->addWidget(m_corps);
    colonne->addSpacing(16);
    auto *desinscription = new Libelle(QStringLiteral("Ne plus recevoir nos offres"), StyleTexte::bodySmall,
        &CouleursBelvane::texteDoux, carte);
    // The font is copied, changed and set back because a widget's font cannot be edited in place.
    QFont police = desinscription->font();
    police.setUnderline(true);
    desinscription->setFont(police);
    colonne->addWidget(desinscription);

    // The subject and body fields are each optional; a missing one is not followed and is read as
    // empty text when refreshing.
    if (etat.sujet)
        connect(etat.sujet, &QLineEdit::textChanged, this, &ApercuEmailCampagne::actualiser);
    if (etat.emailTexte)
        connect(etat.emailTexte, &QPlainTextEdit::textChanged, this, &ApercuEmailCampagne::actualiser);
    connect(&etat, &EtatAssistantCampagne::nomInstitutChange, this, &ApercuEmailCampagne::actualiser);
    actualiser();
}

void ApercuEmailCampagne::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_enRetard)
        actualiser();
}

// Same rule as the SMS preview: a hidden card only records that it is late, and its show event
// renders it.
void ApercuEmailCampagne::actualiser()
{
    m_enRetard = !isVisibleTo(window());
    if (m_enRetard)
        return;
    const ValeursVariables valeurs = valeursApercu(m_etat.nomInstitut());
    m_institut->setTexte(institut(m_etat));
    const QString sujet = m_etat.sujet ? m_etat.sujet->text() : QString();
    // A subject made only of spaces counts as empty and shows the placeholder, which is not passed
    // through the variables.
    m_sujet->setText(sujet.trimmed().isEmpty() ? QStringLiteral("(Objet)") : rendreTexte(sujet, valeurs));
    const QString texte = m_etat.emailTexte ? m_etat.emailTexte->toPlainText() : QString();
    const bool vide = texte.trimmed().isEmpty();
    m_corps->setText(
        vide ? QStringLiteral("Le texte de votre email s’affichera ici.") : rendreTexte(texte, valeurs));
    // Set on each pass, so the soft colour of the placeholder goes away as soon as real text is
    // typed.
    m_corps->setCouleur(vide ? &CouleursBelvane::texteDoux : &CouleursBelvane::textePrincipal);
}

// The column form creates the title, the row form m_rangee and m_largeur; the methods below rely
// on which of them are set.
ApercusCampagne::ApercusCampagne(EtatAssistantCampagne &etat, bool colonne, QWidget *parent)
    : QWidget(parent)
    , m_etat(etat)
{
    m_sms = new ApercuSmsCampagne(etat, true, this);
    m_email = new ApercuEmailCampagne(etat, this);
    if (colonne) {
        auto *disposition = new QVBoxLayout(this);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->setSpacing(0);
        m_titre = new Libelle(QStringLiteral("Aperçu"), StyleTexte::titleMedium, nullptr, this);
        disposition->addWidget(m_titre);
        disposition->addSpacing(8);
        disposition->addWidget(m_sms);
        disposition->addSpacing(16);
        disposition->addWidget(m_email);
        disposition->addSpacing(16);
        disposition->addStretch(1);
    } else {
        // Side by side when both fit, else one under the other; each as tall as its text.
        m_rangee = new QBoxLayout(QBoxLayout::LeftToRight, this);
        m_rangee->setContentsMargins(0, 0, 0, 0);
        m_rangee->setSpacing(16);
        // Each preview is 320 wide and as tall as its wrapped text there. A layout asks a widget's
        // height for the width it offers, not for the narrower one the widget then takes: each
        // stands in a row of its own, which asks at 320.
        for (QWidget *apercu : {static_cast<QWidget *>(m_sms), static_cast<QWidget *>(m_email)}) {
            apercu->setFixedWidth(kLargeurApercu);
            auto *place = new QWidget(this);
            auto *rangee = new QHBoxLayout(place);
            rangee->setContentsMargins(0, 0, 0, 0);
            rangee->addWidget(apercu);
            // Takes the width beyond 320, so the preview stays at the left of its row.
            rangee->addStretch(1);
            m_rangee->addWidget(place);
        }
        m_rangee->addStretch(1);
        m_largeur = new LargeurFenetre(this);
        connect(m_largeur, &LargeurFenetre::changee, this, &ApercusCampagne::disposer);
        // Called once by hand to choose the direction for the present width; the signal covers the
        // changes that follow.
        disposer();
    }
    connect(&etat, &EtatAssistantCampagne::canauxChanges, this, &ApercusCampagne::actualiserCanaux);
    actualiserCanaux();
}

void ApercusCampagne::disposer()
{
    // The room is the window's less the page's padding: a row that does not fit would widen the page.
    const int place = m_largeur->largeur() - 32;
    // Two previews and the gap need 2 × 320 + 16 = 656, plus 32 of padding: a window of 688 puts
    // them side by side, one of 687 stacks them.
    const QBoxLayout::Direction direction = place >= 2 * kLargeurApercu + m_rangee->spacing()
        ? QBoxLayout::LeftToRight
        : QBoxLayout::TopToBottom;
    if (m_rangee->direction() != direction)
        m_rangee->setDirection(direction);
}

// Shows the previews of the chosen channels. One that comes back receives a show event and so
// renders what it missed while hidden.
void ApercusCampagne::actualiserCanaux()
{
    m_sms->setVisible(m_etat.sms());
    m_email->setVisible(m_etat.email());
    // In the row form each preview stands in a wrapper, which must be hidden too or it would still
    // take its place and the spacing. In the column form the parent is this widget itself, and
    // hiding it would hide both previews; hence the test.
    if (m_rangee) {
        m_sms->parentWidget()->setVisible(m_etat.sms());
        m_email->parentWidget()->setVisible(m_etat.email());
    }
    // The title exists in the column form only and goes away when neither channel is chosen.
    if (m_titre)
        m_titre->setVisible(m_etat.sms() || m_etat.email());
}
