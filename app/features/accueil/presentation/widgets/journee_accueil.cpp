/*
 * Builds the widgets that show the day's appointments: the gradient card of the next one, the card
 * around the timeline, a timeline row and the marker of the present time. The functions keep no
 * state and return widgets without a parent, which the caller puts in a layout. carteJournee gets
 * its rows from a callback and places the marker among them itself. Navigation leaves through the
 * pousser and aller callbacks, so nothing here knows the router.
 */
#include "features/accueil/presentation/widgets/journee_accueil.h"

#include "core/couleurs_statut.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/theme.h"
#include "core/ui/appeler_client.h"
#include "core/ui/boutons.h"
#include "core/ui/carte.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/pointeur.h"
#include "core/widgets/carte_section.h"
#include "core/widgets/pastille.h"
#include "core/widgets/pastille_statut.h"
#include "core/widgets/squelette.h"
#include "features/accueil/domain/regles_accueil.h"
#include "features/accueil/presentation/liens_accueil.h"

#include "toolkit/providers/weak_container.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace journee_accueil {

namespace {

// A widget that paints the dawn gradient behind its children.
class SurfaceAube : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The colours are looked up at each paint, so a repaint after a theme change picks up the
        // new gradient.
        p.setBrush(couleurs(this).degradeAube(rect()));
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

// The filled button of the dawn card: white, its text in the accent colour.
class BoutonBlanc : public QPushButton {
public:
    explicit BoutonBlanc(const QString &texte)
        : QPushButton(texte)
    {
        // Keeps the button from becoming the default button of a dialog that holds it.
        setAutoDefault(false);
        boutons::setVariante(this, boutons::Variante::plein);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        p.setPen(Qt::NoPen);
        p.setBrush(k.surAube);
        // The half-pixel inset keeps the antialiased edge inside the widget, and a radius of half
        // the height gives fully round ends.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        // This painting replaces the style's own, so the pressed, hover and focus states have to
        // be drawn here. Pressed wins with a veil of 16 %; hover and focus share 8 %.
        if (isDown() || underMouse() || hasFocus()) {
            QColor voile = k.accent;
            voile.setAlphaF(isDown() ? 0.16 : 0.08);
            p.setBrush(voile);
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        // The light theme's accent in both themes: the dark theme's would fade on white.
        p.setPen(CouleursBelvane::clair().accent);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The now marker's dot and line.
class TraitMaintenant : public QWidget {
public:
    using QWidget::QWidget;
    // The height is the dot's diameter. The width is only a starting point, as ligneMaintenant
    // gives this widget all the space left in its row.
    QSize sizeHint() const override { return {40, 10}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = couleurs(this).accent;
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        // At a height of 10 the middle is 5: the dot fills 0 to 10 and the line runs from 4 to 6,
        // starting where the dot ends.
        const qreal milieu = height() / 2.0;
        p.drawEllipse(QRectF(0, milieu - 5, 10, 10));
        p.fillRect(QRectF(10, milieu - 1, width() - 10, 2), accent);
    }
};

// A 10-pixel dot in one colour.
class Point : public QWidget {
public:
    explicit Point(QColor couleur)
        : m_couleur(std::move(couleur))
    {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_couleur);
        p.drawEllipse(rect());
    }

private:
    QColor m_couleur;
};

} // namespace

// The card has no parent while it is built, so contexte supplies the theme's colours. The texts
// use the fixed colour meant for the gradient instead of a role of the theme.
QWidget *carteASuivre(
    const RendezVous &r, const QDateTime &maintenant, const Aller &pousser, const QWidget *contexte)
{
    auto *carte = new SurfaceAube;
    carte->setObjectName(QStringLiteral("accueil_a_suivre"));
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(24, 20, 24, 20);
    colonne->setSpacing(12);
    const QColor blanc = couleurs(contexte).surAube;
    auto texte = [&](const QString &t, StyleTexte style) {
        auto *l = new Libelle(t, style);
        l->setCouleurFixe(blanc);
        return l;
    };
    // A start 4 min 30 s away reads "À SUIVRE · DANS 5 MIN", and one already past reads "À SUIVRE
    // · EN COURS".
    auto *echeance
        = texte(QStringLiteral("À SUIVRE · ") + regles_accueil::echeance(r.debut, maintenant).toUpper(),
            StyleTexte::labelMedium);
    echeance->setObjectName(QStringLiteral("accueil_a_suivre_echeance"));
    colonne->addWidget(echeance);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(16);
    auto *heure = texte(r.debut.toLocalTime().toString(QStringLiteral("HH:mm")), StyleTexte::displayMedium);
    rangee->addWidget(heure);
    auto *bloc = new QVBoxLayout;
    bloc->setSpacing(2);
    bloc->addWidget(texte(r.clientNomComplet(), StyleTexte::titleMedium));
    // 14:00 to 15:30 is 5400 s, passed on as 90 minutes.
    QStringList details{r.prestationNom, formaterDuree(int(r.debut.secsTo(r.fin) / 60))};
    if (r.praticien)
        details << QStringLiteral("avec ") + r.praticien->prenom;
    auto *detail = texte(details.join(QStringLiteral(" · ")), StyleTexte::bodyMedium);
    detail->setWordWrap(true);
    bloc->addWidget(detail);
    rangee->addLayout(bloc, 1);
    colonne->addLayout(rangee);
    auto *boutonsRangee = new QHBoxLayout;
    boutonsRangee->setSpacing(8);
    auto *ouvrir = new BoutonBlanc(QStringLiteral("Ouvrir le rendez-vous"));
    ouvrir->setObjectName(QStringLiteral("accueil_a_suivre_ouvrir"));
    // The callback and the id are copied: r is a reference that may be gone by the time of the
    // click. With the button as context, the connection ends when it is destroyed.
    QObject::connect(ouvrir, &QPushButton::clicked, ouvrir,
        [pousser, id = r.id] { pousser(QStringLiteral("/agenda/%1").arg(id)); });
    boutonsRangee->addWidget(ouvrir);
    // An absent number and an empty one both leave the button out.
    if (r.clientTelephone && !r.clientTelephone->isEmpty()) {
        QPushButton *appeler = boutons::contour(QStringLiteral("Appeler"), nullptr, glyphes::telephone);
        appeler->setObjectName(QStringLiteral("accueil_a_suivre_appeler"));
        appeler->setProperty("couleur_texte", blanc);
        QObject::connect(appeler, &QPushButton::clicked, appeler,
            [appeler, tel = *r.clientTelephone] { appelerClient(appeler, tel); });
        boutonsRangee->addWidget(appeler);
    }
    boutonsRangee->addStretch(1);
    colonne->addLayout(boutonsRangee);
    return carte;
}

// Shows one of four contents: the rows, a message for an empty day, a message for a failure, or
// placeholders while loading. The list is read only in the valeur state and must be sorted by
// start, since placeMaintenant relies on it.
QWidget *carteJournee(EtatJournee etat, const std::vector<RendezVous> &journee, const QDateTime &maintenant,
    const std::function<QWidget *(const RendezVous &, bool passe)> &ligne, const Aller &aller)
{
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    QPushButton *voir = boutons::texte(QStringLiteral("Voir l'agenda"), nullptr, glyphes::flecheDroite);
    voir->setObjectName(QStringLiteral("accueil_voir_agenda"));
    // Reversing the direction puts the arrow after the text.
    voir->setLayoutDirection(Qt::RightToLeft);
    QObject::connect(voir, &QPushButton::clicked, voir, [aller] { aller(QStringLiteral("/agenda")); });
    if (etat == EtatJournee::valeur && !journee.empty()) {
        const std::optional<int> place = regles_accueil::placeMaintenant(journee, maintenant);
        for (size_t i = 0; i < journee.size(); ++i) {
            // The marker goes in just before the row at that index: for starts at 9:00, 10:00 and
            // 11:00 seen at 10:30, it stands between the second and the third. Without an index
            // there is no marker.
            if (place && *place == int(i))
                colonne->addWidget(ligneMaintenant(maintenant));
            // A row counts as past from the very instant it ends; an appointment under way does
            // not.
            colonne->addWidget(ligne(journee[i], journee[i].fin <= maintenant));
        }
    } else {
        QString texte;
        if (etat == EtatJournee::valeur)
            texte = QStringLiteral("Aucun rendez-vous aujourd'hui.");
        else if (etat == EtatJournee::erreur)
            texte = QStringLiteral("Impossible de charger l'agenda du jour.");
        // Loading is the one state that sets no text, so an empty text stands for it here.
        if (texte.isEmpty()) {
            colonne->addWidget(new Squelette(std::nullopt, 40, 8));
            colonne->addWidget(new Squelette(std::nullopt, 40, 8));
        } else {
            auto *vide = new Libelle(texte, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
            vide->setObjectName(QStringLiteral("accueil_journee_message"));
            vide->setWordWrap(true);
            colonne->addWidget(vide);
        }
    }
    auto *carte = new CarteSection(QStringLiteral("La journée"), contenu, voir);
    carte->setObjectName(QStringLiteral("accueil_journee"));
    return carte;
}

// Builds one row: time, status dot, client over details, and a badge. passe comes from the caller
// and only mutes the colours; the badge is decided from the appointment itself and from
// maintenant.
QWidget *ligneFrise(const RendezVous &r, bool passe, const QDateTime &maintenant, QWidget *contexte,
    toolkit::ProviderContainer &conteneur, const Aller &pousser)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("accueil_rdv_%1").arg(r.id));
    ligne->setCursor(Qt::PointingHandCursor);
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 6, 0, 6);
    rangee->setSpacing(12);
    const bool annule = r.statut == StatutRendezVous::annule;
    auto *heure = new Libelle(r.debut.toLocalTime().toString(QStringLiteral("HH:mm")), StyleTexte::labelLarge,
        passe ? &CouleursBelvane::texteDoux : &CouleursBelvane::textePrincipal);
    // The same width and the same spacing of 12 as in ligneMaintenant, so that the dots of both
    // kinds of row start at 60 and line up. Change them together.
    heure->setFixedWidth(48);
    rangee->addWidget(heure);
    rangee->addWidget(new Point(couleursStatut(contexte, r.statut).lisere));
    auto *bloc = new QVBoxLayout;
    bloc->setSpacing(0);
    auto *nom = new LibelleElide(r.clientNomComplet(), StyleTexte::titleSmall);
    nom->setObjectName(QStringLiteral("accueil_rdv_nom"));
    if (passe || annule)
        nom->setCouleur(&CouleursBelvane::texteDoux);
    nom->setBarre(annule);
    bloc->addWidget(nom);
    QStringList details{r.prestationNom};
    if (r.praticien)
        details << r.praticien->prenom;
    if (r.reserveEnLigne)
        details << QStringLiteral("en ligne");
    bloc->addWidget(new LibelleElide(
        details.join(QStringLiteral(" · ")), StyleTexte::bodySmall, &CouleursBelvane::texteDoux));
    rangee->addLayout(bloc, 1);
    // The order sets the priority: a payment due now comes first, then the sessions left of a
    // package once the appointment is done, else the plain status. A package never reaches the
    // first case, as aEncaisserMaintenant excludes it.
    QWidget *pastille = nullptr;
    if (regles_accueil::aEncaisserMaintenant(r, maintenant))
        pastille = new Pastille(QStringLiteral("À encaisser ") + formaterPrix(r.resteAPayer),
            TonPastille::attention, glyphes::billets);
    else if (r.forfait && r.forfait->seancesRestantes && r.statut == StatutRendezVous::effectue)
        pastille
            = new Pastille(QStringLiteral("Forfait %1/%2")
                               .arg(*r.forfait->seancesRestantes)
                               .arg(r.forfait->seancesIncluses ? QString::number(*r.forfait->seancesIncluses)
                                                               : QStringLiteral("?")),
                TonPastille::contour, glyphes::forfait);
    else
        pastille = new PastilleStatut(r.statut, r.statutLibelle);
    pastille->setObjectName(QStringLiteral("accueil_rdv_pastille"));
    rangee->addWidget(pastille);

