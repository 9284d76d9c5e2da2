#pragma once

#include "core/ui/carte.h"
#include "features/chiffre_affaires/domain/encaissement.h"
#include "features/rendez_vous/domain/periode.h"

#include <QAbstractButton>

namespace toolkit {
class ProviderContainer;
}

// One payment: what was paid, for whom, when and how, and its amount. With an appointment a tap
// opens it, else with a client the client's record; otherwise the row does not react.
// Key "ca_encaissement_<id>".
class LigneEncaissement : public QAbstractButton {
    Q_OBJECT
public:
    LigneEncaissement(toolkit::ProviderContainer &conteneur, const Encaissement &encaissement, bool avecDate,
        QWidget *parent = nullptr);

    // "3 mars à 14:05" with the date, "14:05" without; in local time.
    static QString horaire(const QDateTime &instant, bool avecDate);
    // The client when known, the time and the payment method, joined by " · ".
    static QString sousTitre(const Encaissement &encaissement, bool avecDate);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_actif = false;
    bool m_survole = false;
};

// The card of the payments of a period (key "ca_encaissements"): the first page, then one more per
// press on "Afficher plus" (key "ca_encaissements_suite"); nothing loads by scrolling. A further
// page that fails is announced, and the rows and the button stay.
class ListeEncaissements : public Carte {
    Q_OBJECT
public:
    ListeEncaissements(
        toolkit::ProviderContainer &conteneur, Periode periode, bool avecDate, QWidget *parent = nullptr);
};
