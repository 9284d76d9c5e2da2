/*
 * Shows one staff account as a row and carries out its changes. The constructor picks the controls
 * from the account's state, and disposer places them according to the window's width. The buttons
 * and menu entries all end in changer, deactivation after a confirmation. changer marks the row
 * busy, sends the write in a coroutine, invalidates the staff list on success and announces the
 * result. A row may be destroyed while a coroutine waits, so after each wait the coroutine checks
 * its QPointer before using the row.
 */
#include "features/personnel/presentation/widgets/ligne_membre.h"

#include "core/api/api_exception.h"
#include "core/construire_theme.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/boutons.h"
#include "core/ui/formulaire.h"
#include "core/ui/icone_glyphe.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/libelle.h"
#include "core/ui/libelle_elide.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/avatar_initiales.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/pastille.h"
#include "features/personnel/data/personnel_repository.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Window width from which a waiting account fits on one line: 480 is enough, 479 puts the button
// under the name.
constexpr int kLargeurUneLigne = 480;

// One entry of a row's menu, drawn over the menu's own item so that the menu keeps its mouse and
// keyboard handling: an optional glyph, the title, an optional description under it, and a tick.
class EntreeMenu : public QWidget {
public:
    EntreeMenu(QMenu *menu, QAction *action, char32_t glyphe, QString titre, QString description,
        RoleCouleur couleur, bool coche)
        : QWidget(menu)
        , m_menu(menu)
        , m_action(action)
        , m_glyphe(glyphe)
        , m_titre(std::move(titre))
        , m_description(std::move(description))
        , m_couleur(couleur)
        , m_coche(coche)
    {
        // Mouse events fall through to the menu, which then highlights and triggers the action
        // itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(48);
        setMinimumWidth(m_description.isEmpty() ? 220 : 300);
        // Each entry repaints on a hover, not just the one entered, because the entry that loses
        // the highlight has to be redrawn as well.
        connect(menu, &QMenu::hovered, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const CouleursBelvane &k = couleurs(this);
        // The highlight follows the menu's active action, so moving with the keyboard shows it
        // just as the mouse does.
        if (m_menu->activeAction() == m_action) {
            p.setPen(Qt::NoPen);
            p.setBrush(voileEtat(k.textePrincipal, false, true, false));
            p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 10, 10);
        }
        // x is the left edge of the text. It is 16 without a glyph and 46 with one: 16, then 30
        // for the 18-wide glyph and its gap.
        double x = 16;
        if (m_glyphe) {
            icones::dessiner(p, QRectF(x, (height() - 18) / 2.0, 18, 18), 18, m_glyphe, k.*m_couleur);
            x += 30;
        }
        // The text stops before the tick. In an entry 300 wide with a tick it ends at 258, and the
        // tick is drawn from 266 to 284; without a tick the text may run to 284.
        const double fin = width() - 16 - (m_coche ? 26 : 0);
        p.setPen(k.*m_couleur);
        p.setFont(typographie::police(StyleTexte::bodyLarge, 14, 500));
        if (m_description.isEmpty()) {
            p.drawText(QRectF(x, 0, fin - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_titre);
        } else {
            // Two lines share the fixed height of 48: the title's box spans 5 to 25 and the
            // description's 24 to 42. A change to the height or the fonts must keep both inside.
            p.drawText(QRectF(x, 5, fin - x, 20), Qt::AlignVCenter | Qt::AlignLeft, m_titre);
            p.setFont(typographie::police(StyleTexte::bodySmall, 12, 400));
            p.setPen(k.texteDoux);
            p.drawText(QRectF(x, 24, fin - x, 18), Qt::AlignVCenter | Qt::AlignLeft, m_description);
        }
        if (m_coche)
            icones::dessiner(
                p, QRectF(width() - 16 - 18, (height() - 18) / 2.0, 18, 18), 18, glyphes::coche, k.accent);
    }

private:
    QMenu *m_menu;
    QAction *m_action;
    char32_t m_glyphe;
    QString m_titre;
    QString m_description;
    // A pointer to a member of CouleursBelvane, not a colour: it is resolved against the current
    // palette at each paint.
    RoleCouleur m_couleur;
    // Fixed at construction. The painted tick comes from this flag and not from the action's
    // checked state.
    bool m_coche;
};

// Creates the action and the widget that paints it. A glyph of 0 means none, and an empty
// description gives the narrower, one-line entry.
QAction *ajouterEntree(QMenu *menu, const QString &cle, char32_t glyphe, const QString &titre,
    const QString &description, RoleCouleur couleur, bool coche)
{
    auto *action = new QWidgetAction(menu);
    action->setObjectName(cle);
    action->setText(titre);
    if (coche) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    // The action takes ownership of the widget and belongs to the menu, so deleting the menu frees
    // both.
    action->setDefaultWidget(new EntreeMenu(menu, action, glyphe, titre, description, couleur, coche));
    menu->addAction(action);
    return action;
}

Pastille *pastilleRole(Role role, QWidget *parent)
{
    auto *pastille = new Pastille(
        LigneMembre::libelleRole(role), role == Role::admin ? TonPastille::info : TonPastille::neutre);
    pastille->setParent(parent);
    return pastille;
}

// The role pill followed by a small down arrow: opens the role menu.
class BoutonRole : public QToolButton {
public:
    BoutonRole(Role role, const QString &nom, QWidget *parent)
        : QToolButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
        // The role is drawn by a child pill and the button has no text of its own, so its
        // accessible name carries both the person and the role.
        setAccessibleName(QStringLiteral("Rôle de %1 : %2").arg(nom, LigneMembre::libelleRole(role)));
        auto *rangee = new QHBoxLayout(this);
        rangee->setContentsMargins(4, 4, 4, 4);
        rangee->setSpacing(2);
        Pastille *pastille = pastilleRole(role, this);
        // Without this the pill would receive the clicks meant for the button around it; the arrow
        // needs the same.
        pastille->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(pastille);
        auto *fleche = new IconeGlyphe(glyphes::chevronBas, 14, &CouleursBelvane::texteDoux, this);
        fleche->setAttribute(Qt::WA_TransparentForMouseEvents);
        rangee->addWidget(fleche);
        // A tool button works out its size from its own text and icon, both empty here, so the
        // size is taken from the layout of the pill and arrow.
        setFixedSize(rangee->sizeHint());
    }
};

} // namespace

