#pragma once

#include "core/couleurs_belvane.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/carte_etape.h"
#include "features/catalogue/domain/prestation.h"
#include "features/institut/domain/configuration_calcom.h"
#include "features/institut/domain/evenement_calcom.h"
#include "features/institut/domain/type_evenement_calcom.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QCoroTask>

#include <vector>

class ChampFormulaire;
class Formulaire;
class Libelle;
class QBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The four steps of the Cal.com page. Each follows the configuration it is given and keeps its
// own state (what is typed, its busy flag, its fold) while the page shows.

// Step 1: the API key, checked and stored by the back end. The key lives only in its field.
class EtapeCleApi : public CarteEtape {
    Q_OBJECT
public:
    explicit EtapeCleApi(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
    void actualiser(const ConfigurationCalcom &configuration);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void enregistrer();
    void actualiserBouton();

    toolkit::ProviderContainer &m_conteneur;
    ChampFormulaire *m_champ;
    QPushButton *m_bouton;
    Formulaire *m_formulaire;
    QWidget *m_saisie;
    QBoxLayout *m_ligne;
    QVBoxLayout *m_placeBouton;
};

// Step 2: each event type linked to a service of the catalogue.
class EtapeTypes : public CarteEtape {
    Q_OBJECT
public:
    explicit EtapeTypes(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

private:
    using TypesProvider = toolkit::AsyncProvider<std::vector<TypeEvenementCalcom>>;

    void resumer(const toolkit::AsyncValue<std::vector<TypeEvenementCalcom>> &etat);
    QWidget *construire(const std::vector<TypeEvenementCalcom> &types, QWidget *precedent);
    QWidget *ligneType(const TypeEvenementCalcom &type);
    void associer(int typeId, std::optional<int> prestationId, std::optional<int> avant, QWidget *liste);

    toolkit::ProviderContainer &m_conteneur;
    QVBoxLayout *m_zone;
    VueAsynchrone<TypesProvider> *m_vue = nullptr;
    // The control that had the keyboard in the rows made last, to give it back in the new ones.
    QString m_cleFocus;
    toolkit::AsyncValue<std::vector<Prestation>> m_prestations;
    toolkit::Subscription m_suiviTypes;
    toolkit::Subscription m_suiviPrestations;
};

// Step 3: the bookings received, and a synchronisation on demand.
class EtapeReservations : public CarteEtape {
    Q_OBJECT
public:
    explicit EtapeReservations(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
    void actualiser(const ConfigurationCalcom &configuration);

private:
    void synchroniser();
    void afficherEvenements(const toolkit::AsyncValue<std::vector<EvenementCalcom>> &etat);
    QWidget *ligneEvenement(const EvenementCalcom &evenement);

    toolkit::ProviderContainer &m_conteneur;
    Libelle *m_derniere;
    QPushButton *m_bouton;
    QWidget *m_boiteErreur;
    Libelle *m_texteErreur;
    QVBoxLayout *m_zone;
    QWidget *m_liste = nullptr;
    toolkit::Subscription m_suiviEvenements;
};

// Step 4: the optional webhook, with a secret shown once.
class EtapeWebhook : public CarteEtape {
    Q_OBJECT
public:
    explicit EtapeWebhook(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);
    void actualiser(const ConfigurationCalcom &configuration);

private:
    void generer();

    toolkit::ProviderContainer &m_conteneur;
    Libelle *m_url;
    QWidget *m_boiteLocale;
    QPushButton *m_bouton;
    bool m_secretEnregistre = false;
};

// Shows the new secret in a dialog that only its "C'est fait" closes; completes when it closes.
// The secret is nowhere else once it has.
QCoro::Task<> montrerSecret(QWidget *contexte, QString secret);

// Replaces what a step shows under its text (`actuel`) by `nouveau`.
void remplacer(QVBoxLayout *zone, QWidget *&actuel, QWidget *nouveau);

// A box with rounded corners in a container's colours, holding a wrapped text.
QWidget *boiteTexte(
    const QString &texte, RoleCouleur fond, RoleCouleur couleurTexte, Libelle **libelle = nullptr);
