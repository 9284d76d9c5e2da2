#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorogenerator.h>

#include <functional>
#include <optional>
#include <vector>

// One licence to show: the packages it covers and its text.
struct EntreeLicence {
    QStringList paquets;
    QString texte;
};

// Reads a text file by path; none when it cannot be read.
using LecteurTexte = std::function<std::optional<QString>(const QString &chemin)>;

// Reads a UTF-8 text through the resource system (":/assets/fonts/...").
std::optional<QString> lireTexteRessource(const QString &chemin);

// The licences of the bundled fonts, in this order: "Inter", "Fraunces", "Phosphor Icons". Each
// text is read from ":/assets/fonts/" only when the sequence reaches it, nothing when it is made.
// A text that cannot be read ends the sequence by throwing std::runtime_error from the iterator:
// whoever consumes it catches.
QCoro::Generator<EntreeLicence> licencesPolices(LecteurTexte lire = lireTexteRessource);

// The application's licence registry: each collector gives a fresh sequence every time it is
// consumed; whatever shows the licences walks every collector.
using CollecteurLicences = std::function<QCoro::Generator<EntreeLicence>()>;
void ajouterCollecteurLicences(CollecteurLicences collecteur);
std::vector<CollecteurLicences> collecteursLicences();

// Start-up hook: registers the font licences once per run; reads nothing.
void enregistrerLicencesPolices();