QString LigneMembre::libelleRole(Role role)
{
    return role == Role::admin ? QStringLiteral("Administrateur") : QStringLiteral("Praticien");
}

QString LigneMembre::motRole(Role role)
{
    return role == Role::admin ? QStringLiteral("administrateur") : QStringLiteral("praticien");
}

LigneMembre::LigneMembre(
    toolkit::ProviderContainer &conteneur, Utilisateur membre, bool propre, QWidget *parent)
    : QWidget(parent)
    , m_conteneur(conteneur)
    , m_membre(std::move(membre))
    , m_propre(propre)
{
    setObjectName(QStringLiteral("personnel_membre_%1").arg(m_membre.id));
    m_grille = new QGridLayout(this);
    m_grille->setContentsMargins(16, 12, 12, 12);
    m_grille->setHorizontalSpacing(8);
    m_grille->setVerticalSpacing(8);

    m_identite = new QWidget(this);
    auto *identite = new QHBoxLayout(m_identite);
    identite->setContentsMargins(0, 0, 0, 0);
    identite->setSpacing(16);
    // "léa" gives "L"; an empty first name gives "?".
    const QString initiale
        = m_membre.prenom.isEmpty() ? QStringLiteral("?") : m_membre.prenom.left(1).toUpper();
    identite->addWidget(new AvatarInitiales(initiale, m_membre.nomComplet(), 40, m_identite));
    auto *textes = new QVBoxLayout;
    textes->setContentsMargins(0, 0, 0, 0);
    textes->setSpacing(2);
    auto *nom = new LibelleElide(
        m_membre.nomComplet() + (m_propre ? QStringLiteral(" (vous)") : QString()), StyleTexte::bodyLarge);
    nom->setObjectName(QStringLiteral("personnel_nom"));
    nom->setStyleTexte(StyleTexte::bodyLarge, 0, 600);
    textes->addWidget(nom);
    auto *email = new LibelleElide(m_membre.email, StyleTexte::bodyMedium, &CouleursBelvane::texteDoux);
    email->setObjectName(QStringLiteral("personnel_email"));
    textes->addWidget(email);
    identite->addLayout(textes, 1);

    m_actions = new QWidget(this);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(4);
    const QString id = QString::number(m_membre.id);
    // The waiting state is tested first, so the pill and the menus appear on active accounts
    // alone. The user's own active row gets a plain pill, with no way to change their own role or
    // deactivate themselves from here.
    if (!m_membre.isActive) {
        QPushButton *activer = boutons::plein(QStringLiteral("Activer"), m_actions, glyphes::coche);
        activer->setObjectName(QStringLiteral("personnel_activer_") + id);
        // The row's controls say whose account they act on: the name beside them is painted.
        activer->setAccessibleName(QStringLiteral("Activer le compte de %1").arg(m_membre.nomComplet()));
        connect(activer, &QPushButton::clicked, this, [this] {
            changer(true, std::nullopt,
                QStringLiteral("Compte de %1 activé : il peut se connecter.").arg(m_membre.prenom));
        });
        actions->addWidget(activer);
        // Controls in this list are the ones setOccupe disables; a new control that starts a write
        // belongs here too.
        m_controles.append(activer);
    } else if (m_propre) {
        actions->addWidget(pastilleRole(m_membre.role, m_actions));
    } else {
        auto *role = new BoutonRole(m_membre.role, m_membre.nomComplet(), m_actions);
        role->setObjectName(QStringLiteral("personnel_role_") + id);
        role->setToolTip(QStringLiteral("Changer le rôle"));
        // The menus are built once and owned by the row. Their position is computed at each click,
        // 4 pixels below the button, since the row may have scrolled or moved.
        QMenu *roles = menuRoles();
        connect(role, &QToolButton::clicked, this,
            [role, roles] { roles->popup(role->mapToGlobal(QPoint(0, role->height() + 4))); });
        actions->addWidget(role);
        QToolButton *plus
            = boutons::icone(glyphes::plusDActions, QStringLiteral("Plus d'actions"), m_actions);
        plus->setObjectName(QStringLiteral("personnel_menu_") + id);
        plus->setAccessibleName(QStringLiteral("Plus d'actions pour %1").arg(m_membre.nomComplet()));
        QMenu *menu = menuActions();
        connect(plus, &QToolButton::clicked, this,
            [plus, menu] { menu->popup(plus->mapToGlobal(QPoint(0, plus->height() + 4))); });
        actions->addWidget(plus);
        m_controles << role << plus;
    }

    m_largeur = new LargeurFenetre(this);
    connect(m_largeur, &LargeurFenetre::changee, this, &LigneMembre::disposer);
    // The first placement is made by hand and comes last, because disposer needs the grid and both
    // widgets.
    disposer(m_largeur->largeur());
}

