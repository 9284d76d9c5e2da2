#pragma once

#include "../http/http_response.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace standin {

// Reads the members of a request body and collects the French messages of the refused ones, by
// field, in the order the checks ran; the answer is the 422 body with `message` and `errors`.
class Validateur {
public:
    explicit Validateur(const QJsonObject &corps);

    bool present(const QString &cle) const;

    // A required text, trimmed, that must not be empty.
    QString texte(const QString &cle, const QString &siAbsent = {});
    // A text or null; empty after trimming counts as none.
    std::optional<QString> texteFacultatif(const QString &cle, qsizetype longueurMax = 2000);
    std::optional<qint64> entier(const QString &cle, bool obligatoire, qint64 min, qint64 max);
    std::optional<bool> booleen(const QString &cle, bool obligatoire);
    std::optional<QDateTime> instant(const QString &cle, bool obligatoire);
    std::optional<QDate> jour(const QString &cle, bool obligatoire);
    std::optional<QString> choix(const QString &cle, const QStringList &valeurs, bool obligatoire);
    std::optional<QList<qint64>> entiers(const QString &cle, bool obligatoire);
    std::optional<QString> email(const QString &cle, bool obligatoire);
    // A phone number or null: 10 to 15 digits in national form, whatever separates them.
    std::optional<QString> telephone(const QString &cle);

    void erreur(const QString &cle, const QString &message);
    // Takes the refusals of a nested object's reader, their keys prefixed ("ciblage.forfait").
    void fusionner(const Validateur &imbrique, const QString &prefixe);
    bool aErreur(const QString &cle) const;
    bool valide() const { return m_erreurs.isEmpty(); }
    HttpResponse reponse() const;

    static bool emailValide(const QString &texte);
    // The digits of a French phone number in national form: "+33 6 12" gives "0612".
    static QString chiffresTelephone(const QString &texte);
    static std::optional<QDateTime> lireInstant(const QString &texte);
    static std::optional<QDate> lireJour(const QString &texte);

    static QString obligatoire();

private:
    QJsonObject m_corps;
    QList<QPair<QString, QStringList>> m_erreurs;
};

} // namespace standin
