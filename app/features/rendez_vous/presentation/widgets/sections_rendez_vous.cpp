/*
 * Builds the blocks that show one appointment: the heading, the client card, the payment card and
 * the remark. Each public function makes a new widget without a parent, which the caller must
 * place in a layout or delete. The blocks read the RendezVous while they are built and keep no
 * link to it, so a changed appointment needs new blocks. Clicks go out through callbacks copied
 * into the connections; nothing here changes the appointment. The object names are fixed, so a
 * second copy of a block in the same window would repeat them.
 */
#include "features/rendez_vous/presentation/widgets/sections_rendez_vous.h"

#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/locale_francaise.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/boutons.h"
#include "core/ui/carte.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/widgets/avatar_initiales.h"
#include "core/widgets/pastille_statut.h"
#include "core/widgets/progression_seances.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace sections_rendez_vous {

namespace {

// The small spaced label used above a block. The label's font is copied, given 1.2 px of extra
// spacing between letters, then set again, because changing the copy alone has no effect.
Libelle *surtitre(const QString &texte)
{
    auto *l = new Libelle(texte, StyleTexte::labelSmall, &CouleursBelvane::texteDoux);
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    l->setFont(f);
    return l;
}

// The client row: avatar, name and number, a trailing arrow; one control.
class LigneClient : public QAbstractButton {
public:
    LigneClient(const RendezVous &r)
    {
        setObjectName(QStringLiteral("rdv_client"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // The name is drawn by a child label and the button has no text of its own, so assistive
        // tools need it set here.
        setAccessibleName(r.clientNomComplet());
        auto *rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(16, 12, 16, 12);
        rangee->setSpacing(14);
        rangee->addWidget(
            new AvatarInitiales(initiales(r.clientPrenom, r.clientNom), r.clientNomComplet(), 40));
        auto *textes = new QVBoxLayout;
        textes->setSpacing(2);
        auto *nom = new Libelle(r.clientNomComplet(), StyleTexte::titleMedium);
        nom->setObjectName(QStringLiteral("rdv_client_nom"));
        textes->addWidget(nom);
        // The number can be absent or present but empty; both leave the name alone in the row.
        // carteClient makes the same test for its buttons.
        if (r.clientTelephone && !r.clientTelephone->isEmpty()) {
            auto *numero = new Libelle(
                formaterTelephone(*r.clientTelephone), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
            numero->setObjectName(QStringLiteral("rdv_client_telephone"));
            textes->addWidget(numero);
        }
        // The texts take the spare width, which pushes the arrow to the right edge.
        rangee->addLayout(textes, 1);
        rangee->addWidget(new IconeGlyphe(glyphes::chevronDroit, 18, &CouleursBelvane::texteDoux));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // At rest nothing is drawn. The avatar, labels and arrow are child widgets that paint
        // themselves over this background, so only the hover, focus and press veil belongs here.
        if (!underMouse() && !hasFocus() && !isDown())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor voile = couleurs(this).textePrincipal;
        // Pressed is twice as strong as hovered or focused: 10 % against 5 % of the main text
        // colour.
        voile.setAlphaF(isDown() ? 0.10f : 0.05f);
        p.setPen(Qt::NoPen);
        p.setBrush(voile);
        p.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 14, 14);
    }
    // paintEvent depends on underMouse(), so entering and leaving must each ask for a repaint.
    // update() only schedules it, so the drawing sees the state as it is afterwards.
    void enterEvent(QEnterEvent *e) override
    {
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent *e) override
    {
        update();
        QAbstractButton::leaveEvent(e);
    }
};

// A hairline in the border colour.
class Filet : public QWidget {
public:
    // Only the height is fixed; the width comes from the layout that holds the line.
    Filet() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), couleurs(this).bordure);
    }
};

// A 40 px circle with its glyph, the label under it.
QWidget *boutonRond(const QString &cle, char32_t glyphe, const QString &texte, std::function<void()> action)
{
    auto *bloc = new QWidget;
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    QToolButton *bouton = boutons::icone(glyphe, texte, nullptr, true);
    bouton->setObjectName(cle);
    bouton->setAccessibleName(texte);
    bouton->setFixedSize(40, 40);
    bouton->setIconSize(QSize(18, 18));
    // The action is copied into the closure because the button outlives this call. With the button
    // as context, the connection ends with it.
    QObject::connect(bouton, &QToolButton::clicked, bouton, [action] { action(); });
    colonne->addWidget(bouton, 0, Qt::AlignHCenter);
    auto *libelle = new Libelle(texte, StyleTexte::labelMedium, &CouleursBelvane::texteDoux);
    libelle->setAlignment(Qt::AlignHCenter);
    colonne->addWidget(libelle, 0, Qt::AlignHCenter);
    return bloc;
}

