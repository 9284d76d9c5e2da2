/*
 * Lists a client's appointments in a card and lets the user edit the remark of one of them in a
 * panel. CarteRendezVousFiche builds one LigneRendezVousFiche per appointment and passes a clicked
 * one to the callback it was given. ouvrirRendezVousFiche shows PanneauRemarqueRendezVous and
 * waits for its boolean result, which the panel supplies through fermerPanneau. True means that a
 * remark was written, and leads to the announcement on the widget underneath. The rows and the
 * panel share quandEtPrix, so both word the date and price alike.
 */
#include "features/clients/presentation/widgets/rendez_vous_fiche.h"

#include "core/api/api_exception.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/carte.h"
#include "core/ui/formulaire.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/afficher_panneau.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/panneau_choix.h"
#include "core/widgets/pastille_statut.h"
#include "features/clients/data/clients_repository.h"
#include "features/clients/presentation/liens_clients.h"
#include "core/ui/champ_multiligne.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/router/router.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A package appointment shows "sur forfait" in place of its price, even if prixFinal holds an
// amount.
QString quandEtPrix(const RendezVousClient &r)
{
    return formaterDateHeure(r.debut) + QStringLiteral(" · ")
        + (r.surForfait ? QStringLiteral("sur forfait") : formaterPrix(r.prixFinal));
}

// The remark of a row in italics, on two lines at most, the rest cut with an ellipsis.
class RemarqueCourte : public QWidget {
public:
    // simplified() turns line breaks and runs of blanks into single spaces, so "dos\n\n  tendu"
    // becomes "dos tendu" and a typed line break does not use up one of the two lines. The
    // accessible name keeps the whole text, including what the painting cuts.
    RemarqueCourte(const QString &texte, QWidget *parent)
        : QWidget(parent)
        , m_texte(texte.simplified())
    {
        m_police = typographie::police(StyleTexte::bodySmall);
        m_police.setItalic(true);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        QSizePolicy politique = sizePolicy();
        politique.setHeightForWidth(true);
        setSizePolicy(politique);
        setAccessibleName(m_texte);
    }
    QString texte() const { return m_texte; }
    // 200 is a nominal width for the hint; the real height follows from heightForWidth once the
    // layout knows the width.
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    bool hasHeightForWidth() const override { return true; }
    // Counts the lines that lignes() returns, the same ones paintEvent draws, so the reserved
    // height and the drawing agree. The result is zero, one or two line heights.
    int heightForWidth(int largeur) const override { return int(lignes(largeur).size()) * QFontMetrics(m_police).lineSpacing(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(m_police);
        p.setPen(couleurs(this).texteDoux);
        const int hauteur = QFontMetrics(m_police).lineSpacing();
        const QStringList l = lignes(width());
        for (qsizetype i = 0; i < l.size(); ++i)
            p.drawText(QRect(0, int(i) * hauteur, width(), hauteur), Qt::AlignLeft | Qt::AlignVCenter, l.at(i));
    }

private:
    // Splits the text for a given width. No width or no text gives an empty list, hence a height
    // of zero. A text that would need four lines gives two entries: the first as wrapped, the
    // second made of everything after it, cut with an ellipsis.
    QStringList lignes(int largeur) const
    {
        QStringList resultat;
        if (largeur <= 0 || m_texte.isEmpty())
            return resultat;
        QTextLayout disposition(m_texte, m_police);
        QTextOption option;
        // Breaks between words where possible, and inside a word too long for the line, which
        // would otherwise run past the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        disposition.setTextOption(option);
        disposition.beginLayout();
        for (QTextLine ligne = disposition.createLine(); ligne.isValid(); ligne = disposition.createLine()) {
            // The width must be set before textLength() is read, since it determines how much text
            // the line takes.
            ligne.setLineWidth(largeur);
            if (resultat.size() == 1) {
                // The second line takes the rest of the text, cut to fit.
                resultat.append(QFontMetrics(m_police).elidedText(
                    m_texte.mid(ligne.textStart()), Qt::ElideRight, largeur));
                break;
            }
            // The wrapped line can end with the space at which it broke; trimmed() removes it.
            resultat.append(m_texte.mid(ligne.textStart(), ligne.textLength()).trimmed());
        }
        disposition.endLayout();
        return resultat;
    }

    QString m_texte;
    QFont m_police;
};

} // namespace

