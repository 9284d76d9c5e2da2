#pragma once

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QWidget>

#include <optional>

class Libelle;
class QAbstractButton;
class QGridLayout;
class QToolButton;

// A month calendar in French, weeks from Monday, from which only the days between `premiere`
// and `derniere` (both included) can be chosen; the others are shown disabled and the months
// outside the range cannot be reached. Keys: "date_jour_yyyy-MM-dd" per day,
// "date_mois_precedent", "date_mois_suivant".
class SelecteurDate : public QWidget {
    Q_OBJECT
public:
    SelecteurDate(QDate initiale, QDate premiere, QDate derniere, QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    QDate premiere() const { return m_premiere; }
    QDate derniere() const { return m_derniere; }
    // First day of the month shown.
    QDate mois() const { return m_mois; }

    // Chooses a day; refused (false) outside the range.
    bool choisir(QDate jour);
    void afficherMois(QDate jourDuMois);

signals:
    void dateChangee(QDate date);
    // Enter pressed, or a day double-clicked.
    void validee();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void remplir();
    // It keeps the keyboard while the arrows move the date: its name says the date chosen.
    void nommer();

    QDate m_date;
    QDate m_premiere;
    QDate m_derniere;
    QDate m_mois;
    Libelle *m_titre;
    Libelle *m_nomMois;
    QToolButton *m_precedent;
    QToolButton *m_suivant;
    QGridLayout *m_grille;
    QList<QAbstractButton *> m_jours;
};

// Opens the date picker in a dialog over `contexte`'s window: "Annuler" (key "date_annuler") and
// "OK" (key "date_valider"). Completes with the day chosen, or none when cancelled or dismissed.
// An initial day outside the range starts on the nearest bound.
QCoro::Task<std::optional<QDate>> choisirDate(
    QWidget *contexte, QDate initiale, QDate premiere, QDate derniere);
