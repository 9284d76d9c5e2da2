/*
 * Runs the entry or change of an unavailability as one coroutine over two successive panels. The
 * first holds the form, and its result decides the rest: no concerned appointment ends with a
 * short announcement, otherwise a second panel lists them. A click on a row closes that list and
 * goes to the appointment's page. The calling widget is watched through a guarded pointer, since
 * it can disappear while a panel is open.
 */
#include "features/rendez_vous/presentation/ouvrir_indisponibilite.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/locale_francaise.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/libelle.h"
#include "core/ui/rangee_choix.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/panneau_choix.h"
#include "features/rendez_vous/presentation/panneau_indisponibilite.h"

#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One concerned appointment: the client, when and what, and an arrow.
class LigneConcerne : public QAbstractButton {
public:
    LigneConcerne(const RendezVousConcerne &r, QWidget *parent)
        : QAbstractButton(parent)
    {
        accessibilite::activerParClic(this);
        setObjectName(QStringLiteral("indispo_rdv_%1").arg(r.id));
        setText(r.client.isEmpty() ? QStringLiteral("Client") : r.client);
        // The start is converted to local time before it is formatted. The same string is painted
        // as the second line and read out as the accessible description.
        m_detail
            = localeFrancaise().toString(r.debut.toLocalTime(), QStringLiteral("ddd d MMM yyyy 'à' HH:mm"))
            + QStringLiteral(" · ") + r.prestation;
        // The practitioner counts only when present and not empty, so the line never ends with a
        // bare separator.
        if (r.praticien && !r.praticien->isEmpty())
            m_detail += QStringLiteral(" · ") + *r.praticien;
        setAccessibleName(text());
        setAccessibleDescription(m_detail);
        setFocusPolicy(Qt::StrongFocus);
        // Makes Qt repaint the row when the pointer enters or leaves; paintEvent reads
        // underMouse() and the class has no enter or leave handler of its own.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(60);
    }

    QString detail() const { return m_detail; }
    QSize sizeHint() const override { return QSize(320, 60); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        rangee_choix::dessinerVoile(p, this, k, isDown(), underMouse(), hasFocus());
        icones::dessiner(p, QRectF(12, (height() - 22) / 2.0, 22, 22), 22, glyphes::calendrier, k.texteDoux);
        // The text runs between the two icons. In a row 320 wide it takes 320 - 50 - 40 = 230,
        // from 50 to 280: the calendar ends at 34 and the arrow starts at 288.
        rangee_choix::dessinerTextes(
            p, this, k, {.titre = text(), .sousTitre = m_detail, .x = 50, .largeur = width() - 50.0 - 40, .ecart = 2});
        icones::dessiner(
            p, QRectF(width() - 32, (height() - 20) / 2.0, 20, 20), 20, glyphes::chevronDroit, k.texteDoux);
    }

private:
    QString m_detail;
};

} // namespace

RendezVousConcernes::RendezVousConcernes(
    toolkit::ProviderContainer &conteneur, const std::vector<RendezVousConcerne> &liste, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("indispo_rdv_concernes_contenu"));
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    auto *texte = new Libelle(QStringLiteral("L’indisponibilité est enregistrée. Ces rendez-vous restent prévus : "
                                             "déplacez-les ou annulez-les, et prévenez les clients."),
        StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    texte->setWordWrap(true);
    colonne->addWidget(texte);
    auto *lignes = new QWidget(this);
    lignes->setObjectName(QStringLiteral("indispo_rdv_concernes"));
    auto *colonneLignes = new QVBoxLayout(lignes);
    colonneLignes->setContentsMargins(0, 0, 0, 0);
    colonneLignes->setSpacing(0);
    toolkit::WeakContainer c(conteneur);
    for (const RendezVousConcerne &r : liste) {
        auto *ligne = new LigneConcerne(r, lignes);
        // The handler copies the id because `r` refers to the list passed in, which need not
        // outlive this constructor.
        connect(ligne, &QAbstractButton::clicked, ligne, [c, ligne, id = r.id] {
            // The panel is dismissed before the page is pushed, so the page does not open
            // underneath it.
            rejeterPanneau(ligne);
            c->read(routerProvider)->push(QStringLiteral("/agenda/%1").arg(id));
        });
        colonneLignes->addWidget(ligne);
    }
    colonne->addWidget(lignes);
}

QCoro::Task<> ouvrirIndisponibilite(QWidget *contexte, toolkit::ProviderContainer &conteneur,
    std::optional<Indisponibilite> existante, std::optional<QDate> jour)
{
    // The widget may be destroyed during the await below; the guard then reads as null, where
    // `contexte` would dangle.
    const QPointer<QWidget> garde(contexte);
    toolkit::WeakContainer c(conteneur);
    const bool nouvelle = !existante.has_value();
    // Named before the await: g++ 12 destroys a closure temporary of a co_await twice.
    const ConstructeurPanneau construire = [c, existante, jour](QWidget *surface) -> QWidget * {
        // The form is created before its frame because the frame takes its title and its buttons
        // from it.
        auto *formulaire = new PanneauIndisponibilite(*c, existante, jour);
        auto *panneau = new PanneauChoix(formulaire->titre(), formulaire, formulaire->actions(), surface);
        panneau->setObjectName(QStringLiteral("panneau_indisponibilite_cadre"));
        return panneau;
    };
    const std::optional<IndisponibiliteEnregistree> resultat
        = co_await afficherPanneau<IndisponibiliteEnregistree>(contexte, construire);
    // No result means the panel was left without saving. Without the calling widget there is
    // nothing to announce on or to open the list over.
    if (!resultat || !garde)
        co_return;
    if (resultat->rendezVousConcernes.empty()) {
        annoncer(garde,
            nouvelle ? QStringLiteral("Indisponibilité enregistrée.") : QStringLiteral("Indisponibilité modifiée."),
            {.ton = TonAnnonce::succes});
        co_return;
    }
    const std::vector<RendezVousConcerne> concernes = resultat->rendezVousConcernes;
    // The list is captured by value, so the builder does not depend on `resultat`.
    const ConstructeurPanneau liste = [c, concernes](QWidget *surface) -> QWidget * {
        auto *compris = boutons::plein(QStringLiteral("Compris"));
        compris->setObjectName(QStringLiteral("indispo_compris"));
        auto *panneau = new PanneauChoix(RendezVousConcernes::titre(concernes.size()),
            new RendezVousConcernes(*c, concernes), {compris}, surface);
        QObject::connect(compris, &QPushButton::clicked, compris, [compris] { rejeterPanneau(compris); });
        return panneau;
    };
    // The bool is only there because the panel needs a result type: the button and the rows both
    // reject the panel, and nothing reads the answer.
    co_await afficherPanneau<bool>(garde, liste);
}
