#pragma once

// Runs a coroutine to its end inside a test, with a time limit, and keeps what it gave: its value
// or its exception. Exceptions never escape into QtTest.
//
//     const auto resultat = attendre(client.get("/clients"));
//     QVERIFY2(resultat.valeur, qPrintable(resultat.description()));
//
//     const auto erreur = attendre(appelApi(client.get("/clients"))).erreur<ApiException>();
//     QVERIFY(erreur);
//     QCOMPARE(erreur->statut(), 422);

#include <QCoroTask>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

template <class T> struct Resultat {
    using Valeur = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    // False when the time limit came first.
    bool termine = false;
    std::optional<Valeur> valeur;
    std::exception_ptr exception;

    // The exception the coroutine ended with, when it is an E.
    template <class E> std::optional<E> erreur() const
    {
        if (!exception)
            return std::nullopt;
        try {
            std::rethrow_exception(exception);
        } catch (const E &e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }

    // What happened, for failure messages.
    QString description() const
    {
        if (!termine)
            return QStringLiteral("not finished within the time limit");
        if (valeur)
            return QStringLiteral("finished with a value");
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception &e) {
            return QStringLiteral("threw %1: %2")
                .arg(QString::fromLatin1(typeid(e).name()), QString::fromUtf8(e.what()));
        } catch (...) {
            return QStringLiteral("threw a non-standard exception");
        }
    }
};

namespace attente_detail {

template <class T> struct Etat {
    Resultat<T> resultat;
    QEventLoop *boucle = nullptr;
};

template <class T> QCoro::Task<void> suivre(QCoro::Task<T> tache, std::shared_ptr<Etat<T>> etat)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(tache);
            etat->resultat.valeur.emplace();
        } else {
            etat->resultat.valeur.emplace(co_await std::move(tache));
        }
    } catch (...) {
        etat->resultat.exception = std::current_exception();
    }
    etat->resultat.termine = true;
    if (etat->boucle != nullptr)
        etat->boucle->quit();
}

} // namespace attente_detail

template <class T>
Resultat<T> attendre(QCoro::Task<T> tache, std::chrono::milliseconds limite = std::chrono::seconds(10))
{
    auto etat = std::make_shared<attente_detail::Etat<T>>();
    attente_detail::suivre(std::move(tache), etat);
    if (!etat->resultat.termine) {
        QEventLoop boucle;
        etat->boucle = &boucle;
        QTimer::singleShot(limite, &boucle, &QEventLoop::quit);
        boucle.exec();
        etat->boucle = nullptr;
    }
    return etat->resultat;
}
