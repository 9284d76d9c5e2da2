#pragma once

#include <QAbstractButton>

class Libelle;

// The client of an appointment on a card: the name, or "Choisir le client"; for an edit, the line
// that says it cannot change. Only a modifiable card takes the keyboard and the pointer.
class TuileClient : public QAbstractButton {
public:
    // `titre` receives the label of the name, which the form fills.
    TuileClient(bool modifiable, Libelle *&titre);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_modifiable;
};
