/*
 * Draws the account button and runs its menu. Two watched providers drive it: the session fills in
 * the name and role and shows or hides the button, while the end of a session disables it, closes
 * an open menu and puts a progress ring over the faded avatar. A click builds a new menu from the
 * current state, and the chosen entry is turned into a theme change, a dialog, a web page or a
 * sign-out, most of them run as a coroutine that may outlast the button.
 */
#include "core/bouton_compte.h"

#include "core/configuration.h"
#include "core/construire_theme.h"
#include "core/formatage.h"
#include "core/glyphes.h"
#include "core/icones.h"
#include "core/ouvrir_lien.h"
#include "core/preferences.h"
#include "core/raccourcis/aide_raccourcis.h"
#include "core/raccourcis/outils_cadre.h"
#include "core/theme.h"
#include "core/typographie.h"
#include "core/ui/accessibilite.h"
#include "core/ui/entree_menu.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/texte_brut.h"
#include "core/widgets/avatar_initiales.h"
#include "core/widgets/confirmer.h"
#include "core/widgets/touche.h"
#include "features/auth/data/session_controleur.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/provider_container.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

#include <utility>

namespace {

// Shared by the painting and the placing of the progress ring, which must agree for the ring to
// stay centred.
constexpr double kAvatar = 36;

// The avatar as AvatarInitiales draws it, painted here so that the button stays one control.
void dessinerAvatar(QPainter &p, const QRectF &zone, const QString &initiales, const QString &graine,
    const CouleursBelvane &k)
{
    // The seed gives two pointers to members of the colour set, not colours: reading them through
    // `k` makes the same person's avatar follow the theme in use.
    const auto [fond, texte] = AvatarInitiales::teinte(graine);
    p.setPen(Qt::NoPen);
    p.setBrush(k.*fond);
    p.drawEllipse(zone);
    p.setFont(AvatarInitiales::police(zone.width()));
    p.setPen(k.*texte);
    p.drawText(zone, Qt::AlignCenter, initiales);
}

// The menu's head: who is signed in. It cannot be chosen.
class EnTeteMenu : public QWidget {
public:
    EnTeteMenu(QWidget *parent, const QString &nom, const QString &role)
        : QWidget(parent)
        , m_nom(nom)
        , m_role(role)
    {
        // The mouse passes through to the menu behind, so the header takes no click of its own.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(60);
        setMinimumWidth(248);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const CouleursBelvane &k = couleurs(this);
        const QFont fNom = typographie::police(StyleTexte::titleSmall);
        const QFont fRole = typographie::police(StyleTexte::bodySmall);
        // Margins of 16 on both sides: at the minimum width of 248 the texts have 216 pixels, and
        // longer ones end in an ellipsis.
        const QRectF zone(16, 0, width() - 32, height());
        p.setFont(fNom);
        p.setPen(k.textePrincipal);
        p.drawText(zone.adjusted(0, 10, 0, 0), Qt::AlignLeft | Qt::AlignTop,
            QFontMetrics(fNom).elidedText(m_nom, Qt::ElideRight, int(zone.width())));
        p.setFont(fRole);
        p.setPen(k.texteDoux);
        p.drawText(zone.adjusted(0, 0, 0, -10), Qt::AlignLeft | Qt::AlignBottom,
            QFontMetrics(fRole).elidedText(m_role, Qt::ElideRight, int(zone.width())));
    }

private:
    QString m_nom;
    QString m_role;
};

const QString texteDeconnexionEnCours = QStringLiteral("Déconnexion en cours…");
const QString texteFermetureEnCours = QStringLiteral("Enregistrement en cours…");

} // namespace

