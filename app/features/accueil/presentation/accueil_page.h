#pragma once

#include "features/accueil/presentation/widgets/sections_accueil.h"
#include "features/auth/domain/utilisateur.h"
#include "features/chiffre_affaires/domain/bilan_chiffre_affaires.h"
#include "features/institut/domain/configuration_calcom.h"
#include "features/messages/domain/message_client.h"
#include "features/rendez_vous/domain/indisponibilite.h"
#include "features/rendez_vous/domain/rendez_vous.h"
#include "features/sms/domain/configuration_passerelle.h"
#include "features/sms/domain/etat_passerelle.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;
namespace toolkit {
class ProviderContainer;
}

// The home page ("/"): the day at a glance (greeting, unavailabilities, next appointment, the
// day's timeline), and beside it the alerts and revenue for admins and the quick actions. It
// only reads; it is built again whenever what it watches changes (today among them, so a page left
// open moves to the new day at midnight), the window resizes or the page is refreshed, reading the
// clock once per build.
class AccueilPage : public QWidget {
    Q_OBJECT
public:
    explicit AccueilPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    // Invalidates the day's agenda, unavailabilities and revenue (every key), not the alerts.
    void rafraichir();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void suivre();
    void suivreJour(const QDate &jour);
    void construire();
    void suivreEtatPasserelle();
    void placerBarre(const Utilisateur &u);
    std::vector<QWidget *> colonneGauche(const std::vector<RendezVous> &journee,
        const std::vector<RendezVous> &comptes, const QDateTime &maintenant,
        const sections_accueil::Aller &aller, const sections_accueil::Aller &pousser);
    std::vector<QWidget *> colonneDroite(const Utilisateur &u, const std::vector<RendezVous> &aEncaisser,
        const QDate &aujourdhui, const QDateTime &maintenant, bool etroit,
        const sections_accueil::Aller &aller, const sections_accueil::Aller &pousser);
    QWidget *disposerColonnes(
        const std::vector<QWidget *> &gauche, const std::vector<QWidget *> &droite, int marge);
    QWidget *entete(const Utilisateur &u, const std::vector<RendezVous> &compte, int aEncaisser);
    void pousser(const QString &chemin);
    void aller(const QString &chemin);

    toolkit::ProviderContainer &m_conteneur;
    QDate m_jour; // the day the day's providers are keyed on
    toolkit::AsyncValue<std::optional<Utilisateur>> m_session;
    toolkit::AsyncValue<std::vector<RendezVous>> m_agenda;
    toolkit::AsyncValue<std::vector<Indisponibilite>> m_indisponibilites;
    toolkit::AsyncValue<BilanChiffreAffaires> m_bilan;
    toolkit::AsyncValue<ConfigurationPasserelle> m_passerelle;
    toolkit::AsyncValue<EtatPasserelle> m_etat;
    toolkit::AsyncValue<ConfigurationCalcom> m_calcom;
    toolkit::AsyncValue<std::vector<MessageClient>> m_echecs;
    std::vector<toolkit::Subscription> m_suivis;
    std::vector<toolkit::Subscription> m_suivisJour;
    std::vector<toolkit::Subscription> m_suivisAdmin;
    toolkit::Subscription m_suiviEtat;
    bool m_etatSuivi = false;
    bool m_admin = false;
    bool m_construction = false;
    bool m_deuxColonnes = false;
    int m_largeurFenetre = 0;
    QVBoxLayout *m_disposition;
    QPointer<QWidget> m_barre;
    QScrollArea *m_zone;
};
