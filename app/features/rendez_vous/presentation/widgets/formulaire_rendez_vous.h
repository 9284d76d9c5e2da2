#pragma once

#include "features/catalogue/domain/prestation.h"
#include "features/clients/domain/client.h"
#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/membre_equipe.h"
#include "features/rendez_vous/domain/rendez_vous.h"
#include "features/rendez_vous/presentation/widgets/refus_calcom.h"

#include "toolkit/providers/subscription.h"

#include <QDate>
#include <QMap>
#include <QTime>
#include <QWidget>

#include <optional>
#include <vector>

class BandeJours;
class BandeauMessage;
class ChampFormulaire;
class ChampMultiligne;
class CreneauxLibres;
class Formulaire;
class Interrupteur;
class Libelle;
class QAbstractButton;
class QBoxLayout;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class Touche;
class ApiException;

namespace toolkit {
class ProviderContainer;
}

// What the appointment form is built from: the appointment being changed (none for a new one),
// the client and the day and time proposed for a new one, the catalogue and the team.
struct DonneesFormulaireRdv {
    std::optional<RendezVous> rendezVous;
    std::optional<Client> client;
    std::optional<QDate> jour;
    std::optional<QTime> heure;
    std::vector<Prestation> prestations;
    std::vector<MembreEquipe> equipe;
};

// The appointment form: client, service, day and time (with Cal.com's free slots), practitioner,
// package, discount and remark, the unavailability warning and the summary with the save button.
// Fields are checked when a save starts; a refusal that Cal.com or the agenda gives can be
// overridden, and the save runs again with its flag. A creation ends on the new appointment's
// page, an edit goes back.
class FormulaireRendezVous : public QWidget {
    Q_OBJECT
public:
    FormulaireRendezVous(toolkit::ProviderContainer &conteneur, DonneesFormulaireRdv donnees,
        QWidget *parent = nullptr);

    // New data after a reload: what the user entered stays.
    void setDonnees(DonneesFormulaireRdv donnees);

    bool estCreation() const { return !m_donnees.rendezVous.has_value(); }
    bool occupe() const;
    // Saves unless a save runs, with the override flags already accepted.
    void enregistrer(OptionsForcage options = {});

private:
    // The server's keys of the fields.
    static inline const QString cleRemise = QStringLiteral("remise_pourcentage");
    static inline const QString cleRemarque = QStringLiteral("remarque");
    static inline const QString clePrestation = QStringLiteral("prestation_id");
    static inline const QString clePraticien = QStringLiteral("user_id");

    void construire();
    void construireClientEtPrestation(QVBoxLayout *colonne);
    void construireForfait(QVBoxLayout *colonne);
    void construireDateEtHeure(QVBoxLayout *colonne);
    void construirePraticien(QVBoxLayout *colonne);
    void construireRemiseEtRemarque(QVBoxLayout *colonne);
    void construireBarre(QVBoxLayout *disposition);
    void actualiser();
    void disposerBarre();
    void suivreFiche();
    void suivreIndisponibilites();
    void remplirPraticiens();
    bool validerTout();
    bool validerPrestation();
    void afficherErreur(const ApiException &erreur);
    void proposerPassage(const ApiException &refus);
    void choisirClient();
    void choisirPrestation();
    void choisirDate();
    void choisirHeure();
    const Prestation *prestation() const;
    // The instant of the day and time chosen: none for a time the clocks skip that day.
    std::optional<QDateTime> debut() const;
    std::optional<QDateTime> fin() const;
    bool validerHeure();
    std::optional<int> praticienParDefaut() const;

    toolkit::ProviderContainer &m_conteneur;
    DonneesFormulaireRdv m_donnees;

    std::optional<std::pair<int, QString>> m_client;
    std::optional<int> m_prestationId;
    std::optional<int> m_praticienId;
    QDate m_date;
    // A day given or chosen stays; a new appointment's proposed day, until then, is today's.
    bool m_jourChoisi = false;
    QTime m_heure;
    QDate m_aujourdhui;
    bool m_utiliserForfait = true;
    bool m_forfaitPropose = false;
    // The server's messages of the last refusal, by field; the checks show them under their fields.
    QMap<QString, QString> m_erreursChamps;
    Formulaire *m_formulaire = nullptr;
    // The overrides of the save under way.
    OptionsForcage m_optionsEnvoi;

    std::vector<ForfaitClient> m_forfaits;
    std::vector<Indisponibilite> m_indisponibilites;
    std::optional<int> m_ficheSuivie;
    QDate m_jourSuivi;
    toolkit::Subscription m_fiche;
    toolkit::Subscription m_indispos;
    toolkit::Subscription m_suiviJour;

    BandeauMessage *m_bandeau = nullptr;
    QAbstractButton *m_tuileClient = nullptr;
    Libelle *m_titreClient = nullptr;
    QAbstractButton *m_champPrestation = nullptr;
    Libelle *m_erreurPrestation = nullptr;
    QWidget *m_carteForfait = nullptr;
    Libelle *m_titreForfait = nullptr;
    Libelle *m_sousTitreForfait = nullptr;
    Interrupteur *m_interrupteurForfait = nullptr;
    BandeJours *m_bande = nullptr;
    QPushButton *m_boutonHeure = nullptr;
    Libelle *m_texteDate = nullptr;
    Libelle *m_erreurHeure = nullptr;
    CreneauxLibres *m_creneaux = nullptr;
    QComboBox *m_praticiens = nullptr;
    Libelle *m_erreurPraticien = nullptr;
    QWidget *m_zoneIndisponible = nullptr;
    BandeauMessage *m_indisponible = nullptr;
    ChampFormulaire *m_remise = nullptr;
    ChampMultiligne *m_remarque = nullptr;
    QWidget *m_barre = nullptr;
    QBoxLayout *m_barreDisposition = nullptr;
    Libelle *m_resume = nullptr;
    QPushButton *m_enregistrer = nullptr;
    Touche *m_touches = nullptr;
    bool m_large = true;
    bool m_actualisation = false;
};
