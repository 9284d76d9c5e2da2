#pragma once

#include <QWidget>

namespace toolkit {
class ProviderContainer;
}

// The SMS gateway set-up at "/reglages/sms": four numbered steps (prepare the phone, connect the
// back end to it, turn on delivery tracking, follow its state with a test SMS) over the gateway
// configuration kept by the back end. The page never talks to the phone itself.
class SmsPage : public QWidget {
    Q_OBJECT
public:
    explicit SmsPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
};