// Returns a layout without a parent: the caller hands it to addLayout(), which takes ownership.
// The text gets the spare width, and the 16 px sides line up with the client row.
QHBoxLayout *ligneIcone(char32_t glyphe, RoleCouleur couleurIcone, Libelle *texte)
{
    auto *rangee = new QHBoxLayout;
    rangee->setContentsMargins(16, 10, 16, 10);
    rangee->setSpacing(14);
    rangee->addWidget(new IconeGlyphe(glyphe, 20, couleurIcone));
    rangee->addWidget(texte, 1);
    return rangee;
}

} // namespace

// The day is taken after conversion to local time, so an appointment close to midnight in another
// time zone falls on the day the user sees. The caller passes today's date, which must be a local
// one too for the comparison to hold.
QString ligneJour(const QDateTime &debut, QDate aujourdhui)
{
    const QDate jour = debut.toLocalTime().date();
    QString texte = localeFrancaise().toString(jour, QStringLiteral("dddd d MMMM yyyy"));
    if (jour == aujourdhui)
        texte = QStringLiteral("Aujourd'hui · ") + texte;
    // Upper case is applied last, so it covers the prefix too, and through the French locale,
    // which keeps accents: "février" becomes "FÉVRIER".
    return localeFrancaise().toUpper(texte);
}

QWidget *entete(const RendezVous &r, QDate aujourdhui)
{
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("rdv_entete"));
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(4, 8, 4, 0);
    colonne->setSpacing(6);
    // This line and the hours below both convert to local time, so the day and the times agree.
    auto *jour = surtitre(ligneJour(r.debut, aujourdhui));
    jour->setObjectName(QStringLiteral("rdv_jour"));
    colonne->addWidget(jour);
    // A long service name wraps instead of widening the block.
    auto *titre = new Libelle(r.prestationNom, StyleTexte::headlineMedium);
    titre->setObjectName(QStringLiteral("rdv_prestation"));
    titre->setWordWrap(true);
    colonne->addWidget(titre);

    auto *ligne = new QHBoxLayout;
    ligne->setSpacing(12);
    const QLocale fr = localeFrancaise();
    auto *heures = new Libelle(fr.toString(r.debut.toLocalTime().time(), QStringLiteral("HH:mm"))
            + QStringLiteral(" – ") + fr.toString(r.fin.toLocalTime().time(), QStringLiteral("HH:mm")),
        StyleTexte::titleMedium);
    heures->setObjectName(QStringLiteral("rdv_horaires"));
    ligne->addWidget(heures);
    // Whole minutes from the difference in seconds: 2700 s gives 45, and 2730 s gives 45 as well,
    // since the division drops the rest.
    auto *duree = new Libelle(
        formaterDuree(int(r.debut.secsTo(r.fin) / 60)), StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    duree->setObjectName(QStringLiteral("rdv_duree"));
    ligne->addWidget(duree);
    ligne->addWidget(new PastilleStatut(r.statut, r.statutLibelle));
    // The stretch keeps the hours, duration and status together on the left.
    ligne->addStretch(1);
    colonne->addLayout(ligne);
    return bloc;
}

