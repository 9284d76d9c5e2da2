/*
 * Builds the staff page: a title bar over an asynchronous view of listePersonnelProvider. When the
 * accounts arrive, the view's builder puts a ListePersonnel in a scroll area. That widget keeps
 * its own copy of the accounts and watches the session, rebuilding its whole content each time the
 * callback runs. Writes start in the LigneMembre rows, which invalidate the list provider, so a
 * change comes back through the view and not by editing a row in place.
 */
#include "features/personnel/presentation/personnel_page.h"

#include "core/glyphes.h"
#include "core/navigation/barre_page.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/ui/boutons.h"
#include "core/ui/carte.h"
#include "core/ui/centrage.h"
#include "core/ui/libelle.h"
#include "core/ui/vue_asynchrone.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/squelette_liste.h"
#include "core/widgets/titre_section.h"
#include "features/auth/data/session_controleur.h"
#include "features/personnel/data/personnel_repository.h"
#include "features/personnel/presentation/widgets/ligne_membre.h"

#include "toolkit/providers/provider_container.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The institute's code, on the accent's tint, with its copy button.
class CarteCode : public QWidget {
public:
    CarteCode(const QString &code, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("personnel_carte_code"));
        auto *rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(20, 16, 12, 16);
        rangee->setSpacing(12);
        auto *textes = new QVBoxLayout;
        textes->setSpacing(4);
        auto *ligne = new QHBoxLayout;
        ligne->setSpacing(0);
        ligne->addWidget(new Libelle(
            QStringLiteral("Code de l'institut : "), StyleTexte::bodyLarge, &CouleursBelvane::accentTexte));
        auto *valeur = new Libelle(code, StyleTexte::bodyLarge, &CouleursBelvane::accentTexte);
        valeur->setObjectName(QStringLiteral("personnel_code"));
        // Starting from the label's own font keeps its size; the bold weight and 1.2 pixels of
        // extra space between letters are added on top.
        QFont police = valeur->font();
        police.setBold(true);
        police.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
        valeur->setFont(police);
        valeur->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ligne->addWidget(valeur);
        ligne->addStretch(1);
        textes->addLayout(ligne);
        auto *aide
            = new Libelle(QStringLiteral("Pour ajouter quelqu'un : il crée son compte dans l'app avec ce "
                                         "code, puis vous l'activez ici."),
                StyleTexte::bodyMedium, &CouleursBelvane::accentTexte);
        aide->setWordWrap(true);
        textes->addWidget(aide);
        // The stretch gives the spare width to the texts, which keeps the copy button at the right
        // edge.
        rangee->addLayout(textes, 1);
        QToolButton *copier = boutons::icone(glyphes::copier, QStringLiteral("Copier le code"), this);
        copier->setObjectName(QStringLiteral("personnel_copier_code"));
        // The code is captured by value because the constructor's reference parameter may be gone
        // by the time of a click.
        connect(copier, &QToolButton::clicked, this, [this, code] {
            QGuiApplication::clipboard()->setText(code);
            annoncer(this, QStringLiteral("Code copié"));
        });
        rangee->addWidget(copier, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The tint is looked up at each paint, so a repaint after a theme change uses the new
        // colour.
        p.setBrush(couleurs(this).accentFond);
        p.drawRoundedRect(QRectF(rect()), 20, 20);
    }
};

// A card stacking rows, thin dividers between them indented by 72.
QWidget *carteDe(const QList<QWidget *> &rangees)
{
    auto *carte = new Carte;
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(0, 10, 0, 10);
    colonne->setSpacing(0);
    for (qsizetype i = 0; i < rangees.size(); ++i) {
        // A divider precedes each row but the first: three rows get two dividers, a single row or
        // an empty list gets none.
        if (i > 0) {
            auto *trait = new QFrame;
            trait->setFrameShape(QFrame::HLine);
            trait->setObjectName(QStringLiteral("separateur"));
            trait->setFixedHeight(1);
            auto *ligne = new QHBoxLayout;
            // 72 is the row's left margin of 16, the 40 given to its avatar and the gap of 16
            // after it, so the line starts level with the names.
            ligne->setContentsMargins(72, 0, 0, 0);
            ligne->addWidget(trait);
            // The divider has no parent until here; adding its layout to the card's column makes
            // the card its owner.
            colonne->addLayout(ligne);
        }
        // This moves the row from its first parent to the card, so deleting the card later deletes
        // its rows too.
        colonne->addWidget(rangees.at(i));
    }
    return carte;
}

