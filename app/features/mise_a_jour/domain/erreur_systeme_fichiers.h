#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

// A failure on the file system that the user can act on: a French message and, when there is one,
// the path concerned. The update window shows the message, and the path as its detail.
class ErreurSystemeFichiers : public std::runtime_error {
public:
    explicit ErreurSystemeFichiers(QString message, std::optional<QString> chemin = std::nullopt);

    const QString &message() const noexcept { return m_message; }
    const std::optional<QString> &chemin() const noexcept { return m_chemin; }

private:
    QString m_message;
    std::optional<QString> m_chemin;
};
