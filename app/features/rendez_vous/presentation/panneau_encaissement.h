#pragma once

#include "features/catalogue/domain/mode_paiement.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class BandeauMessage;
class Formulaire;
class Libelle;
class QLineEdit;
class QPushButton;

// What the checkout took.
struct ResultatEncaissement {
    ModePaiement mode = ModePaiement::cb;
    qint64 montant = 0;
};

// One payment method of the checkout's grid: its glyph above its label; the selected one tinted
// with a primary edge.
class TuileMode : public QAbstractButton {
    Q_OBJECT
public:
    TuileMode(char32_t glyphe, const QString &libelle, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    char32_t m_glyphe;
    double m_selection = 0;
    bool m_survole = false;
};

// The checkout of one appointment: the amount (what is still due, changeable) and the payment
// method. Confirming runs `payer`; meanwhile the panel cannot be dismissed. It closes with the
// result once the payment went through; a failed payment stays in the panel with its message so
// that the user can try again or leave.
class PanneauEncaissement : public QWidget {
    Q_OBJECT
public:
    // Throws ApiException (its message is shown) or anything else (Formulaire::messageGenerique).
    using Paiement = std::function<QCoro::Task<>(ModePaiement mode, qint64 montant)>;

    PanneauEncaissement(
        qint64 resteAPayer, const QString &nomClient, Paiement payer, QWidget *parent = nullptr);

    // The typed amount in cents when it is valid (readable and at least 1 cent).
    std::optional<qint64> montant() const;
    ModePaiement mode() const { return m_mode; }
    bool occupe() const;

    // Confirms as the button does: nothing while a payment runs; an invalid amount takes the keyboard
    // back with its message.
    void valider();

private:
    void actualiser();
    void choisirMode(ModePaiement mode);
    static QCoro::Task<> payerPuisFermer(
        QPointer<PanneauEncaissement> panneau, Paiement payer, ResultatEncaissement resultat);

    qint64 m_reste;
    Paiement m_payer;
    ModePaiement m_mode = ModePaiement::cb;
    Formulaire *m_formulaire;
    QLineEdit *m_champ;
    Libelle *m_erreurMontant;
    BandeauMessage *m_echec;
    QPushButton *m_annuler;
    QPushButton *m_valider;
    std::map<ModePaiement, TuileMode *> m_tuiles;
};

// Opens the checkout as a panel over `contexte` and completes with what was paid, or none when the
// user left without paying.
QCoro::Task<std::optional<ResultatEncaissement>> ouvrirEncaissement(
    QWidget *contexte, qint64 resteAPayer, QString nomClient, PanneauEncaissement::Paiement payer);
