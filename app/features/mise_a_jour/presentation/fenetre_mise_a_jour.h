#pragma once

#include "features/mise_a_jour/domain/mise_a_jour.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class Libelle;
class QProgressBar;
class QPushButton;
class SurcoucheModale;

namespace toolkit {
class ProviderContainer;
}

// The window that offers an update, downloads it and hands it to the installer. A click outside
// never closes it; Escape and "Plus tard" do only while nothing runs and the offer is not
// mandatory.
class FenetreMiseAJour : public QWidget {
    Q_OBJECT
public:
    FenetreMiseAJour(toolkit::ProviderContainer &conteneur, MiseAJour offre, SurcoucheModale *surcouche);

    // Shows the window over `contexte`'s window; completes when it is closed.
    static QCoro::Task<> ouvrir(toolkit::ProviderContainer &conteneur, QWidget *contexte, MiseAJour offre);

    // "Téléchargement… <n> %", the share rounded half away from zero.
    static QString texteProgression(double fraction);

    static QString messageEchec();
    static QString messageConfirmation();

    // Downloads the offer (unless an earlier download completed) and hands it to the installer.
    void mettreAJour();

    const MiseAJour &offre() const { return m_offre; }

private:
    void actualiser();
    void echouer(const QString &statut, std::optional<QString> detail);

    toolkit::ProviderContainer &m_conteneur;
    MiseAJour m_offre;
    QPointer<SurcoucheModale> m_surcouche;

    std::optional<double> m_progression;
    std::optional<QString> m_fichier;
    std::optional<QString> m_statut;
    std::optional<QString> m_detail;
    bool m_erreur = false;

    QProgressBar *m_barre;
    Libelle *m_texteProgression;
    Libelle *m_libelleStatut;
    Libelle *m_libelleDetail;
    QPushButton *m_plusTard = nullptr;
    QPushButton *m_installer;
};
