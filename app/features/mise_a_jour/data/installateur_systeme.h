#pragma once

#include "features/mise_a_jour/data/installateur.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace toolkit {
class ChannelRegistry;
}

// The installer of a macOS application bundle: a detached shell script waits for the application to
// end, checks the new bundle's code signature against the installed one, swaps the bundles and
// reopens the application.
class InstallateurSysteme : public Installateur {
public:
    // What the installer asks of the system. A part left empty is the real one.
    struct Systeme {
        // The running executable (Contents/MacOS/<name> inside the bundle).
        std::function<QString()> cheminExecutable;
        std::function<qint64()> processus;
        // Whether the folder holding the bundle can be written (`test -w`).
        std::function<QCoro::Task<bool>(QString dossier)> dossierModifiable;
        // Starts a program that outlives the application; throws when it cannot be started.
        std::function<void(const QString &programme, const QStringList &arguments)> demarrerDetache;
        // Ends the application.
        std::function<void()> quitter;
        // The system's temporary folder, where the private folder of the run is made.
        QString dossierTemporaire;
    };

    explicit InstallateurSysteme(toolkit::ChannelRegistry &canaux, Systeme systeme = {});
    ~InstallateurSysteme() override;

    QString dossierTelechargement() override;
    QCoro::Task<int> buildActuel() override;
    QCoro::Task<void> installer(QString chemin) override;

    // The bundle that holds an executable at Contents/MacOS/<name>, or none.
    static std::optional<QString> paquetApplication(const QString &executable);
    static int lireBuild(const QString &texte);
    // The script of the swap, one command a line. Paths reach the commands unchanged, whatever
    // they hold.
    static QString scriptMiseAJourMac(
        const QString &application, const QString &journal, qint64 pid, const QString &archive);

    static QString messageDossierNonModifiable();
    static QString messageHorsPaquet();

    static constexpr const char *nomJournal = "belvane-mise-a-jour.log";

private:
    toolkit::ChannelRegistry &m_canaux;
    Systeme m_systeme;
    std::unique_ptr<QTemporaryDir> m_dossier;
};
