#pragma once

#include "features/clients/domain/client.h"

#include <QWidget>

class ChampMultiligne;
class QPushButton;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The record's "Remarques" card, edited in place: the remarks (or an invitation to write some),
// then a field of at most 5000 characters saved with "Enregistrer". The record reloads after a
// save; the card waits for it before it leaves editing, and keeps what was typed after a refusal.
class RemarquesFiche : public QWidget {
    Q_OBJECT
public:
    RemarquesFiche(toolkit::ProviderContainer &conteneur, const Client &client, QWidget *parent = nullptr);

    // The record as reloaded: shown unless the card is being edited.
    void setClient(const Client &client);
    bool enEdition() const { return m_edition; }

private:
    void construireLecture();
    void editer();
    void quitterEdition();
    void enregistrer();
    void setOccupe(bool occupe);

    toolkit::ProviderContainer &m_conteneur;
    int m_id;
    QString m_remarques;
    bool m_edition = false;
    bool m_occupe = false;
    QWidget *m_action;
    QVBoxLayout *m_actionDisposition;
    QWidget *m_lecture;
    QWidget *m_edite;
    ChampMultiligne *m_champ;
    QPushButton *m_annuler;
    QPushButton *m_enregistrer;
};