// The body: the code card, the accounts to activate, the active accounts. It follows the session
// for the code and for the signed-in user's own row.
class ListePersonnel : public QWidget {
public:
    ListePersonnel(toolkit::ProviderContainer &conteneur, std::vector<Utilisateur> membres)
        : m_conteneur(conteneur)
        , m_membres(std::move(membres))
    {
        setObjectName(QStringLiteral("personnel_liste"));
        auto *exterieur = new QVBoxLayout(this);
        exterieur->setContentsMargins(16, 8, 16, 24);
        exterieur->setSpacing(0);
        m_colonne = new QWidget;
        exterieur->addLayout(centrer(m_colonne, 720));
        exterieur->addStretch(1);
        // The column widget must exist before the watch starts, because the callback fills it.
        m_session = conteneur.watch(sessionProvider, this, [this](const ValeurSession &session) {
            // There are two levels of absence: a null pointer when the session has no value, and
            // an empty optional inside a value when nobody is signed in. Both reach construire as
            // nullopt.
            const std::optional<Utilisateur> *u = session.valueOrNull();
            construire(u ? *u : std::nullopt);
        });
    }

private:
    // Rebuilds everything from the stored accounts. The session decides just the code card and
    // which row is marked as the user's own.
    void construire(const std::optional<Utilisateur> &moi)
    {
        // Direct children are enough, since the rows go with their cards. Deletion waits for the
        // event loop, so the old widgets are hidden at once to keep them from showing among the
        // new ones.
        for (QWidget *ancien : m_colonne->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            ancien->hide();
            ancien->deleteLater();
        }
        // A widget accepts one layout at a time, so the old one must go before the new one is
        // installed. Deleting a layout leaves the widgets it managed alone.
        delete m_colonne->layout();
        auto *colonne = new QVBoxLayout(m_colonne);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(0);

        // No user, no institute and no code all end as nullopt; an empty code is treated the same
        // way just below, and the card is left out.
        const std::optional<QString> code = moi && moi->institut ? moi->institut->code : std::nullopt;
        if (code && !code->isEmpty()) {
            colonne->addSpacing(8);
            colonne->addWidget(new CarteCode(*code, m_colonne));
        }
        QList<QWidget *> enAttente;
        QList<QWidget *> actifs;
        // One pass splits the accounts and keeps their order within each group. Without a
        // signed-in user no row is marked as the user's own.
        for (const Utilisateur &m : m_membres)
            (m.isActive ? actifs : enAttente)
                .append(new LigneMembre(m_conteneur, m, moi && moi->id == m.id, m_colonne));
        // The waiting section exists only when it has rows. One account reads "1 compte à
        // activer", three read "3 comptes à activer".
        if (!enAttente.isEmpty()) {
            auto *titre = new TitreSection(enAttente.size() == 1
                    ? QStringLiteral("1 compte à activer")
                    : QStringLiteral("%1 comptes à activer").arg(enAttente.size()));
            titre->setObjectName(QStringLiteral("personnel_titre_attente"));
            colonne->addWidget(titre);
            colonne->addWidget(carteDe(enAttente));
        }
        auto *titre = new TitreSection(QStringLiteral("Comptes actifs"));
        titre->setObjectName(QStringLiteral("personnel_titre_actifs"));
        colonne->addWidget(titre);
        colonne->addWidget(carteDe(actifs));
    }

    toolkit::ProviderContainer &m_conteneur;
    std::vector<Utilisateur> m_membres;
    QWidget *m_colonne;
    toolkit::Subscription m_session;
};

} // namespace

PersonnelPage::PersonnelPage(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("personnel_page"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(new BarrePage(conteneur, QStringLiteral("Personnel"), {}, this));
    // The builder below can run long after this constructor, each time the list is reloaded, so it
    // holds the container weakly.
    toolkit::WeakContainer c(conteneur);
    auto *vue = new VueAsynchrone(
        conteneur, listePersonnelProvider,
        [c](const std::vector<Utilisateur> &membres, QWidget *) -> QWidget * {
            // Scrolling, and named for assistive technologies.
            auto *zone = new ZoneDefilement(new ListePersonnel(*c, membres));
            zone->setAccessibleName(QStringLiteral("Personnel"));
            return zone;
        },
        {.messageErreur = QStringLiteral("Impossible de charger le personnel."),
            .rafraichissable = true,
            .chargement = [] { return new SqueletteListe(5); },
            .erreurEnHaut = 48},
        this);
    colonne->addWidget(vue, 1);
}
