#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Libelle;
class QLineEdit;

// A text field of a form: its label above, the field (key `cle`, with an optional leading glyph,
// and a prefix or suffix written inside it), and under it the help text, or the message of the
// last check that refused the value, with the character counter at the end of that line. The check
// runs only when the form asks for it (valider), as forms validate on submission.
class ChampFormulaire : public QWidget {
    Q_OBJECT
public:
    // Answers the message to show, or none when the value is accepted.
    using Verification = std::function<std::optional<QString>(const QString &valeur)>;

    ChampFormulaire(const QString &cle, const QString &libelle, QWidget *parent = nullptr);

    QLineEdit *saisie() const { return m_saisie; }
    QString texte() const;
    void setTexte(const QString &texte);

    void setIcone(char32_t glyphe);
    void setAide(const QString &aide);
    // Obscured input, as for a password.
    void setMasque(bool masque);
    void setVerification(Verification verification);
    // Text written before or after the value, inside the field ("€", "min"); none when empty.
    void setPrefixe(const QString &prefixe);
    void setSuffixe(const QString &suffixe);
    // At most `maximum` characters, counted under the field ("12/160").
    void setCompteur(int maximum);
    // The key of the field in the server's validation answers.
    void setCleServeur(const QString &cle) { m_cleServeur = cle; }
    const QString &cleServeur() const { return m_cleServeur; }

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
    void placerAffixes();

    Libelle *m_libelle;
    QLineEdit *m_saisie;
    Libelle *m_aide;
    Libelle *m_messageErreur;
    Libelle *m_compteur = nullptr;
    Libelle *m_prefixe = nullptr;
    Libelle *m_suffixe = nullptr;
    Verification m_verification;
    std::optional<QString> m_erreur;
    QString m_cleServeur;
};
