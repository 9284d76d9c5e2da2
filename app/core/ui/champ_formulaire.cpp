/*
 * Puts a QLineEdit into the base field and adds an icon, buttons, a prefix and suffix, a counter
 * and a check. The prefix and suffix are labels laid over the input, while text margins keep the
 * typed text clear of them. placerAffixes sets both, and must run after a change of either label
 * or of the input's size. valider runs the stored check and makes its result the field's error.
 */
#include "core/ui/champ_formulaire.h"

#include "core/icones.h"
#include "core/theme.h"
#include "core/ui/libelle.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kMargeAffixe = 12;

Libelle *affixe(const QString &nom, QLineEdit *saisie)
{
    auto *libelle = new Libelle({}, StyleTexte::bodyLarge, &CouleursBelvane::texteDoux, saisie);
    libelle->setObjectName(nom);
    // A click on the label goes through to the input beneath.
    libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
    libelle->hide();
    return libelle;
}

// The ring around a button of the field while it has the keyboard: the field's own frame shows
// only its text's focus.
class AnneauFocus : public QWidget {
public:
    explicit AnneauFocus(QWidget *bouton)
        : QWidget(bouton)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
        // The ring is a child of the button and follows its focus and size through this filter.
        bouton->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        auto *bouton = static_cast<QWidget *>(objet);
        switch (event->type()) {
        case QEvent::FocusIn:
            // The button may get the focus before any resize has reached the filter, so the ring
            // takes its size here too.
            setGeometry(bouton->rect());
            // Focus gained with the mouse shows no ring; any other reason does.
            setVisible(static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason);
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::Resize:
            setGeometry(bouton->rect());
            break;
        default:
            break;
        }
        // The event is only observed: false lets the button handle it as usual.
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(couleurs(this).accent, 2));
        p.setBrush(Qt::NoBrush);
        // One pixel in, half the pen's width, so the ring is not cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        const double rayon = std::min(r.width(), r.height()) / 2;
        p.drawRoundedRect(r, rayon, rayon);
    }
};

} // namespace

ChampFormulaire::ChampFormulaire(const QString &cle, const QString &libelle, QWidget *parent)
    : ChampSaisie(cle, libelle, parent)
    , m_saisie(new QLineEdit(this))
{
    m_saisie->setMinimumHeight(48);
    poserSaisie(m_saisie);
    connect(m_saisie, &QLineEdit::returnPressed, this, [this] {
        // The default action runs only while nothing is connected to actionClavier; a connection
        // takes Return over.
        if (m_actionParDefaut && !isSignalConnected(QMetaMethod::fromSignal(&ChampFormulaire::actionClavier)))
            m_actionParDefaut();
        else
            emit actionClavier();
    });
}

QString ChampFormulaire::texte() const
{
    return m_saisie->text();
}

void ChampFormulaire::setTexte(const QString &texte)
{
    m_saisie->setText(texte);
}

void ChampFormulaire::setIcone(char32_t glyphe)
{
    m_saisie->addAction(
        icones::icone(glyphe, &CouleursBelvane::texteDoux, m_saisie), QLineEdit::LeadingPosition);
}

void ChampFormulaire::ajouterBouton(QAction *action)
{
    m_saisie->addAction(action, QLineEdit::TrailingPosition);
    // QLineEdit shows an added action in a tool button it creates itself, so that button is found
    // through its default action.
    for (QToolButton *bouton : m_saisie->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (bouton->defaultAction() != action)
            continue;
        // Tab can now reach the button, while a click on it leaves the focus where it was.
        bouton->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(m_saisie, bouton);
        new AnneauFocus(bouton);
    }
}

void ChampFormulaire::setMasque(bool masque)
{
    m_saisie->setEchoMode(masque ? QLineEdit::Password : QLineEdit::Normal);
}

void ChampFormulaire::setVerification(Verification verification)
{
    m_verification = std::move(verification);
}

void ChampFormulaire::setPrefixe(const QString &prefixe)
{
    if (!m_prefixe)
        m_prefixe = affixe(QStringLiteral("champ_prefixe"), m_saisie);
    m_prefixe->setText(prefixe);
    // Must come before placerAffixes, which gives a hidden label no room; an empty prefix thus
    // frees its margin.
    m_prefixe->setVisible(!prefixe.isEmpty());
    placerAffixes();
}

void ChampFormulaire::setSuffixe(const QString &suffixe)
{
    if (!m_suffixe)
        m_suffixe = affixe(QStringLiteral("champ_suffixe"), m_saisie);
    m_suffixe->setText(suffixe);
    m_suffixe->setVisible(!suffixe.isEmpty());
    placerAffixes();
}

void ChampFormulaire::setCompteur(int maximum)
{
    // Text already longer than the maximum is cut to it.
    m_saisie->setMaxLength(maximum);
    // UniqueConnection lets the maximum be set again without counting twice for one change.
    connect(m_saisie, &QLineEdit::textChanged, this, &ChampFormulaire::compter, Qt::UniqueConnection);
    compter();
}

void ChampFormulaire::compter()
{
    montrerCompteur(m_saisie->text().size(), m_saisie->maxLength());
}

void ChampFormulaire::placerAffixes()
{
    // isHidden rather than isVisible: before the window is shown a label is not yet visible, but
    // its room must already be counted.
    const auto largeur = [](Libelle *l) { return l && !l->isHidden() ? l->sizeHint().width() : 0; };
    const int gauche = largeur(m_prefixe);
    const int droite = largeur(m_suffixe);
    // A label 20 px wide gives a margin of 24, 4 of them as a gap; with no label the margin goes
    // back to 0.
    m_saisie->setTextMargins(gauche ? gauche + 4 : 0, 0, droite ? droite + 4 : 0, 0);
    const QRect zone = m_saisie->rect();
    if (m_prefixe && gauche)
        m_prefixe->setGeometry(kMargeAffixe, 0, gauche, zone.height());
    // The suffix is placed from the right edge: in an input 300 wide, a 30 px suffix starts at 300
    // - 12 - 30 = 258.
    if (m_suffixe && droite)
        m_suffixe->setGeometry(zone.width() - kMargeAffixe - droite, 0, droite, zone.height());
}

std::optional<QString> ChampFormulaire::valider()
{
    // With no check set, nullopt is passed on, so an error shown earlier is cleared too.
    setErreur(m_verification ? m_verification(m_saisie->text()) : std::nullopt);
    return erreur();
}

bool ChampFormulaire::eventFilter(QObject *objet, QEvent *event)
{
    // The labels are in no layout, so a resize has to move the suffix to the new right edge and
    // refit both heights.
    if (objet == m_saisie && event->type() == QEvent::Resize)
        placerAffixes();
    return ChampSaisie::eventFilter(objet, event);
}
