// The surfaces that write, with the keys alone, the whole application against its own stand-in back
// end (writing is fine): each panel and form, the dialogs they open (confirmations, pickers, date
// and time), the menus, the account deletion dialog; as the admin and as a practitioner, in a wide
// or a narrow window (BELVANE_CLAVIER_ROLE and BELVANE_CLAVIER_LARGEUR pick one; CTest runs each
// pair as its own test). On each surface:
//   - once open, the keyboard is on a named control of it; a dialog or sheet opens on its first
//     control, or on its default button when it has no field; one object reports the keyboard
//     (in a menu, its item alone);
//   - the whole Tab cycle: every stop named, the stops in the order they are painted, none a
//     surface, an overlay or a scroll area, and none outside a dialog or sheet; a checkable stop is
//     a radio button with a checked state for a single choice, a check box for a multiple one;
//   - a submit with a field left empty puts the keyboard on the first field in error, whose
//     accessible description is the message shown (Qt 6.4 has no state for an entry in error);
//   - Escape closes it and gives the keyboard back to its opener, or to a control of the page shown
//     when the opener is gone (never the navigation, never a scroll area);
//   - it is opened again and saved: Return in a dialog's field validates it (as the shortcuts'
//     help says), a page's form is saved with its button; the keyboard goes back as with Escape.
// The table of what was walked is written with qInfo at the end.

#include "e2e_clavier/lecture_clavier.h"
#include "e2e_clavier/marche_clavier.h"
#include "e2e_parcours/banc_parcours.h"

#include "core/ui/accessibilite.h"
#include "core/ui/entree_page.h"
#include "core/ui/retour_focus.h"
#include "core/ui/surcouche_modale.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <optional>
#include <tuple>

using namespace parcours;
using namespace clavier;

namespace {

// What the environment asks for: one role, or both; the window's width.
QStringList rolesDemandes()
{
    const QString role = qEnvironmentVariable("BELVANE_CLAVIER_ROLE");
    return role.isEmpty() ? QStringList{QStringLiteral("admin"), QStringLiteral("praticien")}
                          : QStringList{role};
}

int largeurDemandee()
{
    bool ok = false;
    const int largeur = qEnvironmentVariableIntValue("BELVANE_CLAVIER_LARGEUR", &ok);
    return ok ? largeur : 1440;
}

bool estChamp(const QWidget *w)
{
    return prendTexte(w) || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// The controls of `racine` that take the keyboard and hold a value refused, those in `ordre` first
// and in its order. Qt 6.4 has no accessible state for an entry in error (its `invalid` says the
// object is gone): the application carries the message as the control's description.
QList<QWidget *> enErreur(QWidget *racine, const QList<QPointer<QWidget>> &ordre)
{
    QList<QWidget *> liste;
    if (!racine)
        return liste;
    const auto refuse = [](QWidget *w) {
        return w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && accessibilite::erreurChamp(w);
    };
    // The stops read before may have gone since (a form built again).
    for (const QPointer<QWidget> &w : ordre)
        if (w && racine->isAncestorOf(w) && refuse(w))
            liste << w;
    for (QWidget *w : racine->findChildren<QWidget *>())
        if (!liste.contains(w) && refuse(w))
            liste << w;
    return liste;
}

// Whether `message` shows in `racine`, in a text of its own or within one (a banner).
bool montre(QWidget *racine, const QString &message)
{
    const QString voulu = message.simplified();
    if (!racine || voulu.isEmpty())
        return false;
    for (QLabel *l : racine->findChildren<QLabel *>())
        if (l->isVisible() && l->text().simplified().contains(voulu))
            return true;
    return false;
}

QString description(QWidget *w)
{
    QAccessibleInterface *i = w ? arbre::interfaceDe(w) : nullptr;
    return i ? i->text(QAccessible::Description).simplified() : QString();
}

} // namespace

class TstE2eClavierEcrire : public QObject {
    Q_OBJECT

    std::unique_ptr<JournalAvertissements> m_avertissements;
    std::unique_ptr<BancParcours> m_b;
    std::unique_ptr<Marche> m_m;
    QString m_role;
    QStringList m_tableau;
    bool m_sauve = false; // the row before saved

