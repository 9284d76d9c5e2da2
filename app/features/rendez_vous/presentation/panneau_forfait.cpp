/*
 * Lets the user settle a session without a package or with one of the client's packages. The
 * eligible packages are worked out once, before the panel opens, and each becomes a row below the
 * one without a package. A click on a row is the answer: it closes the panel with an empty choice
 * or with the package's id. The rows hold no changing selection, only a mark for what the
 * appointment uses now.
 */
#include "features/rendez_vous/presentation/panneau_forfait.h"

#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/libelle.h"
#include "core/ui/rangee_choix.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/panneau_choix.h"
#include "features/clients/domain/client.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include <QPainter>
#include <QVBoxLayout>

// Keeps the packages that cover the service, in the client's order. One session must remain,
// except on the package already attached: with none left, package 7 is still offered to the
// appointment that uses it, and to no other. Expiry does not exclude a package; its row only
// mentions it.
std::vector<ForfaitClient> forfaitsEligibles(const RendezVous &rendezVous, const Client &client)
{
    // An empty optional never equals an id, so without an attached package the remaining sessions
    // alone decide.
    const std::optional<int> attache
        = rendezVous.forfait ? std::optional<int>(rendezVous.forfait->id) : std::nullopt;
    std::vector<ForfaitClient> eligibles;
    for (const ForfaitClient &f : client.forfaits)
        if (f.couvre(rendezVous.prestationId) && (f.seancesRestantes >= 1 || attache == f.id))
            eligibles.push_back(f);
    return eligibles;
}

LigneChoixForfait::LigneChoixForfait(
    const QString &titre, const QString &sousTitre, bool selectionnee, QWidget *parent)
    : QAbstractButton(parent)
    , m_sousTitre(sousTitre)
    , m_selectionnee(selectionnee)
{
    setText(titre);
    setAccessibleName(titre);
    setAccessibleDescription(sousTitre);
    // A click answers at once instead of toggling, so the mark is painted from m_selectionnee and
    // not from the button's checked state.
    setCheckable(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LigneChoixForfait::sizeHint() const
{
    return {320, 64};
}

void LigneChoixForfait::enterEvent(QEnterEvent *event)
{
    m_survole = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LigneChoixForfait::leaveEvent(QEvent *event)
{
    m_survole = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void LigneChoixForfait::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    rangee_choix::dessinerVoile(p, this, k, isDown(), m_survole, hasFocus());
    // The selection mark: a filled ring for the current choice, an empty one for the others.
    const QRectF marque(12, (height() - 20) / 2.0, 20, 20);
    p.setPen(QPen(m_selectionnee ? k.accent : k.bordureForte, 2));
    p.setBrush(Qt::NoBrush);
    // The inset of 1 keeps the ring's pen, 2 wide, within the square of 20. The dot below is inset
    // by 5, which makes it 10 wide and leaves a gap of 3 inside the ring.
    p.drawEllipse(marque.adjusted(1, 1, -1, -1));
    if (m_selectionnee) {
        p.setPen(Qt::NoPen);
        p.setBrush(k.accent);
        p.drawEllipse(marque.adjusted(5, 5, -5, -5));
    }
    // The mark ends at 32 and the text starts at 48. In a row 320 wide that leaves 320 - 48 - 12 =
    // 260 for the text.
    rangee_choix::dessinerTextes(
        p, this, k, {.titre = text(), .sousTitre = m_sousTitre, .x = 48, .largeur = width() - 48.0 - 12, .ecart = 3});
}

QCoro::Task<std::optional<ChoixForfait>> ouvrirChoixForfait(
    QWidget *contexte, RendezVous rendezVous, Client client)
{
    const std::vector<ForfaitClient> eligibles = forfaitsEligibles(rendezVous, client);
    const std::optional<int> actuel
        = rendezVous.forfait ? std::optional<int>(rendezVous.forfait->id) : std::nullopt;
    // Named before the await: g++ 12 destroys a closure temporary of a co_await twice.
    const ConstructeurPanneau construire = [=](QWidget *surface) -> QWidget * {
        auto *contenu = new QWidget;
        auto *colonne = new QVBoxLayout(contenu);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(0);
        // Offered even when no package is eligible, and marked as current when the appointment has
        // none.
        auto *aucun = new LigneChoixForfait(QStringLiteral("Sans forfait"),
            QStringLiteral("Séance payante : ") + formaterPrix(rendezVous.prixFinal), !actuel);
        aucun->setObjectName(QStringLiteral("rdv_forfait_aucun"));
        QObject::connect(
            aucun, &QAbstractButton::clicked, aucun, [aucun] { fermerPanneau(aucun, ChoixForfait{}); });
        colonne->addWidget(aucun);
        if (eligibles.empty()) {
            auto *vide = new Libelle(
                QStringLiteral("Ce client n'a pas de forfait avec des séances pour cette prestation."),
                StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
            vide->setObjectName(QStringLiteral("rdv_forfait_vide"));
            vide->setWordWrap(true);
            vide->setContentsMargins(12, 8, 12, 8);
            colonne->addWidget(vide);
        }
        // With no eligible package this loop adds nothing, and the note above stands in place of
        // the rows.
        for (const ForfaitClient &f : eligibles) {
            QString sous
                = QStringLiteral("%1 / %2 séances restantes").arg(f.seancesRestantes).arg(f.seancesIncluses);
            if (f.estExpire)
                sous += QStringLiteral(" · expiré");
            auto *ligne = new LigneChoixForfait(f.nom, sous, actuel == f.id);
            ligne->setObjectName(QStringLiteral("rdv_forfait_%1").arg(f.id));
            // The id is copied because `f` refers to the builder's own list, which the row may
            // outlive.
            QObject::connect(ligne, &QAbstractButton::clicked, ligne,
                [ligne, id = f.id] { fermerPanneau(ligne, ChoixForfait{id}); });
            colonne->addWidget(ligne);
        }
        // The frame gets no buttons, since the rows themselves give the answer.
        return new PanneauChoix(QStringLiteral("Règlement de la séance"), contenu, {}, surface);
    };
    // Callers must tell two cases apart: no result means that the panel was left without an
    // answer, while an empty ChoixForfait means that the row without a package was chosen.
    co_return co_await afficherPanneau<ChoixForfait>(contexte, construire);
}