QWidget *carteClient(const RendezVous &r, const ActionsClient &actions)
{
    auto *carte = new Carte;
    carte->setObjectName(QStringLiteral("rdv_carte_client"));
    auto *colonne = new QVBoxLayout(carte);
    const QMargins m = carte->contentsMargins();
    // The layout has no side margins, so the client row and its veil can run across the card; each
    // of the other lines brings its own 16 px.
    colonne->setContentsMargins(0, m.top() + 4, 0, m.bottom() + 8);
    colonne->setSpacing(0);

    auto *ligne = new LigneClient(r);
    // The callback itself is copied, not a reference to the actions, which may be gone by the time
    // of the click.
    QObject::connect(ligne, &QAbstractButton::clicked, ligne, [f = actions.ouvrirFiche] { f(); });
    colonne->addWidget(ligne);

    // Without a number the whole group of round buttons is left out, "Fiche" included. The record
    // can still be opened, since the client row above runs the same callback.
    if (r.clientTelephone && !r.clientTelephone->isEmpty()) {
        auto *boutonsClient = new QHBoxLayout;
        boutonsClient->setContentsMargins(16, 4, 16, 12);
        boutonsClient->setSpacing(28);
        // A stretch at each end centres the buttons whatever the card's width.
        boutonsClient->addStretch(1);
        boutonsClient->addWidget(boutonRond(
            QStringLiteral("rdv_appeler"), glyphes::telephone, QStringLiteral("Appeler"), actions.appeler));
        boutonsClient->addWidget(
            boutonRond(QStringLiteral("rdv_sms"), glyphes::sms, QStringLiteral("SMS"), actions.appeler));
        boutonsClient->addWidget(boutonRond(QStringLiteral("rdv_fiche"), glyphes::carteIdentite,
            QStringLiteral("Fiche"), actions.ouvrirFiche));
        boutonsClient->addStretch(1);
        colonne->addLayout(boutonsClient);
    }

    auto *traitLigne = new QHBoxLayout;
    traitLigne->setContentsMargins(16, 4, 16, 4);
    traitLigne->addWidget(new Filet);
    colonne->addLayout(traitLigne);

    // The row is shown even with no practitioner, with a wording that says so, while the online
    // booking row below appears only when it applies.
    auto *praticien = new Libelle(r.praticien ? r.praticien->prenom + QLatin1Char(' ') + r.praticien->nom
                                              : QStringLiteral("Praticien non attribué"),
        StyleTexte::bodyLarge);
    praticien->setObjectName(QStringLiteral("rdv_praticien"));
    colonne->addLayout(ligneIcone(glyphes::utilisateur, &CouleursBelvane::texteDoux, praticien));
    if (r.reserveEnLigne) {
        auto *enLigne = new Libelle(QStringLiteral("Réservé en ligne (Cal.com)"), StyleTexte::bodyLarge);
        enLigne->setObjectName(QStringLiteral("rdv_en_ligne"));
        colonne->addLayout(ligneIcone(glyphes::globe, &CouleursBelvane::ardoise, enLigne));
    }
    return carte;
}

// The order of the tests counts. What is left to pay comes first, so a free appointment, with 0
// due and 0 received, reads "Réglé." and not "À encaisser.". The full sentence needs both amounts
// to be at least 1.
QString ligneReglement(const RendezVous &r)
{
    if (r.resteAPayer < 1)
        return QStringLiteral("Réglé.");
    if (r.montantEncaisse < 1)
        return QStringLiteral("À encaisser.");
    return formaterPrix(r.montantEncaisse) + QStringLiteral(" déjà encaissés, reste ")
        + formaterPrix(r.resteAPayer) + QLatin1Char('.');
}

