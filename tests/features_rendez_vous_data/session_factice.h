#pragma once

// A session whose signed-in user the test sets, in place of the real one (token store, sign-in).

#include "features/auth/data/session_controleur.h"

#include <stdexcept>

inline Utilisateur utilisateurFactice(int id)
{
    Utilisateur u;
    u.id = id;
    u.nom = QStringLiteral("Roux");
    u.prenom = QStringLiteral("Inès");
    u.email = QStringLiteral("ines@exemple.fr");
    return u;
}

class SessionFactice : public SessionControleur {
public:
    explicit SessionFactice(std::optional<int> id)
        : m_id(id)
    { }

    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override
    {
        if (m_id)
            co_return utilisateurFactice(*m_id);
        co_return std::nullopt;
    }

    void connecter(int id) { setState(Etat::data(utilisateurFactice(id))); }
    void deconnecter() { setState(Etat::data(std::nullopt)); }
    // Reading the session again, then failing: the last known user stays.
    void recharger() { setState(state().reloading(false)); }
    void echouer() { setState(state().failed(std::make_exception_ptr(std::runtime_error("hors ligne")))); }

private:
    using Etat = toolkit::AsyncValue<std::optional<Utilisateur>>;
    std::optional<int> m_id;
};
