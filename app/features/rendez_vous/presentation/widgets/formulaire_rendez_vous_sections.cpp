/*
 * Builds the form's widgets from top to bottom and connects their signals to the form's state. A
 * handler stores the new value in a member (m_date, m_heure, m_praticienId, m_utiliserForfait) and
 * then calls actualiser(), while the client, service, day and time buttons hand over to the
 * choisir…() methods. construire() runs the section builders in the order shown on screen and ends
 * with the bar, whose summary label m_resume doubles as the sign that the form is complete.
 * disposerBarre() can run again at any width, and remplirPraticiens() refills the list from
 * m_donnees without losing the choice.
 */
#include "features/rendez_vous/presentation/widgets/formulaire_rendez_vous.h"

#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/jour_courant.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/boutons.h"
#include "core/ui/centrage.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/interrupteur.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/zone_defilement.h"
#include "core/widgets/bandeau_message.h"
#include "core/widgets/barre_actions_collante.h"
#include "core/widgets/touche.h"
#include "core/ui/champ_multiligne.h"
#include "features/rendez_vous/presentation/widgets/bande_jours.h"
#include "features/rendez_vous/presentation/widgets/champ_prestation.h"
#include "features/rendez_vous/presentation/widgets/creneaux_libres.h"
#include "features/rendez_vous/domain/regles_formulaire.h"
#include "features/rendez_vous/presentation/widgets/tuile_client.h"

#include "toolkit/clock/local_time.h"
#include "toolkit/providers/provider_container.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace sections_rdv {

// Starts hidden and empty, and has no parent until the caller puts it in a layout. The caller may
// still change the name and margins, as the time's message does.
Libelle *ligneErreur()
{
    auto *l = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::erreur);
    l->setObjectName(QStringLiteral("champ_erreur"));
    // The size is read back from the style, so a change to the style reaches these lines too.
    l->setStyleTexte(StyleTexte::bodySmall, typographie::definition(StyleTexte::bodySmall).taille, 500);
    l->setWordWrap(true);
    l->setContentsMargins(12, 0, 12, 0);
    l->hide();
    return l;
}

// The caption above a field that brings none of its own: the service button and the practitioner
// list.
Libelle *etiquette(const QString &texte)
{
    auto *l = new Libelle(texte, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    l->setStyleTexte(StyleTexte::bodyMedium, typographie::definition(StyleTexte::bodyMedium).taille, 600);
    return l;
}

// The package card: the theme's secondary container.
class CarteForfait : public QWidget {
protected:
    // The colour is looked up at each paint, so nothing here has to be refreshed when the palette
    // changes beyond a repaint.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(couleurs(this).saugeFond);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

} // namespace sections_rdv

// The sections are added in display order, and construireBarre() must stay last: the handler that
// follows the current day tests m_resume before it calls actualiser(), which would otherwise run
// on fields that do not exist yet.
void FormulaireRendezVous::construire()
{
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);

    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(16, 8, 16, 24);
    colonne->setSpacing(16);

    m_bandeau = new BandeauMessage({}, {.erreur = true});
    m_bandeau->setObjectName(QStringLiteral("rdv_form_erreur"));
    m_bandeau->hide();
    colonne->addWidget(m_bandeau);

    construireClientEtPrestation(colonne);
    construireForfait(colonne);
    construireDateEtHeure(colonne);
    construirePraticien(colonne);
    construireRemiseEtRemarque(colonne);

    auto *porteur = new QWidget;
    auto *centre = new QVBoxLayout(porteur);
    centre->setContentsMargins(0, 0, 0, 0);
    // The same 600 is given to the bar's content in construireBarre(); change both together, or
    // the fields and the bar no longer line up.
    centre->addLayout(centrer(corps, 600));
    auto *zone = new ZoneDefilement(porteur);
    zone->setObjectName(QStringLiteral("rdv_form_defilement"));
    zone->setAccessibleName(QStringLiteral("Rendez-vous"));
    // The stretch gives the scrolling sections all the height that the bar leaves, so the bar
    // stays in view at the bottom.
    disposition->addWidget(zone, 1);

    construireBarre(disposition);
}

