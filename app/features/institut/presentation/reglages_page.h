#pragma once

#include "features/sms/domain/configuration_passerelle.h"
#include "features/sms/domain/etat_passerelle.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QWidget>

#include <optional>

class BoutonsSegmentes;
class LigneReglage;
class Libelle;

namespace toolkit {
class ProviderContainer;
}

// The settings hub at "/reglages": the entries of the institute's settings pages with the status
// pills of the integrations, the institute's code to copy, and this device's appearance and
// shortcut help. It holds nothing: every pill follows its provider.
class ReglagesPage : public QWidget {
    Q_OBJECT
public:
    explicit ReglagesPage(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

private:
    LigneReglage *entree(const QString &cle, char32_t glyphe, const QString &titre, const QString &detail,
        const QString &chemin);
    QWidget *ligneCode();
    QWidget *carteApplication();
    void suivrePasserelle(const toolkit::AsyncValue<ConfigurationPasserelle> &configuration);
    void actualiserSms();
    void disposer(int largeurFenetre);

    toolkit::ProviderContainer &m_conteneur;
    LigneReglage *m_calcom = nullptr;
    LigneReglage *m_messages = nullptr;
    LigneReglage *m_email = nullptr;
    LigneReglage *m_sms = nullptr;
    QWidget *m_separateurCode = nullptr;
    QWidget *m_ligneCode = nullptr;
    Libelle *m_titreCode = nullptr;
    QString m_code;
    BoutonsSegmentes *m_theme = nullptr;
    QWidget *m_raccourcis = nullptr;

    toolkit::AsyncValue<ConfigurationPasserelle> m_configurationPasserelle;
    std::optional<toolkit::AsyncValue<EtatPasserelle>> m_etatPasserelle;
    toolkit::Subscription m_suiviEtatPasserelle;
    std::vector<toolkit::Subscription> m_suivis;
};
