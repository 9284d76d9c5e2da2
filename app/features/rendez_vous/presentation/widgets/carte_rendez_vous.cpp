/*
 * Shows one appointment as a still frame, the card, holding a surface that slides. construire()
 * makes the surface with its contents and connects its pointer; it runs at construction and again
 * when the colour tracker calls back. A drag passes from Pointeur to glisser(), which stores the
 * offset, then to relacher(), which clears it and may launch the status change. placer() turns the
 * offset into the surface's geometry, and the card's own paintEvent draws the band uncovered
 * behind it. The appointment is a copy that is not modified here.
 */
#include "features/rendez_vous/presentation/widgets/carte_rendez_vous.h"

#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/locale_francaise.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/formulaire.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/ui/pointeur.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/pastille.h"
#include "core/widgets/pastille_statut.h"
#include "features/rendez_vous/presentation/actions_rendez_vous.h"
#include "features/rendez_vous/presentation/couleurs_agenda.h"

#include "toolkit/async/launch.h"
#include "toolkit/clock/clock.h"
#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The start and end times on the appointment's fill.
class Capsule : public QWidget {
public:
    // The times are formatted once, while the colours are asked for again at each paint through
    // the callback. m_bordure is computed from m_annule, so m_annule must stay declared before it:
    // members are initialised in declaration order.
    Capsule(const RendezVous &r, std::function<TripleCouleurs()> couleurs, bool bordure, QWidget *parent)
        : QWidget(parent)
        , m_debut(toolkit::localTime(r.debut).toString(QStringLiteral("HH:mm")))
        , m_fin(toolkit::localTime(r.fin).toString(QStringLiteral("HH:mm")))
        , m_saison(saisonHeureRepetee(r.debut).value_or(QString()))
        , m_annule(r.statut == StatutRendezVous::annule)
        , m_bordure(bordure && !m_annule)
        , m_couleurs(std::move(couleurs))
    {
        setObjectName(QStringLiteral("capsule_rendez_vous_%1").arg(r.id));
        setFixedWidth(64);
        setMinimumHeight(56);
        // Lets presses through to the surface underneath, which handles taps and drags for the
        // whole row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TripleCouleurs t = m_couleurs();
        p.setBrush(t.fond);
        p.setPen(m_bordure ? QPen(t.lisere, 2) : Qt::NoPen);
        // A pen 2 wide spreads 1 pixel on either side of its path, so the inset of 1 keeps the
        // border inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        QFont haut = typographie::police(StyleTexte::titleMedium);
        haut.setWeight(QFont::Bold);
        haut.setStrikeOut(m_annule);
        const QFont bas = typographie::police(StyleTexte::bodySmall);
        const int hHaut = QFontMetrics(haut).height();
        const int hBas = QFontMetrics(bas).height();
        // In the hour the clocks repeat, which of the two the start is, under the times.
        const QFont saison = typographie::police(StyleTexte::labelSmall);
        const int hSaison = m_saison.isEmpty() ? 0 : QFontMetrics(saison).height();
        // Centres the lines as one group: in a height of 56, with lines of 22 and 16 and no
        // season, y is 9. The season's height is 0 when absent, so the times stay centred without
        // it.
        const int y = (height() - hHaut - hBas - hSaison) / 2;
        p.setPen(t.texte);
        p.setFont(haut);
        p.drawText(QRect(0, y, width(), hHaut), Qt::AlignCenter, m_debut);
        p.setFont(bas);
        p.drawText(QRect(0, y + hHaut, width(), hBas), Qt::AlignCenter, m_fin);
        if (hSaison > 0) {
            p.setFont(saison);
            p.drawText(QRect(0, y + hHaut + hBas, width(), hSaison), Qt::AlignCenter, m_saison);
        }
    }

private:
    QString m_debut;
    QString m_fin;
    QString m_saison;
    bool m_annule;
    bool m_bordure;
    std::function<TripleCouleurs()> m_couleurs;
};

