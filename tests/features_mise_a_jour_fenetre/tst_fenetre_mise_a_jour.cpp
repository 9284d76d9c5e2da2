// The update window: its texts, the download with its progress, the hand-over to the installer and
// what each failure shows.

#include "faux_mise_a_jour.h"
#include "support/banc_application.h"

#include "core/animation.h"
#include "core/api/api_exception.h"
#include "core/theme.h"
#include "core/ui/surcouche_modale.h"
#include "features/mise_a_jour/domain/erreur_systeme_fichiers.h"
#include "features/mise_a_jour/presentation/fenetre_mise_a_jour.h"

#include "toolkit/async/launch.h"
#include "toolkit/channels/channel_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The tests lean on these values: build 42 shows up in the expected file name belvane-42.zip, and
// the size and address are compared with what the fake repository recorded.
MiseAJour offre(int build = 42, QString notes = {}, bool obligatoire = false)
{
    MiseAJour m;
    m.version = QStringLiteral("3.1.0");
    m.build = build;
    m.notes = std::move(notes);
    m.obligatoire = obligatoire;
    m.taille = 5000;
    m.url = QStringLiteral("https://maj.belvane.test/belvane.zip");
    return m;
}

// Opens the window over a bare host widget, with both fakes in place of the real services. Members
// are destroyed in reverse order, so the host and the widgets under it go before the container
// they were opened with.
struct Fenetre {
    banc::Banc banc;
    std::shared_ptr<FauxDepot> depot = std::make_shared<FauxDepot>();
    std::shared_ptr<FauxInstallateur> installateur = std::make_shared<FauxInstallateur>();
    std::unique_ptr<QWidget> contexte = std::make_unique<QWidget>();
    // Turns true only when ouvrir() completes, so false means the window is still being awaited.
    bool fermee = false;

    explicit Fenetre(MiseAJour m = offre(), QSize taille = {900, 700})
    {
        // Both overrides come before ouvrir(). The fixture keeps its own pointers to the fakes, so
        // a test can still change their answers once the window is up.
        banc.conteneur->overrideWithValue(miseAJourRepositoryProvider, std::shared_ptr<MiseAJourRepository>(depot));
        banc.conteneur->overrideWithValue(installateurProvider, std::shared_ptr<Installateur>(installateur));
        contexte->resize(taille);
        contexte->show();
        if (!QTest::qWaitForWindowExposed(contexte.get()))
            qWarning("window not exposed");
        toolkit::launch([this, m]() -> QCoro::Task<> {
            QWidget *surface = contexte.get();
            co_await FenetreMiseAJour::ouvrir(*banc.conteneur, surface, m);
            fermee = true;
        });
    }

    FenetreMiseAJour *fenetre() const { return contexte->findChild<FenetreMiseAJour *>(); }
    // Searches the whole tree under the host by object name and type; null when there is no such
    // widget or it has another class.
    template <class W = QWidget> W *trouver(const QString &cle) const { return contexte->findChild<W *>(cle); }
    // A missing widget counts as hidden, and so does one whose parent is hidden.
    bool visible(const QString &cle) const
    {
        QWidget *w = trouver(cle);
        return w && w->isVisible();
    }
    // Gives an empty string for a label that is missing, hidden or blank, so comparing with
    // QString() means "nothing is shown" without saying which.
    QString texte(const QString &cle) const
    {
        auto *l = trouver<QLabel>(cle);
        return l && l->isVisible() ? l->text() : QString();
    }
    void presser(const QString &cle) { QTest::mouseClick(trouver<QAbstractButton>(cle), Qt::LeftButton); }
    // A mandatory offer has no "Plus tard" button, so its absence counts as active; the install
    // button must exist. One disabled button is enough for false.
    bool boutonsActifs() const
    {
        auto *plusTard = trouver<QAbstractButton>(QStringLiteral("mise_a_jour_plus_tard"));
        return trouver<QAbstractButton>(QStringLiteral("mise_a_jour_installer"))->isEnabled()
            && (!plusTard || plusTard->isEnabled());
    }
    // Runs the event loop for up to three seconds and gives false on timeout, so callers wrap it
    // in QVERIFY.
    bool attendreStatut() const
    {
        return QTest::qWaitFor([this] { return visible(QStringLiteral("mise_a_jour_statut")); }, 3000);
    }
};

} // namespace

