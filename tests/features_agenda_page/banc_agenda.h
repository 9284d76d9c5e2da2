/*
 * Builds what the agenda tests run on: sample records, coroutines that answer with them after an
 * optional delay, and a fixture that puts those answers behind the agenda's providers. A test
 * fills the fixture's lists, errors and delays, then calls ouvrir(), which starts the application
 * and waits for content. The overrides read those members each time a provider runs, so a later
 * change shows only once that provider is invalidated or read for another period. Input goes in
 * through taper() and touche(), and attendreTour() lets its effects settle.
 */
#pragma once

// The agenda page in the application's frame, signed in, over read models answered from memory:
// the appointments and the unavailabilities of whatever period is asked (kept per period so that
// a test sees which ones the page read), and the staff list.

#include "support/banc_application.h"

#include "core/animation.h"
#include "core/api/api_exception.h"
#include "features/rendez_vous/data/indisponibilites_repository.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/presentation/agenda_page.h"
#include "features/rendez_vous/presentation/couleurs_agenda.h"

#include "toolkit/router/route_state.h"

#include <QApplication>
#include <QCoroTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QWidgetAction>

#include <chrono>

namespace banc {

// The parameters are taken by value because they must live in the coroutine's frame: the test may
// change its own list while this one sleeps.
inline QCoro::Task<std::vector<RendezVous>> rendezVousDe(
    std::vector<RendezVous> liste, std::exception_ptr erreur, std::chrono::milliseconds delai)
{
    if (delai.count() > 0)
        co_await QCoro::sleepFor(delai);
    // Thrown after the delay, so a failure arrives when the data would have, for instance in the
    // middle of an animation.
    if (erreur)
        std::rethrow_exception(erreur);
    co_return liste;
}

template <class T> QCoro::Task<T> donnee(T valeur, std::chrono::milliseconds delai = {})
{
    // With no delay the coroutine never suspends and its answer is ready at once.
    if (delai.count() > 0)
        co_await QCoro::sleepFor(delai);
    co_return valeur;
}

inline RendezVous rdv(int id, QDateTime debut, std::optional<int> praticien = std::nullopt,
    StatutRendezVous statut = StatutRendezVous::reserve)
{
    RendezVous r;
    r.id = id;
    r.debut = debut.toUTC();
    // Lasts one hour: a start at 11:00 gives an end at 12:00.
    r.fin = r.debut.addSecs(3600);
    r.statut = statut;
    r.statutLibelle = QStringLiteral("Réservé");
    r.clientId = 100 + id;
    r.clientPrenom = QStringLiteral("Client%1").arg(id);
    r.clientNom = QStringLiteral("Nom");
    r.prestationId = 9;
    r.prestationNom = QStringLiteral("Soin");
    r.prixFinal = r.resteAPayer = 4500;
    // Without a practitioner the field stays empty, which is what the "Sans praticien" filter
    // looks for.
    if (praticien)
        r.praticien = MembreEquipe{*praticien, QStringLiteral("Nom"), QStringLiteral("P%1").arg(*praticien), {}};
    return r;
}

inline Indisponibilite indispo(int id, TypeIndisponibilite type, QDate premier, QDate dernier,
    std::vector<int> praticiens = {}, bool journee = true)
{
    Indisponibilite i;
    i.id = id;
    i.type = type;
    i.journeeEntiere = journee;
    i.dateDebut = premier;
    i.dateFin = dernier;
    i.debut = QDateTime(premier, QTime(journee ? 0 : 14, 0));
    // A whole-day end is exclusive: 3 to 4 May runs from the 3rd at 00:00 to the 5th at 00:00.
    // Otherwise it is 14:00 to 16:00 on the first day, whatever `dernier` says.
    i.fin = journee ? QDateTime(dernier.addDays(1), QTime(0, 0)) : QDateTime(premier, QTime(16, 0));
    i.periode = QStringLiteral("période %1").arg(id);
    for (int p : praticiens)
        i.praticiens.push_back({std::nullopt, p, QStringLiteral("Nom"), QStringLiteral("P%1").arg(p)});
    i.modifiable = true;
    return i;
}

struct BancAgenda : Banc {
    std::vector<RendezVous> rendezVous;
    std::vector<Indisponibilite> indisponibilites;
    std::vector<MembreEquipe> equipe{{1, QStringLiteral("Dubois"), QStringLiteral("Claire"), {}},
        {2, QStringLiteral("Moreau"), QStringLiteral("Inès"), {}}, {3, QStringLiteral("Girard"), QStringLiteral("Léa"), {}}};
    // Null means the read succeeds. Only the appointments can fail; staff and unavailabilities
    // have a delay but no error.
    std::exception_ptr erreurAgenda;
    std::chrono::milliseconds delai{0};
    std::chrono::milliseconds delaiEquipe{0};
    std::chrono::milliseconds delaiIndisponibilites{0};
    // "du au" of every read of the appointments.
    QStringList lectures;