BoutonCompte::BoutonCompte(toolkit::ProviderContainer &conteneur, bool etendu, QWidget *parent)
    : QAbstractButton(parent)
    , m_conteneur(conteneur)
    , m_etendu(etendu)
{
    accessibilite::activerParClic(this, accessibilite::Forme::menu);
    setObjectName(QStringLiteral("bouton_compte"));
    texte_brut::setInfobulle(this, QStringLiteral("Mon compte"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &BoutonCompte::ouvrirMenu);
    // Two levels are tested: there may be no session value at all, or a value that holds no user.
    // Both clear the texts and hide the button, so nothing of the previous user stays behind.
    m_session = conteneur.watch(sessionProvider, this, [this](const auto &session) {
        const auto *utilisateur = session.valueOrNull();
        if (utilisateur && *utilisateur) {
            m_prenom = (*utilisateur)->prenom;
            m_nom = (*utilisateur)->nom;
            m_nomComplet = (*utilisateur)->nomComplet();
            m_role = (*utilisateur)->roleLibelle;
        } else {
            m_prenom.clear();
            m_nom.clear();
            m_nomComplet.clear();
            m_role.clear();
        }
        majNomAccessible();
        // Built before it is placed, it would show as a window of its own for a moment (and take
        // the keyboard from the application's): placed, it shows with its parent.
        if (!utilisateur || !*utilisateur)
            hide();
        else if (parentWidget())
            show();
        updateGeometry();
        update();
    });
    // An empty value means that no session is ending. The text chosen below then falls to the
    // sign-out one, but it is not displayed, since its uses depend on m_deconnexionEnCours.
    m_deconnexion = conteneur.watch(finSessionEnCoursProvider, this, [this](std::optional<FinSession> fin) {
        const bool enCours = fin.has_value();
        m_deconnexionEnCours = enCours;
        m_texteEnCours = fin == FinSession::fermeture ? texteFermetureEnCours : texteDeconnexionEnCours;
        // A menu opened before the end of the session would still offer its entries, so it is
        // closed here; disabling the button then keeps clicks from opening another.
        if (enCours && m_menu)
            m_menu->close();
        setEnabled(!enCours);
        // The ring is made the first time it is needed, then kept and merely shown or hidden. It
        // is asked for at 48, the avatar's 36 plus 6 on either side.
        if (enCours && !m_indicateur) {
            m_indicateur = new IndicateurCirculaire(int(kAvatar) + 12, this);
            m_indicateur->setObjectName(QStringLiteral("compte_deconnexion_en_cours"));
            m_indicateur->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        if (m_indicateur) {
            placerIndicateur();
            m_indicateur->setVisible(enCours);
        }
        texte_brut::setInfobulle(this, enCours ? m_texteEnCours : QStringLiteral("Mon compte"));
        majNomAccessible();
        update();
    });
}

// Tells the user that a pending save failed while the session was ending. The window is held by a
// guarded pointer because it may have been closed by the time the warning is due; in that case the
// coroutine ends without a dialog.
QCoro::Task<> avertirEcritureManquee(QPointer<QWidget> fenetre, FinSession fin)
{
    if (!fenetre)
        co_return;
    // Built before the wait, not as a temporary inside it: the compiler may destroy such a
    // temporary of a coroutine twice.
    OptionsConfirmer options{
        .message = (fin == FinSession::fermeture ? QStringLiteral("La fermeture de Belvane a attendu")
                                                 : QStringLiteral("La déconnexion a attendu"))
            + QStringLiteral(" la fin des enregistrements en cours, mais l'un d'eux n'a pas abouti\u00a0: "
                             "vos dernières modifications n'ont peut-être pas été enregistrées."),
        .libelleRetour = QString(),
        .cle = QStringLiteral("deconnexion_compris")};
    co_await confirmer(fenetre, QStringLiteral("Compris"), QStringLiteral("Un enregistrement n'a pas abouti"),
        std::move(options));
}

// Joins the non-empty parts with commas, for example "Mon compte, name, role"; while the session
// ends, the progress text takes the role's place. It has to run after any change to these texts,
// as both watchers do, or assistive technologies would read the old state.
void BoutonCompte::majNomAccessible()
{
    // What it paints, after what it is.
    QStringList nom = {QStringLiteral("Mon compte")};
    for (const QString &partie : {m_nomComplet, m_deconnexionEnCours ? m_texteEnCours : m_role})
        if (!partie.isEmpty())
            nom.append(partie);
    setAccessibleName(nom.join(QStringLiteral(", ")));
}

QString BoutonCompte::initiales(const QString &prenom, const QString &nom)
{
    // The leading :: reaches the free function; without it the method would call itself without
    // end.
    return ::initiales(prenom, nom);
}

// Extended, there is room for the name and role beside the avatar; otherwise a square of 48 leaves
// 6 pixels around it.
QSize BoutonCompte::sizeHint() const
{
    return m_etendu ? QSize(224, 52) : QSize(48, 48);
}

void BoutonCompte::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CouleursBelvane &k = couleurs(this);
    // Inset by 1 because the focus ring's pen is 2 wide and centred on the edge: its outer half
    // then still falls inside the widget.
    const QRectF cadre = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double rayon = m_etendu ? 14 : cadre.height() / 2;
    // The veil for the pressed or hovered state goes under everything else, and is skipped when
    // fully transparent.
    if (const QColor v = voileEtat(k.textePrincipal, isDown(), m_survole, false); v.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(v);
        p.drawRoundedRect(cadre, rayon, rayon);
    }
    if (hasFocus()) {
        p.setPen(QPen(k.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cadre, rayon, rayon);
    }
    // Must stay the same as in placerIndicateur(). In a width of 48 the compact form gives (48 -
    // 36) / 2 = 6.
    const double gauche = m_etendu ? 8 : (width() - kAvatar) / 2;
    const QRectF avatar(gauche, (height() - kAvatar) / 2, kAvatar, kAvatar);
    // Signing out: the avatar fades, the role gives way to what is under way.
    if (m_deconnexionEnCours)
        p.setOpacity(0.5);
    dessinerAvatar(p, avatar, initiales(m_prenom, m_nom), m_prenom + QLatin1Char(' ') + m_nom, k);
    // Back to full opacity, or the name and the progress text would fade with the avatar.
    p.setOpacity(1);
    if (!m_etendu)
        return;
    const double x = avatar.right() + 12;
    // The caret takes 16 plus a gap of 4. At a width of 224 the avatar ends at 44 and the text
    // starts at 56, which leaves 224 - 56 - 8 - 20 = 140, or 160 when there is no caret.
    const double largeur = width() - x - 8 - (m_deconnexionEnCours ? 0 : 16 + 4);
    const QFont fNom = typographie::police(StyleTexte::labelLarge);
    const QFont fRole = typographie::police(StyleTexte::bodySmall);
    p.setFont(fNom);
    p.setPen(k.textePrincipal);
    p.drawText(QRectF(x, avatar.top() - 1, largeur, 20), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(fNom).elidedText(m_nomComplet, Qt::ElideRight, int(largeur)));
    p.setFont(fRole);
    p.setPen(k.texteDoux);
    p.drawText(QRectF(x, avatar.top() + 18, largeur, 18), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(fRole).elidedText(
            m_deconnexionEnCours ? m_texteEnCours : m_role, Qt::ElideRight, int(largeur)));
    // No menu opens while signing out: no caret either.
    if (!m_deconnexionEnCours)
        icones::dessiner(
            p, QRectF(width() - 8 - 16, (height() - 16) / 2.0, 16, 16), 16, glyphes::chevronBas, k.texteDoux);
}

void BoutonCompte::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placerIndicateur();
}

void BoutonCompte::placerIndicateur()
{
    // Resizing can come before any session has ended, when there is no ring yet.
    if (!m_indicateur)
        return;
    // Centred on the avatar as paintEvent places it.
    const int d = m_indicateur->sizeHint().width();
    const double gauche = m_etendu ? 8 : (width() - kAvatar) / 2;
    // Half the ring's size is taken from the avatar's centre. With d = 48 in the extended form,
    // the left edge is 8 + 18 - 24 = 2.
    m_indicateur->setGeometry(int(gauche + kAvatar / 2 - d / 2.0), (height() - d) / 2, d, d);
}

void BoutonCompte::enterEvent(QEnterEvent *event)
{
    // Kept for paintEvent(), which passes it on to choose the veil, hence the repaint here and on
    // leaving.
    m_survole = true;
    update();
    QAbstractButton::enterEvent(event);
}

void BoutonCompte::leaveEvent(QEvent *event)
{
    m_survole = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Builds the menu anew at each opening, so the name, the role, the theme mark and the
// width-dependent entry match the moment of the click. A menu left from an earlier opening is
// first handed to deleteLater().
void BoutonCompte::ouvrirMenu()
{
    if (m_menu)
        m_menu->deleteLater();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menu_compte"));
    // Closing the menu deletes it with its actions and header, so nothing may keep a plain pointer
    // to it beyond that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;

    auto *entete = new QWidgetAction(menu);
    entete->setObjectName(QStringLiteral("compte_entete"));
    entete->setDefaultWidget(new EnTeteMenu(menu, m_nomComplet, m_role));
    // Not painted (the header is): what assistive technologies read of the entry.
    QStringList qui{m_nomComplet};
    if (!m_role.isEmpty())
        qui << m_role;
    entete->setText(texte_brut::pourBouton(qui.join(QStringLiteral(", "))));
    entete->setEnabled(false);
    menu->addAction(entete);
    menu->addSeparator();

    // Adds one entry and ties it to its choice. The connection takes the menu's last action, so it
    // relies on EntreeMenu::ajouter having just appended the entry's own, and must directly follow
    // that call.
    const auto entree = [this, menu](const QString &cle, char32_t glyphe, const QString &texte, Choix choix,
                            RoleCouleur couleur = &CouleursBelvane::textePrincipal) {
        EntreeMenu *ligne = EntreeMenu::ajouter(menu, cle, glyphe, texte, couleur);
        connect(menu->actions().constLast(), &QAction::triggered, this, [this, choix, menu] {
            // A click closes the menu before the entry triggers; pressed through the accessibility
            // tree, the entry closes it too, or its flipped mark would stay on show.
            menu->close();
            choisir(choix);
        });
        return ligne;
    };

    // Read once for the three theme entries: the one that matches the mode gets the mark, and the
    // new menu after a choice shows the new mode.
    const ModeTheme mode = m_conteneur.read(modeThemeProvider);
    entree(QStringLiteral("compte_theme_systeme"), glyphes::themeSysteme, QStringLiteral("Thème du système"),
        Choix::systeme)
        ->setCoche(mode == ModeTheme::system);
    entree(QStringLiteral("compte_theme_clair"), glyphes::themeClair, QStringLiteral("Thème clair"),
        Choix::clair)
        ->setCoche(mode == ModeTheme::light);
    entree(QStringLiteral("compte_theme_sombre"), glyphes::themeSombre, QStringLiteral("Thème sombre"),
        Choix::sombre)
        ->setCoche(mode == ModeTheme::dark);
    menu->addSeparator();
    // Below a width of 720 the shortcuts entry is left out, along with the key shown at its end.
    if (LargeurFenetre::de(this) >= 720) {
        EntreeMenu *ligne = entree(QStringLiteral("compte_raccourcis"), glyphes::clavier,
            QStringLiteral("Raccourcis clavier"), Choix::raccourcis);
        ligne->ajouterFin(new Touche({QStringLiteral("?")}, false, ligne));
    }
    entree(QStringLiteral("compte_confidentialite"), glyphes::confidentialite,
        QStringLiteral("Confidentialité"), Choix::confidentialite);
    entree(QStringLiteral("compte_supprimer"), glyphes::corbeille, QStringLiteral("Supprimer mon compte"),
        Choix::suppression);
    menu->addSeparator();
    entree(QStringLiteral("compte_deconnexion"), glyphes::deconnexion, QStringLiteral("Se déconnecter"),
        Choix::deconnexion, &CouleursBelvane::erreur);

    // popup() returns at once, unlike exec(), so the choice arrives later through the triggered
    // connections. The menu opens 4 pixels under the button, aligned with its left edge.
    menu->popup(mapToGlobal(QPoint(0, height() + 4)));
}

// Carries out a menu choice. The work that takes time goes to coroutines, which hold what they
// need by value or through guarded pointers: the button can be hidden or destroyed before they
// finish, notably when the user signs out.
void BoutonCompte::choisir(Choix choix)
{
    toolkit::WeakContainer c(m_conteneur);
    switch (choix) {
    case Choix::systeme:
    case Choix::clair:
    case Choix::sombre: {
        const ModeTheme mode = choix == Choix::systeme ? ModeTheme::system
            : choix == Choix::clair                    ? ModeTheme::light
                                                       : ModeTheme::dark;
        auto preference = c->notifier(modeThemeProvider);
        // Captures the notifier and the mode, not the button, so the choice does not depend on the
        // button staying alive.
        toolkit::launch([preference, mode] { return preference->choisir(mode); });
        return;
    }
    case Choix::raccourcis:
        toolkit::launch(this,
            [](QPointer<BoutonCompte> moi) { return afficherAideRaccourcis(moi ? moi->window() : nullptr); });
        return;
    case Choix::confidentialite: {
        // A refused opening changes nothing on screen.
        OuvrirLien ouvrir = c->read(ouvrirLienProvider);
        toolkit::launch([ouvrir]() -> QCoro::Task<> {
            const QUrl page = configuration::pageWeb();
            co_await ouvrir(page);
        });
        return;
    }
    case Choix::suppression: {
        // The frame may supply no deletion tool; the entry then does nothing.
        const auto supprimer = c->read(outilsCadreProvider).supprimerCompte;
        if (!supprimer)
            return;
        toolkit::launch(this, [supprimer](QPointer<BoutonCompte> moi) -> QCoro::Task<> {
            // Checked inside the coroutine, since the tool receives the button as a plain pointer.
            if (moi)
                co_await supprimer(moi.data());
        });
        return;
    }
    case Choix::deconnexion: {
        auto session = c->notifier(sessionProvider);
        // The window is taken now, while the button is still in it, and guarded: the callback
        // handed to the sign-out may run much later, and avertirEcritureManquee() checks that the
        // window still exists.
        const QPointer<QWidget> fenetre = window();
        toolkit::launch([session, fenetre] {
            return session->deconnexion([fenetre] { return avertirEcritureManquee(fenetre); });
        });
        return;
    }
    }
}
