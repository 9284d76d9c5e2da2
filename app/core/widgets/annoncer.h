#pragma once

#include <QString>

#include <functional>

class QWidget;

enum class TonAnnonce { succes, erreur, info };

struct OptionsAnnonce {
    TonAnnonce ton = TonAnnonce::info;
    // With an action the announcement carries "Annuler" and stays until it is pressed, the
    // announcement is dismissed or the next one replaces it.
    std::function<void()> action;
};

// Shows a short message at the bottom of `contexte`'s window, replacing the one shown. Without
// an action it closes by itself after 4 s. The message is plain text.
//   annoncer(this, QStringLiteral("Rendez-vous annulé"), {.ton = TonAnnonce::succes, .action = annuler});
void annoncer(QWidget *contexte, const QString &message, OptionsAnnonce options = {});