    auto *pointeur = new Pointeur(ligne);
    QObject::connect(pointeur, &Pointeur::tape, ligne,
        [pousser, id = r.id] { pousser(QStringLiteral("/agenda/%1").arg(id)); });
    // The menu belongs to the page, not to the row, which a rebuild may replace. The handlers keep
    // a guarded pointer, a weak container and their own copy of the appointment; the row itself
    // can be captured plainly because it is the context of the connections.
    QPointer<QWidget> garde(contexte);
    toolkit::WeakContainer c(conteneur);
    QObject::connect(pointeur, &Pointeur::tapeSecondaire, ligne, [garde, c, ligne, r](QPointF position) {
        // The position arrives relative to the row, while the menu expects screen coordinates.
        liens_accueil::ouvrirMenuRendezVous(garde, *c, r, ligne->mapToGlobal(position.toPoint()));
    });
    QObject::connect(pointeur, &Pointeur::appuiLong, ligne, [garde, c, ligne, r] {
        // A long press brings no position, so the menu opens at the centre of the row: a row of
        // 300 by 40 gives the local point (149, 19). A row without a size gives a default point
        // instead.
        const QSize taille = ligne->size();
        liens_accueil::ouvrirMenuRendezVous(
            garde, *c, r, taille.isEmpty() ? QPoint() : ligne->mapToGlobal(QRect(QPoint(), taille).center()));
    });
    return ligne;
}

// maintenant is formatted as it comes, unlike the appointment times, which are converted here. The
// caller must pass local time, as AccueilPage::construire does.
QWidget *ligneMaintenant(const QDateTime &maintenant)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("accueil_maintenant"));
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 2, 0, 2);
    rangee->setSpacing(12);
    auto *heure = new Libelle(
        maintenant.toString(QStringLiteral("HH:mm")), StyleTexte::labelLarge, &CouleursBelvane::accent);
    QFont gras = heure->font();
    gras.setBold(true);
    heure->setFont(gras);
    heure->setFixedWidth(48);
    rangee->addWidget(heure);
    rangee->addWidget(new TraitMaintenant, 1);
    return ligne;
}

} // namespace journee_accueil