// The client's card, then the service with the line of its message.
void FormulaireRendezVous::construireClientEtPrestation(QVBoxLayout *colonne)
{
    m_tuileClient = new TuileClient(estCreation(), m_titreClient);
    // Only a new appointment lets the client be chosen. This is settled once, when the form is
    // built: a later change of m_donnees does not connect or disconnect the card.
    if (estCreation())
        connect(m_tuileClient, &QAbstractButton::clicked, this, &FormulaireRendezVous::choisirClient);
    colonne->addWidget(m_tuileClient);

    auto *champPrestation = new QWidget;
    champPrestation->setObjectName(QStringLiteral("rdv_form_prestation_champ"));
    auto *colPrestation = new QVBoxLayout(champPrestation);
    colPrestation->setContentsMargins(0, 0, 0, 0);
    colPrestation->setSpacing(6);
    colPrestation->addWidget(sections_rdv::etiquette(QStringLiteral("Prestation")));
    m_champPrestation = new ChampPrestation;
    connect(m_champPrestation, &QAbstractButton::clicked, this, &FormulaireRendezVous::choisirPrestation);
    colPrestation->addWidget(m_champPrestation);
    m_erreurPrestation = sections_rdv::ligneErreur();
    colPrestation->addWidget(m_erreurPrestation);
    colonne->addWidget(champPrestation);
}

// The card is built with empty texts and hidden, but it already holds its place in the column, so
// showing it later needs no new insertion.
void FormulaireRendezVous::construireForfait(QVBoxLayout *colonne)
{
    m_carteForfait = new sections_rdv::CarteForfait;
    m_carteForfait->setObjectName(QStringLiteral("rdv_form_forfait"));
    auto *ligneForfait = new QHBoxLayout(m_carteForfait);
    ligneForfait->setContentsMargins(16, 12, 16, 12);
    ligneForfait->setSpacing(16);
    auto *textesForfait = new QVBoxLayout;
    textesForfait->setSpacing(2);
    m_titreForfait = new Libelle({}, StyleTexte::titleSmall, &CouleursBelvane::saugeTexte);
    m_titreForfait->setObjectName(QStringLiteral("rdv_form_forfait_titre"));
    m_titreForfait->setWordWrap(true);
    m_sousTitreForfait = new Libelle({}, StyleTexte::bodyMedium, &CouleursBelvane::saugeTexte);
    m_sousTitreForfait->setObjectName(QStringLiteral("rdv_form_forfait_detail"));
    m_sousTitreForfait->setWordWrap(true);
    textesForfait->addWidget(m_titreForfait);
    textesForfait->addWidget(m_sousTitreForfait);
    ligneForfait->addLayout(textesForfait, 1);
    m_interrupteurForfait = new Interrupteur;
    m_interrupteurForfait->setObjectName(QStringLiteral("rdv_form_utiliser_forfait"));
    // Set before the signal is connected: otherwise a change of state here would run actualiser()
    // while the sections below are still missing.
    m_interrupteurForfait->setChecked(m_utiliserForfait);
    // toggled also fires when code changes the switch, not only on a click, so m_utiliserForfait
    // follows the switch in both cases.
    connect(m_interrupteurForfait, &QAbstractButton::toggled, this, [this](bool actif) {
        m_utiliserForfait = actif;
        actualiser();
    });
    ligneForfait->addWidget(m_interrupteurForfait, 0, Qt::AlignVCenter);
    m_carteForfait->hide();
    colonne->addWidget(m_carteForfait);
}

