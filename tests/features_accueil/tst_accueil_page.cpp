#include "core/animation.h"
#include "core/ui/libelle.h"
#include "features/accueil/presentation/accueil_page.h"
#include "features/rendez_vous/presentation/pastille_statut.h"
#include "support/banc_application.h"

#include <QKeyEvent>
#include <QVBoxLayout>

using banc::Banc;

namespace {

const QDate kJour(2024, 5, 3); // the bench's clock: 10:30 that day

QByteArray instant(QTime heure)
{
    return QDateTime(kJour, heure).toUTC().toString(Qt::ISODate).toUtf8();
}

// One appointment of the day as the back end sends it.
QByteArray rdv(int id, QTime debut, QTime fin, const char *statut, qint64 reste, const char *telephone = nullptr)
{
    return QByteArray(R"({"id": )") + QByteArray::number(id) + R"(, "debut": ")" + instant(debut) + R"(", "fin": ")"
        + instant(fin) + R"(", "statut": ")" + statut + R"(", "statut_libelle": ")" + statut
        + R"(", "client": {"id": 1, "prenom": "Camille", "nom": "Morel")"
        + (telephone ? QByteArray(R"(, "telephone": ")") + telephone + "\"" : QByteArray())
        + R"(}, "prestation": {"id": 2, "nom": "Soin visage"}, "praticien": {"id": 3, "prenom": "Léa", "nom": "R"},)"
        + R"( "prix_base": 5000, "remise_pourcentage": 0, "prix_final": 5000, "montant_encaisse": 0, "reste_a_payer": )"
        + QByteArray::number(reste) + "}";
}

QByteArray liste(const QList<QByteArray> &elements)
{
    return "{\"data\": [" + elements.join(", ") + "]}";
}

// The page alone in a window of that width, over the scripted server.
struct Accueil {
    explicit Accueil(Role role)
        : banc(banc::connecte(role))
    {
        banc.serveur.repondre("GET", "/api/v1/indisponibilites", 200, liste({}));
        banc.serveur.repondre("GET", "/api/v1/chiffre-affaires", 404, {});
        banc.serveur.repondre("GET", "/api/v1/sms", 404, {});
        banc.serveur.repondre("GET", "/api/v1/calcom", 404, {});
        banc.serveur.repondre("GET", "/api/v1/messages", 200, liste({}));
    }

    AccueilPage *ouvrir(int largeur = 1300)
    {
        fenetre = std::make_unique<QWidget>();
        auto *disposition = new QVBoxLayout(fenetre.get());
        disposition->setContentsMargins(0, 0, 0, 0);
        page = new AccueilPage(*banc.conteneur);
        disposition->addWidget(page);
        fenetre->resize(largeur, 900);
        fenetre->show();
        static_cast<void>(QTest::qWaitForWindowExposed(fenetre.get()));
        return page;
    }

