/*
 * Shows the shortcut help as a modal dialog that can be scrolled from the keyboard.
 * afficherAideRaccourcis assembles the overlay with its title, list and button, opens it and waits
 * for its result. construireContenu turns the table into labels and key caps, and ListeAide wraps
 * that column and turns arrow and page keys into short movements of its scroll bar.
 */
#include "core/raccourcis/aide_raccourcis.h"

#include "core/animation.h"
#include "core/ui/boutons.h"
#include "core/ui/libelle.h"
#include "core/ui/surcouche_modale.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/touche.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int kLargeurContenu = 560;
constexpr int kLargeurTouches = 150;

// The list of the help: it takes the keyboard and scrolls with a short ease-out.
class ListeAide : public ZoneDefilement {
public:
    explicit ListeAide(QWidget *contenu, QWidget *parent)
        : ZoneDefilement(contenu, parent)
    {
        setObjectName(QStringLiteral("aide_raccourcis_liste"));
        // It takes the keyboard when the dialog opens: read by the dialog's title.
        setAccessibleName(QStringLiteral("Raccourcis clavier"));
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        garderArret(this);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        QScrollBar *barre = verticalScrollBar();
        // A page is nine tenths of the visible height, so the edge of the previous view stays in
        // sight: with a viewport of 500 pixels, 450 scroll by and 50 remain.
        const double page = viewport()->height() * 0.9;
        switch (event->key()) {
        case Qt::Key_Down:
            // The target is counted from the bar's present value, so a key pressed during an
            // animation adds 48 to the position reached so far, not to the earlier target.
            defiler(barre->value() + 48);
            break;
        case Qt::Key_Up:
            defiler(barre->value() - 48);
            break;
        case Qt::Key_PageDown:
            defiler(barre->value() + page);
            break;
        case Qt::Key_PageUp:
            defiler(barre->value() - page);
            break;
        case Qt::Key_Home:
            defiler(barre->minimum());
            break;
        case Qt::Key_End:
            defiler(barre->maximum());
            break;
        default:
            // Returning before accept() leaves the event as the base class marked it, so a key
            // that it ignores still goes on to the parent widgets.
            ZoneDefilement::keyPressEvent(event);
            return;
        }
        // A scrolling key stops here even when the list is already at its end and nothing moves.
        event->accept();
    }

private:
    // Moves the bar to `cible` in 120 ms from wherever it stands, replacing a movement still under
    // way. Callers may pass a target outside the bar's range.
    void defiler(double cible)
    {
        // Before the first layout there is no extent to scroll within.
        if (!isVisible() || !widget())
            return;
        QScrollBar *barre = verticalScrollBar();
        // From 20, the Up key asks for 20 - 48 = -28, which becomes 0; a target past the maximum
        // becomes the maximum.
        const int arrivee = int(std::lround(std::clamp(cible, 0.0, double(barre->maximum()))));
        const int depart = barre->value();
        // Two animations running together would both set the bar, so the earlier one is stopped
        // first.
        if (m_animation)
            m_animation->stop();
        // The callback runs after this function has returned; the QPointer turns null if the bar
        // is destroyed meanwhile.
        QPointer<QScrollBar> garde(barre);
        m_animation = Animation::lancer(
            this, std::chrono::milliseconds(120), QEasingCurve::OutCubic, [garde, depart, arrivee](double t) {
                // `t` is the eased progress: from 100 to 148, a value of 0.5 puts the bar at 124.
                if (garde)
                    garde->setValue(int(std::lround(depart + (arrivee - depart) * t)));
            });
    }

    // The last movement started. It reads as null before the first one and once the animation
    // object has been deleted, hence the test before stop().
    QPointer<QVariantAnimation> m_animation;
};

// Builds one column from the table: for each section a title, then one row per line, with the key
// caps on the left and the action on the right.
QWidget *construireContenu(QWidget *parent)
{
    auto *contenu = new QWidget(parent);
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 12, 0);
    colonne->setSpacing(0);
    for (const SectionAide &section : tableAideRaccourcis()) {
        colonne->addSpacing(16);
        auto *titre
            = new Libelle(section.titre, StyleTexte::titleSmall, &CouleursBelvane::texteDoux, contenu);
        colonne->addWidget(titre);
        colonne->addSpacing(8);
        for (const LigneAide &ligne : section.lignes) {
            auto *rangee = new QHBoxLayout;
            rangee->setContentsMargins(0, 5, 0, 5);
            rangee->setSpacing(0);
            auto *cellule = new QWidget(contenu);
            // The same fixed width in each row makes the action texts start at one common left
            // edge, however many caps a row shows.
            cellule->setFixedWidth(kLargeurTouches);
            auto *celluleDisposition = new QHBoxLayout(cellule);
            celluleDisposition->setContentsMargins(0, 0, 0, 0);
            celluleDisposition->addWidget(new Touche(ligne.touches, false, cellule));
            // The stretch takes what the caps leave of the cell's width and so keeps them at the
            // left.
            celluleDisposition->addStretch(1);
            rangee->addWidget(cellule);
            auto *action = new Libelle(ligne.action, StyleTexte::bodyMedium, nullptr, contenu);
            action->setWordWrap(true);
            // The action gets all the width beside the cell, and a text too long for it wraps onto
            // further lines.
            rangee->addWidget(action, 1);
            colonne->addLayout(rangee);
        }
    }
    colonne->addSpacing(8);
    return contenu;
}

} // namespace

