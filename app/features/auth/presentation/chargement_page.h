#pragma once

#include "toolkit/providers/subscription.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace toolkit {
class ProviderContainer;
}

// "/chargement": the monogram over an indeterminate bar while the session loads (also while a
// retry runs, or while the router is about to leave), the start-up error with its retry once
// loading failed.
class ChargementPage : public QWidget {
    Q_OBJECT
public:
    explicit ChargementPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void montrer(QWidget *vue);

    toolkit::ProviderContainer &m_conteneur;
    toolkit::Subscription m_session;
    QPointer<QWidget> m_vue;
    // The error shown, none while the loading view shows.
    std::optional<QString> m_erreur;
};