// The strip of days, the time and the free slots of Cal.com.
void FormulaireRendezVous::construireDateEtHeure(QVBoxLayout *colonne)
{
    // The button is made here but handed to the strip of days, which receives it as a constructor
    // argument; it is not added to this column.
    QToolButton *autreDate = boutons::icone(glyphes::calendrier, QStringLiteral("Autre date"), nullptr, true);
    autreDate->setObjectName(QStringLiteral("rdv_form_date"));
    connect(autreDate, &QToolButton::clicked, this, &FormulaireRendezVous::choisirDate);
    // The strip starts today and moves on at midnight; the chosen day stays, a day only proposed
    // moves on with it.
    m_bande = new BandeJours([this] { return m_aujourdhui; }, m_date, autreDate);
    m_suiviJour = m_conteneur.watch(aujourdhuiProvider, this, [this](const QDate &jour) {
        // A notification for the day already known changes nothing. With the 3rd proposed and not
        // chosen, the arrival of the 4th moves m_date to the 4th and updates the whole form; had
        // the user chosen the 10th, m_date would stay there and only the strip would be told.
        if (jour == m_aujourdhui)
            return;
        // The strip reads today through the lambda given to its constructor, so this must be
        // stored before setDate() or actualiser() is called.
        m_aujourdhui = jour;
        if (!m_jourChoisi)
            m_date = jour;
        // Before the form is built, its first update shows the day.
        if (!m_jourChoisi && m_resume)
            actualiser();
        else
            m_bande->setDate(m_date);
    });
    // Picking a day fixes it, even when it is today: from then on midnight no longer changes
    // m_date.
    connect(m_bande, &BandeJours::choisi, this, [this](QDate jour) {
        m_date = jour;
        m_jourChoisi = true;
        actualiser();
    });
    colonne->addWidget(m_bande);

    auto *ligneHeure = new QHBoxLayout;
    ligneHeure->setSpacing(12);
    m_boutonHeure = boutons::contour(QString(), nullptr, glyphes::horloge);
    m_boutonHeure->setObjectName(QStringLiteral("rdv_form_heure"));
    connect(m_boutonHeure, &QPushButton::clicked, this, &FormulaireRendezVous::choisirHeure);
    ligneHeure->addWidget(m_boutonHeure);
    m_texteDate = new Libelle({}, StyleTexte::bodySmall, &CouleursBelvane::texteDoux);
    m_texteDate->setObjectName(QStringLiteral("rdv_form_date_texte"));
    m_texteDate->setWordWrap(true);
    ligneHeure->addWidget(m_texteDate, 1);
    // The time's message sits right under it, as the service's does, and keeps a field's gap from
    // the free slots, which otherwise follow the time closely.
    auto *champHeure = new QVBoxLayout;
    champHeure->setSpacing(6);
    champHeure->addLayout(ligneHeure);
    m_erreurHeure = sections_rdv::ligneErreur();
    m_erreurHeure->setObjectName(QStringLiteral("rdv_form_heure_erreur"));
    m_erreurHeure->setContentsMargins(12, 0, 12, 8);
    champHeure->addWidget(m_erreurHeure);
    colonne->addLayout(champHeure);
    // Takes 8 off the column's spacing of 16, which leaves 8 between the time and the free slots.
    // When the time's message shows, its own bottom margin of 8 brings the gap back to 16.
    colonne->addSpacing(-8);

    m_creneaux = new CreneauxLibres(m_conteneur);
    m_creneaux->hide();
    connect(m_creneaux, &CreneauxLibres::choisi, this, [this](const CreneauxCalcom::Creneau &creneau) {
        // The slot's start is an instant, so it is turned into local time before its hour and
        // minute are read. Seconds are dropped: 14:30:20 would give 14:30. The slot sets the time
        // alone; m_date stays as it is.
        const QTime t = toolkit::localTime(creneau.debut).time();
        m_heure = QTime(t.hour(), t.minute());
        actualiser();
    });
    colonne->addWidget(m_creneaux);
}

// The list is filled as soon as it exists, from the team and the m_praticienId known at that
// moment.
void FormulaireRendezVous::construirePraticien(QVBoxLayout *colonne)
{
    auto *champPraticien = new QWidget;
    champPraticien->setObjectName(QStringLiteral("rdv_form_praticien_champ"));
    auto *colPraticien = new QVBoxLayout(champPraticien);
    colPraticien->setContentsMargins(0, 0, 0, 0);
    colPraticien->setSpacing(6);
    colPraticien->addWidget(sections_rdv::etiquette(QStringLiteral("Praticien")));
    m_praticiens = new QComboBox;
    m_praticiens->setObjectName(QStringLiteral("rdv_form_praticien"));
    m_praticiens->setAccessibleName(QStringLiteral("Praticien"));
    m_praticiens->setMinimumHeight(48);
    // activated fires only when the user picks an entry, not when code clears, fills or selects.
    // remplirPraticiens() can therefore rebuild the list without overwriting m_praticienId.
    connect(m_praticiens, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_praticiens->itemData(i);
        // The unassigned entry carries an invalid QVariant and must become nullopt; toInt() alone
        // would turn it into practitioner 0.
        m_praticienId = v.isValid() ? std::optional(v.toInt()) : std::nullopt;
        actualiser();
    });
    colPraticien->addWidget(m_praticiens);
    m_erreurPraticien = sections_rdv::ligneErreur();
    colPraticien->addWidget(m_erreurPraticien);
    colonne->addWidget(champPraticien);
    remplirPraticiens();

    // An empty holder that keeps the warning's place between the practitioner and the discount.
    // While hidden it takes no room in the column.
    m_zoneIndisponible = new QWidget;
    auto *colIndisponible = new QVBoxLayout(m_zoneIndisponible);
    colIndisponible->setContentsMargins(0, 0, 0, 0);
    m_zoneIndisponible->hide();
    colonne->addWidget(m_zoneIndisponible);
}

