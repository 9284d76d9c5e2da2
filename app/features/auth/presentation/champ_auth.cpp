/*
 * Stacks a label, an input and two lines under it, a help text and an error message, that never
 * show together. A check, an error set from outside, a new help text and a focus change all end in
 * actualiser, which redraws the field from the stored error and the input's focus. Nothing here
 * checks while the user types: a message stays until valider or setErreur is called again.
 */
#include "features/auth/presentation/champ_auth.h"

#include "core/icones.h"
#include "core/ui/libelle.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

ChampAuth::ChampAuth(const QString &cle, const QString &libelle, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(cle + QStringLiteral("_champ"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);

    m_libelle = new Libelle(libelle, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    m_libelle->setObjectName(QStringLiteral("champ_libelle"));
    m_libelle->setStyleTexte(
        StyleTexte::bodyMedium, typographie::definition(StyleTexte::bodyMedium).taille, 600);
    colonne->addWidget(m_libelle);

    m_saisie = new QLineEdit(this);
    m_saisie->setObjectName(cle);
    m_saisie->setAccessibleName(libelle);
    m_saisie->setMinimumHeight(48);
    // Focus events go to the input and not to this widget, so the filter is what lets the label's
    // colour follow them.
    m_saisie->installEventFilter(this);
    m_libelle->setBuddy(m_saisie);
    colonne->addWidget(m_saisie);
    connect(m_saisie, &QLineEdit::returnPressed, this, &ChampAuth::actionClavier);

    m_aide = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
    m_aide->setObjectName(QStringLiteral("champ_aide"));
    m_aide->setWordWrap(true);
    m_aide->setContentsMargins(12, 0, 12, 0);
    m_aide->hide();
    colonne->addWidget(m_aide);

    m_messageErreur = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur, this);
    m_messageErreur->setObjectName(QStringLiteral("champ_erreur"));
    m_messageErreur->setStyleTexte(
        StyleTexte::bodySmall, typographie::definition(StyleTexte::bodySmall).taille, 500);
    m_messageErreur->setWordWrap(true);
    m_messageErreur->setContentsMargins(12, 0, 12, 0);
    m_messageErreur->hide();
    colonne->addWidget(m_messageErreur);
}

QString ChampAuth::texte() const
{
    return m_saisie->text();
}

void ChampAuth::setTexte(const QString &texte)
{
    m_saisie->setText(texte);
}

void ChampAuth::setIcone(char32_t glyphe)
{
    m_saisie->addAction(
        icones::icone(glyphe, &CouleursBelvane::texteDoux, m_saisie), QLineEdit::LeadingPosition);
}

void ChampAuth::setAide(const QString &aide)
{
    m_aide->setText(aide);
    actualiser();
}

void ChampAuth::setMasque(bool masque)
{
    m_saisie->setEchoMode(masque ? QLineEdit::Password : QLineEdit::Normal);
}

void ChampAuth::setVerification(Verification verification)
{
    m_verification = std::move(verification);
}

std::optional<QString> ChampAuth::valider()
{
    // Without a check, any value is accepted, and an error left from before is cleared as well.
    setErreur(m_verification ? m_verification(m_saisie->text()) : std::nullopt);
    return m_erreur;
}

void ChampAuth::setErreur(std::optional<QString> erreur)
{
    m_erreur = std::move(erreur);
    actualiser();
}

void ChampAuth::actualiser()
{
    m_messageErreur->setText(m_erreur.value_or(QString()));
    m_messageErreur->setVisible(m_erreur.has_value());
    // The error takes the place of the help text, which comes back once the error is cleared. The
    // optional decides, not the text: an error holding an empty message still hides the help.
    m_aide->setVisible(!m_erreur && !m_aide->text().isEmpty());
    m_saisie->setProperty("erreur", m_erreur.has_value());
    // Setting a dynamic property does not repaint the widget by itself.
    m_saisie->update();
    // The error wins over the focus: a refused field keeps the error colour while the user
    // corrects it.
    m_libelle->setCouleur(m_erreur ? &CouleursBelvane::erreur
            : m_saisie->hasFocus() ? &CouleursBelvane::accent
                                   : &CouleursBelvane::texteDoux);
}

bool ChampAuth::eventFilter(QObject *objet, QEvent *event)
{
    // Qt has already moved the focus when it sends either event, so hasFocus() in actualiser gives
    // the new state.
    if (objet == m_saisie && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        actualiser();
    return QWidget::eventFilter(objet, event);
}
