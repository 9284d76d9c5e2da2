// The scaffolds that screens are built on: the asynchronous view of a provider (loading, data, the
// data kept while reloading, the error with its retry, the last value kept on error when asked, F5,
// nothing after the view is gone), the view of several providers (loading until all have answered,
// the error of any, a retry that reads again only what failed) and the form (its checks, one submission at a
// time, the four ways of showing a 422, the other failures, the error brought into view, and the
// keyboard taken to the first field in error, which its message describes).

#include "core/api/api_exception.h"
#include "core/theme.h"
#include "core/ui/accessibilite.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/formulaire.h"
#include "core/ui/libelle.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/bandeau_message.h"

#include "toolkit/providers/provider_disposed.h"
#include "toolkit/providers/providers.h"

#include <QAccessible>
#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

// Lets the enumeration be the type of a column, in the rows of refus422 and erreurAmeneeALEcran.
// It stands outside the anonymous namespace because the macro has to be used at global scope.
Q_DECLARE_METATYPE(Formulaire::Refus422)

namespace {

// The answers of the provider under test, given by the test one build at a time.
class Source : public QObject {
    Q_OBJECT
public:
    // The providers are constants whose functions capture nothing, so they find the test's source
    // through these pointers. A bench sets them before creating its view and clears them when it
    // goes. A second bench takes the pointer over, so the first must not be reloaded after that.
    static inline Source *courante = nullptr;
    static inline Source *autre = nullptr;
    // Number of builds started. Tests wait for it to rise before answering, because an answer sent
    // before the build is listening is lost.
    int appels = 0;
    int valeur = 0;
    // When set, the build under way throws it instead of returning the value.
    std::exception_ptr erreur;

    // The value is stored before the signal, because the build reads it from here when it resumes.
    // The old error is cleared, or the build would throw it again.
    void repondre(int v)
    {
        valeur = v;
        erreur = nullptr;
        emit reponse();
    }
    // Takes the same path as an answer: the build resumes, finds the error and throws it.
    void echouer(std::exception_ptr e)
    {
        erreur = std::move(e);
        emit reponse();
    }

signals:
    void reponse();
};

// Each build counts itself, then stays suspended until the test answers, so the provider remains
// loading for as long as the test wants.
const auto nombreProvider = toolkit::AsyncProvider<int>([](toolkit::Ref &) -> QCoro::Task<int> {
    // Copied before the wait: the build goes on using its own source even if the pointer changes
    // meanwhile.
    Source *source = Source::courante;
    ++source->appels;
    co_await qCoro(source, &Source::reponse);
    if (source->erreur)
        std::rethrow_exception(source->erreur);
    co_return source->valeur;
});

// A second provider, answered by its own source, for the view of several.
const auto autreNombreProvider = toolkit::AsyncProvider<int>([](toolkit::Ref &) -> QCoro::Task<int> {
    Source *source = Source::autre;
    ++source->appels;
    co_await qCoro(source, &Source::reponse);
    if (source->erreur)
        std::rethrow_exception(source->erreur);
    co_return source->valeur;
});

// The screen's own sentence, expected whenever the failure brings no message from the server.
const QString kMessageEcran = QStringLiteral("Impossible de charger les nombres.");

// Makes an error from a short name, so that data rows can hold plain strings. "api" carries a
// message from the server, "fin" is the refusal of an ending session, and any other name gives an
// ordinary exception.
std::exception_ptr erreurNommee(const QString &nom)
{
    if (nom == QLatin1String("api"))
        return std::make_exception_ptr(ApiException(QStringLiteral("Serveur en panne."), 500));
    // What the session's client answers once the session is ending: nothing left.
    if (nom == QLatin1String("fin"))
        return std::make_exception_ptr(toolkit::ProviderDisposed("session ended: nothing was sent"));
    // This text is meant for no reader: the tests expect the screen's or the form's general
    // message in its place.
    return std::make_exception_ptr(std::runtime_error("réponse illisible"));
}

// A view of nombreProvider in a shown window; the content is a label of the value, kept (and
// updated) from one value to the next.
struct BancVue {
    // Declared first and so destroyed last, after the container and the window that depend on it.
    Source source;
    // No automatic retries: a failure shows after one build, and the source's count rises only
    // when the test causes a reload.
    toolkit::ProviderContainer conteneur{{.retry = {.maxRetries = 0}}};
    Theme theme{Luminosite::claire};
    QWidget fenetre;
    // Turns null if the view is deleted by a test, which makes the destructor's own delete
    // harmless.
    QPointer<VueAsynchrone<toolkit::AsyncProvider<int>>> vue;
    int constructions = 0;
    // The widget handed to the content function at each call, null the first time, to check that
    // the old content is offered again.
    QList<QWidget *> precedents;

