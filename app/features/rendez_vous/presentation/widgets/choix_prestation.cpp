/*
 * Shows the services in a panel and closes it with the one chosen. The whole list is handed over
 * at construction, and each change of the search text filters it again on the spot and rebuilds
 * the rows. The filtered result is kept beside the rows, so Enter takes its first element and a
 * click takes the row's own copy. choisirPrestation wraps the chooser in a titled panel and waits
 * for the result.
 */
#include "features/rendez_vous/presentation/widgets/choix_prestation.h"

#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/panneau_choix.h"
#include "core/widgets/pastille.h"
#include "features/rendez_vous/domain/regles_formulaire.h"
#include "features/rendez_vous/presentation/widgets/liste_choix.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

// Selection is fixed for the life of the row: it picks the text colour here and the background in
// paintEvent. A new filter makes new rows instead of updating these.
LignePrestation::LignePrestation(const Prestation &prestation, bool selectionnee, QWidget *parent)
    : QAbstractButton(parent)
    , m_selectionnee(selectionnee)
{
    accessibilite::activerParClic(this);
    setObjectName(QStringLiteral("choix_prestation_%1").arg(prestation.id));
    setAccessibleName(prestation.nom);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(52);
    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(12, 8, 12, 8);
    rangee->setSpacing(8);
    auto *nom = new LibelleElide(prestation.nom, StyleTexte::bodyLarge,
        selectionnee ? &CouleursBelvane::accentTexte : &CouleursBelvane::textePrincipal);
    // As with the two pills below, the mouse passes through to the row, which is the button.
    nom->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(nom, 1);
    auto *duree = new Pastille(formaterDuree(prestation.dureeMinutes), TonPastille::contour, glyphes::horloge);
    duree->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(duree);
    auto *prix = new Pastille(formaterPrix(prestation.prix), TonPastille::neutre);
    prix->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(prix);
}

void LignePrestation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    // Inset by 2 px above and below, so the backgrounds of two adjacent rows stay 4 px apart
    // although the list has no spacing.
    const QRectF cadre = QRectF(rect()).adjusted(0, 2, 0, -2);
    p.setPen(Qt::NoPen);
    if (m_selectionnee) {
        p.setBrush(k.accentFond);
        p.drawRoundedRect(cadre, 12, 12);
    }
    // Drawn over the selection colour, so hover, press and keyboard focus also show on the chosen
    // service.
    if (const QColor v = voileEtat(k.textePrincipal, isDown(), underMouse(), focusClavierVisible(this));
        v.alpha() > 0) {
        p.setBrush(v);
        p.drawRoundedRect(cadre, 12, 12);
    }
}

ChoixPrestation::ChoixPrestation(std::vector<Prestation> prestations, std::optional<int> selectionnee, QWidget *parent)
    : QWidget(parent)
    , m_prestations(std::move(prestations))
    , m_selectionnee(selectionnee)
{
    setObjectName(QStringLiteral("choix_prestation"));
    // The height does not follow the number of services left by the filter, so the panel keeps its
    // size while the user types.
    setFixedHeight(420);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    m_recherche = new QLineEdit;
    m_recherche->setObjectName(QStringLiteral("choix_prestation_recherche"));
    m_recherche->setPlaceholderText(QStringLiteral("Nom ou catégorie"));
    m_recherche->setAccessibleName(QStringLiteral("Rechercher une prestation"));
    m_recherche->setMinimumHeight(48);
    colonne->addWidget(m_recherche);
    auto *contenu = new QWidget;
    m_liste = new QVBoxLayout(contenu);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(0);
    colonne->addWidget(
        liste_choix::zone(contenu, QStringLiteral("choix_prestation_liste"), QStringLiteral("Prestations")), 1);
    // The signal's text is not passed on: filtrer reads the field itself, which lets the
    // constructor call it too.
    connect(m_recherche, &QLineEdit::textChanged, this, &ChoixPrestation::filtrer);
    connect(m_recherche, &QLineEdit::returnPressed, this, [this] {
        // With nothing left by the filter, Enter does nothing and the panel stays open.
        if (!m_filtrees.empty())
            fermerPanneau(this, m_filtrees.front());
    });
    // The first fill, with an empty search text. It has to come after m_recherche and m_liste are
    // created, as it uses both.
    filtrer();
}

// Replaces the rows and m_filtrees together, so that Enter and the top row refer to the same
// service.
void ChoixPrestation::filtrer()
{
    liste_choix::vider(m_liste);
    m_filtrees = regles_formulaire::filtrerPrestations(m_prestations, m_recherche->text());
    if (m_filtrees.empty()) {
        auto *vide = new Libelle(
            QStringLiteral("Aucune prestation ne correspond à « %1 ».").arg(m_recherche->text().trimmed()),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
        vide->setObjectName(QStringLiteral("choix_prestation_vide"));
        vide->setWordWrap(true);
        vide->setAlignment(Qt::AlignCenter);
        vide->setContentsMargins(12, 24, 12, 24);
        m_liste->addWidget(vide);
    }
    for (const Prestation &p : m_filtrees) {
        // An empty m_selectionnee equals no id, so no row is highlighted when nothing was chosen
        // before.
        auto *ligne = new LignePrestation(p, p.id == m_selectionnee);
        // The service is copied into the closure, because m_filtrees is replaced at the next
        // keystroke.
        connect(ligne, &QAbstractButton::clicked, this, [this, p] { fermerPanneau(this, p); });
        m_liste->addWidget(ligne);
    }
    m_liste->addStretch(1);
}

QCoro::Task<std::optional<Prestation>> choisirPrestation(
    QWidget *contexte, std::vector<Prestation> prestations, std::optional<int> selectionnee)
{
    // Measured once, on opening. Only a large window puts the focus in the search field; on a
    // smaller one the user has to touch the field first.
    const bool large = LargeurFenetre::de(contexte) >= points_rupture::large;
    // Named before the await: g++ 12 destroys a closure temporary of a co_await twice.
    const ConstructeurPanneau construire = [prestations, selectionnee, large](QWidget *surface) -> QWidget * {
        auto *choix = new ChoixPrestation(prestations, selectionnee);
        if (large) {
            // The timer is tied to the chooser and the field is held by a guarded pointer, so a
            // panel closed at once leaves nothing to focus.
            QPointer<QLineEdit> recherche(choix->recherche());
            // Once the panel shows.
            QTimer::singleShot(0, choix, [recherche] {
                if (recherche)
                    recherche->setFocus(Qt::OtherFocusReason);
            });
        }
        // The panel has no buttons of its own: a choice is made by a row or by Enter.
        return new PanneauChoix(QStringLiteral("Choisir la prestation"), choix, {}, surface);
    };
    co_return co_await afficherPanneau<Prestation>(contexte, construire);
}
