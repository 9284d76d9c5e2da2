#pragma once

#include "features/auth/data/session_controleur.h"
#include "toolkit/providers/subscription.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QMenu>
#include <QPointer>

class QMenu;
class QWidget;

namespace toolkit {
class ProviderContainer;
}

// The account button: the signed-in user's initials avatar (extended: with the full name, the role
// label and a caret) opening the account menu: the theme mode with a check mark on the current one,
// the shortcut help on wide windows, the privacy page and the sign-out. Without a user it shows
// nothing. While a sign-out or the quit waits for the session's writes it says so and cannot be
// pressed.
class BoutonCompte : public QAbstractButton {
    Q_OBJECT
public:
    enum class Choix { systeme, clair, sombre, raccourcis, confidentialite, suppression, deconnexion };

    BoutonCompte(toolkit::ProviderContainer &conteneur, bool etendu, QWidget *parent = nullptr);

    bool etendu() const { return m_etendu; }
    // Builds the menu for the current user, theme mode and width and shows it under the button.
    void ouvrirMenu();
    // The menu last opened, while it exists.
    QMenu *menu() const { return m_menu; }
    // What a choice of the menu does.
    void choisir(Choix choix);

    QSize sizeHint() const override;

    // The avatar's initials: the first character of the first name and of the last name, upper case.
    static QString initiales(const QString &prenom, const QString &nom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void majNomAccessible();
    // The turning ring around the avatar while signing out.
    void placerIndicateur();

    toolkit::ProviderContainer &m_conteneur;
    bool m_etendu;
    bool m_survole = false;
    QString m_prenom;
    QString m_nom;
    QString m_nomComplet;
    QString m_role;
    // A sign-out or the quit waits for the session's writes: what the button says meanwhile.
    bool m_deconnexionEnCours = false;
    QString m_texteEnCours;
    QWidget *m_indicateur = nullptr;
    QPointer<QMenu> m_menu;
    toolkit::Subscription m_session;
    toolkit::Subscription m_deconnexion;
};

// Tells, over `fenetre`, that the sign-out (or the quit) could not see a save of the session
// through; ends when the user has read it.
QCoro::Task<> avertirEcritureManquee(QPointer<QWidget> fenetre, FinSession fin = FinSession::deconnexion);
