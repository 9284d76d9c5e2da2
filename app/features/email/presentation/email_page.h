#pragma once

#include <QWidget>

namespace toolkit {
class ProviderContainer;
}

// The e-mail server set-up at "/reglages/email": the SMTP server through which the back end sends
// the clients' e-mails, and a test e-mail once it is set up. The page never talks to the server
// itself.
class EmailPage : public QWidget {
    Q_OBJECT
public:
    explicit EmailPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
};
