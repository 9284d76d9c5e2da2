#pragma once

#include <QWidget>

namespace toolkit {
class ProviderContainer;
}

// "Messages aux clients" at "/reglages/messages": the automatic messages' settings, their
// templates with previews, and the log of the last messages sent.
class MessagesPage : public QWidget {
    Q_OBJECT
public:
    explicit MessagesPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
};
