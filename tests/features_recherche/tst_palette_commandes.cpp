// The palette as the frame and the home page open it, over the scripted server: its frame by
// width, the keys, the typing and the client search, and the package sale's client choice.

#include "features_clients_pages/banc_clients.h"
#include "support/etape.h"

#include "core/raccourcis/modificateurs.h"
#include "core/ui/surcouche_modale.h"
#include "features/catalogue/presentation/vente_formule_dialog.h"
#include "features/recherche/presentation/ligne_palette.h"
#include "features/recherche/presentation/liste_palette.h"
#include "features/recherche/presentation/palette_commandes.h"

#include "support/arbre_accessible.h"
#include "support/espion_accessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>

using namespace clients_test;

namespace {

const QDate kJour(2024, 5, 3); // the bench's clock: 10:30 that day

QByteArray rdv(int id, QTime debut, const char *prenom, const char *nom)
{
    const auto instant = [](QTime h) { return QDateTime(kJour, h).toUTC().toString(Qt::ISODate).toUtf8(); };
    return "{\"id\": " + QByteArray::number(id) + ", \"debut\": \"" + instant(debut) + "\", \"fin\": \""
        + instant(debut.addSecs(3600)) + "\", \"statut\": \"reserve\", \"statut_libelle\": \"Réservé\", "
        + "\"client\": {\"id\": " + QByteArray::number(id + 100) + ", \"prenom\": \"" + prenom
        + "\", \"nom\": \"" + nom
        + "\"}, \"prestation\": {\"id\": 2, \"nom\": \"Soin visage\"}, \"prix_base\": 5000, "
        + "\"remise_pourcentage\": 0, \"prix_final\": 5000, \"montant_encaisse\": 0, \"reste_a_payer\": 0}";
}

struct BancPalette : BancClients {
    explicit BancPalette(Role role = Role::admin)
        : BancClients(role)
    {
        toujours("GET", QStringLiteral("/api/v1/rendez-vous"), 200,
            "{\"data\": [" + rdv(11, QTime(9, 0), "Emma", "Martin") + ", "
                + rdv(12, QTime(11, 0), "Zoé", "Petit") + ", " + rdv(13, QTime(16, 0), "Anne", "Roux")
                + "]}");
        toujours("GET", cheminClients, 200, reponseListe({}));
    }

    // Ctrl+K where the keyboard is, as a user presses it.
    void ouvrir()
    {
        QWidget *cible = QApplication::focusWidget() ? QApplication::focusWidget() : vue.get();
        QTest::keyClick(cible, Qt::Key_K, modificateurs::ctrl);
        QVERIFY(QTest::qWaitFor([this] { return palette() && champ()->hasFocus(); }, 3000));
    }
    PaletteCommandes *palette() const
    {
        for (auto *p : vue->findChildren<PaletteCommandes *>())
            if (p->isVisible())
                return p;
        return nullptr;
    }
    QLineEdit *champ() const
    {
        return palette()->findChild<QLineEdit *>(QStringLiteral("palette_recherche"));
    }
    ListePalette *liste() const { return palette()->findChild<ListePalette *>(); }
    QStringList libelles() const
    {
        QStringList l;
        for (const EntreePalette &e : palette()->entrees())
            l << e.libelle;
        return l;
    }
    void touche(Qt::Key touche) { QTest::keyClick(champ(), touche); }
    // Typed as the keyboard gives it, one character at a time.
    void taper(const QString &texte)
    {
        for (const QChar c : texte)
            champ()->insert(QString(c));
    }
    QString vide() const
    {
        auto *l = palette()->findChild<QLabel *>(QStringLiteral("palette_vide"));
        return l && l->isVisible() ? l->text() : QString();
    }
    // The row of that entry lies whole inside the list's view.
    bool enVue(int index) const
    {
        LignePalette *ligne = liste()->ligne(index);
        if (!ligne)
            return false;
        const QRect r(ligne->mapTo(liste()->viewport(), QPoint()), ligne->size());
        return liste()->viewport()->rect().contains(r);
    }
};

} // namespace