    explicit BancVue(VueAsynchroneBase::Options options = {})
    {
        // Has to come before the view: starting the provider runs its function, which reads this
        // pointer.
        Source::courante = &source;
        theme.installer(&fenetre);
        // The options are a copy, so the bench sets its message whatever the test passed.
        options.messageErreur = kMessageEcran;
        auto *disposition = new QVBoxLayout(&fenetre);
        vue = new VueAsynchrone<toolkit::AsyncProvider<int>>(
            conteneur, nombreProvider,
            [this](const int &valeur, QWidget *precedent) -> QWidget * {
                ++constructions;
                precedents.append(precedent);
                // The cast holds because this function only ever returns labels. Reusing the old
                // one lets the tests check that the content widget stays the same.
                auto *libelle = precedent ? static_cast<QLabel *>(precedent) : new QLabel;
                libelle->setObjectName(QStringLiteral("nombre"));
                libelle->setText(QString::number(valeur));
                return libelle;
            },
            options);
        disposition->addWidget(vue);
        fenetre.resize(400, 300);
        fenetre.show();
        fenetre.activateWindow();
        // Waits for the window to be active, not only exposed, because one test sends it a key.
        if (!QTest::qWaitForWindowActive(&fenetre))
            qWarning("window not active");
    }
    ~BancVue()
    {
        // The view goes while the container, the source and the pointer are all still in place;
        // only then is the pointer cleared.
        delete vue.data();
        Source::courante = nullptr;
    }

    // The answer to the build under way, once the provider has it (the signal resumes the build
    // on a later turn of the loop).
    void repondre(int valeur)
    {
        source.repondre(valeur);
        attendreLaReponse();
    }
    void echouer(std::exception_ptr erreur)
    {
        source.echouer(std::move(erreur));
        attendreLaReponse();
    }
    void attendreLaReponse()
    {
        // Runs the event loop until the container no longer reports loading. Without it, the tests
        // would look at the view before the answer had reached it.
        if (!QTest::qWaitFor([this] { return !conteneur.read(nombreProvider).isLoading(); }))
            qWarning("no answer");
    }

    // What the view shows: the number, "chargement" or the error's text.
    QString montre() const
    {
        // Compares two things at once: the state the view announces and the widget really visible.
        // If they disagree the result is "?", which no test expects.
        switch (vue->affichage()) {
        case VueAsynchroneBase::Affichage::chargement: {
            auto *w = vue->findChild<QWidget *>(QStringLiteral("vue_asynchrone_chargement"));
            return w && w->isVisible() ? QStringLiteral("chargement") : QStringLiteral("?");
        }
        case VueAsynchroneBase::Affichage::erreur: {
            auto *texte = vue->findChild<QLabel *>(QStringLiteral("message_erreur_texte"));
            return texte && texte->isVisible() ? texte->text() : QStringLiteral("?");
        }
        case VueAsynchroneBase::Affichage::donnees: {
            auto *nombre = qobject_cast<QLabel *>(vue->contenu());
            return nombre && nombre->isVisible() ? nombre->text() : QStringLiteral("?");
        }
        }
        return {};
    }
};

// A view of nombreProvider and autreNombreProvider together; the content shows their sum.
struct BancVueMultiple {
    // Both sources come first in the struct, so they outlive the container whose builds wait on
    // them.
    Source premiere;
    Source seconde;
    toolkit::ProviderContainer conteneur{{.retry = {.maxRetries = 0}}};
    Theme theme{Luminosite::claire};
    QWidget fenetre;
    QPointer<VueAsynchroneMultiple> vue;
    int constructions = 0;

    BancVueMultiple()
    {
        // Both pointers are set before the view follows the providers, as their functions read
        // them when they start.
        Source::courante = &premiere;
        Source::autre = &seconde;
        theme.installer(&fenetre);
        vue = new VueAsynchroneMultiple(conteneur, {.messageErreur = kMessageEcran});
        (new QVBoxLayout(&fenetre))->addWidget(vue);
        // Kept as references, not copies: the content function reads a and b again at each call
        // and must find their latest state. They refer to what the view holds, so they are valid
        // only as long as the view.
        const auto &a = vue->suivre(nombreProvider);
        const auto &b = vue->suivre(autreNombreProvider);
        // Comes after the two calls to suivre(), so that the view knows all its sources when it
        // starts.
        vue->demarrer([this, &a, &b](QWidget *precedent) -> QWidget * {
            ++constructions;
            auto *libelle = precedent ? static_cast<QLabel *>(precedent) : new QLabel;
            // Reads both values without a check: the view calls this function only when every
            // source has one.
            libelle->setText(QString::number(a.value() + b.value()));
            return libelle;
        });
        fenetre.resize(300, 200);
        fenetre.show();
        if (!QTest::qWaitForWindowExposed(&fenetre))
            qWarning("window not exposed");
    }
    ~BancVueMultiple()
    {
        delete vue.data();
        Source::courante = Source::autre = nullptr;
    }

    // Answers (or fails) the build under way of one source, and waits until its provider has it.
    void repondre(Source &source, int valeur)
    {
        source.repondre(valeur);
        attendre(source);
    }
    void echouer(Source &source, std::exception_ptr erreur)
    {
        source.echouer(std::move(erreur));
        attendre(source);
    }
    void attendre(const Source &source)
    {
        // The source is recognised by its address, to wait on the provider it answers.
        const auto &provider = &source == &premiere ? nombreProvider : autreNombreProvider;
        if (!QTest::qWaitFor([&] { return !conteneur.read(provider).isLoading(); }))
            qWarning("no answer");
    }

