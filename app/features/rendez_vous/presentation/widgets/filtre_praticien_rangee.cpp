/*
 * Shows the agenda's practitioner filter as a pill, with a button beside it for the colour modes.
 * Three watches fill m_equipe, m_mode and m_admin; the first two, and setFiltre(), lead to
 * construire(), which creates the pill once and then changes it in place. A practitioner or mode
 * picked in a menu doesn't touch the row directly: it goes to a provider's notifier, and the row
 * changes when setFiltre() is called or the watch on the mode reports. The layout and the colour
 * button have to exist before the watches start, because construire() inserts the pill in one and
 * stacks it under the other.
 */
#include "features/rendez_vous/presentation/widgets/filtre_praticien_rangee.h"

#include "core/animation.h"
#include "core/glyphes.h"
#include "core/glyphes_agenda.h"
#include "core/icones.h"
#include "core/routeur.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/entree_menu.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/avatar_initiales.h"
#include "features/auth/data/session_controleur.h"
#include "features/rendez_vous/data/filtre_praticien_agenda.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/pastille_couleur_agenda.h"
#include "features/rendez_vous/presentation/widgets/panneau_couleurs.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QAbstractButton>
#include <QHash>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The pill of the filter: visual, label and caret, in the accent's colours when a filter applies.
// The label is as wide as its text needs, so that the button's size hint holds it whole.
class BoutonFiltre : public QAbstractButton {
public:
    BoutonFiltre(QWidget *visuel, const QString &libelle, bool actif, QWidget *parent)
        : QAbstractButton(parent)
    {
        accessibilite::activerParClic(this, accessibilite::Forme::menu);
        setObjectName(QStringLiteral("agenda_filtre_praticien_bouton"));
        setToolTip(QStringLiteral("Praticien affiché"));
        setFocusPolicy(Qt::StrongFocus);
        // Has Qt repaint on enter and leave, which the hover veil of paintEvent() relies on.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(40);
        m_libelle = new LibelleElide(QString(), StyleTexte::labelLarge, nullptr, this);
        m_libelle->setObjectName(QStringLiteral("agenda_filtre_praticien_libelle"));
        m_libelle->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Comes last because changer() writes to m_libelle, which has to exist.
        changer(visuel, libelle, actif);
    }

    // Shows another choice in place: the button keeps its place, and the keyboard when it has it.
    void changer(QWidget *visuel, const QString &libelle, bool actif)
    {
        // The button owns its visual and drops the former one here; on the first call m_visuel is
        // null and the delete does nothing. The new visual must not be null.
        delete m_visuel;
        m_visuel = visuel;
        visuel->setParent(this);
        visuel->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The left edge is 42 - 8 - 22 = 12, and 9 px above and below the 22 px box fill the 40 px
        // height.
        visuel->setGeometry(kAvantLibelle - 8 - 22, 9, 22, 22);
        // setParent() hides a widget, so without this the new visual would stay invisible in a
        // button already on screen.
        visuel->show();
        m_actif = actif;
        // paintEvent() doesn't draw this text: m_libelle shows it.
        setText(libelle);
        setAccessibleName(QStringLiteral("Praticien affiché : ") + libelle);
        m_libelle->setTexte(libelle);
        m_libelle->setCouleur(actif ? &CouleursBelvane::accentTexte : &CouleursBelvane::textePrincipal);
        // A new text doesn't bring a resize by itself, so the label is placed here as well as in
        // resizeEvent().
        m_libelle->setGeometry(
            kAvantLibelle, 0, std::max(0, width() - kAvantLibelle - kApresLibelle), height());
        updateGeometry();
        update();
    }

    bool actif() const { return m_actif; }

    QSize sizeHint() const override
    {
        return QSize(kAvantLibelle + m_libelle->sizeHint().width() + kApresLibelle, 40);
    }
    QSize minimumSizeHint() const override
    {
        return QSize(kAvantLibelle + m_libelle->minimumSizeHint().width() + kApresLibelle, 40);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        m_libelle->setGeometry(
            kAvantLibelle, 0, std::max(0, width() - kAvantLibelle - kApresLibelle), height());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        // Half a pixel in, so that a 1 px outline falls on whole pixels and isn't cut at the edge.
        const QRectF zone = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Focus shows in the width, 2 instead of 1, as an active filter has the accent outline
        // too.
        p.setPen(QPen(hasFocus() ? k.accent : (m_actif ? k.accent : k.bordureForte), hasFocus() ? 2 : 1));
        p.setBrush(m_actif ? k.accentFond : k.surface);
        p.drawRoundedRect(zone, zone.height() / 2, zone.height() / 2);
        // Drawn over the fill and before the caret, which keeps its own colour.
        if (underMouse() || isDown()) {
            p.setPen(Qt::NoPen);
            QColor voile = k.textePrincipal;
            voile.setAlphaF(isDown() ? 0.10 : 0.06);
            p.setBrush(voile);
            p.drawRoundedRect(zone, zone.height() / 2, zone.height() / 2);
        }
        icones::dessiner(p, QRectF(width() - 14 - 16, (height() - 16) / 2.0, 16, 16), 16, glyphes::chevronBas,
            m_actif ? k.accentTexte : k.texteDoux);
    }

private:
    // 12 of padding, the 22 px visual and 8 of gap; then 4 of gap, the 16 px caret and 14 of padding.
    static constexpr int kAvantLibelle = 12 + 22 + 8;
    static constexpr int kApresLibelle = 4 + 16 + 14;

