#pragma once

#include "core/plateforme/canal_preferences.h"
#include "core/plateforme/canaux_provider.h"

#include "toolkit/async/launch.h"
#include "toolkit/providers/notifier.h"

#include <QList>
#include <QString>

#include <utility>

// One member of an enumeration kept per device under a key, by the member's name. The value is the
// default until the stored member has been read; storage errors never reach the user.
//
// `Choix` describes the enumeration: `cle`, `defaut` and `valeurs` (member and stored name, in order).
template <class Choix> class PreferenceChoix : public toolkit::Notifier<typename Choix::Membre> {
public:
    using Membre = typename Choix::Membre;

    Membre build(toolkit::Ref &ref) override
    {
        m_canaux = ref.read(canauxProvider);
        toolkit::launch([base = this->shared_from_this(), choix = m_choix] { return charger(base, choix); });
        return Choix::defaut;
    }

    // The member becomes the value at once, then is stored; completes when stored (or failed).
    QCoro::Task<> choisir(Membre membre)
    {
        auto self = this->shared_from_this();
        ++m_choix;
        this->setState(membre);
        try {
            co_await CanalPreferences(*m_canaux).ecrire(Choix::cle, nom(membre));
        } catch (...) {
            // The choice then lasts until the application ends.
        }
    }

    static QString nom(Membre membre)
    {
        for (const auto &[m, n] : Choix::valeurs())
            if (m == membre)
                return n;
        return {};
    }

private:
    // `choix`: the count of choices when the read started; a choice made since is newer than what
    // the store gives back.
    static QCoro::Task<> charger(std::shared_ptr<toolkit::detail::NotifierBase> base, quint64 choix)
    {
        auto *self = static_cast<PreferenceChoix *>(base.get());
        try {
            const std::optional<QString> lu = co_await CanalPreferences(*self->m_canaux).lire(Choix::cle);
            if (!lu || !self->mounted() || self->m_choix != choix)
                co_return;
            for (const auto &[m, n] : Choix::valeurs())
                if (n == *lu) {
                    self->setState(m);
                    co_return;
                }
        } catch (...) {
            // Unreadable store: the value stays as it is.
        }
    }

    toolkit::ChannelRegistry *m_canaux = nullptr;
    quint64 m_choix = 0;
};

enum class ModeTheme { system, light, dark };

struct ChoixModeTheme {
    using Membre = ModeTheme;
    static inline const QString cle = QStringLiteral("mode_theme");
    static constexpr ModeTheme defaut = ModeTheme::system;
    static QList<std::pair<ModeTheme, QString>> valeurs()
    {
        return {{ModeTheme::system, QStringLiteral("system")}, {ModeTheme::light, QStringLiteral("light")},
            {ModeTheme::dark, QStringLiteral("dark")}};
    }
};

using PreferenceModeTheme = PreferenceChoix<ChoixModeTheme>;

extern const toolkit::NotifierProvider<PreferenceModeTheme> modeThemeProvider;
