#pragma once

#include <QWidget>

#include <functional>

// The start-up error: a disc with a warning glyph, the message (plain text) and "Réessayer"
// (key "chargement_reessayer") that runs the retry.
class MessageErreurLancement : public QWidget {
    Q_OBJECT
public:
    MessageErreurLancement(
        const QString &message, std::function<void()> reessayer, QWidget *parent = nullptr);
};