    // Loading is taken from the announced state alone; an error or a sum must also be visible,
    // otherwise the result is "?".
    QString montre() const
    {
        switch (vue->affichage()) {
        case VueAsynchroneBase::Affichage::chargement:
            return QStringLiteral("chargement");
        case VueAsynchroneBase::Affichage::erreur: {
            auto *texte = vue->findChild<QLabel *>(QStringLiteral("message_erreur_texte"));
            return texte && texte->isVisible() ? texte->text() : QStringLiteral("?");
        }
        case VueAsynchroneBase::Affichage::donnees: {
            auto *somme = qobject_cast<QLabel *>(vue->contenu());
            return somme && somme->isVisible() ? somme->text() : QStringLiteral("?");
        }
        }
        return {};
    }
};

// A form in a short scroll area: the banner above three fields ("code" hidden, as a field of
// another path), the submit button below them.
struct BancFormulaire {
    // The raw pointers below are owned by the window through the widget tree, and live as long as
    // the bench.
    Theme theme{Luminosite::claire};
    QWidget fenetre;
    QScrollArea *defilement;
    BandeauMessage *bandeau;
    ChampFormulaire *nom;
    ChampFormulaire *code;
    ChampFormulaire *email;
    QPushButton *envoyer;
    Formulaire *formulaire;

    explicit BancFormulaire(Formulaire::Options options = {})
    {
        theme.installer(&fenetre);
        auto *contenu = new QWidget;
        auto *colonne = new QVBoxLayout(contenu);
        bandeau = new BandeauMessage({}, {.erreur = true}, contenu);
        colonne->addWidget(bandeau);
        nom = new ChampFormulaire(QStringLiteral("nom"), QStringLiteral("Nom"), contenu);
        // The key under which the server names this field in a 422 answer.
        nom->setCleServeur(QStringLiteral("nom"));
        // Spaces alone count as empty. This is the only field with a check, so it alone can stop a
        // submission before it is sent.
        nom->setVerification([](const QString &v) {
            return v.trimmed().isEmpty() ? std::optional(QStringLiteral("Ce champ est obligatoire."))
                                         : std::nullopt;
        });
        colonne->addWidget(nom);
        code = new ChampFormulaire(QStringLiteral("code"), QStringLiteral("Code"), contenu);
        code->setCleServeur(QStringLiteral("code"));
        // Hidden, it has no place to show a message, so an error under its key has to appear
        // elsewhere.
        code->hide();
        colonne->addWidget(code);
        // Far taller than the 300 px window, so the top of the form and its button are never in
        // view together. The tests on scrolling depend on it.
        colonne->addSpacing(600);
        email = new ChampFormulaire(QStringLiteral("email"), QStringLiteral("Email"), contenu);
        email->setCleServeur(QStringLiteral("email"));
        colonne->addWidget(email);
        envoyer = new QPushButton(QStringLiteral("Enregistrer"), contenu);
        colonne->addWidget(envoyer);

        defilement = new QScrollArea(&fenetre);
        defilement->setWidgetResizable(true);
        defilement->setWidget(contenu);
        auto *disposition = new QVBoxLayout(&fenetre);
        disposition->addWidget(defilement);

        // The single field of this mode does not exist until the bench has made it, so a test
        // cannot give it: it is filled in before the options go to the form.
        if (options.refus422 == Formulaire::Refus422::champUnique)
            options.champUnique = email;
        formulaire = new Formulaire(&fenetre, options);
        // Fields are added from top to bottom. This order, not the server's, decides which one is
        // the first in error.
        for (ChampFormulaire *champ : {nom, code, email})
            formulaire->ajouterChamp(champ);
        formulaire->setBandeau(bandeau);
        formulaire->setBoutonEnvoi(envoyer);
        fenetre.resize(400, 300);
        fenetre.show();
        if (!QTest::qWaitForWindowExposed(&fenetre))
            qWarning("window not exposed");
        // Values that pass the checks, so that a submission reaches its action unless a test
        // changes them.
        nom->setTexte(QStringLiteral("Lefèvre"));
        email->setTexte(QStringLiteral("lea@exemple"));
    }

    // Gives the message only if the banner is shown; a hidden banner reads as empty text, like the
    // rows that expect none.
    QString texteBandeau() const { return bandeau->isVisibleTo(&fenetre) ? bandeau->message() : QString(); }
    // No error becomes an empty text, which can be compared with a column of the data rows.
    static QString sous(ChampFormulaire *champ) { return champ->erreur().value_or(QString()); }

    // Whether `w` lies wholly inside what the scroll area shows.
    bool visible(QWidget *w) const
    {
        QWidget *vue = defilement->viewport();
        // The widget's rectangle is brought into the viewport's coordinates. It must fit entirely:
        // a field cut by the edge does not count as visible.
        return vue->rect().contains(QRect(w->mapTo(vue, QPoint(0, 0)), w->size()));
    }