// The order of the tests matters. A package comes first, whatever the status or amount, and shows
// "Forfait 3/10" when 3 of 10 sessions remain. Next, an amount of at least 1 is flagged as to
// collect once the appointment has started or is done; before that, the same 30 shows as a plain
// price. With nothing left it reads "Réglé". A cancelled appointment without a package matches no
// branch and gives null, which the caller must test.
QWidget *elementMontant(const RendezVous &r, bool commence, QWidget *parent)
{
    const bool annule = r.statut == StatutRendezVous::annule;
    QWidget *element = nullptr;
    if (r.forfait) {
        const QString texte = r.forfait->seancesRestantes
            ? QStringLiteral("Forfait %1/%2")
                  .arg(*r.forfait->seancesRestantes)
                  .arg(r.forfait->seancesIncluses.value_or(0))
            : QStringLiteral("Forfait");
        element = new Pastille(texte, TonPastille::contour, glyphes::forfait, false, parent);
    } else if (r.resteAPayer >= 1 && !annule && (commence || r.statut == StatutRendezVous::effectue)) {
        element = new Pastille(QStringLiteral("À encaisser ") + formaterPrix(r.resteAPayer),
            TonPastille::attention, glyphes::caisse, false, parent);
    } else if (r.resteAPayer > 0 && !annule) {
        element = new Libelle(formaterPrix(r.resteAPayer), StyleTexte::labelLarge, &CouleursBelvane::texteDoux,
            parent);
    } else if (!annule) {
        element = new Pastille(QStringLiteral("Réglé"), TonPastille::contour, glyphes::coche, false, parent);
    }
    if (element) {
        element->setObjectName(QStringLiteral("montant_rendez_vous_%1").arg(r.id));
        element->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return element;
}

} // namespace

// The card itself, the part that moves when dragged. A mouse tap comes through the pointer
// (hitButton refuses the button's own mouse click); keys and assistive technologies press it.
class SurfaceRendezVous : public QAbstractButton {
public:
    explicit SurfaceRendezVous(QWidget *parent)
        : QAbstractButton(parent)
    {
        accessibilite::activerParClic(this);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
    }

    // The card derives its fixed height from this hint, so it has to follow the row's layout.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    // Refusing each position makes QAbstractButton ignore mouse presses, so its clicked signal
    // does not double the tap reported by Pointeur.
    bool hitButton(const QPoint &) const override { return false; }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        // The half-pixel inset centres a pen 1 wide on the pixels, which keeps the outline sharp.
        const QRectF zone = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(hasFocus() ? k.accent : k.bordure, hasFocus() ? 2 : 1));
        p.setBrush(k.surface);
        p.drawRoundedRect(zone, 20, 20);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(voileEtat(k.textePrincipal, false, true, false));
            p.drawRoundedRect(zone, 20, 20);
        }
    }
};

