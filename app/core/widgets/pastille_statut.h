#pragma once

#include "core/statut_rendez_vous.h"
#include "core/widgets/pastille.h"

// The status of an appointment as a pill: the label the back end sent, in the status's tone;
// a cancelled appointment's label is struck through.
class PastilleStatut : public Pastille {
    Q_OBJECT
public:
    PastilleStatut(StatutRendezVous statut, const QString &libelle, QWidget *parent = nullptr);

    StatutRendezVous statut() const { return m_statut; }

    static TonPastille tonDe(StatutRendezVous statut);
    // 0 for none.
    static char32_t iconeDe(StatutRendezVous statut);

private:
    StatutRendezVous m_statut;
};