    // Submits from the bottom of the form, as a user who pressed the button, and waits for the end.
    void soumettreEchec(std::exception_ptr erreur)
    {
        defilement->verticalScrollBar()->setValue(defilement->verticalScrollBar()->maximum());
        // The error is captured by value, so the action holds its own reference to the exception.
        formulaire->soumettre([erreur]() -> QCoro::Task<> {
            std::rethrow_exception(erreur);
            // Never reached, but it makes the function a coroutine: the exception is then
            // delivered through the task instead of being thrown by the call itself.
            co_return;
        });
        QTRY_VERIFY(!formulaire->occupe());
    }
};

// A 422 answer with messages by field, in the order given. The general message, "Données
// invalides.", is expected on screen only when there are no field messages.
std::exception_ptr refusValidation(ApiException::ErreursChamps erreurs)
{
    return std::make_exception_ptr(
        ApiException(QStringLiteral("Données invalides."), 422, std::nullopt, std::move(erreurs)));
}

} // namespace

// Except for champ(), which makes its field directly, each test runs on one of the three benches
// above. The benches are local to the test, so no state passes from one row to the next.
class TstEchafaudages : public QObject {
    Q_OBJECT
private slots:
    void chargementPuisDonnees();
    void rechargementGardeLesDonnees_data();
    void rechargementGardeLesDonnees();
    void erreurApresDesDonnees_data();
    void erreurApresDesDonnees();
    void reessayer();
    void rienApresLaVue();
    void plusieursSources_data();
    void plusieursSources();

    void refus422_data();
    void refus422();
    void autresEchecs_data();
    void autresEchecs();
    void uneSoumissionALaFois();
    void erreurAmeneeALEcran_data();
    void erreurAmeneeALEcran();
    void champEnErreurAuClavier();
    void champ();
};

void TstEchafaudages::chargementPuisDonnees()
{
    BancVue b;
    QCOMPARE(b.montre(), QStringLiteral("chargement"));
    // The content function is not called while there is no value to give it.
    QCOMPARE(b.constructions, 0);
    b.repondre(7);
    QCOMPARE(b.montre(), QStringLiteral("7"));
    QCOMPARE(b.constructions, 1);
    // The loading widget may have been removed or only hidden: either will do.
    QVERIFY(!b.vue->findChild<QWidget *>(QStringLiteral("vue_asynchrone_chargement"))
        || !b.vue->findChild<QWidget *>(QStringLiteral("vue_asynchrone_chargement"))->isVisible());
}

void TstEchafaudages::rechargementGardeLesDonnees_data()
{
    QTest::addColumn<bool>("parF5");
    QTest::newRow("invalidation") << false;
    QTest::newRow("F5") << true;
}

void TstEchafaudages::rechargementGardeLesDonnees()
{
    QFETCH(bool, parF5);
    BancVue b({.rafraichissable = true});
    b.repondre(1);
    QCOMPARE(b.montre(), QStringLiteral("1"));
    // Kept to check later that the reload updates this very widget instead of making a new one.
    QWidget *contenu = b.vue->contenu();

    if (parF5)
        QTest::keyClick(&b.fenetre, Qt::Key_F5);
    else
        b.conteneur.invalidate(nombreProvider);
    // Waits until the second build has started, since it could not receive an answer before that.
    QTRY_COMPARE(b.source.appels, 2);
    // The old value stays on show, untouched, while the new one comes.
    QCOMPARE(b.montre(), QStringLiteral("1"));
    QCOMPARE(b.constructions, 1);
    b.repondre(2);
    QCOMPARE(b.montre(), QStringLiteral("2"));
    QCOMPARE(b.constructions, 2);
    // The function was offered the old label and gave it back, so the view still holds the same
    // widget with a new text.
    QCOMPARE(b.precedents.last(), contenu);
    QCOMPARE(b.vue->contenu(), contenu);
}

// Each row says whether the last value is to be kept, which error follows a first value of 1, and
// what should then be on screen.
void TstEchafaudages::erreurApresDesDonnees_data()
{
    QTest::addColumn<bool>("garder");
    QTest::addColumn<QString>("erreur");
    QTest::addColumn<QString>("montre");
    QTest::newRow("erreur du serveur") << false << "api"
                                       << "Serveur en panne.";
    QTest::newRow("autre erreur: le texte de l'écran") << false << "autre" << kMessageEcran;
    // With the option on, 1 stays on show whatever the error; the two rows above lose it to a
    // message.
    QTest::newRow("garder la dernière valeur") << true << "api"
                                               << "1";
    QTest::newRow("garder, autre erreur") << true << "autre"
                                          << "1";
    // The refusal of an ending session hides nothing, even without the option: the value 1
    // remains.
    QTest::newRow("lecture refusée par la session qui se termine") << false << "fin"
                                                                   << "1";
}

