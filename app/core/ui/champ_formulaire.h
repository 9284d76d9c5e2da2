#pragma once

#include "core/ui/champ_saisie.h"

#include <functional>

class QAction;
class QLineEdit;

// A one-line text field of a form (see ChampSaisie), with an optional leading glyph and a prefix
// or suffix written inside it. Its check runs only when the form asks for it (valider), as forms
// validate on submission.
class ChampFormulaire : public ChampSaisie {
    Q_OBJECT
public:
    // Answers the message to show, or none when the value is accepted.
    using Verification = std::function<std::optional<QString>(const QString &valeur)>;

    ChampFormulaire(const QString &cle, const QString &libelle, QWidget *parent = nullptr);

    QLineEdit *saisie() const { return m_saisie; }
    QString texte() const;
    void setTexte(const QString &texte);

    void setIcone(char32_t glyphe);
    // A button at the field's end that acts on it (showing the password): Tab stops on it right
    // after the field and Space presses it; it shows a ring while it has the keyboard.
    void ajouterBouton(QAction *action);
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
    // What Return does while nothing listens to actionClavier (the form's submission in a dialog).
    void setActionParDefaut(std::function<void()> action) { m_actionParDefaut = std::move(action); }

signals:
    // The keyboard's action (Return): next field, or the form's submission on the last one.
    void actionClavier();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void compter();
    void placerAffixes();

    QLineEdit *m_saisie;
    Libelle *m_prefixe = nullptr;
    Libelle *m_suffixe = nullptr;
    Verification m_verification;
    std::function<void()> m_actionParDefaut;
    QString m_cleServeur;
};