    template <class W = QWidget> W *trouver(const QString &cle) const
    {
        return fenetre->findChild<W *>(cle);
    }
    QString texte(const QString &cle) const
    {
        auto *l = trouver<QLabel>(cle);
        return l ? l->text() : QString();
    }
    bool attendre(const QString &cle) const
    {
        return QTest::qWaitFor([&] { return trouver(cle) != nullptr; }, 3000);
    }
    // The keys of the timeline's rows and marker, top to bottom.
    QStringList frise() const
    {
        QList<QWidget *> lignes;
        for (QWidget *w : fenetre->findChildren<QWidget *>())
            if (w->objectName().startsWith(QLatin1String("accueil_rdv_")) && w->objectName().back().isDigit())
                lignes << w;
            else if (w->objectName() == QLatin1String("accueil_maintenant"))
                lignes << w;
        std::sort(lignes.begin(), lignes.end(),
            [](QWidget *a, QWidget *b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        QStringList cles;
        for (QWidget *w : lignes)
            cles << w->objectName();
        return cles;
    }

    Banc banc;
    std::unique_ptr<QWidget> fenetre;
    AccueilPage *page = nullptr;
};

} // namespace

class TstAccueilPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Animation::setDesactivees(true); }
    // A narrow window stays as narrow as it is: the page never asks for more width than it has.
    void fenetreEtroite()
    {
        Accueil a(Role::admin);
        a.ouvrir(420);
        QTRY_VERIFY(a.trouver(QStringLiteral("accueil_colonnes")));
        QCoreApplication::processEvents();
        QCOMPARE(a.fenetre->width(), 420);
        QVERIFY(a.page->minimumSizeHint().width() <= 420);
    }

    // Seen at 10:30: a done appointment owing money, a cancelled one, one under way, one to come.
    void journee()
    {
        Accueil a(Role::praticien);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200,
            liste({rdv(4, QTime(14, 0), QTime(15, 0), "reserve", 0), rdv(1, QTime(9, 0), QTime(10, 0), "effectue", 3000),
                rdv(2, QTime(9, 30), QTime(10, 0), "annule", 5000),
                rdv(3, QTime(10, 0), QTime(11, 0), "reserve", 0, "0612345678")}));
        a.ouvrir();
        QVERIFY(a.attendre(QStringLiteral("accueil_rdv_4")));
        QCOMPARE(a.texte(QStringLiteral("accueil_resume")), QStringLiteral("3 rendez-vous aujourd'hui · 1 à encaisser"));
        QCOMPARE(a.texte(QStringLiteral("accueil_bonjour")), QStringLiteral("Bonjour Inès"));
        QCOMPARE(a.frise(),
            QStringList({"accueil_rdv_1", "accueil_rdv_2", "accueil_rdv_3", "accueil_maintenant", "accueil_rdv_4"}));
        // The one under way is next; the call button shows since the client has a number.
        QCOMPARE(a.texte(QStringLiteral("accueil_a_suivre_echeance")), QStringLiteral("À SUIVRE · EN COURS"));
        QVERIFY(a.trouver(QStringLiteral("accueil_a_suivre_appeler")));
        // The cancelled row is struck through and shows its status, not an amount to cash.
        QWidget *annule = a.trouver(QStringLiteral("accueil_rdv_2"));
        QVERIFY(annule->findChild<QWidget *>(QStringLiteral("accueil_rdv_nom"))->font().strikeOut());
        QVERIFY(annule->findChild<PastilleStatut *>());
        auto *encaisser = a.trouver(QStringLiteral("accueil_rdv_1"))->findChild<Pastille *>();
        QVERIFY(encaisser->libelle().startsWith(QStringLiteral("À encaisser ")));
        // A practitioner sees no alert nor revenue, and no campaign action.
        QVERIFY(!a.trouver(QStringLiteral("accueil_chiffre_affaires")));
        QVERIFY(a.trouver(QStringLiteral("accueil_nouveau_rdv")));
        QVERIFY(!a.trouver(QStringLiteral("accueil_campagnes")));
    }

    // A failed reload keeps the timeline; a failure without a value says so.
    void echecs()
    {
        Accueil a(Role::admin);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 404, R"({"message": "Introuvable"})");
        a.ouvrir();
        QVERIFY(QTest::qWaitFor([&] {
            return a.texte(QStringLiteral("accueil_journee_message"))
                == QStringLiteral("Impossible de charger l'agenda du jour.");
        }, 5000));
        QCOMPARE(a.texte(QStringLiteral("accueil_resume")), QStringLiteral("Aucun rendez-vous aujourd'hui"));

        Accueil b(Role::admin);
        b.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste({rdv(7, QTime(11, 0), QTime(12, 0), "reserve", 0)}));
        b.ouvrir();
        QVERIFY(b.attendre(QStringLiteral("accueil_rdv_7")));
        b.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 404, R"({"message": "Introuvable"})");
        const qsizetype avant = b.banc.serveur.requetes("GET", "/api/v1/rendez-vous").size();
        b.page->rafraichir();
        QVERIFY(QTest::qWaitFor([&] { return b.banc.serveur.requetes("GET", "/api/v1/rendez-vous").size() > avant; }, 3000));
        QTest::qWait(100);
        QVERIFY(b.trouver(QStringLiteral("accueil_rdv_7")));
        QVERIFY(b.trouver(QStringLiteral("accueil_a_suivre")));
        QVERIFY(!b.trouver(QStringLiteral("accueil_journee_message")));
    }

    // F5 asks the day's agenda, unavailabilities and revenue again, nothing of the alerts.
    void rafraichir()
    {
        Accueil a(Role::admin);
        a.banc.serveur.repondre("GET", "/api/v1/rendez-vous", 200, liste({}));
        a.ouvrir();
        QVERIFY(QTest::qWaitFor([&] { return a.texte(QStringLiteral("accueil_journee_message")).startsWith("Aucun"); }));
        QTest::qWait(100);
        QMap<QString, qsizetype> avant;
        const QStringList chemins{"/api/v1/rendez-vous", "/api/v1/indisponibilites", "/api/v1/chiffre-affaires", "/api/v1/sms",
            "/api/v1/calcom", "/api/v1/messages"};
        for (const QString &c : chemins)
            avant[c] = a.banc.serveur.requetes("GET", c).size();
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        a.trouver(QStringLiteral("accueil_defilement"))->setFocus();
        QApplication::sendEvent(a.trouver(QStringLiteral("accueil_defilement")), &f5);
        QVERIFY(QTest::qWaitFor([&] { return a.banc.serveur.requetes("GET", "/api/v1/chiffre-affaires").size() > avant["/api/v1/chiffre-affaires"]; }));
        QTest::qWait(100);
        for (const QString &c : QStringList{"/api/v1/rendez-vous", "/api/v1/indisponibilites"})
            QVERIFY2(a.banc.serveur.requetes("GET", c).size() > avant[c], qPrintable(c));
        for (const QString &c : QStringList{"/api/v1/sms", "/api/v1/calcom", "/api/v1/messages"})
            QVERIFY2(a.banc.serveur.requetes("GET", c).size() == avant[c], qPrintable(c));
    }
};

QTEST_MAIN(TstAccueilPage)
#include "tst_accueil_page.moc"