void TstEchafaudages::erreurApresDesDonnees()
{
    QFETCH(bool, garder);
    QFETCH(QString, erreur);
    QFETCH(QString, montre);
    BancVue b({.garderDerniereValeur = garder});
    b.repondre(1);
    b.conteneur.invalidate(nombreProvider);
    QTRY_COMPARE(b.source.appels, 2);
    b.echouer(erreurNommee(erreur));
    QCOMPARE(b.montre(), montre);
    // The failure does not call the content function again, whether the value stays on show or
    // not.
    QCOMPARE(b.constructions, 1);

    // Without any value, even the keeping view shows the error; a read the ending session refused
    // is no failure: the view goes on loading.
    BancVue vide({.garderDerniereValeur = garder});
    // This second bench fails on its very first build, so there is no value to fall back on.
    vide.echouer(erreurNommee(erreur));
    // The option plays no part in what is expected here: only the kind of error decides.
    QCOMPARE(vide.montre(),
        erreur == QLatin1String("api")       ? QStringLiteral("Serveur en panne.")
            : erreur == QLatin1String("fin") ? QStringLiteral("chargement")
                                             : kMessageEcran);
}

void TstEchafaudages::reessayer()
{
    BancVue b;
    b.echouer(erreurNommee(QStringLiteral("api")));
    QCOMPARE(b.montre(), QStringLiteral("Serveur en panne."));
    auto *bouton = b.vue->findChild<QPushButton *>(QStringLiteral("message_erreur_reessayer"));
    QVERIFY(bouton && bouton->isVisible());
    QTest::mouseClick(bouton, Qt::LeftButton);
    // The retry button starts a new build, which must be under way before it can be answered.
    QTRY_COMPARE(b.source.appels, 2);
    b.repondre(5);
    QTRY_COMPARE(b.montre(), QStringLiteral("5"));
}

void TstEchafaudages::rienApresLaVue()
{
    BancVue b;
    // A listener of the test's own: after the view is deleted the provider still has someone
    // listening, and its build can run to the end.
    toolkit::Subscription garde = b.conteneur.listen(nombreProvider, [](const auto &) {});
    delete b.vue.data();
    // The guarded pointer shows that the view is really gone before the answer is sent.
    QVERIFY(!b.vue);
    b.repondre(3);
    // The late answer does not call the content function of the deleted view.
    QCOMPARE(b.constructions, 0);
    // The value did arrive in the container, so the zero above is not due to a missing answer.
    QCOMPARE(b.conteneur.read(nombreProvider).value(), 3);
}

void TstEchafaudages::plusieursSources_data()
{
    QTest::addColumn<bool>("premiereEchoue");
    QTest::newRow("la première échoue") << true;
    QTest::newRow("la seconde échoue") << false;
}

void TstEchafaudages::plusieursSources()
{
    QFETCH(bool, premiereEchoue);
    BancVueMultiple b;
    // The two sources are named by their part in the story, so the same steps serve for both rows.
    Source &echoue = premiereEchoue ? b.premiere : b.seconde;
    Source &repond = premiereEchoue ? b.seconde : b.premiere;

    // Loading until every source has answered.
    b.repondre(repond, 2);
    // One answer out of two is not enough: the view goes on loading and builds nothing.
    QCOMPARE(b.montre(), QStringLiteral("chargement"));
    QCOMPARE(b.constructions, 0);

    // The error of either shows, in the server's words or the screen's.
    b.echouer(echoue, erreurNommee(QStringLiteral("autre")));
    QCOMPARE(b.montre(), kMessageEcran);

    // The retry reads again the source that failed, and it alone.
    auto *bouton = b.vue->findChild<QPushButton *>(QStringLiteral("message_erreur_reessayer"));
    QVERIFY(bouton && bouton->isVisible());
    QTest::mouseClick(bouton, Qt::LeftButton);
    QTRY_COMPARE(echoue.appels, 2);
    // The source that had answered is not read again; its value 2 is reused in the sums below.
    QCOMPARE(repond.appels, 1);
    QCOMPARE(b.montre(), QStringLiteral("chargement"));
    b.repondre(echoue, 5);
    // 5 from the source just retried and 2 from the other.
    QTRY_COMPARE(b.montre(), QStringLiteral("7"));
    QCOMPARE(b.constructions, 1);

    // Once shown, a failure of either shows its error over the data; the data comes back with it.
    b.conteneur.invalidate(premiereEchoue ? nombreProvider : autreNombreProvider);
    QTRY_COMPARE(echoue.appels, 3);
    // During the reload the old sum stays on show.
    QCOMPARE(b.montre(), QStringLiteral("7"));
    b.echouer(echoue, erreurNommee(QStringLiteral("api")));
    QCOMPARE(b.montre(), QStringLiteral("Serveur en panne."));
    QTest::mouseClick(
        b.vue->findChild<QPushButton *>(QStringLiteral("message_erreur_reessayer")), Qt::LeftButton);
    QTRY_COMPARE(echoue.appels, 4);
    b.repondre(echoue, 1);
    // 1 from the new answer and the 2 that has never been asked for again.
    QCOMPARE(b.montre(), QStringLiteral("3"));
    // One call for 7 and one for 3: neither the failure nor the reload in between caused another.
    QCOMPARE(b.constructions, 2);
    QCOMPARE(repond.appels, 1);
}

