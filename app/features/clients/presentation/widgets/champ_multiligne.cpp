/*
 * A labelled multi-line text field whose height follows its content between two line counts, with
 * optional help, error, counter and icon. A text change runs limiter, which cuts the text to the
 * maximum, then actualiser, which refreshes what depends on text, error and focus. Document
 * changes also run ajuster, which sets the height. The setters for the error, the limit and the
 * line counts go through these same methods, and an event filter on the edit brings in focus and
 * font changes.
 */
#include "features/clients/presentation/widgets/champ_multiligne.h"

#include "core/typographie.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRetraitIcone = 26;

// The area, with room on its left for a glyph when it has one.
class Zone : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // setViewportMargins is protected in Qt, hence this subclass to reach it.
    void setRetrait(int retrait) { setViewportMargins(retrait, 0, 0, 0); }
};

} // namespace

ChampMultiligne::ChampMultiligne(const QString &cle, const QString &libelle, QWidget *parent)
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
    m_libelle->setVisible(!libelle.isEmpty());
    colonne->addWidget(m_libelle);

    // setIcone casts m_saisie back to Zone, so it must stay one.
    m_saisie = new Zone(this);
    m_saisie->setObjectName(cle);
    m_saisie->setAccessibleName(libelle);
    // Tab moves on to the next field instead of inserting a tab character.
    m_saisie->setTabChangesFocus(true);
    m_saisie->installEventFilter(this);
    m_libelle->setBuddy(m_saisie);
    colonne->addWidget(m_saisie);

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

    // limiter goes first so that the counter shows the length after the cut. Its removal emits
    // textChanged again; that nested call finds the text within the limit and cuts nothing.
    connect(m_saisie, &QPlainTextEdit::textChanged, this, [this] {
        limiter();
        actualiser();
    });
    connect(m_saisie->document(), &QTextDocument::contentsChanged, this, &ChampMultiligne::ajuster);
    ajuster();
    actualiser();
}

QString ChampMultiligne::texte() const
{
    return m_saisie->toPlainText();
}

void ChampMultiligne::setTexte(const QString &texte)
{
    m_saisie->setPlainText(texte);
    // setPlainText leaves the cursor at the start; moving it lets the user type on after the
    // existing text.
    m_saisie->moveCursor(QTextCursor::End);
}

void ChampMultiligne::setIndication(const QString &indication)
{
    m_saisie->setPlaceholderText(indication);
}

void ChampMultiligne::setAide(const QString &aide)
{
    m_aide->setText(aide);
    actualiser();
}

void ChampMultiligne::setLignes(int minimum, int maximum)
{
    m_lignesMin = minimum;
    // Keeps the range valid for std::clamp in ajuster, which requires low <= high: setLignes(4, 2)
    // gives exactly 4 lines.
    m_lignesMax = std::max(minimum, maximum);
    ajuster();
}

void ChampMultiligne::setCompteur(int maximum)
{
    // Zero or less means no limit and no counter. A text already too long is cut right away.
    m_maximum = maximum;
    m_compteur->setVisible(maximum > 0);
    limiter();
    actualiser();
}

void ChampMultiligne::setIcone(char32_t glyphe)
{
    static_cast<Zone *>(m_saisie)->setRetrait(kRetraitIcone);
    auto *icone = new IconeGlyphe(glyphe, 18, &CouleursBelvane::texteDoux, m_saisie);
    // Clicks on the glyph go through to the edit beneath.
    icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    // On the first line of text, inside the rounded edge.
    const int ligne = m_saisie->fontMetrics().lineSpacing();
    // Centres the 18 px glyph on the first line: with a line spacing of 22 its top is at 12 + (22
    // - 18) / 2 = 14.
    icone->setGeometry(14, 12 + (ligne - 18) / 2, 18, 18);
    icone->show();
}

void ChampMultiligne::setErreur(std::optional<QString> erreur)
{
    m_erreur = std::move(erreur);
    actualiser();
}

void ChampMultiligne::limiter()
{
    if (m_maximum <= 0 || m_saisie->toPlainText().size() <= m_maximum)
        return;
    // What goes past the limit (typed or pasted) is cut off, as a one-line field does.
    QTextCursor curseur(m_saisie->document());
    // With a maximum of 10 and 13 characters, the selection runs from position 10 to the end and
    // the last 3 are removed, wherever the new text was inserted.
    curseur.setPosition(m_maximum);
    curseur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    curseur.removeSelectedText();
}

void ChampMultiligne::actualiser()
{
    m_messageErreur->setText(m_erreur.value_or(QString()));
    m_messageErreur->setVisible(m_erreur.has_value());
    // The error takes the place of the help text, which comes back once the error is cleared.
    m_aide->setVisible(!m_erreur && !m_aide->text().isEmpty());
    if (m_maximum > 0)
        m_compteur->setText(QStringLiteral("%1/%2").arg(m_saisie->toPlainText().size()).arg(m_maximum));
    m_saisie->setProperty("erreur", m_erreur.has_value());
    // Setting a dynamic property does not repaint the widget by itself.
    m_saisie->update();
    // An error outranks the focus: a focused field in error keeps the error colour.
    m_libelle->setCouleur(m_erreur ? &CouleursBelvane::erreur
            : m_saisie->hasFocus() ? &CouleursBelvane::accent
                                   : &CouleursBelvane::texteDoux);
}

void ChampMultiligne::ajuster()
{
    const int ligne = m_saisie->fontMetrics().lineSpacing();
    // The layout of a QPlainTextEdit document gives its height in lines, not pixels, hence the
    // product below. With limits 3 and 8 and a spacing of 20, five lines give 100 px plus margins,
    // and one line still gives 60.
    const int lignes = std::clamp(int(m_saisie->document()->size().height()), m_lignesMin, m_lignesMax);
    const QMargins marges = m_saisie->contentsMargins();
    m_saisie->setFixedHeight(lignes * ligne + int(m_saisie->document()->documentMargin() * 2) + marges.top()
        + marges.bottom());
}

bool ChampMultiligne::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == m_saisie) {
        // hasFocus() already has its new value when these events arrive, so actualiser picks the
        // right label colour.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            actualiser();
        else if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange)
            ajuster();
    }
    // The events are only observed; the edit still has to receive them.
    return QWidget::eventFilter(objet, event);
}
