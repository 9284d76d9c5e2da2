#pragma once

// A result the test hands over when it chooses: a stand-in for a request in flight.

#include <QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

template <class T> class Differe {
public:
    QCoro::Task<T> attendre()
    {
        auto etat = m_etat;
        co_await Attente(etat);
        co_return *etat->valeur;
    }
    void donner(T valeur)
    {
        m_etat->valeur = std::move(valeur);
        for (auto h : std::exchange(m_etat->enAttente, {}))
            h.resume();
    }
    bool donne() const { return m_etat->valeur.has_value(); }

private:
    struct Etat {
        std::optional<T> valeur;
        std::vector<std::coroutine_handle<>> enAttente;
    };
    // Built by a constructor: g++ 12 destroys the members of a braced temporary awaiter twice.
    struct Attente {
        explicit Attente(std::shared_ptr<Etat> etat)
            : etat(std::move(etat))
        { }
        std::shared_ptr<Etat> etat;
        bool await_ready() const { return etat->valeur.has_value(); }
        void await_suspend(std::coroutine_handle<> h) { etat->enAttente.push_back(h); }
        void await_resume() const { }
    };
    std::shared_ptr<Etat> m_etat = std::make_shared<Etat>();
};