// Has two forms: without a package, the price and what remains due, ending in an early return;
// with one, the package's name and its sessions, and no price at all.
QWidget *reglement(const RendezVous &r, std::function<void()> changer, bool occupe)
{
    auto *carte = new Carte;
    carte->setObjectName(QStringLiteral("rdv_reglement"));
    auto *colonne = new QVBoxLayout(carte);
    const QMargins m = carte->contentsMargins();
    colonne->setContentsMargins(20, m.top() + 14, 20, m.bottom() + 18);
    colonne->setSpacing(8);

    auto *tete = new QHBoxLayout;
    tete->addWidget(surtitre(QStringLiteral("RÈGLEMENT")), 1);
    // An empty callback removes the button, while `occupe` keeps it visible but disabled.
    if (changer) {
        QPushButton *bouton = boutons::texte(QStringLiteral("Changer"));
        bouton->setObjectName(QStringLiteral("rdv_choisir_forfait"));
        bouton->setEnabled(!occupe);
        QObject::connect(bouton, &QPushButton::clicked, bouton, [changer] { changer(); });
        tete->addWidget(bouton);
    }
    colonne->addLayout(tete);

    if (!r.forfait) {
        auto *prix = new QHBoxLayout;
        prix->setSpacing(12);
        auto *montant = new Libelle(formaterPrix(r.prixFinal), StyleTexte::displaySmall);
        montant->setObjectName(QStringLiteral("rdv_prix"));
        prix->addWidget(montant, 0, Qt::AlignBaseline);
        // The base price appears only beside a positive discount, as in "… · remise de 20 %";
        // otherwise the final price stands alone.
        if (r.remisePourcentage > 0) {
            auto *base = new Libelle(formaterPrix(r.prixBase) + QStringLiteral(" · remise de ")
                    + QString::number(r.remisePourcentage) + QStringLiteral(" %"),
                StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
            base->setObjectName(QStringLiteral("rdv_remise"));
            base->setBarre(true);
            prix->addWidget(base, 0, Qt::AlignBaseline);
        }
        prix->addStretch(1);
        colonne->addLayout(prix);
        // Green for settled, amber for due. A cancelled appointment takes the green whatever
        // amount remains, while the wording still comes from the amounts alone.
        const bool regle = r.resteAPayer < 1 || r.statut == StatutRendezVous::annule;
        auto *etat = new Libelle(ligneReglement(r), StyleTexte::bodyLarge,
            regle ? &CouleursBelvane::sauge : &CouleursBelvane::ambre);
        // The size is read back from bodyLarge's own definition, so this call leaves the size as
        // it was.
        etat->setStyleTexte(
            StyleTexte::bodyLarge, typographie::definition(StyleTexte::bodyLarge).taille, 600);
        etat->setObjectName(QStringLiteral("rdv_etat_reglement"));
        colonne->addWidget(etat);
        return carte;
    }

    auto *surForfait
        = new Libelle(QStringLiteral("Sur forfait : ") + r.forfait->nom, StyleTexte::titleMedium);
    surForfait->setObjectName(QStringLiteral("rdv_forfait"));
    surForfait->setWordWrap(true);
    colonne->addWidget(surForfait);
    // The progress needs both counts: 3 left of 10 reads "Il reste 3 / 10 séances.". If either is
    // missing, the other wording is used.
    if (r.forfait->seancesIncluses && r.forfait->seancesRestantes) {
        const int restantes = *r.forfait->seancesRestantes;
        const int incluses = *r.forfait->seancesIncluses;
        colonne->addWidget(new ProgressionSeances(r.forfait->nom, restantes, incluses));
        auto *reste = new Libelle(QStringLiteral("Il reste %1 / %2 séances.").arg(restantes).arg(incluses),
            StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
        reste->setObjectName(QStringLiteral("rdv_seances"));
        colonne->addWidget(reste);
    } else {
        auto *aucun = new Libelle(QStringLiteral("Aucun paiement pour cette séance."), StyleTexte::bodyMedium,
            &CouleursBelvane::texteDoux);
        // Same object name as the label in the other branch: exactly one of the two exists, so a
        // lookup by name finds whichever is shown.
        aucun->setObjectName(QStringLiteral("rdv_seances"));
        colonne->addWidget(aucun);
    }
    return carte;
}

// Makes a card even for an empty text, so the caller decides whether there is a remark to show.
QWidget *remarque(const QString &texte)
{
    auto *carte = new Carte;
    carte->setObjectName(QStringLiteral("rdv_remarque"));
    auto *rangee = new QHBoxLayout(carte);
    const QMargins m = carte->contentsMargins();
    rangee->setContentsMargins(16, m.top() + 14, 16, m.bottom() + 14);
    rangee->setSpacing(14);
    // Aligned to the top so the icon stays beside the title when the text wraps over several
    // lines.
    rangee->addWidget(new IconeGlyphe(glyphes::note, 20, &CouleursBelvane::texteDoux), 0, Qt::AlignTop);
    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(4);
    colonne->addWidget(new Libelle(QStringLiteral("Remarque"), StyleTexte::titleSmall));
    auto *corps = new Libelle(texte, StyleTexte::bodyLarge);
    corps->setObjectName(QStringLiteral("rdv_remarque_texte"));
    corps->setWordWrap(true);
    colonne->addWidget(corps);
    // The text column takes the spare width, which gives the wrapped text the full room beside the
    // icon.
    rangee->addLayout(colonne, 1);
    return carte;
}

} // namespace sections_rendez_vous
