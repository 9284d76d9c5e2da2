#pragma once

#include "features/auth/domain/resultat_connexion.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace toolkit {
class ProviderContainer;
}
class ChampFormulaire;
class Formulaire;
class InstitutCree;
class QPushButton;
class QVBoxLayout;

// The page at "/inscription": the choice between creating an institute and joining one with its
// code, the form of the chosen path, then the result: the new institute with its code (the session
// opens only when the user presses "Accéder à Belvane") or the server's confirmation that the
// account waits for an administrator.
//
// A back navigation (Escape, the Back key or the mouse's back button) on the form returns to the
// choice of path, or does nothing while the account is being created; on the results it does
// nothing; on the choice of path it leaves the page as usual.
class InscriptionPage : public QWidget {
    Q_OBJECT
public:
    enum class Parcours { rejoindre, creer };

    explicit InscriptionPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
    ~InscriptionPage() override;

    std::optional<Parcours> parcours() const { return m_parcours; }
    bool occupe() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void allerALaConnexion();
    void choisir(std::optional<Parcours> parcours);
    void creerCompte();
    void acceder();
    bool retourInterne();

    void afficher();
    QWidget *ecranChoix();
    QWidget *ecranFormulaire();
    QWidget *ecranConfirmation();
    QList<ChampFormulaire *> champsDuParcours() const;
    ChampFormulaire *creerChamp(const QString &cle, const QString &libelle, const QString &cleServeur);

    toolkit::ProviderContainer &m_conteneur;

    ChampFormulaire *m_codeInstitut;
    ChampFormulaire *m_nomInstitut;
    ChampFormulaire *m_prenom;
    ChampFormulaire *m_nom;
    ChampFormulaire *m_email;
    ChampFormulaire *m_telephone;
    ChampFormulaire *m_motDePasse;
    ChampFormulaire *m_confirmation;

    Formulaire *m_formulaire;
    std::optional<Parcours> m_parcours;
    // Opening the session of the new institute.
    bool m_acces = false;
    std::optional<QString> m_confirmationMessage;
    std::optional<ResultatConnexion> m_institutCree;

    QVBoxLayout *m_racine;
    QPointer<QWidget> m_ecran;
    QPointer<QPushButton> m_valider;
    QPointer<QPushButton> m_changerChoix;
    QPointer<QPushButton> m_dejaCompte;
    QPointer<InstitutCree> m_bienvenue;
};