// Tests that need a window build their own Fenetre for each data row, so recorded calls and hooks
// never carry over from one to the next.
class TstFenetreMiseAJour : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Animation::setDesactivees(true); }

    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties. The first tells the
    // rounding rules apart: half to even would give 12, whereas 13 is expected; 37.5 gives 38
    // under both.
    void texteProgression_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("texte");
        QTest::newRow("début") << 0.0 << QStringLiteral("Téléchargement… 0 %");
        QTest::newRow("moitié d'unité") << 0.125 << QStringLiteral("Téléchargement… 13 %");
        QTest::newRow("moitié d'unité bis") << 0.375 << QStringLiteral("Téléchargement… 38 %");
        QTest::newRow("fin") << 1.0 << QStringLiteral("Téléchargement… 100 %");
    }
    void texteProgression()
    {
        QFETCH(double, fraction);
        QFETCH(QString, texte);
        QCOMPARE(FenetreMiseAJour::texteProgression(fraction), texte);
    }

    // The first row expects outer blanks to be trimmed from the notes; the second, notes made only
    // of blanks, must behave like no notes at all.
    void contenu_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("obligatoire");
        QTest::addColumn<QString>("nouveautes");
        QTest::newRow("notes") << QStringLiteral("\n  Agenda plus rapide. \n") << false
                               << QStringLiteral("Agenda plus rapide.");
        QTest::newRow("notes blanches") << QStringLiteral(" \n\t ") << false << QString();
        QTest::newRow("obligatoire sans notes") << QString() << true << QString();
    }
    void contenu()
    {
        QFETCH(QString, notes);
        QFETCH(bool, obligatoire);
        QFETCH(QString, nouveautes);
        Fenetre f(offre(42, notes, obligatoire));
        QTRY_VERIFY(f.fenetre());
        QCOMPARE(f.texte(QStringLiteral("mise_a_jour_version")),
            QStringLiteral("La version 3.1.0 de Belvane est disponible."));
        QCOMPARE(f.texte(QStringLiteral("mise_a_jour_obligatoire")),
            obligatoire ? QStringLiteral("Cette mise à jour est nécessaire pour continuer à utiliser l\u2019app.")
                        : QString());
        // The heading goes with the text: it shows only when something is left after trimming.
        QCOMPARE(f.visible(QStringLiteral("mise_a_jour_nouveautes")), !nouveautes.isEmpty());
        QCOMPARE(f.texte(QStringLiteral("mise_a_jour_notes")), nouveautes);
        QCOMPARE(f.visible(QStringLiteral("mise_a_jour_plus_tard")), !obligatoire);
        QVERIFY(!f.visible(QStringLiteral("mise_a_jour_progression")));
        QVERIFY(!f.visible(QStringLiteral("mise_a_jour_statut")));
        QVERIFY(f.boutonsActifs());
    }

    // On a short window the texts scroll above the buttons: a mandatory offer's only way on stays
    // whole and within reach, and the end of the notes can be scrolled to.
    void fenetreCourte()
    {
        QStringList lignes;
        for (int i = 1; i <= 12; ++i)
            lignes.append(QStringLiteral("• Amélioration numéro %1 de cette version.").arg(i));
        Fenetre f(offre(42, lignes.join(QLatin1Char('\n')), true), QSize(600, 330));
        QTRY_VERIFY(f.fenetre());
        SurcoucheModale *surcouche = SurcoucheModale::de(f.fenetre());
        // Retried, since the card may take its final place only after the layout has run.
        QTRY_VERIFY(f.contexte->rect().contains(surcouche->geometrieCarte()));
        auto *installer = f.trouver<QAbstractButton>(QStringLiteral("mise_a_jour_installer"));
        // A layout short of room would squeeze the button below its size hint.
        QCOMPARE(installer->height(), installer->sizeHint().height());
        const QRect place(installer->mapTo(f.contexte.get(), QPoint()), installer->size());
        QVERIFY(surcouche->geometrieCarte().contains(place));
        auto *titre = f.trouver<QLabel>(QStringLiteral("mise_a_jour_titre"));
        // A wrapped title needs more height as it gets narrower; less than this would cut off its
        // last line.
        QVERIFY(titre->height() >= titre->heightForWidth(titre->width()));

        auto *zone = f.trouver<QScrollArea>(QStringLiteral("mise_a_jour_contenu"));
        QVERIFY(zone);
        // A maximum above zero means the content is taller than the viewport, without which the
        // scrolling below would prove nothing.
        QVERIFY(zone->verticalScrollBar()->maximum() > 0);
        auto *notes = f.trouver<QLabel>(QStringLiteral("mise_a_jour_notes"));
        // The last line of the notes shows.
        const auto notesEnVue = [&] {
            // Tests only the bottom left corner, since the label as a whole may be taller than the
            // viewport.
            const QRect r(notes->mapTo(zone->viewport(), QPoint()), notes->size());
            return zone->viewport()->rect().contains(QPoint(r.left(), r.bottom()));
        };
        QVERIFY(!notesEnVue());
        // Each pass turns the wheel one notch down (-120). The limit of 20 ends the loop if
        // nothing scrolls, and the check after it then fails.
        for (int i = 0; i < 20 && !notesEnVue(); ++i) {
            const QPointF centre = zone->viewport()->rect().center();
            QWheelEvent roulette(centre, zone->viewport()->mapToGlobal(centre), {}, {0, -120}, Qt::NoButton,
                {}, Qt::NoScrollPhase, false);
            // Delivered synchronously, so the event can live on the stack and the next
            // notesEnVue() sees the new position.
            QApplication::sendEvent(zone->viewport(), &roulette);
        }
        QVERIFY(notesEnVue());
        f.presser(QStringLiteral("mise_a_jour_installer"));
        QTRY_COMPARE(f.depot->telechargements.size(), size_t(1));
    }

    // The download shows its progress and locks the window; the file goes to the installer, and
    // after a refusal a new attempt hands over the same file without downloading it again.
    void telechargementPuisInstallation()
    {
        Fenetre f;
        QTRY_VERIFY(f.fenetre());
        // Set after opening but before the click, because the fake reads them when the download
        // starts. The shut gate freezes the window at 0.125, shown as 13 %.
        f.depot->progressions = {0.125};
        f.depot->porteTelechargement.fermee = true;
        f.installateur->echec = [] {
            throw ErreurSystemeFichiers(QStringLiteral("Belvane ne peut pas se remplacer dans ce dossier"),
                QStringLiteral("/Applications"));
        };
        f.presser(QStringLiteral("mise_a_jour_installer"));

        QTRY_COMPARE(f.texte(QStringLiteral("mise_a_jour_texte_progression")), QStringLiteral("Téléchargement… 13 %"));
        QVERIFY(f.visible(QStringLiteral("mise_a_jour_progression")));
        QVERIFY(!f.boutonsActifs());
        SurcoucheModale *surcouche = SurcoucheModale::de(f.fenetre());
        QTest::keyClick(surcouche, Qt::Key_Escape);
        // Leaves time for a wrongly accepted Escape to close the window before fermee is read.
        QTest::qWait(30);
        QVERIFY(!f.fermee);
        QCOMPARE(f.depot->telechargements.size(), size_t(1));
        // Installer's download folder plus the build number of the offer, here 42.
        const QString attendu = f.installateur->dossier.path() + QStringLiteral("/belvane-42.zip");
        QCOMPARE(f.depot->telechargements[0].destination, attendu);
        QCOMPARE(f.depot->telechargements[0].url, QStringLiteral("https://maj.belvane.test/belvane.zip"));
        QCOMPARE(f.depot->telechargements[0].taille, qint64(5000));

        // The download now ends without error, so the installer is called and its refusal is what
        // appears.
        f.depot->porteTelechargement.ouvrir();
        QVERIFY(f.attendreStatut());
        QCOMPARE(f.installateur->installations, std::vector<QString>{attendu});
        // The exception's text has no final full stop; the window is expected to add it and to
        // show the path separately as the detail.
        QCOMPARE(f.texte(QStringLiteral("mise_a_jour_statut")),
            QStringLiteral("Belvane ne peut pas se remplacer dans ce dossier."));
        QCOMPARE(f.texte(QStringLiteral("mise_a_jour_detail")), QStringLiteral("/Applications"));
        QVERIFY(!f.visible(QStringLiteral("mise_a_jour_progression")));
        QVERIFY(f.boutonsActifs());

        // The installer now hands over: the window asks to confirm there.
        f.installateur->echec = {};
        f.presser(QStringLiteral("mise_a_jour_installer"));
        QTRY_COMPARE(f.texte(QStringLiteral("mise_a_jour_statut")), FenetreMiseAJour::messageConfirmation());
        // Still one download but two hand-overs of the same path. The fake writes no file, so the
        // reuse cannot come from finding one on disk.
        QCOMPARE(f.depot->telechargements.size(), size_t(1));
        QCOMPARE(f.installateur->installations, (std::vector<QString>{attendu, attendu}));
        // The path left by the first refusal must not linger beside the new message.
        QVERIFY(f.texte(QStringLiteral("mise_a_jour_detail")).isEmpty());
        QVERIFY(f.boutonsActifs());
    }

    // auTelechargement picks the stage that throws. A file system error supplies its own status
    // line, while the other kinds show the generic message and put their text in the detail.
    void echecs_data()
    {
        QTest::addColumn<bool>("auTelechargement");
        QTest::addColumn<std::function<void()>>("echec");
        QTest::addColumn<QString>("statut");
        QTest::addColumn<QString>("detail");
        const QString generique = FenetreMiseAJour::messageEchec();
        // The lambda is wrapped explicitly because a row's value must have exactly the type
        // declared for its column.
        QTest::newRow("réseau au téléchargement")
            << true << std::function<void()>([] { throw ApiException(QStringLiteral("Délai dépassé.")); })
            << generique << QStringLiteral("Délai dépassé.");
        // Code and message are joined in the detail, as "no_answer : Sans réponse".
        QTest::newRow("canal de la plateforme")
            << false
            << std::function<void()>([] { throw toolkit::ChannelError(QStringLiteral("no_answer"), QStringLiteral("Sans réponse")); })
            << generique << QStringLiteral("no_answer : Sans réponse");
        // Without a path the detail stays empty.
        QTest::newRow("système de fichiers sans chemin")
            << false
            << std::function<void()>([] { throw ErreurSystemeFichiers(QStringLiteral("Archive illisible")); })
            << QStringLiteral("Archive illisible.") << QString();
        QTest::newRow("autre erreur")
            << false << std::function<void()>([] { throw std::runtime_error("sh: introuvable"); })
            << generique << QStringLiteral("sh: introuvable");
    }
    // Each failure shows its message in the error colour and its detail; "Mettre à jour" then
    // downloads again only when the download had failed.
    void echecs()
    {
        QFETCH(bool, auTelechargement);
        QFETCH(std::function<void()>, echec);
        QFETCH(QString, statut);
        QFETCH(QString, detail);
        Fenetre f;
        QTRY_VERIFY(f.fenetre());
        (auTelechargement ? f.depot->echecTelechargement : f.installateur->echec) = echec;
        f.presser(QStringLiteral("mise_a_jour_installer"));
        QVERIFY(f.attendreStatut());
        QCOMPARE(f.texte(QStringLiteral("mise_a_jour_statut")), statut);
        QCOMPARE(f.texte(QStringLiteral("mise_a_jour_detail")), detail);
        // The expected colour is looked up for the same label, so the check follows the theme in
        // force.
        QCOMPARE(f.trouver<QLabel>(QStringLiteral("mise_a_jour_statut"))->palette().color(QPalette::WindowText),
            couleurs(f.trouver<QLabel>(QStringLiteral("mise_a_jour_statut"))).erreur);
        QVERIFY(f.boutonsActifs());
        // A failed download must never reach the installer; a failed installation has reached it
        // once.
        QCOMPARE(f.installateur->installations.size(), auTelechargement ? size_t(0) : size_t(1));

        // Clears both hooks, whichever the row used, so the second attempt succeeds.
        f.depot->echecTelechargement = {};
        f.installateur->echec = {};
        f.presser(QStringLiteral("mise_a_jour_installer"));
        QTRY_COMPARE(f.texte(QStringLiteral("mise_a_jour_statut")), FenetreMiseAJour::messageConfirmation());
        // After a failed download the retry makes two; after a failed installation the first file
        // serves again and the count stays at one.
        QCOMPARE(f.depot->telechargements.size(), auTelechargement ? size_t(2) : size_t(1));
    }
};

// Generates main() with the application object that widgets need. The moc output is included below
// it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstFenetreMiseAJour)
#include "tst_fenetre_mise_a_jour.moc"