    bool assurerRole(const QString &role)
    {
        if (role == m_role)
            return true;
        if (!m_role.isEmpty() && !m_b->choisirDansMenuCompte(QStringLiteral("compte_deconnexion")))
            return false;
        if (!m_b->attendreLieu(QStringLiteral("/connexion")) || !m_m->activer())
            return false;
        m_role.clear();
        const bool admin = role == QLatin1String("admin");
        if (!m_b->connecter(
                admin ? QStringLiteral("admin@belvane.test") : QStringLiteral("praticien@belvane.test"),
                admin ? QStringLiteral("belvane-admin") : QStringLiteral("belvane-praticien")))
            return false;
        m_role = role;
        return m_m->charge();
    }

    // Back at `depart` with nothing open over it, reached from inside the page shown.
    bool partirDe(const QString &depart)
    {
        for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        // A save may still bring a notice up (the appointments an unavailability falls on).
        for (int tour = 0; tour < 2; ++tour) {
            for (SurcoucheModale *s : m_b->tous<SurcoucheModale>())
                s->rejeter();
            std::ignore = QTest::qWaitFor([&] { return m_m->surfaces() == 0; }, 5000);
            if (!std::exchange(m_sauve, false) || !QTest::qWaitFor([&] { return m_m->surfaces() > 0; }, 1500))
                break;
        }
        for (int i = 0; i < 3 && m_b->location() != depart; ++i) {
            if (QWidget *page = m_b->banc->page())
                entree_page::entrer(page);
            m_b->banc->routeur()->go(depart);
            // A form left with changes asks whether to leave them: they are left.
            if (!m_b->attendreLieu(depart, 3000) && m_b->present(QStringLiteral("confirmer_valider")))
                std::ignore = m_m->appuyer(QStringLiteral("confirmer_valider"));
        }
        if (!m_b->attendreLieu(depart))
            return false;
        return m_m->charge() && m_m->activer();
    }

    struct Ouverture {
        QString ouvreur; // the key of the control that opened it
        QString erreur; // why it did not open
        int surfaces = 0; // surfaces open once it is
        QString lieu; // the location it shows at
        QString lieuAvant; // the location before its last step
    };

    Ouverture ouvrir(const QString &depart, const QStringList &ouvreurs, const QString &cle)
    {
        Ouverture o;
        if (!partirDe(depart)) {
            o.erreur = QStringLiteral("%1 not reached (at %2)").arg(depart, m_b->location());
            return o;
        }
        for (const QString &etape : ouvreurs) {
            o.lieuAvant = m_b->location();
            const int avant = m_m->surfaces();
            const QString r = m_m->etape(etape);
            if (r.startsWith(u'!')) {
                o.erreur = r.mid(1);
                return o;
            }
            // An item of a menu, a day of a calendar, a choice made inside the surface are the act
            // of what opened them.
            if (!etape.startsWith(QLatin1String("menu:")) && !etape.startsWith(QLatin1String("jour:"))
                && !etape.startsWith(QLatin1String("texte:")) && !etape.startsWith(QLatin1String("dans:"))
                && !r.isEmpty())
                o.ouvreur = r;
            std::ignore = QTest::qWaitFor(
                [&] {
                    return m_b->location() != o.lieuAvant || QApplication::activePopupWidget()
                        || m_m->surfaces() != avant;
                },
                2000);
            // A surface that closed hands its answer on once gone (a day chosen goes into the form
            // then): the next key waits for it, as a user's does.
            if (m_m->surfaces() < avant)
                QTest::qWait(300);
            m_m->charge();
        }
        if (!cle.isEmpty() && !m_b->attendrePresent(cle)) {
            o.erreur = QStringLiteral("%1 not shown after %2 (at %3)")
                           .arg(cle, ouvreurs.isEmpty() ? QStringLiteral("nothing") : ouvreurs.last(),
                               m_b->location());
            return o;
        }
        m_m->charge();
        // What it does once shown (a field given the keyboard by a timer) comes before any key,
        // as it does for a user.
        QTest::qWait(100);
        if (!QApplication::activePopupWidget())
            m_m->activer();
        o.surfaces = m_m->surfaces();
        o.lieu = m_b->location();
        return o;
    }

    // Whether what `o` opened has closed.
    bool ferme(const Ouverture &o)
    {
        if (o.surfaces > 0)
            return m_m->surfaces() < o.surfaces;
        return m_b->location() != o.lieu;
    }