    explicit BancAgenda(Role role = Role::admin)
        : Banc(Options{.sessionFactice = ValeurSession::data(banc::utilisateur(role, role == Role::admin ? 1 : 2)),
            .modules = {[](toolkit::router::RouteTable &table) {
                // An empty page stands at this route, so that tests can check the location reached
                // without the real form.
                auto page = toolkit::router::Route::page(QStringLiteral("/agenda/nouveau"),
                    [](const toolkit::router::RouteState &) { return new QWidget; });
                table.addTo(routes::cadreNavigation, page);
            }}})
    {
        Animation::setDesactivees(true);
        conteneur->overrideWith(agendaProvider, [this](toolkit::Ref &, Periode p) {
            // Noted when the provider runs, before any delay or error, so failed reads and reloads
            // count too.
            lectures << p.du.toString(Qt::ISODate) + QLatin1Char(' ') + p.au.toString(Qt::ISODate);
            return rendezVousDe(rendezVous, erreurAgenda, delai);
        });
        conteneur->overrideWith(indisponibilitesProvider,
            [this](toolkit::Ref &, Periode) { return donnee(indisponibilites, delaiIndisponibilites); });
        conteneur->overrideWith(
            equipeProvider, [this](toolkit::Ref &) { return donnee(equipe, delaiEquipe); });
    }

    AgendaPage *ouvrir(int largeur = 1000)
    {
        demarrer(QStringLiteral("/agenda"), largeur);
        vue->activateWindow();
        static_cast<void>(QTest::qWaitForWindowActive(vue.get()));
        // A timeout is not reported here: the caller may get a null page, or one without content,
        // and has to check.
        static_cast<void>(QTest::qWaitFor([this] { return agenda() && agenda()->contenu(); }, 2000));
        return agenda();
    }
    // The window is the active one again, for the keyboard: an activation still queued for a
    // window gone since leaves none active when it comes.
    bool activer()
    {
        // Activation is asked for again on each poll, and success is seen only on a later one.
        return QTest::qWaitFor(
            [this] {
                if (QApplication::activeWindow() == vue.get())
                    return true;
                vue->activateWindow();
                return false;
            },
            5000);
    }
    AgendaPage *agenda() { return trouver<AgendaPage>(QStringLiteral("agenda_page")); }

    // Keys typed at the page, as the frame's shortcut registry receives them.
    void taper(const QString &touches)
    {
        for (QChar t : touches) {
            if (t == QLatin1Char('>'))
                touche(Qt::Key_Right);
            else if (t == QLatin1Char('<'))
                touche(Qt::Key_Left);
            else
                touche(Qt::Key(t.toUpper().unicode()), QString(t));
            // Each key settles before the next, which then goes to whatever holds the focus by
            // that time.
            attendreTour();
        }
    }
    void touche(Qt::Key cle, const QString &texte = {})
    {
        // Without a focus widget the window itself receives the key.
        QWidget *cible = QApplication::focusWidget() ? QApplication::focusWidget() : vue.get();
        QKeyEvent appui(QEvent::KeyPress, cle, {}, texte);
        QApplication::sendEvent(cible, &appui);
        QKeyEvent relache(QEvent::KeyRelease, cle, {}, texte);
        QApplication::sendEvent(cible, &relache);
    }

    static void attendreTour()
    {
        // Several rounds, because handling one event may post another; running timers are not
        // waited for.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The open menu of that key.
    QMenu *menu(const QString &cle) const
    {
        // Several menus may share the key, so only a visible one counts; null lets callers poll
        // until it opens.
        for (QMenu *m : vue->findChildren<QMenu *>(cle))
            if (m->isVisible())
                return m;
        return nullptr;
    }
    static QAction *action(QMenu *menu, const QString &cle) { return menu ? menu->findChild<QAction *>(cle) : nullptr; }
};

} // namespace banc
