/*
 * Builds the head of the navigation rail in one of two layouts, chosen at construction and fixed
 * from then on. Both end in a search button whose click is passed on as the rechercher signal, so
 * opening the palette is left to the receiver. The two buttons paint themselves and share a base
 * class that tracks the hover and works out the veil. Only the extended layout watches the
 * session, to show or hide the institute's name.
 */
#include "core/navigation/en_tete_barre.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/touche.h"
#include "features/auth/data/session_controleur.h"

#include "toolkit/providers/provider_container.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A button that paints a surface, with the hover and press veils of the theme.
class BoutonSurface : public QAbstractButton {
public:
    explicit BoutonSurface(QWidget *parent)
        : QAbstractButton(parent)
    {
        accessibilite::activerParClic(this);
    }

protected:
    // The hover flag feeds voile(), so each change needs a repaint to become visible.
    void enterEvent(QEnterEvent *event) override
    {
        m_survole = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        m_survole = false;
        update();
        QAbstractButton::leaveEvent(event);
    }
    // Mixes the theme's text colour with the pressed and hovered states; the painters skip the
    // veil when its alpha is 0.
    QColor voile() const { return voileEtat(couleurs(this).textePrincipal, isDown(), m_survole, false); }

private:
    bool m_survole = false;
};

// The rail's search pill: glyph, placeholder and the caps of its shortcut.
class PiluleRecherche : public BoutonSurface {
public:
    explicit PiluleRecherche(QWidget *parent)
        : BoutonSurface(parent)
    {
        setObjectName(QStringLiteral("barre_rechercher"));
        setAccessibleName(QStringLiteral("Rechercher"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(40);
        auto *rangee = new QHBoxLayout(this);
        // The left margin keeps the text clear of the glyph, which paintEvent draws from 14 to 32:
        // 10 pixels remain between them.
        rangee->setContentsMargins(42, 0, 10, 0);
        auto *texte = new Libelle(
            QStringLiteral("Rechercher…"), StyleTexte::bodyMedium, &CouleursBelvane::texteFaible, this);
        // The label and the key caps let the mouse through to the pill, which then handles hover
        // and clicks over its whole surface.
        texte->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(texte, 1);
        auto *touches = new Touche({QStringLiteral("Ctrl"), QStringLiteral("K")}, false, this);
        touches->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(touches);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp.
        // At a height of 40 the outline is 39 high, with a radius of 19.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(hasFocus() ? k.accent : k.bordure, hasFocus() ? 2 : 1));
        p.setBrush(k.surfaceVariante);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        if (const QColor v = voile(); v.alpha() > 0) {
            // Without this the veil would also be stroked with the border pen, painting the
            // outline a second time.
            p.setPen(Qt::NoPen);
            p.setBrush(v);
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        icones::dessiner(p, QRectF(14, (height() - 18) / 2.0, 18, 18), 18, glyphes::recherche, k.texteDoux);
    }
};

// The tonal icon button of the narrow rail.
class BoutonRechercheTonal : public BoutonSurface {
public:
    explicit BoutonRechercheTonal(QWidget *parent)
        : BoutonSurface(parent)
    {
        setObjectName(QStringLiteral("rail_rechercher"));
        setAccessibleName(QStringLiteral("Rechercher"));
        // The button shows no text, so the tooltip is where its name and shortcut can be read.
        texte_brut::setInfobulle(this, QStringLiteral("Rechercher (Ctrl K)"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        p.setPen(Qt::NoPen);
        p.setBrush(k.accentFond);
        p.drawEllipse(QRectF(rect()));
        if (const QColor v = voile(); v.alpha() > 0) {
            p.setBrush(v);
            p.drawEllipse(QRectF(rect()));
        }
        if (hasFocus()) {
            p.setPen(QPen(k.accent, 2));
            p.setBrush(Qt::NoBrush);
            // A pen of 2 straddles its path: inset by 1, the ring fills the outer two pixels of
            // the disc and is not cut at the widget's edge.
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        // The glyph comes last, above the disc and the veil, and so keeps its full colour when
        // hovered or pressed.
        icones::dessiner(p, QRectF(rect()), 20, glyphes::recherche, k.accentTexte);
    }
};

} // namespace

EnTeteBarre::EnTeteBarre(toolkit::ProviderContainer &conteneur, bool etendu, QWidget *parent)
    : QWidget(parent)
    , m_etendu(etendu)
{
    setObjectName(QStringLiteral("rail_en_tete"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setSpacing(0);
    // Typed as the common base so that either branch can fill it and the single connection at the
    // end serves both.
    QAbstractButton *recherche = nullptr;
    if (etendu) {
        colonne->setContentsMargins(0, 4, 0, 8);
        setFixedWidth(224);
        auto *nom = new Libelle(QStringLiteral("Belvane"), StyleTexte::titleLarge, nullptr, this);
        QFont police = typographie::police(StyleTexte::titleLarge, 26, 600);
        police.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
        nom->setFont(police);
        nom->setFixedHeight(32);
        nom->setContentsMargins(4, 0, 0, 0);
        colonne->addWidget(nom);
        // Must exist before the session is watched, since the callback writes to it. In the narrow
        // layout the pointer stays null and nothing uses it.
        m_institut = new LibelleElide(QString(), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
        m_institut->setObjectName(QStringLiteral("rail_institut"));
        m_institut->setContentsMargins(4, 0, 0, 0);
        colonne->addWidget(m_institut);
        colonne->addSpacing(16);
        recherche = new PiluleRecherche(this);
        colonne->addWidget(recherche);
        // The subscription is kept as a member, tying the watch to the life of this widget.
        m_session = conteneur.watch(sessionProvider, this, [this](const auto &session) {
            const auto *utilisateur = session.valueOrNull();
            // Tested from the outside in, each step guarding the next: the session has a value,
            // that value holds a user, and the user has an institute.
            const bool connu = utilisateur && *utilisateur && (*utilisateur)->institut;
            m_institut->setTexte(connu ? (*utilisateur)->institut->nom : QString());
            // A hidden label takes no room in the column, so the search pill moves up when no
            // institute is known.
            m_institut->setVisible(connu);
        });
    } else {
        colonne->setContentsMargins(0, 8, 0, 8);
        auto *nom = new Libelle(QStringLiteral("Belvane"), StyleTexte::titleMedium, nullptr, this);
        nom->setFont(typographie::police(FamillePolice::fraunces, 16, 600));
        nom->setAlignment(Qt::AlignHCenter);
        colonne->addWidget(nom, 0, Qt::AlignHCenter);
        colonne->addSpacing(12);
        recherche = new BoutonRechercheTonal(this);
        colonne->addWidget(recherche, 0, Qt::AlignHCenter);
    }
    connect(recherche, &QAbstractButton::clicked, this, &EnTeteBarre::rechercher);
}