    // Empties the field of that key and types `texte` in it, with the keys.
    bool taper(const QString &cle, const QString &texte)
    {
        // The one shown on top (a form built again may leave one of the same key behind it).
        QWidget *w = m_m->chercher(QRegularExpression::escape(cle));
        if (!w)
            return false;
        w->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([&] { return m_m->clavier() == w; }, 3000))
            return false;
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Backspace);
        if (!texte.isEmpty())
            QTest::keyClicks(w, texte);
        return true;
    }

private slots:
    void initTestCase()
    {
        m_avertissements = std::make_unique<JournalAvertissements>();
        m_b = std::make_unique<BancParcours>();
        QVERIFY(m_b->demarrer(largeurDemandee()));
        m_m = std::make_unique<Marche>(*m_b);
        QVERIFY(m_m->activer());
    }
    void cleanupTestCase()
    {
        qInfo().noquote()
            << QStringLiteral(
                   "\n| role | width | surface | keyboard on opening | stops (surface/cycle) | faults |\n"
                   "|---|---|---|---|---|---|\n")
                + m_tableau.join(u'\n');
        m_m.reset();
        m_b.reset();
        m_avertissements.reset();
    }

    void surface_data();
    void surface();
};

void TstE2eClavierEcrire::surface_data()
{
    QTest::addColumn<QString>("role");
    // Where the walk starts, and the steps that open the surface (see Marche::etape).
    QTest::addColumn<QString>("depart");
    QTest::addColumn<QStringList>("ouvreurs");
    // A key that shows once it is open.
    QTest::addColumn<QString>("cle");
    // The field emptied for the failed submit (none: nothing the keys can leave wrong).
    QTest::addColumn<QString>("champ");
    // "key=text" typed before the save; the submit; the steps after it (a confirmation; "reste":
    // a page that stays once saved).
    QTest::addColumn<QStringList>("remplir");
    QTest::addColumn<QString>("envoi");
    QTest::addColumn<QStringList>("suite");
    // Whether it is saved (a surface that must not be confirmed is opened only).
    QTest::addColumn<bool>("sauver");

    const QDate aujourdhui = QDate::currentDate();
    // The closing of the sample data: Wednesday of next week, where a booking is refused (409).
    const QDate fermeture = aujourdhui.addDays(1 - aujourdhui.dayOfWeek()).addDays(9);
    const QString jourFermeture = fermeture.toString(Qt::ISODate);
    const QStringList rien;

    for (const QString &role : rolesDemandes()) {
        const bool admin = role == QLatin1String("admin");
        const auto ligne = [&role](const char *nom) {
            return (role + QStringLiteral(": ") + QString::fromUtf8(nom)).toUtf8();
        };
        const auto ajouter = [&](const char *nom, const QString &depart, const QStringList &ouvreurs,
                                 const QString &cle, const QString &champ, const QStringList &remplir,
                                 const QString &envoi, const QStringList &suite, bool sauver) {
            QTest::newRow(ligne(nom).constData())
                << role << depart << ouvreurs << cle << champ << remplir << envoi << suite << sauver;
        };

        // The menus. An appointment's is looked for with the keys that open a context menu, on an
        // appointment of the agenda that has the keyboard.
        ajouter("Menu du compte", "/", {"bouton_compte"}, "menu_compte", "", rien, "", rien, false);
        ajouter("Menu d'un rendez-vous", "/agenda",
            {"?agenda_aujourdhui", "sur:(bloc_)?rendez_vous_\\d+", "touche:Menu", "?touche:Shift+F10"},
            "menu_rendez_vous", "", rien, "", rien, false);
        ajouter("Filtre des praticiens", "/agenda", {"agenda_filtre_praticien_bouton"},
            "agenda_filtre_praticien", "", rien, "", rien, false);

        // The appointments: a new one, its pickers; one still to come edited, moved into the
        // closing (refused, then forced) and cancelled.
        const QString aVenir = QStringLiteral("parmi+:(bloc_)?rendez_vous_\\d+>rdv_modifier");
        ajouter("Nouveau rendez-vous", "/clients", {"client_\\d+", "client_nouveau_rdv"},
            "rdv_form_enregistrer", "", rien, "rdv_form_enregistrer", rien, false);
        ajouter("Choix du client", "/agenda", {"touche:Ctrl+N", "rdv_form_client"}, "choix_client_recherche",
            "", rien, "", rien, false);
        ajouter("Choix de la prestation", "/agenda", {"touche:Ctrl+N", "rdv_form_prestation"},
            "choix_prestation_recherche", "", rien, "", rien, false);
        ajouter("Date d'un rendez-vous", "/agenda",
            {"?agenda_aujourdhui", aVenir, "rdv_modifier", "rdv_form_date"}, "date_dialogue", "", rien,
            "date_valider", rien, true);
        ajouter("Heure d'un rendez-vous", "/agenda",
            {"?agenda_aujourdhui", aVenir, "rdv_modifier", "rdv_form_heure"}, "heure_dialogue", "", rien,
            "heure_valider", rien, true);
        ajouter("Modifier un rendez-vous", "/agenda", {"?agenda_aujourdhui", aVenir, "rdv_modifier"},
            "rdv_form_enregistrer", "", rien, "rdv_form_enregistrer", rien, true);
        // Only a booked appointment is refused a slot: one that can still be cancelled.
        ajouter("Créneau indisponible (409)", "/agenda",
            {"?agenda_aujourdhui", "parmi+:(bloc_)?rendez_vous_\\d+>rdv_annuler", "rdv_modifier",
                "rdv_form_date", QStringLiteral("jour:") + jourFermeture, "date_valider",
                "rdv_form_enregistrer"},
            "rdv_passer_outre_calcom", "", rien, "rdv_passer_outre_calcom", rien, true);
        ajouter("Annuler un rendez-vous", "/agenda",
            {"?agenda_aujourdhui", "parmi+:(bloc_)?rendez_vous_\\d+>rdv_annuler", "rdv_annuler"},
            "confirmer_dialogue", "", rien, "", rien, false);

        // The checkout of an appointment done and not paid, the sale of a package.
        ajouter("Encaissement", "/agenda",
            {"?agenda_aujourdhui", "parmi-:(bloc_)?rendez_vous_\\d+>rdv_encaisser", "rdv_encaisser"},
            "encaissement_valider", "encaissement_montant", {"encaissement_montant=1"},
            "encaissement_valider", rien, true);
        ajouter("Vente d'un forfait", "/clients",
            {"client_\\d+", "client_vendre_forfait|client_forfaits_vendre", "dans:vente_formule_\\d+"},
            "vente_valider", "vente_prix", {"vente_prix=90"}, "vente_valider", rien, true);

        // The unavailability, with its calendar and its clock.
        ajouter("Indisponibilité", "/agenda", {"agenda_indisponibilite"}, "indispo_enregistrer", "", rien,
            "indispo_enregistrer", rien, true);
        ajouter("Indisponibilité, premier jour", "/agenda",
            {"agenda_indisponibilite", "indispo_premier_jour"}, "date_dialogue", "", rien, "date_valider",
            rien, true);
        ajouter("Indisponibilité, heure de début", "/agenda",
            {"agenda_indisponibilite", "indispo_journee_entiere", "indispo_heure_debut"}, "heure_dialogue",
            "", rien, "heure_valider", rien, true);

        // The clients.
        ajouter("Nouveau client", "/clients", {"clients_nouveau"}, "client_prenom", "client_prenom",
            {"client_prenom=Zoe", "client_nom=Clavier"}, "client_enregistrer", rien, true);
        ajouter("Modifier un client", "/clients", {"client_\\d+", "client_modifier"}, "client_prenom",
            "client_prenom", {"client_prenom=Zoe"}, "client_enregistrer", rien, true);

        // What the keys cannot bring up here.
        ajouter("Sauvegardes en échec à la déconnexion", "",
            {"hors:its one-button dialog (deconnexion_compris) needs a write that fails while the sign-out "
             "waits for it"},
            "", "", rien, "", rien, false);
        ajouter("Fenêtre de mise à jour", "",
            {"hors:the stand-in offers no newer version, so the update window does not open"}, "", "", rien,
            "", rien, false);

        // The account deletion, opened and not confirmed.
        ajouter("Suppression du compte", "/", {"bouton_compte", "menu:compte_supprimer"},
            "suppression_mot_de_passe", "suppression_mot_de_passe", rien, "suppression_confirmer", rien,
            false);

        if (!admin)
            continue;
        // Deleting a client is the admin's.
        ajouter("Supprimer un client", "/clients", {"client_\\d+", "client_supprimer"}, "confirmer_dialogue",
            "", rien, "", rien, false);
        // The staff's menus.
        ajouter("Menu du rôle d'un membre", "/reglages", {"reglages_personnel", "personnel_role_\\d+"}, "",
            "", rien, "", rien, false);
        ajouter("Menu des actions d'un membre", "/reglages", {"reglages_personnel", "personnel_menu_\\d+"},
            "", "", rien, "", rien, false);
        // The institute's forms.
        ajouter("Informations de l'institut", "/reglages", {"reglages_entreprise"}, "institut_nom",
            "institut_nom", {"institut_nom=Institut Clavier"}, "institut_enregistrer", rien, true);
        ajouter("Messages automatiques", "/reglages", {"reglages_messages"}, "messages_enregistrer", "", rien,
            "messages_enregistrer", {"reste"}, true);
        ajouter("Serveur d'email", "/reglages", {"reglages_email", "etape_1_entete"}, "email_hote",
            "email_hote", {"email_hote=smtp.belvane.test"}, "email_enregistrer", rien, false);
        ajouter("Passerelle SMS", "/reglages", {"reglages_sms", "etape_2_entete"}, "sms_url", "sms_url", rien,
            "sms_enregistrer", rien, false);
        // The catalogue.
        ajouter("Nouvelle prestation", "/catalogue", {"catalogue_ajouter"}, "prestation_nom",
            "prestation_nom", {"prestation_nom=Soin clavier", "prestation_prix=42", "prestation_duree=30"},
            "prestation_enregistrer", rien, true);
        ajouter("Modifier une prestation", "/catalogue", {"prestation_\\d+"}, "prestation_nom",
            "prestation_nom", {"prestation_nom=Soin clavier 2"}, "prestation_enregistrer", rien, true);
        ajouter("Nouveau forfait", "/catalogue/forfaits/nouveau", rien, "formule_nom", "formule_nom", rien,
            "formule_enregistrer", rien, false);
        // A campaign, its first step to its scheduling.
        ajouter("Nouvelle campagne", "/campagnes", {"campagnes_nouvelle"}, "campagne_nom", "campagne_nom",
            rien, "campagne_suivant", rien, false);
        // A draft's assistant, taken to its last step, where it is sent.
        const QStringList brouillon{"parmi:campagne_\\d+>campagne_suivant", "campagne_suivant",
            "campagne_suivant", "campagne_envoyer"};
        ajouter(
            "Campagne, envoi", "/campagnes", brouillon, "campagne_envoi_dialogue", "", rien, "", rien, false);
        ajouter("Campagne, date d'envoi", "/campagnes",
            brouillon + QStringList{"campagne_envoi_programme", "campagne_envoi_choisir_date"},
            "date_dialogue", "", rien, "date_valider", rien, true);
    }
}

