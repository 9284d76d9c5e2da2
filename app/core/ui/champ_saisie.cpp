/*
 * Builds the frame that form inputs share and keeps its look in step with the stored refusal and
 * the input's focus. The constructor makes the label and the line of texts, then poserSaisie slips
 * the subclass's widget between them. setAide, setErreur and the focus events caught by
 * eventFilter end in actualiser, which works out visibility, colours and accessible state afresh
 * each time. The counter goes its own way, through montrerCompteur.
 */
#include "core/ui/champ_saisie.h"

#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/libelle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

ChampSaisie::ChampSaisie(const QString &cle, const QString &libelle, QWidget *parent)
    : QWidget(parent)
    , m_cle(cle)
{
    setObjectName(cle + QStringLiteral("_champ"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);

    m_libelle = new Libelle(libelle, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    m_libelle->setObjectName(QStringLiteral("champ_libelle"));
    m_libelle->setStyleTexte(
        StyleTexte::bodyMedium, typographie::definition(StyleTexte::bodyMedium).taille, 600);
    m_libelle->setVisible(!libelle.isEmpty());
    colonne->addWidget(m_libelle);

    // The help or the message, with the counter at the end of the same line.
    auto *ligne = new QHBoxLayout;
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(8);
    auto *textes = new QVBoxLayout;
    textes->setContentsMargins(0, 0, 0, 0);
    textes->setSpacing(6);
    ligne->addLayout(textes, 1);
    colonne->addLayout(ligne);

    m_aide = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
    m_aide->setObjectName(QStringLiteral("champ_aide"));
    m_aide->setWordWrap(true);
    m_aide->setContentsMargins(12, 0, 12, 0);
    m_aide->hide();
    textes->addWidget(m_aide);

    m_messageErreur = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur, this);
    m_messageErreur->setObjectName(QStringLiteral("champ_erreur"));
    m_messageErreur->setStyleTexte(
        StyleTexte::bodySmall, typographie::definition(StyleTexte::bodySmall).taille, 500);
    m_messageErreur->setWordWrap(true);
    m_messageErreur->setContentsMargins(12, 0, 12, 0);
    m_messageErreur->hide();
    textes->addWidget(m_messageErreur);

    m_compteur = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux, this);
    m_compteur->setObjectName(QStringLiteral("champ_compteur"));
    m_compteur->setContentsMargins(0, 0, 12, 0);
    m_compteur->hide();
    // Top alignment keeps the counter level with the first line when a message wraps onto several.
    ligne->addWidget(m_compteur, 0, Qt::AlignTop | Qt::AlignRight);
}

void ChampSaisie::poserSaisie(QWidget *saisie)
{
    m_saisie = saisie;
    m_saisie->setObjectName(m_cle);
    m_saisie->setAccessibleName(m_libelle->text());
    // Feeds eventFilter; a subclass that overrides it must pass the events on to this class, or
    // the label stops following the focus.
    m_saisie->installEventFilter(this);
    m_libelle->setBuddy(m_saisie);
    // The constructor left the label at index 0 and the line of texts at 1. A hidden label still
    // counts, so 1 is right without a label too.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_saisie);
}

void ChampSaisie::setLibelle(const QString &libelle)
{
    m_libelle->setText(libelle);
    m_libelle->setVisible(!libelle.isEmpty());
    if (m_saisie)
        m_saisie->setAccessibleName(libelle);
}

void ChampSaisie::setAide(const QString &aide)
{
    m_aide->setText(aide);
    actualiser();
}

void ChampSaisie::setErreur(std::optional<QString> erreur)
{
    m_erreur = std::move(erreur);
    actualiser();
}

void ChampSaisie::montrerCompteur(qsizetype longueur, int maximum)
{
    m_compteur->setVisible(maximum > 0);
    if (maximum > 0)
        m_compteur->setText(QStringLiteral("%1/%2").arg(longueur).arg(maximum));
}

void ChampSaisie::actualiser()
{
    // isHidden reads the label's own flag, whereas isVisible would be false in a form not yet on
    // screen. The same message set twice is thus announced once, and again if it was cleared in
    // between.
    const QString avant = m_messageErreur->isHidden() ? QString() : m_messageErreur->text();
    m_messageErreur->setText(m_erreur.value_or(QString()));
    m_messageErreur->setVisible(m_erreur.has_value());
    // A message that shows or changes is read at once, wherever the keyboard stands.
    if (m_erreur && *m_erreur != avant)
        accessibilite::alerter(m_messageErreur);
    // The help gives way to the message but keeps its text, so it comes back once the refusal is
    // cleared.
    m_aide->setVisible(!m_erreur && !m_aide->text().isEmpty());
    if (!m_saisie)
        return;
    // Tests has_value, not the text: an empty message still marks the field as refused.
    m_saisie->setProperty("erreur", m_erreur.has_value());
    accessibilite::setErreurChamp(m_saisie, m_erreur);
    m_saisie->update();
    m_libelle->setCouleur(m_erreur ? &CouleursBelvane::erreur
            : m_saisie->hasFocus() ? &CouleursBelvane::accent
                                   : &CouleursBelvane::texteDoux);
}

bool ChampSaisie::eventFilter(QObject *objet, QEvent *event)
{
    // Qt has already moved the focus when it sends these events, so hasFocus in actualiser gives
    // the new state.
    if (objet == m_saisie && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        actualiser();
    return QWidget::eventFilter(objet, event);
}