    LibelleElide *m_libelle;
    QPointer<QWidget> m_visuel;
    bool m_actif = false;
};

// The box has no parent when it's returned: the caller has to give it one, as changer() does.
QWidget *iconeVisuel(char32_t glyphe)
{
    // 18 px inside the 22 px box.
    auto *boite = new QWidget;
    boite->setFixedSize(22, 22);
    auto *icone = new IconeGlyphe(glyphe, 18, &CouleursBelvane::texteDoux, boite);
    icone->setGeometry(2, 2, 18, 18);
    return boite;
}

} // namespace

FiltrePraticienRangee::FiltrePraticienRangee(toolkit::ProviderContainer &conteneur, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
{
    setObjectName(QStringLiteral("agenda_filtres"));
    m_rangee = new QHBoxLayout(this);
    m_rangee->setContentsMargins(12, 4, 8, 4);
    m_rangee->setSpacing(8);
    // The pill goes in at index 0, so this stretch sits between it and the colour button and keeps
    // that button at the right end, even while there's no pill.
    m_rangee->addStretch(1);
    m_couleurs = boutons::icone(glyphes::palette, QStringLiteral("Couleurs de l'agenda"), this);
    m_couleurs->setObjectName(QStringLiteral("agenda_couleurs"));
    connect(m_couleurs, &QToolButton::clicked, this, &FiltrePraticienRangee::ouvrirMenuCouleurs);
    m_rangee->addWidget(m_couleurs);
    // The pill's 40 px and the margins of 4 above and below: the row keeps its height while the
    // pill is missing.
    setMinimumHeight(48);

    m_suiviEquipe = conteneur.watch(
        equipeProvider, this, [this](const toolkit::AsyncValue<std::vector<MembreEquipe>> &etat) {
            // A state without a value forgets the staff, and construire() then hides the pill.
            if (const std::vector<MembreEquipe> *equipe = etat.valueOrNull())
                m_equipe = *equipe;
            else
                m_equipe.reset();
            construire();
        });
    m_suiviMode = conteneur.watch(couleursAgendaProvider, this, [this](ModeCouleursAgenda mode) {
        m_mode = mode;
        construire();
    });
    m_suiviSession = conteneur.watch(sessionProvider, this, [this](const ValeurSession &s) {
        const std::optional<Utilisateur> *u = s.valueOrNull();
        // False while the session has no value or no user. ouvrirMenuCouleurs() reads it when it
        // opens, so a change needs no rebuild.
        m_admin = u && *u && (*u)->role == Role::admin;
    });
}

void FiltrePraticienRangee::setFiltre(const FiltrePraticien &filtre)
{
    // An unchanged filter is skipped just when the pill already exists; without one, construire()
    // gets another try.
    if (filtre == m_filtre && m_bouton)
        return;
    m_filtre = filtre;
    construire();
}

// Reads m_equipe without a test: callers have to check it first, as construire() and
// ouvrirMenuPraticiens() do. The modes that colour by practitioner show the practitioner's agenda
// colour, worked out from ranks within the whole team; otherwise the initials avatar is used.
QWidget *FiltrePraticienRangee::pastille(const MembreEquipe &m, QWidget *parent) const
{
    const QString initiale = m.prenom.isEmpty() ? QStringLiteral("?") : m.prenom.left(1);
    if (m_mode == ModeCouleursAgenda::praticien || m_mode == ModeCouleursAgenda::prestationEtPraticien)
        return new PastilleCouleurAgenda(couleurPraticien(m, rangsPraticiens(*m_equipe)), 22, initiale, parent);
    return new AvatarInitiales(initiale, m.prenom + QLatin1Char(' ') + m.nom, 22, parent);
}

void FiltrePraticienRangee::construire()
{
    // Without the staff list, no button: the space stays empty.
    if (!m_equipe) {
        // Hidden instead of deleted, so that it comes back with its place in the layout and the
        // tab order.
        if (m_bouton)
            m_bouton->hide();
        return;
    }
    QWidget *visuel = nullptr;
    QString libelle;
    if (m_filtre.praticienId) {
        for (const MembreEquipe &m : *m_equipe)
            if (m.id == *m_filtre.praticienId) {
                visuel = pastille(m, nullptr);
                libelle = m.prenom;
            }
    }
    if (!visuel) {
        visuel = iconeVisuel(m_filtre.sansPraticien ? glyphes::sansPraticien : glyphes::clients);
        libelle = m_filtre.sansPraticien ? QStringLiteral("Sans praticien") : QStringLiteral("Tous les praticiens");
    }
    const bool actif = m_filtre.praticienId.has_value() || m_filtre.sansPraticien;
    // m_bouton is set below from a BoutonFiltre, so the cast gives back its real type; null stays
    // null and leads to the creation.
    auto *bouton = static_cast<BoutonFiltre *>(m_bouton);
    if (bouton) {
        bouton->changer(visuel, libelle, actif);
        bouton->show();
    } else {
        bouton = new BoutonFiltre(visuel, libelle, actif, this);
        connect(bouton, &QAbstractButton::clicked, this, &FiltrePraticienRangee::ouvrirMenuPraticiens);
        m_rangee->insertWidget(0, bouton, 0, Qt::AlignLeft | Qt::AlignVCenter);
        // Read and reached before the colour menu, as the row paints them.
        bouton->stackUnder(m_couleurs);
        accessibilite::placerTabulation(this, bouton);
        m_bouton = bouton;
    }
    // Caps the pill at the width of its full text so that the row can't stretch it, and is worked
    // out again for each label. The max with the minimum hint keeps the cap from going below the
    // least width the pill asks for.
    bouton->setMaximumWidth(std::max(bouton->minimumSizeHint().width(), bouton->sizeHint().width()));
}

void FiltrePraticienRangee::ouvrirMenuPraticiens()
{
    if (!m_equipe)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("agenda_filtre_praticien"));
    menu->setToolTip(QStringLiteral("Praticien affiché"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Copied into the handler below, because popup() returns at once and this function has ended
    // when a choice comes.
    QHash<QAction *, FiltrePraticien> valeurs;
    auto ajouter = [&](const QString &cle, char32_t glyphe, const QString &texte, const FiltrePraticien &valeur,
                       QWidget *visuel) {
        EntreeMenu *entree = EntreeMenu::ajouter(
            menu, cle, glyphe, texte, &CouleursBelvane::textePrincipal, &CouleursBelvane::texteDoux);
        if (visuel) {
            visuel->setParent(entree);
            visuel->setAttribute(Qt::WA_TransparentForMouseEvents);
            visuel->setGeometry(14, 13, 22, 22);
        }
        entree->setCoche(valeur == m_filtre);
        // Has to follow the entry directly: last() is the action just added, until the next one.
        valeurs.insert(menu->actions().last(), valeur);
    };
    ajouter(QStringLiteral("agenda_praticien_tous"), glyphes::clients, QStringLiteral("Tous les praticiens"),
        FiltrePraticien::tous(), nullptr);
    for (const MembreEquipe &m : *m_equipe)
        ajouter(QStringLiteral("agenda_praticien_%1").arg(m.id), 0, m.prenom + QLatin1Char(' ') + m.nom,
            FiltrePraticien::praticien(m.id), pastille(m, nullptr));
    EntreeMenu::ajouterSeparateur(menu);
    ajouter(QStringLiteral("agenda_praticien_aucun"), glyphes::sansPraticien, QStringLiteral("Sans praticien"),
        FiltrePraticien::sans(), nullptr);
    connect(menu, &QMenu::triggered, this, [c = m_conteneur.weak(), valeurs](QAction *action) {
        if (valeurs.contains(action))
            c->notifier(filtrePraticienProvider)->choisir(valeurs.value(action));
    });
    // Opens under the pill, or at the row's top left corner when there's none.
    menu->popup(m_bouton ? m_bouton->mapToGlobal(QPoint(0, m_bouton->height())) : mapToGlobal(QPoint()));
}

void FiltrePraticienRangee::ouvrirMenuCouleurs()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("agenda_couleurs_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QHash<QAction *, ModeCouleursAgenda> modes;
    for (ModeCouleursAgenda mode : mode_couleurs_agenda::tous) {
        EntreeMenu *entree = EntreeMenu::ajouter(menu,
            QStringLiteral("agenda_couleurs_") + PreferenceCouleursAgenda::nom(mode), 0,
            mode_couleurs_agenda::libelle(mode));
        entree->setCoche(mode == m_mode);
        modes.insert(menu->actions().last(), mode);
    }
    EntreeMenu::ajouterSeparateur(menu);
    EntreeMenu::ajouter(menu, QStringLiteral("agenda_couleurs_choisir"), glyphes::palette,
        m_admin ? QStringLiteral("Choisir les couleurs…") : QStringLiteral("Légende des couleurs"),
        &CouleursBelvane::textePrincipal, &CouleursBelvane::texteDoux);
    QAction *choisir = menu->actions().last();
    connect(menu, &QMenu::triggered, this, [this, modes, choisir](QAction *action) {
        if (action == choisir) {
            // The QPointer is tested because the row can be destroyed before the task uses it.
            toolkit::launch(this, [c = m_conteneur.weak()](QPointer<FiltrePraticienRangee> moi) -> QCoro::Task<> {
                if (moi)
                    co_await ouvrirCouleursAgenda(moi, *c);
            });
            return;
        }
        if (modes.contains(action)) {
            // The task gets its own shared pointer, so it doesn't need the row to reach the
            // preference.
            const std::shared_ptr<PreferenceCouleursAgenda> preference = m_conteneur.notifier(couleursAgendaProvider);
            toolkit::launch([preference, mode = modes.value(action)] { return preference->choisir(mode); });
        }
    });
    menu->popup(m_couleurs->mapToGlobal(QPoint(0, m_couleurs->height())));
}
