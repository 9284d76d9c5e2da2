#pragma once

#include "features/rendez_vous/domain/donnees_indisponibilite.h"
#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/indisponibilite_enregistree.h"
#include "features/rendez_vous/domain/membre_equipe.h"

#include "toolkit/providers/subscription.h"

#include <QDate>
#include <QTime>
#include <QWidget>

#include <optional>
#include <vector>

class BandeauMessage;
class BoutonsSegmentes;
class ChampFormulaire;
class Formulaire;
class GroupePuces;
class Interrupteur;
class Libelle;
class QPushButton;
class QVBoxLayout;
class TitreSection;

namespace toolkit {
class ProviderContainer;
}

// The form of one closing or absence: type, absent practitioners, reason, whole days or hours,
// note, and for an existing one its Cal.com state with a retry. It closes with the save result
// (fermerPanneau), or without one (cancel, delete). One action at a time; while a save runs the
// panel cannot be dismissed.
class PanneauIndisponibilite : public QWidget {
    Q_OBJECT
public:
    PanneauIndisponibilite(toolkit::ProviderContainer &conteneur, std::optional<Indisponibilite> existante,
        std::optional<QDate> jour, QWidget *parent = nullptr);

    QString titre() const;
    // The buttons of the panel's action row, in order.
    QList<QWidget *> actions() const { return m_actions; }
    bool occupe() const;

private:
    // The user's role, and what the panel starts with: the unavailability's values, or a new one's.
    void lireValeursInitiales(std::optional<QDate> jour);
    void creerType(QVBoxLayout *colonne);
    void creerPraticiensEtMotifs(QVBoxLayout *colonne);
    void creerJourneeEtHoraires(QVBoxLayout *colonne);
    void creerNoteEtErreur(QVBoxLayout *colonne);
    void creerActions();
    bool lectureSeule() const;
    bool petiteEquipe() const;
    void actualiser();
    void remplirPraticiens();
    void choisirPraticiens(const QStringList &valeurs);
    void choisirJour(bool premier);
    void choisirHeure(bool debut);
    void enregistrer();
    void supprimer();
    void reessayerCalcom();
    DonneesIndisponibilite donnees() const;

    toolkit::ProviderContainer &m_conteneur;
    std::optional<Indisponibilite> m_existante;
    bool m_admin = false;
    int m_utilisateurId = 0;
    std::vector<MembreEquipe> m_equipe;

    TypeIndisponibilite m_type = TypeIndisponibilite::fermeture;
    MotifIndisponibilite m_motif = MotifIndisponibilite::conges;
    bool m_journeeEntiere = true;
    QDate m_premierJour;
    QDate m_dernierJour;
    QTime m_heureDebut{14, 0};
    QTime m_heureFin{18, 0};
    std::vector<int> m_praticiens;
    Formulaire *m_formulaire;

    BoutonsSegmentes *m_choixType;
    Libelle *m_explication;
    TitreSection *m_titrePraticiens;
    GroupePuces *m_praticiensPuces;
    GroupePuces *m_motifs;
    Interrupteur *m_journee;
    QPushButton *m_boutonPremier;
    QPushButton *m_boutonDernier;
    QPushButton *m_boutonDebut;
    QPushButton *m_boutonFin;
    Libelle *m_erreurFin;
    BandeauMessage *m_avertissementHoraire;
    ChampFormulaire *m_note;
    BandeauMessage *m_etatCalcom = nullptr;
    QPushButton *m_reessayer = nullptr;
    QVBoxLayout *m_zoneCalcom;
    BandeauMessage *m_bandeauErreur;
    QPushButton *m_supprimer = nullptr;
    QPushButton *m_enregistrer = nullptr;
    QList<QWidget *> m_actions;
    toolkit::Subscription m_suiviEquipe;
};

// After a save, the appointments that fall inside the unavailability; a tap opens one.
class RendezVousConcernes : public QWidget {
    Q_OBJECT
public:
    RendezVousConcernes(toolkit::ProviderContainer &conteneur, const std::vector<RendezVousConcerne> &liste,
        QWidget *parent = nullptr);

    static QString titre(size_t nombre);
};