// Each row gives a display mode, the server's messages by key, and the texts expected in the
// banner, under the name and under the email.
void TstEchafaudages::refus422_data()
{
    using R = Formulaire::Refus422;
    QTest::addColumn<Formulaire::Refus422>("mode");
    QTest::addColumn<ApiException::ErreursChamps>("erreurs");
    QTest::addColumn<QString>("bandeau");
    QTest::addColumn<QString>("sousNom");
    QTest::addColumn<QString>("sousEmail");

    const QString corriger = QStringLiteral("Certains champs sont à corriger.");
    // The pairs keep their order in the list, and the rows below rely on it.
    const auto pris = std::pair(QStringLiteral("email"), QStringLiteral("Adresse déjà utilisée."));
    const auto nomCourt = std::pair(QStringLiteral("nom"), QStringLiteral("Nom trop court."));
    const auto codeFaux = std::pair(QStringLiteral("code"), QStringLiteral("Code inconnu."));
    const auto appareil = std::pair(QStringLiteral("appareil"), QStringLiteral("Appareil inconnu."));

    // The server names email first, but each message goes to the field with its key, and the
    // banner only announces that something is to be corrected.
    QTest::newRow("bandeau et champs") << R::bandeauEtChamps << ApiException::ErreursChamps{pris, nomCourt}
                                       << corriger << nomCourt.second << pris.second;
    // One key belongs to the hidden field and one to no field at all. Their messages are added to
    // the banner, a line each, so that they are not lost.
    QTest::newRow("bandeau et champs, champs absents du formulaire")
        << R::bandeauEtChamps << ApiException::ErreursChamps{pris, codeFaux, appareil}
        << corriger + u'\n' + codeFaux.second + u'\n' + appareil.second << "" << pris.second;
    // The banner takes the messages themselves, in the server's order, email before name, and the
    // fields show nothing.
    QTest::newRow("messages dans le bandeau")
        << R::messagesDansLeBandeau << ApiException::ErreursChamps{pris, nomCourt}
        << pris.second + u'\n' + nomCourt.second << ""
        << "";
    // With no field message to list, the banner falls back on the general message of the answer.
    QTest::newRow("messages dans le bandeau, sans message de champ")
        << R::messagesDansLeBandeau << ApiException::ErreursChamps{} << "Données invalides."
        << ""
        << "";
    QTest::newRow("champs seuls") << R::champsSeuls << ApiException::ErreursChamps{pris, nomCourt} << ""
                                  << nomCourt.second << pris.second;
    // This mode normally leaves the banner empty, but a message that fits no field is shown there,
    // since the refusal would otherwise be invisible.
    QTest::newRow("champs seuls, aucun champ montré: jamais muet")
        << R::champsSeuls << ApiException::ErreursChamps{appareil} << appareil.second << ""
        << "";
    // The message under the field's own key is preferred, although the server lists another one
    // before it.
    QTest::newRow("un champ") << R::champUnique << ApiException::ErreursChamps{nomCourt, pris} << ""
                              << "" << pris.second;
    // Without a message under its own key, the single field shows the one it is given, whatever
    // its key.
    QTest::newRow("un champ, message sous une autre clé")
        << R::champUnique << ApiException::ErreursChamps{nomCourt} << ""
        << "" << nomCourt.second;
}

void TstEchafaudages::refus422()
{
    QFETCH(Formulaire::Refus422, mode);
    QFETCH(ApiException::ErreursChamps, erreurs);
    QFETCH(QString, bandeau);
    QFETCH(QString, sousNom);
    QFETCH(QString, sousEmail);

    BancFormulaire f({.refus422 = mode});
    f.soumettreEchec(refusValidation(erreurs));
    QCOMPARE(f.texteBandeau(), bandeau);
    QCOMPARE(BancFormulaire::sous(f.nom), sousNom);
    QCOMPARE(BancFormulaire::sous(f.email), sousEmail);
    // The hidden field receives no error in any mode, even when the server names it.
    QVERIFY(!f.code->erreur());
    // What the user typed stays.
    QCOMPARE(f.nom->texte(), QStringLiteral("Lefèvre"));
    QCOMPARE(f.email->texte(), QStringLiteral("lea@exemple"));

    // The next submission clears them all while it runs.
    f.formulaire->soumettre([]() -> QCoro::Task<> { co_return; });
    // This action succeeds at once, so what is left on screen afterwards comes from the clearing
    // alone.
    QTRY_VERIFY(!f.formulaire->occupe());
    QCOMPARE(f.texteBandeau(), QString());
    QCOMPARE(BancFormulaire::sous(f.nom), QString());
    QCOMPARE(BancFormulaire::sous(f.email), QString());
}

