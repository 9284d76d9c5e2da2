#pragma once

#include "core/apparence_systeme.h"

#include "toolkit/providers/subscription.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class Theme;

namespace toolkit {
class ProviderContainer;
namespace router {
class RouterView;
}
} // namespace toolkit

// The root of the application: titled "Belvane", French only, it installs the light or dark theme
// that the theme-mode preference chooses (the system's appearance in the system mode), fades from
// one theme to the other over 200 ms, and shows the router's pages.
class TavrineApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int dureeChangementTheme = 200; // ms

    // `apparence`: the desktop's appearance; the running platform's when none is given.
    explicit TavrineApp(toolkit::ProviderContainer &conteneur,
        std::unique_ptr<ApparenceSysteme> apparence = nullptr, QWidget *parent = nullptr);
    ~TavrineApp() override;

    Theme *theme() const { return m_theme; }
    toolkit::router::RouterView *vueRouteur() const { return m_vue; }

    // Qt's own texts (standard dialogs, context menus of fields) in French, once per run.
    static void installerTraductions();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void appliquerTheme();
    void signalerTrousseau();

    toolkit::ProviderContainer &m_conteneur;
    std::unique_ptr<ApparenceSysteme> m_apparence;
    Theme *m_theme;
    toolkit::router::RouterView *m_vue = nullptr;
    QPointer<QWidget> m_fondu;
    bool m_trousseauSignale = false;
    toolkit::Subscription m_mode;
    toolkit::Subscription m_session;
    toolkit::Subscription m_utilisateur;
    std::optional<int> m_idSession;
};