class TstPaletteCommandes : public QObject {
    Q_OBJECT

private slots:
    void cadreSelonLaLargeur_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::newRow("étroite") << 600;
        QTest::newRow("large") << 1280;
    }

    // Below 720 the palette fills the window with a close button, without caps nor footer; from
    // 720 a dialog of 640 at most, a fifth of the free height above it, with caps and footer.
    // Widening past 720 keeps the frame of the opening and shows what the width allows.
    void cadreSelonLaLargeur()
    {
        QFETCH(int, largeur);
        BancPalette banc;
        banc.demarrer(QStringLiteral("/"), largeur);
        banc.ouvrir();
        auto *surcouche = SurcoucheModale::de(banc.palette());
        QVERIFY(surcouche);
        QTRY_VERIFY(banc.liste()->ligne(0));
        const QRect carte = surcouche->geometrieCarte();
        const bool large = largeur >= 720;
        if (large) {
            QCOMPARE(carte.width(), 640);
            QVERIFY(carte.height() <= 560);
            QCOMPARE(carte.left(), (banc.vue->width() - 640) / 2);
            QCOMPARE(carte.top(), 24 + (banc.vue->height() - 48 - carte.height()) / 5);
        } else {
            QCOMPARE(carte, banc.vue->rect());
        }
        const auto montre = [&banc](const char *cle) {
            auto *w = banc.palette()->findChild<QWidget *>(QLatin1String(cle));
            return w && w->isVisible();
        };
        QCOMPARE(montre("palette_fermer"), !large);
        QCOMPARE(montre("palette_pied"), large);
        QCOMPARE(banc.liste()->ligne(0)->libelle(), QStringLiteral("Nouveau rendez-vous"));
        QCOMPARE(banc.liste()->ligne(0)->touches(), large ? QStringList({"Ctrl", "N"}) : QStringList());

        if (!large) {
            banc.vue->resize(1000, banc.vue->height());
            QTRY_VERIFY(montre("palette_pied"));
            QCOMPARE(surcouche->geometrieCarte(), banc.vue->rect());
            QVERIFY(!montre("palette_fermer"));
            QCOMPARE(banc.liste()->ligne(0)->touches(), QStringList({"Ctrl", "N"}));
        }

        // Escape closes and runs nothing.
        const QString lieu = banc.location();
        banc.touche(Qt::Key_Escape);
        QTRY_VERIFY(!banc.palette());
        QCOMPARE(banc.location(), lieu);
    }

    // The arrows go round the ends and keep the highlighted row in view; Enter and a click run the
    // entry; Enter without an entry does nothing.
    void clavier()
    {
        BancPalette banc;
        banc.demarrer(QStringLiteral("/"), 1280);
        banc.ouvrir();
        QTRY_COMPARE(banc.libelles().size(), 5 + 13 + 3);
        const int dernier = int(banc.libelles().size()) - 1;
        QCOMPARE(banc.libelles().at(dernier), QStringLiteral("16:00 · Anne Roux"));
        QCOMPARE(banc.palette()->surlignee(), 0);

        banc.touche(Qt::Key_Up);
        QCOMPARE(banc.palette()->surlignee(), dernier);
        QTRY_VERIFY(banc.enVue(dernier));
        QVERIFY(banc.liste()->verticalScrollBar()->value() > 0);
        QVERIFY(banc.liste()->ligne(dernier)->surlignee());
        banc.touche(Qt::Key_Down);
        QCOMPARE(banc.palette()->surlignee(), 0);
        QCOMPARE(banc.liste()->verticalScrollBar()->value(), 0);
        banc.touche(Qt::Key_Down);
        banc.touche(Qt::Key_Down);
        QCOMPARE(banc.palette()->surlignee(), 2);
        // The pointer moving onto a row highlights it.
        QTest::mouseMove(banc.liste()->ligne(4), QPoint(30, 20));
        QTRY_COMPARE(banc.palette()->surlignee(), 4);

        // Typing goes back to the first entry.
        banc.taper(QStringLiteral("a"));
        QCOMPARE(banc.palette()->surlignee(), 0);

        banc.champ()->clear();
        banc.taper(QStringLiteral("zzzz"));
        QTRY_COMPARE(banc.vide(), QStringLiteral("Aucun résultat pour « zzzz »."));
        QTest::qWait(400);
        banc.touche(Qt::Key_Return);
        banc.touche(Qt::Key_Down);
        QVERIFY(banc.palette());
        QCOMPARE(banc.palette()->surlignee(), -1);

        banc.champ()->clear();
        banc.taper(QStringLiteral("  AGENDA "));
        QCOMPARE(banc.libelles(), QStringList({"Agenda"}));
        banc.touche(Qt::Key_Return);
        QTRY_COMPARE(banc.location(), QStringLiteral("/agenda"));
        QTRY_VERIFY(!banc.palette());

        banc.ouvrir();
        QTRY_VERIFY(banc.liste()->ligne(7));
        QCOMPARE(banc.liste()->ligne(7)->libelle(), QStringLiteral("Clients"));
        QTest::mouseClick(banc.liste()->ligne(7), Qt::LeftButton);
        QTRY_COMPARE(banc.location(), QStringLiteral("/clients"));
        QTRY_VERIFY(!banc.palette());
    }

    void tabulation_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<bool>("vente");
        QTest::addColumn<QStringList>("cycle");
        const QStringList seul = {"palette_recherche", "palette_recherche", "palette_recherche"};
        const QStringList deux = {"palette_fermer", "palette_recherche", "palette_fermer"};
        QTest::newRow("dialogue") << 1280 << false << seul;
        QTest::newRow("dialogue, choix du client d'une vente") << 1280 << true << seul;
        QTest::newRow("plein écran") << 600 << false << deux;
        QTest::newRow("plein écran, choix du client d'une vente") << 600 << true << deux;
    }
    // Tab goes round the palette's own controls, its field and, filling the window, "Fermer"; never
    // to the palette itself nor to its list's frame.
    void tabulation()
    {
        QFETCH(int, largeur);
        QFETCH(bool, vente);
        QFETCH(QStringList, cycle);
        BancPalette banc;
        banc.demarrer(QStringLiteral("/"), largeur);
        banc.ouvrir();
        if (vente) {
            banc.taper(QStringLiteral("vendre"));
            banc.touche(Qt::Key_Return);
            QVERIFY(banc.palette()->choixClientPourVente());
        }
        QWidget *carte = SurcoucheModale::de(banc.palette())->carte();
        QCOMPARE(QApplication::focusWidget(), banc.champ());
        QStringList vus;
        for (qsizetype i = 0; i < cycle.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *w = QApplication::focusWidget();
            QVERIFY(w && carte->isAncestorOf(w));
            QVERIFY2(!qobject_cast<QAbstractScrollArea *>(w), w->metaObject()->className());
            vus << w->objectName();
        }
        QCOMPARE(vus, cycle);
    }

    // Clients are asked once per pause in the typing, six at most, after the destinations; a late
    // answer leaves the highlight on the first entry.
    void rechercheDesClients()
    {
        BancPalette banc;
        banc.toujours("GET", cheminClients, 200, reponseListe(clients(1, 8), 1, 2, 9));
        banc.demarrer(QStringLiteral("/"), 1280);
        banc.ouvrir();
        const qsizetype avant = banc.listes().size();
        banc.taper(QStringLiteral("+33 6"));
        QTRY_COMPARE(banc.listes().size(), avant + 1);
        QTest::qWait(400);
        QCOMPARE(banc.listes().size(), avant + 1);
        QCOMPARE(banc.listes().last().parametre(QStringLiteral("recherche")), QStringLiteral("+33 6"));
        QVERIFY(banc.listes().last().requeteBrute.contains("%2B33"));
        QTRY_COMPARE(banc.libelles(),
            QStringList({"Prénom1 Nom1", "Prénom2 Nom2", "Prénom3 Nom3", "Prénom4 Nom4", "Prénom5 Nom5",
                "Prénom6 Nom6"}));
        QCOMPARE(banc.palette()->surlignee(), 0);

        banc.touche(Qt::Key_Down);
        banc.champ()->clear();
        banc.taper(QStringLiteral("nouv"));
        QCOMPARE(banc.palette()->surlignee(), 0);
        // The clients of the new search arrive after the pause.
        QTRY_COMPARE(banc.listes().last().parametre(QStringLiteral("recherche")), QStringLiteral("nouv"));
        QTRY_COMPARE(banc.libelles().size(), 4 + 6);
        QCOMPARE(banc.libelles().mid(0, 4),
            QStringList(
                {"Nouveau rendez-vous", "Nouvelle indisponibilité", "Nouveau client", "Nouvelle campagne"}));
        QCOMPARE(banc.palette()->surlignee(), 0);
        QCOMPARE(banc.palette()->entrees().at(4).groupe, QStringLiteral("Clients"));
    }

    // "Vendre un forfait…" turns the palette into the client choice; the home page opens it so.
    // The no-result line shows while the search runs; a client opens their record, then the sale.
    void venteDUnForfait()
    {
        BancPalette banc;
        banc.demarrer(QStringLiteral("/"), 1280);
        banc.ouvrir();
        banc.taper(QStringLiteral("vendre"));
        QCOMPARE(banc.libelles(), QStringList({"Vendre un forfait…"}));
        banc.touche(Qt::Key_Return);
        QVERIFY(banc.palette()->choixClientPourVente());
        QCOMPARE(banc.champ()->text(), QString());
        QCOMPARE(
            banc.champ()->placeholderText(), QStringLiteral("Pour quel client ? Nom, email ou téléphone"));
        QCOMPARE(banc.vide(), QStringLiteral("Tapez le nom du client."));
        banc.touche(Qt::Key_Escape);
        QTRY_VERIFY(!banc.palette());

        banc.serveur.repondreAvec("GET", cheminClients, [](const ServeurHttpTest::Requete &r) {
            const bool camille = r.parametre(QStringLiteral("recherche")) == QStringLiteral("Camille");
            return ServeurHttpTest::Reponse{
                .corps = reponseListe(camille ? QList<QByteArray>{client(7, QStringLiteral("Camille"),
                                          QStringLiteral("Morel"), "+33612345678")}
                                              : QList<QByteArray>{}),
                .delai = std::chrono::milliseconds(400)};
        });
        QTRY_VERIFY(banc.trouver<QAbstractButton>(QStringLiteral("accueil_vendre_forfait")));
        banc.trouver<QAbstractButton>(QStringLiteral("accueil_vendre_forfait"))->click();
        QTRY_VERIFY(banc.palette());
        QVERIFY(banc.palette()->choixClientPourVente());
        QCOMPARE(banc.vide(), QStringLiteral("Tapez le nom du client."));
        banc.taper(QStringLiteral("Camille"));
        QCOMPARE(banc.vide(), QStringLiteral("Aucun résultat pour « Camille »."));
        QTest::qWait(500);
        QCOMPARE(banc.vide(), QStringLiteral("Aucun résultat pour « Camille »."));
        QTRY_COMPARE(banc.libelles(), QStringList({"Camille Morel"}));
        banc.touche(Qt::Key_Return);
        QTRY_COMPARE(banc.location(), QStringLiteral("/clients/7"));
        QTRY_VERIFY(banc.vue->findChild<VenteFormuleDialog *>());
    }

    // Typing that shrinks the list leaves nothing of its taller outline: the window as it shows
    // (what the screen holds, not a fresh rendering) equals the same window painted again whole,
    // and the window where the palette opened with that text typed at once. The page under it
    // answers all it asks at once, so that nothing else changes.
    void retrecieParLaSaisie_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("regl") << QStringLiteral("regl");
        QTest::newRow("hyd") << QStringLiteral("hyd");
    }
    void retrecieParLaSaisie()
    {
        QFETCH(QString, texte);
        QApplication::setCursorFlashTime(0);
        // What the screen holds, then, unless `montree` is null, the window painted again.
        const auto image = [&texte](bool directement, QImage &montree, QImage *repeinte) {
            BancPalette banc;
            banc.demarrer(QStringLiteral("/clients"), 1280);
            QTRY_VERIFY_WITH_TIMEOUT(banc.trouver(QStringLiteral("clients_vide")), 10000);
            QTest::qWait(50);
            if (directement) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : banc.vue.get(),
                    Qt::Key_K, modificateurs::ctrl);
                banc.champ()->insert(texte);
            } else {
                banc.ouvrir();
                QTRY_COMPARE_WITH_TIMEOUT(banc.libelles().size(), qsizetype(5 + 13 + 3), 10000);
                QTest::qWait(50);
                banc.taper(texte);
            }
            QTRY_VERIFY_WITH_TIMEOUT(banc.libelles().size() < 5, 10000);
            // The clients' search runs after the pause and finds nobody: its request, then a
            // screen that no longer changes.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const auto &requete : banc.listes())
                        for (const auto &[nom, valeur] : requete.parametres)
                            if (valeur == texte)
                                return true;
                    return false;
                }(),
                10000);
            const auto ecran
                = [&banc] { return banc.vue->screen()->grabWindow(banc.vue->winId()).toImage(); };
            QImage avant = ecran();
            for (int n = 0; n < 50; ++n) {
                QTest::qWait(100);
                montree = ecran();
                if (montree == avant)
                    break;
                avant = montree;
            }
            if (repeinte) {
                banc.vue->repaint();
                *repeinte = ecran();
            }
        };
        // The pixels apart: a translucent blend painted in other pieces may round a unit off; a
        // leftover outline differs by far more.
        const auto ecarts = [](const QImage &a, const QImage &b) {
            const QImage x = a.convertToFormat(QImage::Format_RGB32);
            const QImage y = b.convertToFormat(QImage::Format_RGB32);
            if (x.size() != y.size())
                return QStringLiteral("sizes differ");
            qsizetype nombre = 0;
            QPoint premier;
            for (int j = 0; j < x.height(); ++j)
                for (int i = 0; i < x.width(); ++i) {
                    const QRgb p = x.pixel(i, j);
                    const QRgb q = y.pixel(i, j);
                    const int ecart = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
                    if (ecart > 2 && nombre++ == 0)
                        premier = QPoint(i, j);
                }
            return nombre ? QStringLiteral("%1 pixels, the first at %2,%3")
                                .arg(nombre)
                                .arg(premier.x())
                                .arg(premier.y())
                          : QString();
        };
        QImage tapee;
        QImage repeinte;
        QImage ouverte;
        ETAPE(image(false, tapee, &repeinte));
        ETAPE(image(true, ouverte, nullptr));
        QVERIFY(!tapee.isNull());
        QCOMPARE(ecarts(tapee, repeinte), QString());
        QCOMPARE(ecarts(tapee, ouverte), QString());
    }

    // Assistive technologies read the list in the order it shows, each group's header just above
    // its first entry, whatever rows and headers the earlier typing took from their pools.
    void ordreDeLecture()
    {
        BancPalette banc;
        banc.demarrer(QStringLiteral("/"), 1280);
        banc.ouvrir();
        QTRY_COMPARE_WITH_TIMEOUT(banc.libelles().size(), qsizetype(5 + 13 + 3), 3000);
        QWidget *contenu = banc.liste()->findChild<QWidget *>(QStringLiteral("palette_liste_contenu"));
        QVERIFY(contenu);
        for (const QString &texte : {QString(), QStringLiteral("e"), QStringLiteral("ma"), QString(),
                 QStringLiteral("ro"), QStringLiteral("a")}) {
            banc.champ()->clear();
            banc.taper(texte);
            QTest::qWait(20);
            QAccessibleInterface *liste = QAccessible::queryAccessibleInterface(contenu);
            QList<QWidget *> lus;
            for (int i = 0; i < liste->childCount(); ++i)
                if (auto *w = qobject_cast<QWidget *>(liste->child(i)->object()); w && w->isVisible())
                    lus << w;
            QList<QWidget *> montres = lus;
            std::stable_sort(
                montres.begin(), montres.end(), [](QWidget *x, QWidget *y) { return x->y() < y->y(); });
            const auto noms = [](const QList<QWidget *> &widgets) {
                QStringList n;
                for (QWidget *w : widgets)
                    n << QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
                return n;
            };
            QVERIFY2(lus.size() > 1, qPrintable(texte));
            QCOMPARE(noms(lus), noms(montres));
        }
    }

    // The field keeps the keyboard while the arrows move the highlight: to assistive technologies
    // the highlighted entry is the one selected item of the list, each move tells it selected and
    // brings them to it, and typing brings them back to the field. An entry pressed through its
    // action runs. Nothing nameless lies between the field and the list.
    void flechesEntendues()
    {
        BancPalette banc;
        banc.demarrer(QStringLiteral("/"), 1280);
        banc.ouvrir();
        QTRY_COMPARE_WITH_TIMEOUT(banc.libelles().size(), qsizetype(5 + 13 + 3), 3000);
        QWidget *contenu = banc.liste()->findChild<QWidget *>(QStringLiteral("palette_liste_contenu"));
        QAccessibleInterface *liste = arbre::interfaceDe(contenu);
        QCOMPARE(liste->role(), QAccessible::List);
        // The items selected in the list, by name.
        const auto selectionnes = [liste] {
            QStringList noms;
            for (int i = 0; i < liste->childCount(); ++i)
                if (QAccessibleInterface *e = liste->child(i); e->role() == QAccessible::ListItem) {
                    if (!e->state().selectable)
                        return QStringList{QStringLiteral("not selectable: ") + e->text(QAccessible::Name)};
                    if (e->state().selected && !e->state().invisible)
                        noms << e->text(QAccessible::Name);
                }
            return noms;
        };
        QCOMPARE(selectionnes(), QStringList{"Nouveau rendez-vous"});
        for (QAccessibleInterface *i : arbre::montres(banc.palette()))
            QVERIFY2(i->role() != QAccessible::Border && i->role() != QAccessible::Separator,
                qPrintable(QString::number(i->role())));

        arbre::EspionEvenements espion;
        banc.touche(Qt::Key_Down);
        banc.touche(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), banc.champ());
        QCOMPARE(selectionnes(), QStringList{"Nouveau client"});
        LignePalette *client = banc.liste()->ligne(2);
        QVERIFY(client);
        const auto focus = espion.du(QAccessible::Focus);
        QVERIFY(!focus.isEmpty());
        QCOMPARE(focus.last().objet, client);
        QCOMPARE(focus.last().nom, QStringLiteral("Nouveau client"));
        QVERIFY(focus.last().etat.selected);
        const auto selection = espion.du(QAccessible::Selection);
        QVERIFY(!selection.isEmpty() && selection.last().objet == client);
        // Each row that changed said so: the one left first, then the one reached.
        QStringList changes;
        for (const auto &e : espion.du(QAccessible::StateChanged))
            if (e.changes.selected)
                changes << e.nom + (e.etat.selected ? QStringLiteral(" +") : QStringLiteral(" -"));
        QCOMPARE(changes,
            QStringList({"Nouveau rendez-vous -", "Nouvelle indisponibilité +", "Nouvelle indisponibilité -",
                "Nouveau client +"}));

        espion.vider();
        banc.taper(QStringLiteral("c"));
        const auto retour = espion.du(QAccessible::Focus);
        QVERIFY(!retour.isEmpty() && retour.last().objet == banc.champ());
        espion.vider();
        banc.taper(QStringLiteral("l"));
        QVERIFY(espion.du(QAccessible::Focus).isEmpty());

        banc.champ()->clear();
        QTRY_VERIFY(banc.liste()->ligne(7));
        QAccessibleInterface *clients = arbre::interfaceDe(banc.liste()->ligne(7));
        QCOMPARE(clients->text(QAccessible::Name), QStringLiteral("Clients"));
        arbre::presser(clients);
        QTRY_COMPARE(banc.location(), QStringLiteral("/clients"));
        QTRY_VERIFY(!banc.palette());
    }

    // The unavailability panel opens over the opener once the palette has closed.
    void nouvelleIndisponibilite()
    {
        BancPalette banc;
        banc.demarrer(QStringLiteral("/"), 1280);
        banc.ouvrir();
        banc.taper(QStringLiteral("indispo"));
        banc.touche(Qt::Key_Return);
        QTRY_VERIFY(banc.trouver(QStringLiteral("panneau_indisponibilite_cadre")));
        QVERIFY(!banc.palette());
        QCOMPARE(banc.location(), QStringLiteral("/"));
    }
};

QTEST_MAIN(TstPaletteCommandes)
#include "tst_palette_commandes.moc"