void FormulaireRendezVous::construireRemiseEtRemarque(QVBoxLayout *colonne)
{
    m_remise = new ChampFormulaire(QStringLiteral("rdv_form_remise"), QStringLiteral("Remise"));
    // The same key identifies the field and finds its message in m_erreursChamps below, so the two
    // must not drift apart.
    m_remise->setCleServeur(cleRemise);
    m_remise->setSuffixe(QStringLiteral("%"));
    // Only a hint for on-screen keyboards: other characters can still be typed or pasted, and the
    // check below has to deal with them.
    m_remise->saisie()->setInputMethodHints(Qt::ImhDigitsOnly);
    // The local rule comes first, so a text that cannot be read as a discount gets that message
    // even if the server also refused the field. The server's message shows only for a text that
    // passes, and it is looked up on each check, so removing it from m_erreursChamps is enough to
    // clear it at the next one.
    m_remise->setVerification([this](const QString &texte) -> std::optional<QString> {
        if (!regles_formulaire::lireRemise(texte))
            return QStringLiteral("Entre 0 et 100 %.");
        if (m_erreursChamps.contains(cleRemise))
            return m_erreursChamps.value(cleRemise);
        return std::nullopt;
    });
    colonne->addWidget(m_remise);

    m_remarque
        = new ChampMultiligne(QStringLiteral("rdv_form_remarque"), QStringLiteral("Remarque (facultatif)"));
    colonne->addWidget(m_remarque);
    // Takes the spare height in a tall window, so that the fields stay together at the top.
    colonne->addStretch(1);
}

// The summary and the save button, in a bar that stays under the scrolling sections.
void FormulaireRendezVous::construireBarre(QVBoxLayout *disposition)
{
    m_resume = new Libelle({}, StyleTexte::titleSmall);
    m_resume->setObjectName(QStringLiteral("rdv_form_resume"));
    m_resume->setWordWrap(true);
    m_enregistrer = boutons::plein(
        estCreation() ? QStringLiteral("Créer le rendez-vous") : QStringLiteral("Enregistrer"));
    m_enregistrer->setObjectName(QStringLiteral("rdv_form_enregistrer"));
    m_enregistrer->setMinimumHeight(48);
    // Goes through a lambda because clicked carries a bool that enregistrer() has no use for. The
    // call uses the default options, so a plain click starts without any override.
    connect(m_enregistrer, &QPushButton::clicked, this, [this] { enregistrer(); });
    m_touches = new Touche({QStringLiteral("Ctrl"), QStringLiteral("Entrée")}, true, m_enregistrer);
    // The caps lie on top of the button; without this they would take the clicks meant for it.
    m_touches->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *dansBouton = new QHBoxLayout(m_enregistrer);
    dansBouton->setContentsMargins(0, 0, 14, 0);
    dansBouton->addStretch(1);
    dansBouton->addWidget(m_touches, 0, Qt::AlignVCenter);

    auto *contenuBarre = new QWidget;
    // Left empty here: disposerBarre() puts the summary and the button in it, and does so again
    // whenever the layout changes.
    m_barreDisposition = new QBoxLayout(QBoxLayout::LeftToRight);
    m_barreDisposition->setContentsMargins(0, 0, 0, 0);
    auto *interieur = new QWidget;
    interieur->setLayout(m_barreDisposition);
    auto *centreBarre = new QVBoxLayout(contenuBarre);
    centreBarre->setContentsMargins(16, 12, 16, 12);
    centreBarre->addLayout(centrer(interieur, 600));
    m_barre = new BarreActionsCollante(contenuBarre);
    m_barre->setObjectName(QStringLiteral("rdv_form_barre"));
    disposition->addWidget(m_barre);
    m_large = true;
    // Needs the summary, the button, the caps and the bar's layout, so it can only run once all
    // four exist.
    disposerBarre();

    auto *largeur = new LargeurFenetre(this);
    connect(largeur, &LargeurFenetre::changee, this, [this](int l) {
        // The bar is laid out again only when the width crosses the breakpoint, not at each step
        // of a resize.
        if ((l >= points_rupture::large) != m_large)
            disposerBarre();
    });
}