// aVenir changes nothing but the icon: a plain calendar for upcoming appointments, a ticked one
// for the others. An appointment without a service name is titled "Prestation".
LigneRendezVousFiche::LigneRendezVousFiche(const RendezVousClient &r, bool aVenir, QWidget *parent)
    : QAbstractButton(parent)
{
    accessibilite::activerParClic(this);
    setObjectName(QStringLiteral("client_rdv_%1").arg(r.id));
    const QString titre = r.prestation.value_or(QStringLiteral("Prestation"));
    setAccessibleName(titre + QStringLiteral(", ") + quandEtPrix(r));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Requests a repaint when the pointer enters or leaves, which paintEvent needs because its
    // background depends on underMouse().
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(8, 8, 8, 8);
    rangee->setSpacing(12);
    rangee->addWidget(new IconeGlyphe(aVenir ? glyphes::calendrier : glyphes::calendrierCoche, 22,
                          &CouleursBelvane::texteDoux, this),
        0, Qt::AlignVCenter);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    auto *nom = new LibelleElide(titre, StyleTexte::bodyLarge, nullptr, this);
    nom->setObjectName(QStringLiteral("rdv_prestation"));
    textes->addWidget(nom);
    // Wrapped, never cut: a price must read whole.
    auto *quand = new Libelle(
        quandEtPrix(r).replace(QStringLiteral("sur forfait"), QStringLiteral("sur\u00A0forfait")),
        StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, this);
    quand->setObjectName(QStringLiteral("rdv_quand"));
    quand->setWordWrap(true);
    textes->addWidget(quand);
    if (r.remarque && !r.remarque->isEmpty()) {
        auto *ligne = new QHBoxLayout;
        ligne->setSpacing(6);
        ligne->addWidget(new IconeGlyphe(glyphes::note, 14, &CouleursBelvane::texteDoux, this), 0, Qt::AlignTop);
        auto *remarque = new RemarqueCourte(*r.remarque, this);
        remarque->setObjectName(QStringLiteral("rdv_remarque"));
        ligne->addWidget(remarque, 1);
        textes->addLayout(ligne);
    }
    rangee->addLayout(textes, 1);
    rangee->addWidget(new PastilleStatut(r.statut, r.statutLibelle, this), 0, Qt::AlignVCenter);
    // Lets clicks on the labels, icons and badge reach the row itself. The loop has to come after
    // all of them are created, as it marks the children that exist at that moment.
    for (QWidget *enfant : findChildren<QWidget *>())
        enfant->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Draws nothing at rest. Hover or press fills the background, and keyboard focus adds an outline;
// a focused row without the pointer gets the outline alone.
void LigneRendezVousFiche::paintEvent(QPaintEvent *)
{
    if (!underMouse() && !hasFocus() && !isDown())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    p.setPen(hasFocus() ? QPen(k.accent, 1.5) : Qt::NoPen);
    p.setBrush(underMouse() || isDown() ? k.surfaceVariante : Qt::transparent);
    // The inset of 1 leaves room for the outline: a pen of 1.5 reaches 0.75 beyond the rectangle,
    // so it is not clipped at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
}

// The number appears when there is at least one appointment; an empty list shows texteVide instead
// of rows. The lists are read once, here, so changed appointments need a new card.
CarteRendezVousFiche::CarteRendezVousFiche(const QString &titre, const std::vector<RendezVousClient> &rendezVous,
    const QString &texteVide, bool aVenir, QWidget *action, Ouvrir ouvrir, QWidget *parent)
    : QWidget(parent)
{
    auto *carte = new Carte(this, true);
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(8, 12, 8, 8);
    colonne->setSpacing(0);
    auto *entete = new QHBoxLayout;
    // The left margin of 8 adds to the card's own 8, which lines the title up with the content of
    // the rows, themselves inset by 8.
    entete->setContentsMargins(8, 4, 0, 4);
    entete->setSpacing(8);
    entete->addWidget(new Libelle(titre, StyleTexte::titleLarge, nullptr, carte));
    if (!rendezVous.empty()) {
        auto *nombre = new Libelle(
            QString::number(rendezVous.size()), StyleTexte::titleSmall, &CouleursBelvane::texteDoux, carte);
        nombre->setObjectName(QStringLiteral("client_rdv_nombre"));
        entete->addWidget(nombre, 0, Qt::AlignVCenter);
    }
    entete->addStretch(1);
    if (action) {
        // The card takes ownership of the action, which is optional and may be null.
        action->setParent(carte);
        entete->addWidget(action, 0, Qt::AlignVCenter);
    }
    colonne->addLayout(entete);
    colonne->addSpacing(4);
    if (rendezVous.empty()) {
        auto *vide = new Libelle(texteVide, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, carte);
        vide->setObjectName(QStringLiteral("client_rdv_vide"));
        vide->setWordWrap(true);
        vide->setContentsMargins(8, 4, 8, 8);
        colonne->addWidget(vide);
    } else {
        for (const RendezVousClient &r : rendezVous) {
            auto *ligne = new LigneRendezVousFiche(r, aVenir, carte);
            // Captures copies of the appointment and of the callback, because the vector passed in
            // may be gone when the click comes.
            connect(ligne, &QAbstractButton::clicked, this, [ouvrir, r] { ouvrir(r); });
            colonne->addWidget(ligne);
        }
        colonne->addSpacing(8);
    }
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(carte);
}

// Keeps its own copy of the appointment, which enregistrer compares with the field. The field and
// its heading go into a PanneauChoix together with the two buttons.
PanneauRemarqueRendezVous::PanneauRemarqueRendezVous(
    toolkit::ProviderContainer &conteneur, const RendezVousClient &rendezVous, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_rendezVous(rendezVous)
{
    setObjectName(QStringLiteral("panneau_rdv_client"));
    auto *contenu = new QWidget;
    auto *colonne = new QVBoxLayout(contenu);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    auto *quand = new Libelle(quandEtPrix(rendezVous), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux, contenu);
    quand->setObjectName(QStringLiteral("client_rdv_quand"));
    quand->setWordWrap(true);
    rangee->addWidget(quand, 1);
    rangee->addWidget(new PastilleStatut(rendezVous.statut, rendezVous.statutLibelle, contenu), 0, Qt::AlignVCenter);
    colonne->addLayout(rangee);
    colonne->addSpacing(16);

    m_champ = new ChampMultiligne(
        QStringLiteral("client_rdv_remarque"), QStringLiteral("Remarque sur ce rendez-vous"), contenu);
    m_champ->setIndication(QStringLiteral("Zone travaillée, huile utilisée, ressenti du client…"));
    m_champ->setLignes(3, 6);
    m_champ->setCompteur(2000);
    m_champ->setTexte(rendezVous.remarque.value_or(QString()));
    m_champ->saisie()->moveCursor(QTextCursor::End);
    colonne->addWidget(m_champ);

    m_voir = boutons::texte(QStringLiteral("Voir le rendez-vous"));
    m_voir->setObjectName(QStringLiteral("client_rdv_voir"));
    m_enregistrer = boutons::plein(QStringLiteral("Enregistrer"));
    m_enregistrer->setObjectName(QStringLiteral("client_rdv_remarque_enregistrer"));
    connect(m_voir, &QPushButton::clicked, this, [this] {
        // The router and the path are put in locals before the panel closes, so the navigation
        // afterwards reads no member of it. Appointment 42 leads to "/agenda/42". Closing with
        // false avoids the announcement of a saved remark.
        const std::shared_ptr<toolkit::router::Router> routeur = m_conteneur.read(routerProvider);
        const QString lieu = QStringLiteral("/agenda/%1").arg(m_rendezVous.id);
        fermerPanneau(this, false);
        routeur->push(lieu);
    });
    connect(m_enregistrer, &QPushButton::clicked, this, &PanneauRemarqueRendezVous::enregistrer);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(new PanneauChoix(
        rendezVous.prestation.value_or(QStringLiteral("Rendez-vous")), contenu, {m_voir, m_enregistrer}));
    // Once the panel shows.
    QTimer::singleShot(0, m_champ->saisie(), [champ = m_champ->saisie()] { champ->setFocus(Qt::OtherFocusReason); });
}

// Also disables "Voir le rendez-vous", so that button cannot close the panel while a save is
// running.
void PanneauRemarqueRendezVous::setOccupe(bool occupe)
{
    m_occupe = occupe;
    m_champ->setEnabled(!occupe);
    m_voir->setEnabled(!occupe);
    m_enregistrer->setEnabled(!occupe);
    boutons::setOccupe(m_enregistrer, occupe);
}

// Closes the panel without a request if nothing changed; otherwise locks it, writes the remark,
// and closes it or shows the error.
void PanneauRemarqueRendezVous::enregistrer()
{
    if (m_occupe)
        return;
    const QString texte = m_champ->texte().trimmed();
    // Both sides are trimmed and a missing remark counts as empty: "Huile neutre " against "Huile
    // neutre" is no change. Clearing an existing remark is one, and is sent as nullopt.
    if (texte == m_rendezVous.remarque.value_or(QString()).trimmed()) {
        fermerPanneau(this, false);
        return;
    }
    setOccupe(true);
    m_champ->setErreur(std::nullopt);
    toolkit::WeakContainer conteneur(m_conteneur);
    const int id = m_rendezVous.id;
    const std::optional<QString> remarque = texte.isEmpty() ? std::nullopt : std::optional<QString>(texte);
    toolkit::launch(this, [conteneur, id, remarque](QPointer<PanneauRemarqueRendezVous> panneau) -> QCoro::Task<> {
        std::optional<QString> erreur;
        try {
            co_await liens_clients::ecrireRemarqueRendezVous(conteneur, id, remarque);
        } catch (const ApiException &e) {
            erreur = e.erreur(QStringLiteral("remarque")).value_or(e.message());
        } catch (...) {
            erreur = Formulaire::messageGenerique;
        }
        // The panel may have been destroyed while the request ran; nothing below may touch it
        // then.
        if (!panneau)
            co_return;
        if (!erreur) {
            // The controls stay locked on success, since the panel is closing. They are released
            // further down, after a failure, with the typed text still in the field.
            fermerPanneau(panneau.data(), true);
            co_return;
        }
        panneau->setOccupe(false);
        panneau->m_champ->setErreur(erreur);
    });
}

void ouvrirRendezVousFiche(QWidget *contexte, toolkit::ProviderContainer &conteneur, const RendezVousClient &rendezVous)
{
    // The coroutine works on copies, because the references received here may no longer be valid
    // while the panel is open.
    toolkit::WeakContainer c(conteneur);
    toolkit::launch(contexte, [c, rendezVous](QPointer<QWidget> fiche) -> QCoro::Task<> {
        // Named before the await: g++ 12 destroys a closure temporary of a co_await twice.
        const ConstructeurPanneau construire
            = [c, rendezVous](QWidget *surface) { return new PanneauRemarqueRendezVous(*c, rendezVous, surface); };
        const std::optional<bool> enregistre = co_await afficherPanneau<bool>(fiche, construire);
        // The widget underneath may have disappeared in the meantime, hence the test of fiche. A
        // missing result counts as false, so it announces nothing.
        if (fiche && enregistre.value_or(false))
            annoncer(fiche, QStringLiteral("Remarque enregistrée."), {.ton = TonAnnonce::succes});
    });
}