CarteRendezVous::CarteRendezVous(toolkit::ProviderContainer &conteneur, RendezVous rendezVous, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_rendezVous(std::move(rendezVous))
{
    if (glissable())
        setObjectName(QStringLiteral("glisser_rendez_vous_%1").arg(m_rendezVous.id));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Must exist before the first construire(), which reads the colour mode from it.
    m_couleurs = std::make_unique<SuiviCouleursAgenda>(conteneur, this, [this] { construire(); });
    construire();
}

// Defined here, where SuiviCouleursAgenda is complete: the header only declares it, and the
// unique_ptr needs the full type to delete it.
CarteRendezVous::~CarteRendezVous() = default;

bool CarteRendezVous::glissable() const
{
    return m_rendezVous.statut == StatutRendezVous::reserve;
}

// Replaces the whole surface instead of updating it. The drag offset is kept, and placer() at the
// end puts the new surface where the old one stood.
void CarteRendezVous::construire()
{
    const RendezVous &r = m_rendezVous;
    // Hidden at once so that the two surfaces never show together, but deleted later, from the
    // event loop, in case one of its own handlers is still running. On the first run there is
    // none.
    if (m_surface) {
        m_surface->hide();
        m_surface->deleteLater();
    }
    m_surface = new SurfaceRendezVous(this);
    m_surface->setObjectName(QStringLiteral("rendez_vous_%1").arg(r.id));
    const bool annule = r.statut == StatutRendezVous::annule;
    // Evaluated when the surface is built: a start time that passes while the card is displayed
    // changes the amount's look only at the next construire().
    const bool commence = r.debut <= m_conteneur.clock().now();

    QString ligneService = r.prestationNom;
    if (r.praticien)
        ligneService += QStringLiteral(" · avec ") + r.praticien->prenom;
    m_surface->setText(r.clientNomComplet());
    // The day too: the list's day headers are no stops, and a card read alone says when it is.
    const QDateTime debutLocal = toolkit::localTime(r.debut);
    const QString jour = localeFrancaise().toString(debutLocal.date(), QStringLiteral("dddd d MMMM"));
    // The four texts go through a single arg() call, so a client name that happens to contain "%2"
    // is not taken for a placeholder.
    m_surface->setAccessibleName(QStringLiteral("%1, %2, %3 à %4")
                                     .arg(r.clientNomComplet(), jour, heureLue(r.debut),
                                         toolkit::localTime(r.fin).toString(QStringLiteral("HH:mm"))));
    m_surface->setAccessibleDescription(ligneService + QStringLiteral(" · ") + r.statutLibelle);

    auto *rangee = new QHBoxLayout(m_surface);
    rangee->setContentsMargins(8, 8, 12, 8);
    rangee->setSpacing(12);
    const bool bordure = m_couleurs->mode() == ModeCouleursAgenda::prestationEtPraticien;
    // Only this mode asks for the capsule's border. The callback reads the tracker through the
    // card at each paint instead of storing colours.
    rangee->addWidget(new Capsule(
        r, [this] { return m_couleurs->couleurs(this, m_rendezVous); }, bordure, m_surface));

    auto *centre = new QVBoxLayout;
    centre->setSpacing(2);
    auto *nom = new LibelleElide(r.clientNomComplet(), StyleTexte::titleMedium,
        annule ? &CouleursBelvane::texteDoux : nullptr, m_surface);
    nom->setObjectName(QStringLiteral("client_rendez_vous_%1").arg(r.id));
    nom->setBarre(annule);
    nom->setAttribute(Qt::WA_TransparentForMouseEvents);
    centre->addStretch(1);
    centre->addWidget(nom);
    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(4);
    auto *service = new LibelleElide(ligneService, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, m_surface);
    service->setObjectName(QStringLiteral("service_rendez_vous_%1").arg(r.id));
    service->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->addWidget(service);
    // Right after the service line, which gives up its width (cut) before the mark does.
    if (r.reserveEnLigne) {
        auto *enLigne = new IconeGlyphe(glyphes::enLigne, 16, &CouleursBelvane::texteDoux, m_surface);
        enLigne->setObjectName(QStringLiteral("en_ligne_rendez_vous_%1").arg(r.id));
        // A tooltip needs the widget to be found under the pointer, so this icon is not made
        // transparent to the mouse as its neighbours are.
        enLigne->setToolTip(QStringLiteral("Réservé en ligne"));
        ligne->addWidget(enLigne, 0, Qt::AlignVCenter);
    }
    ligne->addStretch(1);
    centre->addLayout(ligne);
    centre->addStretch(1);
    // This column alone has a stretch factor, so it takes the width that the capsule and the
    // status column leave.
    rangee->addLayout(centre, 1);

    auto *fin = new QVBoxLayout;
    fin->setSpacing(6);
    fin->addStretch(1);
    auto *statut = new PastilleStatut(r.statut, r.statutLibelle, m_surface);
    statut->setAttribute(Qt::WA_TransparentForMouseEvents);
    fin->addWidget(statut, 0, Qt::AlignRight);
    if (QWidget *montant = elementMontant(r, commence, m_surface))
        fin->addWidget(montant, 0, Qt::AlignRight);
    fin->addStretch(1);
    rangee->addLayout(fin);

    // Two routes lead to ouvrir(): clicked for keys and assistive technologies, tape for the
    // pointer.
    connect(m_surface, &QAbstractButton::clicked, this, &CarteRendezVous::ouvrir);
    auto *pointeur = new Pointeur(m_surface);
    connect(pointeur, &Pointeur::tape, this, &CarteRendezVous::ouvrir);
    connect(pointeur, &Pointeur::tapeSecondaire, this,
        [this](QPointF position) { ouvrirMenu(m_surface->mapToGlobal(position.toPoint())); });
    connect(pointeur, &Pointeur::appuiLong, this, [this] {
        // The long press brings no position, so the menu opens at the surface's centre, or at the
        // origin if the surface has no size yet.
        const QSize taille = m_surface->size();
        ouvrirMenu(taille.isEmpty() ? QPoint() : m_surface->mapToGlobal(QRect(QPoint(), taille).center()));
    });
    // The drag signals are connected for a booked appointment only, so the offset of other cards
    // stays 0.
    if (glissable()) {
        // Measured in the card, which stays still, not in the surface that moves under the pointer.
        connect(pointeur, &Pointeur::glisserDebut, this,
            [this](QPointF position) { m_depart = m_surface->mapToParent(position).x() - m_decalage; });
        // Pressed at x = 100 with no offset, m_depart is 100; with the pointer at 160 the offset
        // becomes 60. Subtracting the current offset at the start lets a drag begun on a shifted
        // surface continue without a jump.
        connect(pointeur, &Pointeur::glisserMouvement, this,
            [this](QPointF position, QPointF) { glisser(m_surface->mapToParent(position).x() - m_depart); });
        connect(pointeur, &Pointeur::glisserFin, this, &CarteRendezVous::relacher);
    }
    // The 12 extra pixels are the margins of 6 above and below that placer() removes again; the
    // two must change together.
    setFixedHeight(m_surface->sizeHint().height() + 12);
    placer();
    // Needed after a rebuild: a child created under a parent already visible stays hidden until it
    // is shown.
    m_surface->show();
}

void CarteRendezVous::ouvrir()
{
    m_conteneur.read(routerProvider)->push(QStringLiteral("/agenda/%1").arg(m_rendezVous.id));
}

void CarteRendezVous::ouvrirMenu(QPoint positionGlobale)
{
    ouvrirMenuRendezVous(this, m_conteneur, m_rendezVous, positionGlobale);
}

// Only a drag to the right moves the surface, and no further than the card's width: in a card 400
// wide, -30 gives 0 and 450 gives 400.
void CarteRendezVous::glisser(double dx)
{
    m_decalage = std::clamp(dx, 0.0, double(width()));
    placer();
    update();
}

void CarteRendezVous::relacher()
{
    // Decided before the offset is cleared just below, since the test depends on it. In a card 400
    // wide the threshold is 140: released at 150 the drag counts, at 130 it does not.
    const bool valide = width() > 0 && m_decalage > seuilGlisser * width();
    m_decalage = 0;
    placer();
    update();
    if (!valide)
        return;
    // The task may outlast the card. It therefore works on its own copy of the appointment and
    // receives the card as a QPointer, which becomes null if the card is deleted meanwhile.
    toolkit::launch(
        this,
        [c = m_conteneur.weak(), r = m_rendezVous](QPointer<CarteRendezVous> carte) -> QCoro::Task<> {
            const ActionsRendezVous actions(*c);
            co_await actions.marquerEffectue(carte, r);
        },
        [this](std::exception_ptr) {
            // The surface has already slid back, so a failure leaves nothing to undo on screen and
            // only has to be announced.
            annoncer(this, Formulaire::messageGenerique, {.ton = TonAnnonce::erreur});
        });
}

// The card has no layout, so the surface is positioned by hand here. It keeps the card's full
// width while shifted, its right end being clipped by the card.
void CarteRendezVous::placer()
{
    if (m_surface)
        m_surface->setGeometry(int(m_decalage), 6, width(), height() - 12);
}

void CarteRendezVous::resizeEvent(QResizeEvent *event)
{
    placer();
    QWidget::resizeEvent(event);
}

void CarteRendezVous::paintEvent(QPaintEvent *)
{
    // Children paint over their parent, so the band shows only where the surface has moved away.
    // At rest there is nothing to uncover.
    if (m_decalage <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    const QRectF bande = QRectF(rect()).adjusted(0, 6, 0, -6);
    p.setPen(Qt::NoPen);
    p.setBrush(k.saugeFond);
    p.drawRoundedRect(bande, 20, 20);
    icones::dessiner(p, QRectF(20, bande.center().y() - 10, 20, 20), 20, glyphes::coche, k.saugeTexte);
    p.setFont(typographie::police(StyleTexte::titleSmall));
    p.setPen(k.saugeTexte);
    // The text starts 8 pixels after the icon, which covers 20 to 40; taking 56 from the width
    // leaves a margin of 8 on the right.
    p.drawText(QRectF(48, bande.top(), bande.width() - 56, bande.height()), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("Effectué"));
}