// Lays the bar out for the window's width: summary and button side by side when wide, one above
// the other when narrow. It starts by emptying the layout, so it can be called any number of
// times.
void FormulaireRendezVous::disposerBarre()
{
    const int l = LargeurFenetre::de(this);
    // A width of zero or less counts as wide, so the bar has a usable layout before a real width
    // is known.
    m_large = l <= 0 || l >= points_rupture::large;
    // takeAt(0) shifts the remaining items down, hence the fixed index. Deleting an item frees
    // only the layout's entry; the label and the button live on and are added again below.
    while (m_barreDisposition->count() > 0)
        delete m_barreDisposition->takeAt(0);
    if (m_large) {
        m_barreDisposition->setDirection(QBoxLayout::LeftToRight);
        m_barreDisposition->setSpacing(16);
        m_resume->setStyleTexte(StyleTexte::titleSmall);
        m_resume->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_barreDisposition->addWidget(m_resume, 1);
        m_barreDisposition->addWidget(m_enregistrer);
        m_enregistrer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    } else {
        m_barreDisposition->setDirection(QBoxLayout::TopToBottom);
        m_barreDisposition->setSpacing(8);
        m_resume->setStyleTexte(StyleTexte::bodySmall);
        m_resume->setAlignment(Qt::AlignCenter);
        m_barreDisposition->addWidget(m_resume);
        m_barreDisposition->addWidget(m_enregistrer);
        // In the column the button fills the width, whereas beside the summary it keeps to its
        // preferred size.
        m_enregistrer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The caps are hidden while a save runs, and in the narrow layout, which reserves no room for
    // them.
    m_touches->setVisible(m_large && !occupe());
    // Room for the caps on both sides, so that the centred label never runs under them.
    const int libelle = m_enregistrer->fontMetrics().horizontalAdvance(m_enregistrer->text());
    // With a label 150 wide and caps 90 wide, the minimum is 150 + 2 × (90 + 28) = 386. The
    // centred label then has 118 on each side: the caps, the 14 of right margin and a gap of 14.
    // The narrow layout resets the minimum to 0, or the wide one would persist. The text is
    // measured on this call, so a new label needs another one.
    m_enregistrer->setMinimumWidth(m_large ? libelle + 2 * (m_touches->sizeHint().width() + 28) : 0);
}

// Rebuilds the list from scratch and selects by id, since an entry's position may change with the
// team.
void FormulaireRendezVous::remplirPraticiens()
{
    m_praticiens->clear();
    m_praticiens->addItem(QStringLiteral("Non attribué"), QVariant());
    for (const MembreEquipe &m : m_donnees.equipe)
        m_praticiens->addItem(m.prenom + QLatin1Char(' ') + m.nom, m.id);
    // The practitioner of an edited appointment stays shown even when the team no longer lists them.
    const std::optional<RendezVous> &r = m_donnees.rendezVous;
    // For example, the appointment has practitioner 7, who is still selected, and the team lists 3
    // and 5: 7 is added at the end. If the user has moved to 5, nothing is added.
    if (m_praticienId && m_praticiens->findData(*m_praticienId) < 0 && r && r->praticien
        && r->praticien->id == *m_praticienId)
        m_praticiens->addItem(r->praticien->prenom + QLatin1Char(' ') + r->praticien->nom, r->praticien->id);
    // findData() gives -1 for an id that is not listed; max() turns it into 0, the unassigned
    // entry, as when no practitioner is set.
    m_praticiens->setCurrentIndex(std::max(0, m_praticienId ? m_praticiens->findData(*m_praticienId) : 0));
}