void TstEchafaudages::autresEchecs_data()
{
    QTest::addColumn<QString>("erreur");
    QTest::addColumn<QString>("bandeau");
    QTest::newRow("refus du serveur") << "api"
                                      << "Serveur en panne.";
    // The text of an unknown exception is not shown: the form puts its general sentence in its
    // place.
    QTest::newRow("réponse illisible") << "autre"
                                       << "Une erreur est survenue.";
}

void TstEchafaudages::autresEchecs()
{
    QFETCH(QString, erreur);
    QFETCH(QString, bandeau);
    BancFormulaire f;
    f.soumettreEchec(erreurNommee(erreur));
    QCOMPARE(f.texteBandeau(), bandeau);
    // After a failure the button can be pressed again, and its "occupe" property is back to false.
    QVERIFY(f.envoyer->isEnabled());
    QVERIFY(!f.envoyer->property("occupe").toBool());
    QCOMPARE(f.email->texte(), QStringLiteral("lea@exemple"));
}

void TstEchafaudages::uneSoumissionALaFois()
{
    BancFormulaire f;
    // Serves here only for its signal, which holds the submission open; the value sent later is
    // not read.
    Source reponse;
    int envois = 0;
    // Named and kept until the end of the test, because a suspended action still uses the captures
    // held in it.
    const auto envoi = [&envois, &reponse]() -> QCoro::Task<> {
        ++envois;
        co_await qCoro(&reponse, &Source::reponse);
    };
    QVERIFY(f.formulaire->soumettre(envoi));
    QVERIFY(f.formulaire->occupe());
    QVERIFY(!f.envoyer->isEnabled());
    QVERIFY(f.envoyer->property("occupe").toBool());
    // A second submission is refused by the return value, not put off: the count stays at 1 even
    // after the first one ends.
    QVERIFY(!f.formulaire->soumettre(envoi));
    QCOMPARE(envois, 1);
    reponse.repondre(0);
    QTRY_VERIFY(!f.formulaire->occupe());
    QVERIFY(f.envoyer->isEnabled());
    QVERIFY(!f.envoyer->property("occupe").toBool());

    // A field that its check refuses stops the submission before anything is sent.
    f.nom->setTexte(QStringLiteral("  "));
    // Refused by the field's own check, since the two spaces are trimmed to nothing; the action is
    // not called.
    QVERIFY(!f.formulaire->soumettre(envoi));
    QCOMPARE(envois, 1);
    QCOMPARE(BancFormulaire::sous(f.nom), QStringLiteral("Ce champ est obligatoire."));
}

// The target is given as a name, because the widgets do not exist until the bench is built for the
// row.
void TstEchafaudages::erreurAmeneeALEcran_data()
{
    QTest::addColumn<Formulaire::Refus422>("mode");
    QTest::addColumn<QString>("cible");
    QTest::newRow("le bandeau") << Formulaire::Refus422::bandeauEtChamps << "bandeau";
    QTest::newRow("sans bandeau, le premier champ en erreur") << Formulaire::Refus422::champsSeuls << "nom";
}

void TstEchafaudages::erreurAmeneeALEcran()
{
    QFETCH(Formulaire::Refus422, mode);
    QFETCH(QString, cible);
    BancFormulaire f({.refus422 = mode});
    f.defilement->verticalScrollBar()->setValue(f.defilement->verticalScrollBar()->maximum());
    // Checks the starting point: if the name were already in view, the last check would prove
    // nothing.
    QVERIFY(!f.visible(f.nom));
    // The server puts email first, yet the name is the target: the form's order counts.
    f.soumettreEchec(refusValidation({{QStringLiteral("email"), QStringLiteral("Adresse déjà utilisée.")},
        {QStringLiteral("nom"), QStringLiteral("Nom trop court.")}}));
    QWidget *attendu = cible == QLatin1String("bandeau") ? static_cast<QWidget *>(f.bandeau) : f.nom;
    // Waits for the scrolling, which need not be finished when the submission ends.
    QTRY_VERIFY(f.visible(attendu));
}

