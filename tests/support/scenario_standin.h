#pragma once

// Steps of a scenario run inside the test program against the stand-in back end (see
// support/standin_test.h).

#include "support/standin_test.h"

#include "features/auth/session_controleur.h"

#include "toolkit/async/launch.h"

#include <QCoroTask>
#include <QTest>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// A step of a scenario against the stand-in: the coroutine's value, or its exception thrown (a
// "time-out" one after 15 s), which ends the test.
template <class T> T attendreValeur(QCoro::Task<T> tache)
{
    std::optional<T> resultat;
    std::exception_ptr erreur;
    bool fini = false;
    toolkit::launch(
        [&, t = std::make_shared<QCoro::Task<T>>(std::move(tache))]() -> QCoro::Task<> {
            resultat = co_await std::move(*t);
            fini = true;
        },
        [&](std::exception_ptr e) {
            erreur = e;
            fini = true;
        });
    if (!QTest::qWaitFor([&] { return fini; }, 15000))
        throw std::runtime_error("time-out");
    if (erreur)
        std::rethrow_exception(erreur);
    return *resultat;
}

// Signs in as the stand-in's administrator.
inline QCoro::Task<bool> connecterAdmin(std::shared_ptr<SessionControleur> session)
{
    co_await session->connexion(QStringLiteral("admin@belvane.test"), QStringLiteral("belvane-admin"));
    co_return true;
}
