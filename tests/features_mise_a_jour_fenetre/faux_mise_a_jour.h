/*
 * Both fakes log a call's arguments before anything can suspend or throw, so a test can count and
 * inspect calls that are still held back or that fail. A check or a download then waits at its own
 * gate and only afterwards runs its failure hook, so the hook can be set while the call is held.
 * Gates start open and hooks start empty, so an unprepared fake answers straight away.
 */
#pragma once

// Stand-ins for the update repository and the installer whose answers a test sets, with a gate
// that holds an answer back until the test opens it.

#include "features/mise_a_jour/data/installateur.h"
#include "features/mise_a_jour/data/mise_a_jour_repository.h"

#include <QCoroSignal>
#include <QObject>
#include <QTemporaryDir>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

// Holds the awaiting work until ouvrir().
class Porte : public QObject {
    Q_OBJECT
public:
    bool fermee = false;
    void ouvrir()
    {
        // Cleared before the signal, so work resumed by it that comes back to passer() goes
        // through instead of waiting for a second signal.
        fermee = false;
        emit ouverte();
    }
    QCoro::Task<> passer()
    {
        if (fermee)
            co_await qCoro(this, &Porte::ouverte);
    }
signals:
    void ouverte();
};

class FauxDepot : public MiseAJourRepository {
public:
    struct Appel {
        int build;
        QString plateforme;
    };
    std::vector<Appel> verifications;
    // Read once the gate lets the check through, not when the check starts.
    std::optional<MiseAJour> offre;
    std::function<void()> echecVerification;
    Porte porteVerification;

    struct Telechargement {
        QString url;
        QString destination;
        qint64 taille;
    };
    std::vector<Telechargement> telechargements;
    std::vector<double> progressions;
    Porte porteTelechargement;
    std::function<void()> echecTelechargement;

    QCoro::Task<std::optional<MiseAJour>> verifier(int build, QString plateforme) override
    {
        verifications.push_back({build, plateforme});
        co_await porteVerification.passer();
        if (echecVerification)
            echecVerification();
        co_return offre;
    }

    QCoro::Task<> telecharger(QString url, QString destination, Progression progression, qint64 taille) override
    {
        telechargements.push_back({url, destination, taille});
        // Reported before the gate: with the gate shut, the last fraction stays on display.
        for (double fraction : progressions)
            progression(fraction);
        co_await porteTelechargement.passer();
        if (echecTelechargement)
            echecTelechargement();
    }
};

class FauxInstallateur : public Installateur {
public:
    QTemporaryDir dossier;
    int build = 10;
    std::vector<QString> installations;
    // Thrown by installer(); it returns when empty.
    std::function<void()> echec;

    QString dossierTelechargement() override { return dossier.path(); }
    QCoro::Task<int> buildActuel() override { co_return build; }
    QCoro::Task<void> installer(QString chemin) override
    {
        installations.push_back(chemin);
        if (echec)
            echec();
        co_return;
    }
};