// The keyboard goes to the first field in error, in the form's order, whatever kind it is (a group
// of buttons gives it to its first button); each field in error is described by its message, and
// the description goes with the message.
void TstEchafaudages::champEnErreurAuClavier()
{
    // In this mode the errors stay with the fields, so the focus and the descriptions are all
    // there is to follow.
    BancFormulaire f({.refus422 = Formulaire::Refus422::champsSeuls});
    auto *groupe = new QWidget;
    auto *boutons = new QVBoxLayout(groupe);
    auto *premier = new QPushButton(QStringLiteral("Léa"), groupe);
    premier->setObjectName(QStringLiteral("premier"));
    boutons->addWidget(premier);
    auto *second = new QPushButton(QStringLiteral("Zoé"), groupe);
    second->setObjectName(QStringLiteral("second"));
    boutons->addWidget(second);
    // Added below the submit button, which makes the group the last field in the form.
    f.defilement->widget()->layout()->addWidget(groupe);
    // A hidden widget cannot take the focus, and the layout shows the group only on a later turn
    // of the loop.
    QTRY_VERIFY(premier->isVisible());
    bool choisi = false;
    QString affiche;
    // A field of any kind is described by its widget, its server key, a function that shows or
    // clears the message, and a check that returns an error or nothing.
    f.formulaire->ajouterChamp(
        groupe, QStringLiteral("praticiens"),
        [&](const std::optional<QString> &m) { affiche = m.value_or(QString()); },
        [&] { return choisi ? std::nullopt : std::optional(QStringLiteral("Choisissez quelqu'un.")); });
    // Reads the description a screen reader would be given.
    const auto lu = [&](QWidget *w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
    };
    const auto clavier = [&] {
        // The window's own record of its focus widget, which does not require the window to be
        // active. The result joins the name and the description, as in "nom | Ce champ est
        // obligatoire."
        QWidget *w = f.fenetre.focusWidget();
        return w ? w->objectName() + QStringLiteral(" | ") + lu(w) : QString();
    };
    const auto envoi = []() -> QCoro::Task<> { co_return; };

    f.nom->setTexte(QString());
    // Puts the focus elsewhere first, so that its arrival on the name can only come from the
    // refusal.
    f.envoyer->setFocus();
    // Two fields are in error now, the name and the group. Both get their message, but only the
    // first gets the focus.
    QVERIFY(!f.formulaire->soumettre(envoi));
    QCOMPARE(clavier(), QStringLiteral("nom | Ce champ est obligatoire."));
    QCOMPARE(affiche, QStringLiteral("Choisissez quelqu'un."));
    // The second button is described too, although the focus went to another field: the message
    // covers the whole group.
    QCOMPARE(lu(second), QStringLiteral("Choisissez quelqu'un."));
    QCOMPARE(accessibilite::erreurChamp(groupe), std::optional(QStringLiteral("Choisissez quelqu'un.")));

    f.nom->setTexte(QStringLiteral("Lefèvre"));
    QVERIFY(!f.formulaire->soumettre(envoi));
    // With the name corrected, the group is the first in error and its first button takes the
    // focus.
    QCOMPARE(clavier(), QStringLiteral("premier | Choisissez quelqu'un."));
    // The corrected field loses its description along with its message.
    QCOMPARE(lu(f.nom->saisie()), QString());

    choisi = true;
    // Both checks pass now, so the submission is accepted, and the group's message is cleared in
    // its display, its descriptions and its recorded error.
    QVERIFY(f.formulaire->soumettre(envoi));
    QTRY_VERIFY(!f.formulaire->occupe());
    QCOMPARE(lu(premier), QString());
    QCOMPARE(affiche, QString());
    QVERIFY(!accessibilite::erreurChamp(groupe));

    // The server's validation answer alike.
    f.soumettreEchec(refusValidation({{QStringLiteral("email"), QStringLiteral("Adresse déjà utilisée.")}}));
    // The error comes from the server and not from a check, but the focus and the description
    // behave in the same way.
    QCOMPARE(clavier(), QStringLiteral("email | Adresse déjà utilisée."));
}

// Checks how the parts of a one-line field share its space: suffix, counter, help and error
// message.
void TstEchafaudages::champ()
{
    Theme theme(Luminosite::claire);
    QWidget fenetre;
    theme.installer(&fenetre);
    auto *champ = new ChampFormulaire(QStringLiteral("prix"), QStringLiteral("Prix"), &fenetre);
    champ->setSuffixe(QStringLiteral("€"));
    champ->setCompteur(6);
    champ->setAide(QStringLiteral("Prix TTC."));
    fenetre.resize(300, 120);
    champ->resize(300, 120);
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));

    auto *compteur = champ->findChild<QLabel *>(QStringLiteral("champ_compteur"));
    auto *suffixe = champ->findChild<QLabel *>(QStringLiteral("champ_suffixe"));
    QTest::keyClicks(champ->saisie(), QStringLiteral("12345678"));
    // Eight digits are typed and the limit is six: the last two are refused.
    QCOMPARE(champ->texte(), QStringLiteral("123456"));
    QCOMPARE(compteur->text(), QStringLiteral("6/6"));
    QVERIFY(suffixe->isVisible());
    // The value never runs under the suffix.
    QVERIFY(champ->saisie()->textMargins().right() >= suffixe->width());
    // The suffix lies inside the input's width, and the right margin of the text keeps the digits
    // clear of it.
    QVERIFY(suffixe->geometry().right() < champ->saisie()->width());

    champ->setErreur(QStringLiteral("Prix invalide."));
    QVERIFY(champ->messageErreur()->isVisible());
    QVERIFY(!champ->findChild<QLabel *>(QStringLiteral("champ_aide"))->isVisible());
    // The error replaces the help only; the counter remains beside it.
    QVERIFY(compteur->isVisible());
}

// The moc file that follows supplies the signals and slots of the classes declared in this .cpp,
// Source among them; without it the program would not link.
QTEST_MAIN(TstEchafaudages)
#include "tst_echafaudages.moc"
