#pragma once

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <string>
#include <utility>

class ErreurHttp;

// The error of a failed exchange with the back end, as screens show it. Immutable.
class ApiException : public std::exception {
public:
    // For each field named in the answer's `errors`, its first message, in the answer's order.
    using ErreursChamps = QList<std::pair<QString, QString>>;

    explicit ApiException(QString message, std::optional<int> statut = std::nullopt,
        std::optional<QString> code = std::nullopt, ErreursChamps erreurs = {});

    static ApiException depuisHttp(const ErreurHttp &erreur);

    // French text for the user.
    const QString &message() const { return m_message; }
    // Absent when the server gave no answer.
    std::optional<int> statut() const { return m_statut; }
    // The answer's `error` when it is a text.
    const std::optional<QString> &code() const { return m_code; }
    const ErreursChamps &erreurs() const { return m_erreurs; }
    // False when the answer came from another origin after a redirect: it cannot refuse the token.
    bool origineApi() const { return m_origineApi; }
    // The message of one field, if the answer gave one.
    std::optional<QString> erreur(const QString &champ) const;
    // What a form without fields of its own shows: the first field's message, else the message.
    QString premierMessage() const;

    // "ApiException(<statut>, <code>): <message>", an absent status or code printing as null.
    QString texte() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::optional<int> m_statut;
    std::optional<QString> m_code;
    ErreursChamps m_erreurs;
    bool m_origineApi = true;
    std::string m_what;
};

// The API's message when `erreur` is an ApiException, else `autre`.
QString texteErreur(const std::exception_ptr &erreur, const QString &autre);
