/*
 * Stacks a label, a text area and a message line, and keeps the area's fixed height matched to its
 * wrapped text. Changes to the document, to its width or to the allowed range of lines lead to
 * ajuster, which computes that height. The refusal is separate: setErreur stores and shows what
 * the caller found.
 */
#include "core/ui/champ_texte_long.h"

#include "core/typographie.h"
#include "core/ui/libelle.h"

#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

ChampTexteLong::ChampTexteLong(const QString &cle, const QString &libelle, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(cle + QStringLiteral("_champ"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    auto *titre = new Libelle(libelle, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    titre->setStyleTexte(StyleTexte::bodyMedium, typographie::definition(StyleTexte::bodyMedium).taille, 600);
    colonne->addWidget(titre);
    m_saisie = new QPlainTextEdit(this);
    m_saisie->setObjectName(cle);
    m_saisie->setAccessibleName(libelle);
    m_saisie->setTabChangesFocus(true);
    titre->setBuddy(m_saisie);
    colonne->addWidget(m_saisie);
    m_messageErreur = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur, this);
    m_messageErreur->setObjectName(QStringLiteral("champ_erreur"));
    m_messageErreur->setStyleTexte(
        StyleTexte::bodySmall, typographie::definition(StyleTexte::bodySmall).taille, 500);
    m_messageErreur->setWordWrap(true);
    m_messageErreur->setContentsMargins(12, 0, 12, 0);
    m_messageErreur->hide();
    colonne->addWidget(m_messageErreur);
    // Typing, pasting and setTexte all come through this signal, so none of them calls ajuster
    // itself.
    connect(m_saisie->document(), &QTextDocument::contentsChanged, this, &ChampTexteLong::ajuster);
    // Lines wrap anew at each width.
    m_saisie->installEventFilter(this);
    ajuster();
}

QString ChampTexteLong::texte() const
{
    return m_saisie->toPlainText();
}

void ChampTexteLong::setTexte(const QString &texte)
{
    m_saisie->setPlainText(texte);
}

bool ChampTexteLong::eventFilter(QObject *objet, QEvent *event)
{
    // The filter sees the resize before the area has wrapped its text again, so the measure is
    // queued until after. Heights are ignored because ajuster changes the height itself and would
    // call for another pass.
    if (objet == m_saisie && event->type() == QEvent::Resize
        && static_cast<QResizeEvent *>(event)->size().width()
            != static_cast<QResizeEvent *>(event)->oldSize().width())
        QMetaObject::invokeMethod(this, &ChampTexteLong::ajuster, Qt::QueuedConnection);
    return QWidget::eventFilter(objet, event);
}

// Needs minimum <= maximum, as std::clamp in ajuster requires.
void ChampTexteLong::setLignes(int minimum, int maximum)
{
    m_lignesMin = minimum;
    m_lignesMax = maximum;
    ajuster();
}

void ChampTexteLong::setErreur(std::optional<QString> erreur)
{
    m_erreur = std::move(erreur);
    m_messageErreur->setText(m_erreur.value_or(QString()));
    m_messageErreur->setVisible(m_erreur.has_value());
}

// A QPlainTextEdit document gives its height in lines, not pixels. With 20 px lines, a document
// margin of 4 and no contents margins, 3 lines give 60 + 8 + 12 = 80 px; 9 lines are held to 6 and
// give 140.
void ChampTexteLong::ajuster()
{
    const int ligne = m_saisie->fontMetrics().lineSpacing();
    const int lignes = std::clamp(int(m_saisie->document()->size().height()), m_lignesMin, m_lignesMax);
    const QMargins marges = m_saisie->contentsMargins();
    m_saisie->setFixedHeight(lignes * ligne + int(m_saisie->document()->documentMargin() * 2) + marges.top()
        + marges.bottom() + 12);
}