void TstE2eClavierEcrire::surface()
{
    QFETCH(QString, role);
    QFETCH(QString, depart);
    QFETCH(QStringList, ouvreurs);
    QFETCH(QString, cle);
    QFETCH(QString, champ);
    QFETCH(QStringList, remplir);
    QFETCH(QString, envoi);
    QFETCH(QStringList, suite);
    QFETCH(bool, sauver);
    QStringList pannes;
    QString ouverture = QStringLiteral("-");
    QString compte = QStringLiteral("-");
    const auto ecrire = [&] {
        m_tableau << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |")
                         .arg(role)
                         .arg(largeurDemandee())
                         .arg(QString::fromUtf8(QTest::currentDataTag()).section(QStringLiteral(": "), 1),
                             ouverture, compte,
                             pannes.isEmpty() ? QStringLiteral("0") : pannes.join(QStringLiteral("; ")));
    };
    // A surface the keys cannot bring up against the stand-in: in the table, with why.
    if (ouvreurs.size() == 1 && ouvreurs.first().startsWith(QLatin1String("hors:"))) {
        pannes << QStringLiteral("not walked: %1").arg(ouvreurs.first().mid(5));
        ecrire();
        QSKIP(qPrintable(ouvreurs.first().mid(5)));
    }
    QVERIFY2(assurerRole(role), qPrintable(role));

    Ouverture o = ouvrir(depart, ouvreurs, cle);
    if (!o.erreur.isEmpty()) {
        pannes << QStringLiteral("not opened: %1").arg(o.erreur);
        ecrire();
        QFAIL(qPrintable(pannes.join(u'\n')));
    }
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    SurcoucheModale *modale = menu ? nullptr : SurcoucheModale::auDessus(m_m->fenetre());
    QPointer<QWidget> ecran = m_m->dessus();
    QVERIFY(ecran);
    const auto dansEcran = [&](QWidget *w) { return w && ecran && (w == ecran || ecran->isAncestorOf(w)); };

    // What has the keyboard once open.
    const bool nomme = QTest::qWaitFor(
        [&] {
            return menu ? menu->activeAction() != nullptr
                        : dansEcran(m_m->clavier()) && !nomLu(m_m->clavier()).isEmpty();
        },
        10000);
    QWidget *premierFocus = menu ? nullptr : m_m->clavier();
    ouverture = menu
        ? (menu->activeAction() ? menu->activeAction()->text().remove(u'&') : QStringLiteral("no item"))
        : decrire(premierFocus);
    if (!nomme)
        pannes << QStringLiteral("on opening: %1").arg(ouverture);
    const QStringList focus = focalises();
    if (focus.size() != 1)
        pannes << QStringLiteral("%1 focused: %2").arg(focus.size()).arg(focus.join(QStringLiteral(", ")));
    else if (menu && !QRegularExpression(QStringLiteral("^\\w*Action ")).match(focus.first()).hasMatch())
        pannes << QStringLiteral("menu open, focused: %1").arg(focus.first());

    if (menu) {
        int n = 0;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            ++n;
            if (a->text().remove(u'&').trimmed().isEmpty())
                pannes << QStringLiteral("an item without a name");
        }
        compte = QString::number(n);
        QTest::keyClick(menu, Qt::Key_Escape);
        if (!QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000))
            pannes << QStringLiteral("Escape leaves the menu open");
        else if (const QString r = m_m->rendu(o.ouvreur); !r.isEmpty())
            pannes << QStringLiteral("Escape: %1").arg(r);
        ecrire();
        QVERIFY2(pannes.isEmpty(), qPrintable(pannes.join(u'\n')));
        return;
    }

    // The Tab cycle.
    QList<QWidget *> cycle = m_m->cycle(pannes);
    QList<QWidget *> arrets;
    QHash<QWidget *, QRect> places;
    for (QWidget *w : std::as_const(cycle)) {
        if (nomLu(w).isEmpty())
            pannes << QStringLiteral("stop without a name: %1").arg(decrire(w));
        pannes += pannesDArret(w);
        if (dansEcran(w)) {
            arrets << w;
            places.insert(w, placeLue(w, ecran));
        } else if (modale) {
            pannes << QStringLiteral("Tab leaves the surface for %1").arg(decrire(w));
        }
    }
    // Read from the stop painted first when the cycle is the surface's, else from its first stop
    // after one outside it.
    qsizetype debut = 0;
    if (arrets.size() == cycle.size()) {
        // The topmost, then the leftmost of the stops on its row (they need not share their top).
        for (qsizetype i = 1; i < arrets.size(); ++i)
            if (places.value(arrets[i]).top() < places.value(arrets[debut]).top())
                debut = i;
        const QRect haut = places.value(arrets.value(debut));
        for (qsizetype i = 0; i < arrets.size(); ++i) {
            const QRect a = places.value(arrets[i]);
            if (a.top() < haut.bottom() && haut.top() < a.bottom()
                && a.left() < places.value(arrets[debut]).left())
                debut = i;
        }
    } else {
        for (qsizetype i = 0; i < cycle.size(); ++i)
            if (dansEcran(cycle[i]) && !dansEcran(cycle[(i + cycle.size() - 1) % cycle.size()]))
                debut = arrets.indexOf(cycle[i]);
    }
    if (!arrets.isEmpty())
        std::rotate(arrets.begin(), arrets.begin() + debut, arrets.end());
    pannes += horsOrdre(arrets, places);
    const QList<QPointer<QWidget>> gardes(arrets.begin(), arrets.end());
    compte = QStringLiteral("%1/%2").arg(arrets.size()).arg(cycle.size());

    // A dialog or sheet opens on its first field, else on its default button, else on its first
    // control; a bottom sheet (a narrow window, where the keyboard is the screen's) on no field that
    // takes typed text, which would bring that keyboard up over it.
    // (Not read after a choice made inside it, which shows more of it.)
    const bool choixDedans = std::any_of(ouvreurs.begin(), ouvreurs.end(),
        [](const QString &e) { return e.startsWith(QLatin1String("dans:")); });
    if (modale && modale->forme() != SurcoucheModale::Forme::fenetre && !arrets.isEmpty() && !choixDedans) {
        const bool feuille = modale->forme() == SurcoucheModale::Forme::feuille;
        const auto permis
            = [&](QWidget *w) { return pannesDArret(w).isEmpty() && !(feuille && estChamp(w)); };
        QWidget *champ = nullptr;
        QPushButton *parDefaut = nullptr;
        QWidget *premier = nullptr;
        for (QWidget *w : std::as_const(arrets)) {
            if (!permis(w))
                continue;
            if (!champ && !qobject_cast<QAbstractButton *>(w))
                champ = w;
            if (auto *b = qobject_cast<QPushButton *>(w); !parDefaut && b && b->isDefault())
                parDefaut = b;
            premier = premier ? premier : w;
        }
        if (champ && premierFocus != champ)
            pannes << QStringLiteral("opens on %1, not its first field %2")
                          .arg(decrire(premierFocus), decrire(champ));
        else if (!champ && parDefaut && premierFocus != parDefaut)
            pannes << QStringLiteral("opens on %1, not its default button %2")
                          .arg(decrire(premierFocus), decrire(parDefaut));
        // Rows that come in after it opened may stand before the control it opened on.
        else if (!champ && !parDefaut
            && !(premierFocus && arrets.contains(premierFocus) && permis(premierFocus)))
            pannes << QStringLiteral("opens on %1, not its first control %2")
                          .arg(decrire(premierFocus), decrire(premier));
    }

    // A submit with a field left empty.
    if (!champ.isEmpty() && !envoi.isEmpty()) {
        if (!taper(champ, {})) {
            pannes << QStringLiteral("no field %1 to empty").arg(champ);
        } else {
            const QString r = m_m->appuyer(envoi);
            // A submit that stays disabled while the field is empty cannot fail.
            const bool retenu = r.endsWith(QLatin1String(" is disabled"));
            if (r.startsWith(u'!') && !retenu)
                pannes << QStringLiteral("failed submit: %1").arg(r.mid(1));
            const bool vu
                = QTest::qWaitFor([&] { return ferme(o) || !enErreur(ecran, gardes).isEmpty(); }, 10000);
            const QList<QWidget *> erreurs = ecran ? enErreur(ecran, gardes) : QList<QWidget *>{};
            QWidget *ici = m_m->clavier();
            if (retenu && !ferme(o)) {
                // Nothing was sent: nothing to mark.
            } else if (ferme(o)) {
                pannes << QStringLiteral("saved with %1 empty").arg(champ);
                o = ouvrir(depart, ouvreurs, cle);
                if (!o.erreur.isEmpty())
                    pannes << QStringLiteral("not opened again: %1").arg(o.erreur);
            } else if (!vu || erreurs.isEmpty()) {
                pannes << QStringLiteral("a failed submit marks no field in error (keyboard on %1)")
                              .arg(decrire(ici));
            } else {
                if (ici != erreurs.first())
                    pannes << QStringLiteral(
                        "a failed submit leaves the keyboard on %1, not the first field in error %2")
                                  .arg(decrire(ici), decrire(erreurs.first()));
                // What a screen reader says of it is the message shown.
                QWidget *premier = erreurs.first();
                const QString message = accessibilite::erreurChamp(premier).value_or(QString());
                if (message.trimmed().isEmpty() || !description(premier).contains(message.simplified()))
                    pannes << QStringLiteral("%1 in error is described as «%2», not its message «%3»")
                                  .arg(decrire(premier), description(premier), message);
                else if (!montre(ecran, message))
                    pannes << QStringLiteral("the message of %1 («%2») does not show")
                                  .arg(decrire(premier), message);
            }
        }
    }

    // Escape, from a stop that takes no text (a field keeps Escape for itself), as a user Tabs on;
    // a page reached by its location has its "Retour" instead.
    if (o.erreur.isEmpty() && ecran && (o.surfaces > 0 || m_b->banc->routeur()->canPop())) {
        for (int n = 0; n < 80 && m_m->clavier() && estChamp(m_m->clavier()); ++n) {
            QTest::keyClick(m_m->clavier(), Qt::Key_Tab);
            QCoreApplication::sendPostedEvents();
        }
        const QString depuis = decrire(m_m->clavier());
        const int avant = m_m->surfaces();
        QTest::keyClick(m_m->clavier() ? m_m->clavier() : m_m->fenetre(), Qt::Key_Escape);
        // A form with changes may ask whether to leave them: it is left.
        if (QTest::qWaitFor([&] { return m_m->surfaces() > avant; }, 1000))
            std::ignore = m_m->appuyer(QStringLiteral("confirmer_valider"));
        if (!QTest::qWaitFor([&] { return ferme(o); }, 5000))
            pannes << QStringLiteral("Escape on %1 leaves it open").arg(depuis);
        else if (const QString r = m_m->rendu(o.ouvreur); !r.isEmpty())
            pannes << QStringLiteral("Escape: %1").arg(r);
    }

    // Opened again and saved.
    if (sauver && !envoi.isEmpty()) {
        m_sauve = true;
        o = ouvrir(depart, ouvreurs, cle);
        if (!o.erreur.isEmpty()) {
            pannes << QStringLiteral("not opened again: %1").arg(o.erreur);
        } else {
            QString dernier;
            for (const QString &r : std::as_const(remplir))
                if (taper(r.section(u'=', 0, 0), r.section(u'=', 1)))
                    dernier = r.section(u'=', 0, 0);
                else
                    pannes << QStringLiteral("no field %1 to fill").arg(r.section(u'=', 0, 0));
            const bool dialogue = SurcoucheModale::auDessus(m_m->fenetre())
                && SurcoucheModale::auDessus(m_m->fenetre())->forme() != SurcoucheModale::Forme::fenetre;
            QWidget *saisie = dernier.isEmpty() ? nullptr : m_m->clavier();
            if (dialogue && saisie && qobject_cast<QLineEdit *>(saisie)) {
                // "Entrée : Valider la fenêtre ouverte".
                QTest::keyClick(saisie, Qt::Key_Return);
                if (!QTest::qWaitFor([&] { return ferme(o) || m_m->surfaces() > o.surfaces; }, 5000)) {
                    pannes
                        << QStringLiteral("Return in %1 does not validate the dialog").arg(decrire(saisie));
                    std::ignore = m_m->appuyer(envoi);
                }
            } else if (const QString r = m_m->appuyer(envoi); r.startsWith(u'!')) {
                pannes << QStringLiteral("save: %1").arg(r.mid(1));
            }
            // A page of settings stays once saved, and says so.
            const bool reste = suite.contains(QStringLiteral("reste"));
            for (const QString &etape : std::as_const(suite))
                if (etape != QLatin1String("reste"))
                    if (const QString r = m_m->etape(etape); r.startsWith(u'!'))
                        pannes << QStringLiteral("save: %1").arg(r.mid(1));
            if (reste) {
                if (!QTest::qWaitFor([&] { return !m_b->annonce().isEmpty(); }, 15000))
                    pannes << QStringLiteral("the save says nothing");
            } else if (!QTest::qWaitFor([&] { return ferme(o); }, 15000))
                pannes << QStringLiteral("the save does not close it (%1)").arg(m_b->annonce());
            else if (const QString r = m_m->rendu(o.ouvreur); !r.isEmpty())
                pannes << QStringLiteral("after the save: %1").arg(r);
            if (ecran && !enErreur(ecran, gardes).isEmpty()) {
                QWidget *refuse = enErreur(ecran, gardes).first();
                pannes << QStringLiteral("after the save: %1 in error («%2»)")
                              .arg(decrire(refuse), accessibilite::erreurChamp(refuse).value_or(QString()));
            }
        }
    }

    ecrire();
    QVERIFY2(pannes.isEmpty(), qPrintable(pannes.join(u'\n')));
}

QTEST_MAIN(TstE2eClavierEcrire)

#include "tst_e2e_clavier_ecrire.moc"
