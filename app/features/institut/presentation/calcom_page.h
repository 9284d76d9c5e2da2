#pragma once

#include <QWidget>

namespace toolkit {
class ProviderContainer;
}

// The Cal.com integration at "/reglages/calcom": four numbered steps (the API key, the event types'
// services, the bookings received, the webhook) that follow the configuration kept by the back end.
class CalcomPage : public QWidget {
    Q_OBJECT
public:
    explicit CalcomPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
};