// Places the identity and the actions in the grid again for the given window width. A width of
// zero or less counts as one line.
void LigneMembre::disposer(int largeurFenetre)
{
    // Both widgets leave their cells before being placed anew. On the first call they are not in
    // the grid yet and the removal does nothing.
    m_grille->removeWidget(m_identite);
    m_grille->removeWidget(m_actions);
    // Only a waiting account on a narrow window puts its button under the name.
    const bool uneLigne = m_membre.isActive || largeurFenetre <= 0 || largeurFenetre >= kLargeurUneLigne;
    if (uneLigne) {
        m_grille->addWidget(m_identite, 0, 0);
        m_grille->addWidget(m_actions, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
        m_grille->setColumnStretch(0, 1);
    } else {
        // Both widgets span the two columns here, so a column stretch left over from the one-line
        // placement changes nothing.
        m_grille->addWidget(m_identite, 0, 0, 1, 2);
        m_grille->addWidget(m_actions, 1, 0, 1, 2, Qt::AlignRight);
    }
}

// Builds the role menu with the member's present role ticked. The tick needs no update after a
// change, because the reloaded list brings new rows.
QMenu *LigneMembre::menuRoles()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("personnel_menu_role_%1").arg(m_membre.id));
    const auto entree = [this, menu](Role role, const QString &description) {
        // role::api still names the namespace although a parameter is called role: a name before
        // :: is looked up among namespaces and types only.
        QAction *action = ajouterEntree(menu, QStringLiteral("personnel_role_choix_") + role::api(role), 0,
            libelleRole(role), description, &CouleursBelvane::textePrincipal, role == m_membre.role);
        // The role is copied into the handler because the parameter ends with this call, long
        // before an entry is chosen.
        connect(action, &QAction::triggered, this, [this, role] {
            changer(std::nullopt, role,
                QStringLiteral("%1 est maintenant %2.").arg(m_membre.prenom, motRole(role)));
        });
    };
    entree(Role::praticien, QStringLiteral("Clients et rendez-vous"));
    entree(Role::admin, QStringLiteral("Aussi le chiffre d’affaires et les réglages"));
    return menu;
}

