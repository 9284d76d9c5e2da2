#include "core/ui/champ_multiligne.h"

#include "core/ui/icone_glyphe.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRetraitIcone = 26;

// The area, with room on its left for a glyph when it has one.
class ZoneMultiligne : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    void setRetrait(int retrait) { setViewportMargins(retrait, 0, 0, 0); }
};

} // namespace

ChampMultiligne::ChampMultiligne(const QString &cle, const QString &libelle, QWidget *parent)
    : ChampSaisie(cle, libelle, parent)
    , m_saisie(new ZoneMultiligne(this))
{
    m_saisie->setTabChangesFocus(true);
    poserSaisie(m_saisie);
    connect(m_saisie, &QPlainTextEdit::textChanged, this, [this] {
        limiter();
        montrerCompteur(m_saisie->toPlainText().size(), m_maximum);
    });
    connect(m_saisie->document(), &QTextDocument::contentsChanged, this, &ChampMultiligne::ajuster);
    ajuster();
}

QString ChampMultiligne::texte() const
{
    return m_saisie->toPlainText();
}

void ChampMultiligne::setTexte(const QString &texte)
{
    m_saisie->setPlainText(texte);
}

void ChampMultiligne::setIndication(const QString &indication)
{
    m_saisie->setPlaceholderText(indication);
}

void ChampMultiligne::setLignes(int minimum, int maximum)
{
    m_lignesMin = minimum;
    m_lignesMax = std::max(minimum, maximum);
    ajuster();
}

void ChampMultiligne::setCompteur(int maximum)
{
    m_maximum = maximum;
    limiter();
    montrerCompteur(m_saisie->toPlainText().size(), m_maximum);
}

void ChampMultiligne::setIcone(char32_t glyphe)
{
    static_cast<ZoneMultiligne *>(m_saisie)->setRetrait(kRetraitIcone);
    auto *icone = new IconeGlyphe(glyphe, 18, &CouleursBelvane::texteDoux, m_saisie);
    icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    // On the first line of text, inside the rounded edge.
    const int ligne = m_saisie->fontMetrics().lineSpacing();
    icone->setGeometry(14, 12 + (ligne - 18) / 2, 18, 18);
    icone->show();
}

void ChampMultiligne::limiter()
{
    if (m_maximum <= 0 || m_saisie->toPlainText().size() <= m_maximum)
        return;
    // What goes past the limit (typed or pasted) is cut off, as a one-line field does.
    QTextCursor curseur(m_saisie->document());
    curseur.setPosition(m_maximum);
    curseur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    curseur.removeSelectedText();
}

void ChampMultiligne::ajuster()
{
    // The document counts its height in lines, wrapped lines included; the area lays each line out
    // on a whole number of pixels, and scrolls unless it shows one pixel more than its lines and
    // margins.
    const QFontMetricsF mesures(m_saisie->font());
    const int ligne = int(std::ceil(std::max(mesures.height(), mesures.lineSpacing())));
    const int lignes = std::clamp(int(m_saisie->document()->size().height()), m_lignesMin, m_lignesMax);
    const QMargins marges = m_saisie->contentsMargins();
    m_saisie->setFixedHeight(lignes * ligne + int(std::ceil(m_saisie->document()->documentMargin() * 2))
        + marges.top() + marges.bottom() + 1);
}

bool ChampMultiligne::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == m_saisie) {
        if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange)
            ajuster();
        // Lines wrap anew at each width.
        else if (event->type() == QEvent::Resize
            && static_cast<QResizeEvent *>(event)->size().width()
                != static_cast<QResizeEvent *>(event)->oldSize().width())
            QMetaObject::invokeMethod(this, &ChampMultiligne::ajuster, Qt::QueuedConnection);
    }
    return ChampSaisie::eventFilter(objet, event);
}
