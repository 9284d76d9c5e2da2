#pragma once

#include <QWidget>

#include <functional>

// Shown in place of content that failed to load: a warning glyph in a tinted circle, the message
// (plain text) and "Réessayer" (key "message_erreur_reessayer").
class MessageErreur : public QWidget {
    Q_OBJECT
public:
    MessageErreur(const QString &message, std::function<void()> onReessayer, QWidget *parent = nullptr);
};