QMenu *LigneMembre::menuActions()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("personnel_menu_actions_%1").arg(m_membre.id));
    QAction *desactiver = ajouterEntree(menu, QStringLiteral("personnel_desactiver_%1").arg(m_membre.id),
        glyphes::deconnexion, QStringLiteral("Désactiver le compte"), {}, &CouleursBelvane::erreur, false);
    // The entry leads to the confirmation, not straight to the write.
    connect(desactiver, &QAction::triggered, this, &LigneMembre::desactiver);
    return menu;
}

// The flag and the disabled controls work together: an open menu or a pending confirmation can
// still reach changer, which then stops at the flag.
void LigneMembre::setOccupe(bool occupe)
{
    m_occupe = occupe;
    for (QWidget *controle : std::as_const(m_controles))
        controle->setEnabled(!occupe);
}

void LigneMembre::desactiver()
{
    // The texts are copied before the dialog opens, because the row and its m_membre may be gone
    // when the answer comes.
    const QString prenom = m_membre.prenom;
    const QString message = QStringLiteral("%1 est déconnecté(e) de tous ses appareils et ne peut plus se "
                                           "connecter. Vous pourrez réactiver le compte à tout moment.")
                                .arg(m_membre.nomComplet());
    toolkit::launch(this, [prenom, message](QPointer<LigneMembre> ligne) -> QCoro::Task<> {
        // Named before the wait: g++ 12 mishandles aggregate temporaries inside co_await.
        OptionsConfirmer options{.message = message,
            .destructif = true,
            .cle = QStringLiteral("personnel_confirmer_desactivation")};
        const bool confirme = co_await confirmer(ligne, QStringLiteral("Désactiver"),
            QStringLiteral("Désactiver le compte de %1 ?").arg(prenom), options);
        // The row can disappear while the dialog is open, for instance when the session changes
        // and the list is rebuilt. Nothing is sent in that case.
        if (!confirme || !ligne)
            co_return;
        ligne->changer(false, std::nullopt, QStringLiteral("Compte de %1 désactivé.").arg(prenom));
    });
}

// Sends one change and announces it. An empty optional leaves that field alone: activation passes
// true and no role, a role change passes no activity. The message is used on success only.
void LigneMembre::changer(std::optional<bool> actif, std::optional<Role> role, QString message)
{
    if (m_occupe)
        return;
    // Set before the coroutine starts, so a second call made while the first is waiting returns at
    // the test above.
    setOccupe(true);
    // The shared pointer is captured below, so the repository outlives the request even if its
    // provider is rebuilt meanwhile.
    std::shared_ptr<PersonnelRepository> depot = m_conteneur.read(personnelRepositoryProvider);
    toolkit::WeakContainer conteneur(m_conteneur);
    const int id = m_membre.id;
    toolkit::launch(
        this, [depot, conteneur, id, actif, role, message](QPointer<LigneMembre> ligne) -> QCoro::Task<> {
            std::optional<QString> echec;
            // A refusal by the API gives its own first message; any other exception, an unreadable
            // answer included, gives the generic one. Nothing thrown by the request leaves this
            // block, so the row can be released afterwards.
            try {
                co_await depot->mettreAJour(id, actif, role);
            } catch (const ApiException &refus) {
                echec = refus.premierMessage();
            } catch (...) {
                echec = Formulaire::messageGenerique;
            }
            // This comes before the row is checked: the account has changed on the server, so the
            // list must reload even if this row is gone. A failure changes nothing in the list and
            // skips the reload.
            if (!echec)
                conteneur->invalidate(listePersonnelProvider);
            if (!ligne)
                co_return;
            annoncer(
                ligne, echec.value_or(message), {.ton = echec ? TonAnnonce::erreur : TonAnnonce::succes});
            // Reached after success and failure alike, so a refused change can be tried again on
            // the same row.
            ligne->setOccupe(false);
        });
}
