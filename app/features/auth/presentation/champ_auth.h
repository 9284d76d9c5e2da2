#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Libelle;
class QLineEdit;

// A text field of the authentication forms: its label above, the field (key `cle`, with an optional
// leading glyph), and under it the help text, or the message of the last check that refused the
// value. The check runs only when the form asks for it (valider), as the forms validate on
// submission.
class ChampAuth : public QWidget {
    Q_OBJECT
public:
    // Answers the message to show, or none when the value is accepted.
    using Verification = std::function<std::optional<QString>(const QString &valeur)>;

    ChampAuth(const QString &cle, const QString &libelle, QWidget *parent = nullptr);

    QLineEdit *saisie() const { return m_saisie; }
    QString texte() const;
    void setTexte(const QString &texte);

    void setIcone(char32_t glyphe);
    void setAide(const QString &aide);
    // Obscured input, as for a password.
    void setMasque(bool masque);
    void setVerification(Verification verification);

    // Runs the check, shows its message (or clears it) and answers it.
    std::optional<QString> valider();
    const std::optional<QString> &erreur() const { return m_erreur; }
    void setErreur(std::optional<QString> erreur);
    // The line under the field that shows the message.
    Libelle *messageErreur() const { return m_messageErreur; }

signals:
    // The keyboard's action (Return): next field, or the form's submission on the last one.
    void actionClavier();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void actualiser();

    Libelle *m_libelle;
    QLineEdit *m_saisie;
    Libelle *m_aide;
    Libelle *m_messageErreur;
    Verification m_verification;
    std::optional<QString> m_erreur;
};
