/*
 * Builds the alert banners, the revenue tiles and the quick actions as widget trees from the
 * values passed in. Each function returns a new widget without a parent, so the caller must place
 * it and own it; nothing here updates it afterwards, and new data needs a new call. Clicks leave
 * through the caller's callbacks, copied into the connections because the arguments may be gone by
 * the time of the click. The tappable areas are buttons used as containers, and their children let
 * the mouse through so that the button itself gets the click.
 */
#include "features/accueil/presentation/widgets/sections_accueil.h"

#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/locale_francaise.h"
#include "core/theme.h"
#include "core/ui/bouton_dispose.h"
#include "core/ui/boutons.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/carte_section.h"
#include "core/widgets/tendance.h"
#include "core/widgets/touche.h"
#include "core/widgets/tuile_indicateur.h"
#include "features/accueil/domain/regles_accueil.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace sections_accueil {

namespace {

// A tappable area laid out by its content: the state veil and the keyboard focus ring over
// rounded corners.
class ZoneTactile : public BoutonDispose {
protected:
    // The base class's painting is not called, so what shows is the veil, the ring and the child
    // widgets, without any native button frame.
    void paintEvent(QPaintEvent *) override
    {
        const CouleursBelvane &k = couleurs(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The ring's 2-pixel pen is centred on its path and spreads 1 pixel to each side. The
        // inset keeps it whole: on a 100 by 48 area the path runs from 1 to 99 across, and the ink
        // from 0 to 100.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        const QColor voile = voileEtat(k.textePrincipal, isDown(), underMouse(), false);
        p.setPen(Qt::NoPen);
        if (voile.alpha() > 0) {
            p.setBrush(voile);
            p.drawRoundedRect(r, 12, 12);
        }
        if (hasFocus()) {
            p.setPen(QPen(k.accent, 2));
            // The veil's brush may still be set from above; left in place, it would fill the ring
            // and darken the area a second time.
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, 12, 12);
        }
    }
};

// The action's icon in a 36-pixel circle of the accent's light container colour.
class RondIcone : public QWidget {
public:
    explicit RondIcone(char32_t glyphe)
    {
        // The size must stay square: the ellipse is drawn over the whole rectangle and is a circle
        // only then.
        setFixedSize(36, 36);
        auto *disposition = new QHBoxLayout(this);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(
            new IconeGlyphe(glyphe, 18, &CouleursBelvane::accent, this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(couleurs(this).accentFond);
        p.drawEllipse(QRectF(rect()));
    }
};

// Works on its own copy and leaves the caller's string alone: "août" gives "Août". The empty case
// is tested first because an empty string has no character 0 to write to.
QString majusculeInitiale(QString texte)
{
    if (!texte.isEmpty())
        texte[0] = texte[0].toUpper();
    return texte;
}

} // namespace

QWidget *alertes(const SourcesAlertes &sources, const QDateTime &maintenant, const Aller &aller)
{
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("accueil_alertes"));
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(8);
    // Adds one banner at the bottom, so the order of the calls below is the order on screen. It
    // captures by reference and must not outlive this call.
    auto ajouter
        = [&](const QString &cle, const QString &titre, const QString &message, const QString &chemin) {
              QPushButton *voir = boutons::texte(QStringLiteral("Voir"));
              // The route and the callback are copied, since `chemin` refers to a temporary of the
              // call to `ajouter`. With the button as context, the connection ends when the button
              // is destroyed.
              QObject::connect(voir, &QPushButton::clicked, voir, [aller, chemin] { aller(chemin); });
              auto *bandeau = new BandeauMessage(message, {.erreur = true, .titre = titre, .action = voir});
              bandeau->setObjectName(cle);
              colonne->addWidget(bandeau);
          };
    // The order of the tests matters: each `hasValue()` guards the `value()` after it. A gateway
    // that is not configured gives no alert even if its state says unreachable, and neither does a
    // state still loading. The state's own error text is shown when there is one, the general
    // advice otherwise.
    if (sources.passerelle.hasValue() && sources.passerelle.value().configuree && sources.etat.hasValue()
        && !sources.etat.value().joignable)
        ajouter(QStringLiteral("accueil_alerte_passerelle"), QStringLiteral("Passerelle SMS injoignable"),
            sources.etat.value().erreur.value_or(
                QStringLiteral("Vérifiez que le téléphone de l'institut est allumé et connecté.")),
            QStringLiteral("/reglages/sms"));
    if (sources.calcom.hasValue() && sources.calcom.value().erreurSynchronisation)
        ajouter(QStringLiteral("accueil_alerte_calcom"), QStringLiteral("Synchronisation Cal.com en erreur"),
            *sources.calcom.value().erreurSynchronisation, QStringLiteral("/reglages/calcom"));
    // Failures that are still loading or could not be read count as an empty list. `maintenant` is
    // passed on so that the rule takes its time limit from the page's clock.
    const int n = regles_accueil::messagesNonEnvoyes(
        sources.echecs.hasValue() ? sources.echecs.value() : std::vector<MessageClient>{}, maintenant);
    if (n > 0)
        ajouter(QStringLiteral("accueil_alerte_messages"),
            n == 1 ? QStringLiteral("1 message non envoyé cette semaine")
                   : QStringLiteral("%1 messages non envoyés cette semaine").arg(n),
            QStringLiteral("Confirmations ou rappels qui ne sont pas partis."),
            QStringLiteral("/reglages/messages"));
    // Without a banner the box is still returned, so the caller has no null to handle; the fixed
    // height keeps it from taking up room.
    if (colonne->isEmpty())
        bloc->setFixedHeight(0);
    return bloc;
}

QWidget *indicateurs(const toolkit::AsyncValue<BilanChiffreAffaires> &etatBilan,
    const std::vector<RendezVous> &aEncaisser, const QDate &aujourdhui, const Aller &aller)
{
    auto *bloc = new QWidget;
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    // Points into `etatBilan`, which belongs to the caller: it may be used during this call but
    // must not be captured by a click handler. Null stands for both loading and failure, and the
    // two tiles then show "…" instead of an amount.
    const BilanChiffreAffaires *bilan = etatBilan.hasValue() ? &etatBilan.value() : nullptr;
    const QString attente = QStringLiteral("…");

    auto *paire = new ZoneTactile;
    paire->setObjectName(QStringLiteral("accueil_chiffre_affaires"));
    paire->setAccessibleName(QStringLiteral("Chiffre d'affaires"));
    QObject::connect(
        paire, &QAbstractButton::clicked, paire, [aller] { aller(QStringLiteral("/chiffre-affaires")); });
    auto *rangee = new QHBoxLayout(paire);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    auto *jour = new TuileIndicateur(QStringLiteral("Aujourd'hui"),
        bilan ? formaterPrix(bilan->montantDu(aujourdhui)) : attente, glyphes::caisse,
        new Libelle(QStringLiteral("encaissé"), StyleTexte::bodySmall, &CouleursBelvane::texteDoux));
    jour->setObjectName(QStringLiteral("accueil_tuile_jour"));
    // The tile covers the button; without this attribute it could take the press and the revenue
    // page would not open. The attribute also covers the tile's children.
    jour->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(jour, 1);
    auto *pied = new QWidget;
    auto *piedRangee = new QHBoxLayout(pied);
    piedRangee->setContentsMargins(0, 0, 0, 0);
    piedRangee->setSpacing(8);
    // There is no trend without a revenue summary, and the rule may also give none for the two
    // totals; both cases fall back to the plain caption below.
    const std::optional<regles_accueil::Tendance> t
        = bilan ? regles_accueil::tendance(bilan->total, bilan->totalPrecedent) : std::nullopt;
    if (t) {
        auto *pill = new Tendance(t->texte, t->positive);
        pill->setObjectName(QStringLiteral("accueil_tendance"));
        piedRangee->addWidget(pill);
        auto *vs = new LibelleElide(
            QStringLiteral("vs le mois dernier"), StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
        // Both branches give their caption the same object name, so a lookup finds the footer
        // whichever was built.
        vs->setObjectName(QStringLiteral("accueil_mois_pied"));
        piedRangee->addWidget(vs, 1);
    } else {
        auto *encaisse = new Libelle(
            QStringLiteral("encaissé ce mois-ci"), StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
        encaisse->setObjectName(QStringLiteral("accueil_mois_pied"));
        piedRangee->addWidget(encaisse, 1);
    }
    // The month's name comes from `aujourdhui`, in French and with a capital added: a day in March
    // gives "Mars".
    auto *mois = new TuileIndicateur(
        majusculeInitiale(localeFrancaise().toString(aujourdhui, QStringLiteral("MMMM"))),
        bilan ? formaterPrix(bilan->total) : attente, glyphes::chiffreAffaires, pied);
    mois->setObjectName(QStringLiteral("accueil_tuile_mois"));
    mois->setAttribute(Qt::WA_TransparentForMouseEvents);
    rangee->addWidget(mois, 1);
    colonne->addWidget(paire);

    // With nothing left to cash the tile is left out altogether, rather than shown with a zero.
    if (!aEncaisser.empty()) {
        QStringList lignes;
        for (const RendezVous &r : aEncaisser)
            lignes << r.clientNomComplet() + QStringLiteral(" · ") + formaterPrix(r.resteAPayer);
        // Three lines at most, the third cut when more follow.
        if (lignes.size() > 3) {
            lignes = lignes.mid(0, 3);
            lignes[2] += QStringLiteral("…");
        }
        auto *liste
            = new Libelle(lignes.join(QLatin1Char('\n')), StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
        liste->setObjectName(QStringLiteral("accueil_a_encaisser_lignes"));
        // Counted on the full list, not on the shortened lines: with five appointments the tile
        // says "5 soins" above three lines, the third ending in "…".
        const int n = int(aEncaisser.size());
        auto *tuile = new TuileIndicateur(QStringLiteral("À encaisser"),
            n == 1 ? QStringLiteral("1 soin") : QStringLiteral("%1 soins").arg(n), glyphes::billets, liste,
            true);
        tuile->setObjectName(QStringLiteral("accueil_a_encaisser"));
        // Placed outside `paire`, so a tap on this tile does not open the revenue page.
        colonne->addWidget(tuile);
    }
    return bloc;
}

QWidget *actionsRapides(bool admin, const QDate &aujourdhui, bool large, const Navigation &navigation)
{
    // The order here is the order on screen. The handlers copy what they need from `navigation`,
    // and the day is turned into text now: 7 March 2025 gives "jour=2025-03-07", even if the click
    // comes after midnight. `vendreForfait` is used as it is and must hold a function, since
    // calling an empty one throws.
    std::vector<ActionAccueil> actions{
        {QStringLiteral("accueil_nouveau_rdv"), glyphes::calendrier, QStringLiteral("Nouveau rendez-vous"),
            [pousser = navigation.pousser, jour = aujourdhui.toString(QStringLiteral("yyyy-MM-dd"))] {
                pousser(QStringLiteral("/agenda/nouveau?jour=") + jour);
            },
            {QStringLiteral("Ctrl"), QStringLiteral("N")}},
        {QStringLiteral("accueil_nouveau_client"), glyphes::utilisateur, QStringLiteral("Nouveau client"),
            [pousser = navigation.pousser] { pousser(QStringLiteral("/clients/nouveau")); },
            {QStringLiteral("Ctrl"), QStringLiteral("Maj"), QStringLiteral("N")}},
        {QStringLiteral("accueil_vendre_forfait"), glyphes::forfait, QStringLiteral("Vendre un forfait"),
            navigation.vendreForfait, {}},
    };
    // Added last, so the first three rows keep their places for everybody.
    if (admin)
        actions.push_back({QStringLiteral("accueil_campagnes"), glyphes::campagnes,
            QStringLiteral("Campagnes"), [aller = navigation.aller] { aller(QStringLiteral("/campagnes")); },
            {QStringLiteral("Ctrl"), QStringLiteral("7")}});

    auto *liste = new QWidget;
    auto *colonne = new QVBoxLayout(liste);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    for (const ActionAccueil &a : actions) {
        auto *ligne = new ZoneTactile;
        ligne->setObjectName(a.cle);
        ligne->setAccessibleName(a.libelle);
        ligne->setMinimumHeight(48);
        // The connection keeps its own copy of `ouvrir`; the `actions` list is destroyed when this
        // function returns.
        QObject::connect(ligne, &QAbstractButton::clicked, ligne, a.ouvrir);
        auto *rangee = new QHBoxLayout(ligne);
        rangee->setContentsMargins(4, 6, 8, 6);
        rangee->setSpacing(12);
        auto *icone = new RondIcone(a.icone);
        icone->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(icone);
        auto *libelle = new Libelle(a.libelle, StyleTexte::titleSmall);
        libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(libelle, 1);
        // Key caps need both a large window and a shortcut. The package sale has no shortcut, so
        // it shows the "›" sign at any width.
        if (large && !a.touches.isEmpty()) {
            auto *touches = new Touche(a.touches);
            touches->setAttribute(Qt::WA_TransparentForMouseEvents);
            rangee->addWidget(touches);
        } else {
            auto *suite
                = new Libelle(QString(QChar(0x203A)), StyleTexte::titleMedium, &CouleursBelvane::texteDoux);
            suite->setObjectName(QStringLiteral("accueil_action_suite"));
            suite->setAttribute(Qt::WA_TransparentForMouseEvents);
            rangee->addWidget(suite);
        }
        colonne->addWidget(ligne);
    }
    auto *carte = new CarteSection(QStringLiteral("Actions rapides"), liste);
    carte->setObjectName(QStringLiteral("accueil_actions_rapides"));
    return carte;
}

} // namespace sections_accueil
