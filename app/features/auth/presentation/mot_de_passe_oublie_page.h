#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

namespace toolkit {
class ProviderContainer;
}
class BandeauMessage;
class ChampFormulaire;
class Formulaire;
class QPushButton;

// The page at "/mot-de-passe-oublie": the user gives an address and the back end sends a link to
// choose a new password. The server's confirmation stays shown; the link may be sent again.
class MotDePasseOubliePage : public QWidget {
    Q_OBJECT
public:
    explicit MotDePasseOubliePage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    bool occupe() const;

private:
    void allerALaConnexion();
    void envoyer();
    void actualiser();

    toolkit::ProviderContainer &m_conteneur;
    Formulaire *m_formulaire;
    ChampFormulaire *m_email;
    BandeauMessage *m_bandeauErreur;
    BandeauMessage *m_bandeauConfirmation;
    QPushButton *m_valider;
    QPushButton *m_retour;
    std::optional<QString> m_confirmation;
};
