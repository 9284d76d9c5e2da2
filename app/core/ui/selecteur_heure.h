#pragma once

#include <QCoroTask>
#include <QTime>
#include <QWidget>

#include <optional>

class QLineEdit;
class CadranHeure;

// A 24-hour time picker: the hour and the minutes in two boxes that take typing (keys
// "heure_heures" and "heure_minutes"), over a dial: the hours on two rings (1 to 12 outside,
// 00 and 13 to 23 inside), then the minutes. Choosing an hour on the dial moves on to the minutes.
class SelecteurHeure : public QWidget {
    Q_OBJECT
public:
    explicit SelecteurHeure(QTime initiale, QWidget *parent = nullptr);

    QTime heure() const { return m_heure; }
    void setHeure(QTime heure);
    bool surLesMinutes() const { return m_minutes; }
    void montrerMinutes(bool minutes);

signals:
    void heureChangee(QTime heure);
    void validee();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void majCases();

    QTime m_heure;
    bool m_minutes = false;
    QLineEdit *m_heures;
    QLineEdit *m_minutesCase;
    CadranHeure *m_cadran;
};

// Opens the time picker in a dialog over `contexte`'s window: "Annuler" (key "heure_annuler") and
// "OK" (key "heure_valider"). Completes with the time chosen, or none when cancelled or dismissed.
QCoro::Task<std::optional<QTime>> choisirHeure(QWidget *contexte, QTime initiale);
