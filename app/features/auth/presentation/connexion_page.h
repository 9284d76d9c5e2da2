#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class ChampFormulaire;
class Formulaire;
class QAction;
class QPushButton;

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

    bool occupe() const;
    const std::optional<QString> &erreur() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void seConnecter();
    void majEtat();
    void basculerMotDePasse();

    toolkit::ProviderContainer &m_conteneur;
    Formulaire *m_formulaire;
    ChampFormulaire *m_email;
    ChampFormulaire *m_motDePasse;
    QAction *m_afficher;
    QPushButton *m_oublie;
    QPushButton *m_valider;
    QPushButton *m_inscription;
    bool m_montrerMotDePasse = false;
    bool m_focusDonne = false;
};
