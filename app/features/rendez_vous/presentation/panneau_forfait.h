#pragma once

#include "features/clients/domain/forfait_client.h"

#include <QAbstractButton>
#include <QCoroTask>

#include <optional>
#include <vector>

struct Client;
struct RendezVous;

// The choice between a paid session (no id) and one of the client's packages.
struct ChoixForfait {
    std::optional<int> id;
};

// The client's packages that may pay for this appointment, in the record's order: those covering
// its service with a session left, and the one already attached whatever it has left.
std::vector<ForfaitClient> forfaitsEligibles(const RendezVous &rendezVous, const Client &client);

// One choice of the panel: the selection mark, a title and a subtitle.
class LigneChoixForfait : public QAbstractButton {
    Q_OBJECT
public:
    LigneChoixForfait(
        const QString &titre, const QString &sousTitre, bool selectionnee, QWidget *parent = nullptr);

    bool selectionnee() const { return m_selectionnee; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_sousTitre;
    bool m_selectionnee;
    bool m_survole = false;
};

// "Règlement de la séance": completes with the choice, or none when dismissed.
QCoro::Task<std::optional<ChoixForfait>> ouvrirChoixForfait(
    QWidget *contexte, RendezVous rendezVous, Client client);
