#pragma once

#include <QDate>
#include <QString>

#include <functional>

struct RendezVous;
class QWidget;

// The blocks of the appointment page, built from the appointment they show.
namespace sections_rendez_vous {

// "AUJOURD'HUI · LUNDI 10 MARS 2025" for today, else the day alone, all in capitals.
QString ligneJour(const QDateTime &debut, QDate aujourdhui);

// The day, the service as heading, the times with the duration, and the status pill.
QWidget *entete(const RendezVous &rendezVous, QDate aujourdhui);

struct ActionsClient {
    std::function<void()> ouvrirFiche;
    std::function<void()> appeler;
};
// The client (a tap opens the record), the buttons that copy the number or open the record when
// there is a number, the practitioner and the online booking.
QWidget *carteClient(const RendezVous &rendezVous, const ActionsClient &actions);

// "Réglé.", "À encaisser." or what is collected and left.
QString ligneReglement(const RendezVous &rendezVous);

// How the appointment is paid; `changer` (the button "Changer", key "rdv_choisir_forfait") is
// given when the choice of package may still change, and is disabled while `occupe`.
QWidget *reglement(const RendezVous &rendezVous, std::function<void()> changer, bool occupe);

// The appointment's remark.
QWidget *remarque(const QString &texte);

} // namespace sections_rendez_vous
