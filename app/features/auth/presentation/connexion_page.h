#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class BandeauMessage;
class ChampAuth;
class QAction;
class QPushButton;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// "/connexion": the e-mail and password form. A sign-in that passes the form's checks asks the
// session to sign in; a refusal shows in the banner above the fields, in the server's words. On
// success the router leaves the page by itself.
class ConnexionPage : public QWidget {
    Q_OBJECT
public:
    explicit ConnexionPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    bool occupe() const { return m_occupe; }
    const std::optional<QString> &erreur() const { return m_erreur; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void seConnecter();
    // Runs the field checks and shows their messages; true when every field passes.
    bool valider();
    void majEtat();
    void basculerMotDePasse();

    toolkit::ProviderContainer &m_conteneur;
    QVBoxLayout *m_formulaire;
    QPointer<BandeauMessage> m_bandeau;
    ChampAuth *m_email;
    ChampAuth *m_motDePasse;
    QAction *m_afficher;
    QPushButton *m_oublie;
    QPushButton *m_valider;
    QPushButton *m_inscription;
    bool m_occupe = false;
    bool m_montrerMotDePasse = false;
    bool m_focusDonne = false;
    std::optional<QString> m_erreur;
};
