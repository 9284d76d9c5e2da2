#include "core/ui/champ_formulaire.h"

#include "core/icones.h"
#include "core/ui/libelle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kMargeAffixe = 12;

Libelle *affixe(const QString &nom, QLineEdit *saisie)
{
    auto *libelle = new Libelle({}, StyleTexte::bodyLarge, &CouleursBelvane::texteDoux, saisie);
    libelle->setObjectName(nom);
    libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
    libelle->hide();
    return libelle;
}

} // namespace

ChampFormulaire::ChampFormulaire(const QString &cle, const QString &libelle, QWidget *parent)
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
    m_saisie->installEventFilter(this);
    m_libelle->setBuddy(m_saisie);
    colonne->addWidget(m_saisie);
    connect(m_saisie, &QLineEdit::returnPressed, this, &ChampFormulaire::actionClavier);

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
    ligne->addWidget(m_compteur, 0, Qt::AlignTop | Qt::AlignRight);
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

void ChampFormulaire::setAide(const QString &aide)
{
    m_aide->setText(aide);
    actualiser();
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
    m_saisie->setMaxLength(maximum);
    m_compteur->setVisible(true);
    connect(m_saisie, &QLineEdit::textChanged, this, &ChampFormulaire::actualiser, Qt::UniqueConnection);
    actualiser();
}

void ChampFormulaire::placerAffixes()
{
    const auto largeur = [](Libelle *l) { return l && !l->isHidden() ? l->sizeHint().width() : 0; };
    const int gauche = largeur(m_prefixe);
    const int droite = largeur(m_suffixe);
    m_saisie->setTextMargins(gauche ? gauche + 4 : 0, 0, droite ? droite + 4 : 0, 0);
    const QRect zone = m_saisie->rect();
    if (m_prefixe && gauche)
        m_prefixe->setGeometry(kMargeAffixe, 0, gauche, zone.height());
    if (m_suffixe && droite)
        m_suffixe->setGeometry(zone.width() - kMargeAffixe - droite, 0, droite, zone.height());
}

std::optional<QString> ChampFormulaire::valider()
{
    setErreur(m_verification ? m_verification(m_saisie->text()) : std::nullopt);
    return m_erreur;
}

void ChampFormulaire::setErreur(std::optional<QString> erreur)
{
    m_erreur = std::move(erreur);
    actualiser();
}

void ChampFormulaire::actualiser()
{
    m_messageErreur->setText(m_erreur.value_or(QString()));
    m_messageErreur->setVisible(m_erreur.has_value());
    m_aide->setVisible(!m_erreur && !m_aide->text().isEmpty());
    if (!m_compteur->isHidden())
        m_compteur->setText(QStringLiteral("%1/%2").arg(m_saisie->text().size()).arg(m_saisie->maxLength()));
    m_saisie->setProperty("erreur", m_erreur.has_value());
    m_saisie->update();
    m_libelle->setCouleur(m_erreur ? &CouleursBelvane::erreur
            : m_saisie->hasFocus() ? &CouleursBelvane::accent
                                   : &CouleursBelvane::texteDoux);
}

bool ChampFormulaire::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == m_saisie) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            actualiser();
        else if (event->type() == QEvent::Resize)
            placerAffixes();
    }
    return QWidget::eventFilter(objet, event);
}