// The rows are display text and carry no activator: a shortcut changed elsewhere must be changed
// here by hand too. The table is built on the first call, and the reference stays valid until the
// program ends.
const QList<SectionAide> &tableAideRaccourcis()
{
    static const QList<SectionAide> table = {
        {QStringLiteral("Partout"),
            {
                {QStringLiteral("Rechercher un client, une page, une action"),
                    {QStringLiteral("Ctrl"), QStringLiteral("K")}},
                {QStringLiteral("Nouveau rendez-vous"), {QStringLiteral("Ctrl"), QStringLiteral("N")}},
                {QStringLiteral("Nouveau client"),
                    {QStringLiteral("Ctrl"), QStringLiteral("Maj"), QStringLiteral("N")}},
                {QStringLiteral(
                     "Accueil, Agenda, Clients, Catalogue, Réglages, Chiffre d'affaires, Campagnes"),
                    {QStringLiteral("Ctrl"), QStringLiteral("1…7")}},
                {QStringLiteral("Revenir en arrière"), {QStringLiteral("Échap")}},
                {QStringLiteral("Afficher cette aide"), {QStringLiteral("?")}},
            }},
        {QStringLiteral("Agenda et chiffre d'affaires"),
            {
                {QStringLiteral("Revenir à aujourd'hui"), {QStringLiteral("T")}},
                {QStringLiteral("Période précédente, période suivante"),
                    {QStringLiteral("←"), QStringLiteral("→")}},
                {QStringLiteral("Vues Liste, Jour, Semaine, Mois (agenda)"),
                    {QStringLiteral("L"), QStringLiteral("J"), QStringLiteral("S"), QStringLiteral("M")}},
                {QStringLiteral("Vues Jour, Semaine, Mois, Année (chiffre d'affaires)"),
                    {QStringLiteral("J"), QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("A")}},
                {QStringLiteral("Nouveau rendez-vous"), {QStringLiteral("N")}},
                {QStringLiteral("Nouvelle indisponibilité (agenda)"), {QStringLiteral("I")}},
            }},
        {QStringLiteral("Rendez-vous"),
            {
                {QStringLiteral("Encaisser"), {QStringLiteral("E")}},
                {QStringLiteral("Modifier"), {QStringLiteral("M")}},
            }},
        {QStringLiteral("Clients"),
            {
                {QStringLiteral("Chercher un client"), {QStringLiteral("Ctrl"), QStringLiteral("F")}},
                {QStringLiteral("Nouveau client"), {QStringLiteral("N")}},
            }},
        {QStringLiteral("Formulaires et fenêtres"),
            {
                {QStringLiteral("Valider la fenêtre ouverte"), {QStringLiteral("Entrée")}},
                {QStringLiteral("Fermer la fenêtre"), {QStringLiteral("Échap")}},
            }},
    };
    return table;
}

QCoro::Task<> afficherAideRaccourcis(QWidget *contexte)
{
    // With no widget to open over, the task completes at once and shows nothing.
    if (!contexte)
        co_return;
    auto *surcouche = new SurcoucheModale(contexte, SurcoucheModale::Forme::dialogue);
    QWidget *carte = surcouche->carte();
    carte->setObjectName(QStringLiteral("aide_raccourcis"));
    QVBoxLayout *colonne = surcouche->disposition();

    auto *titre = new Libelle(QStringLiteral("Raccourcis clavier"), StyleTexte::titreDialogue,
        &CouleursBelvane::textePrincipal, carte);
    titre->setObjectName(QStringLiteral("aide_raccourcis_titre"));
    colonne->addWidget(titre);
    colonne->addSpacing(8);

    auto *liste = new ListeAide(construireContenu(nullptr), carte);
    // The stretch factor gives the list the height that the title and the button leave.
    colonne->addWidget(liste, 1);
    colonne->addSpacing(24);

    auto *fermer = boutons::plein(QStringLiteral("Fermer"), carte);
    fermer->setObjectName(QStringLiteral("aide_raccourcis_fermer"));
    colonne->addWidget(fermer, 0, Qt::AlignRight);
    // The overlay is also the context of the connection, so the lambda is not called once the
    // overlay is destroyed.
    QObject::connect(fermer, &QPushButton::clicked, surcouche, [surcouche] { surcouche->fermer(true); });

    surcouche->setLargeur(kLargeurContenu + 48);
    surcouche->ouvrir();
    // Key events go to the focused widget, so the list must hold the focus for
    // ListeAide::keyPressEvent to receive the scrolling keys.
    liste->setFocus(Qt::PopupFocusReason);
    // No widget pointer is used after this wait, since the overlay may be gone when the coroutine
    // resumes.
    co_await surcouche->resultat();
}
