#pragma once

#include "core/ui/carte.h"

#include "toolkit/providers/subscription.h"

class BoutonsSegmentes;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// The card "Derniers messages": the log of the automatic messages in the back end's order, every
// message or the failures only (each page opening starts on every message). A row opens its
// appointment above the page. A failed read shows its reason in place of the rows; the filter
// stays usable.
class JournalMessages : public Carte {
    Q_OBJECT
public:
    explicit JournalMessages(toolkit::ProviderContainer &conteneur, QWidget *parent = nullptr);

    bool echecsSeulement() const { return m_echecsSeulement; }

private:
    void suivre();
    void montrer(QWidget *contenu);

    toolkit::ProviderContainer &m_conteneur;
    bool m_echecsSeulement = false;
    BoutonsSegmentes *m_filtre;
    QVBoxLayout *m_corps;
    QWidget *m_contenu = nullptr;
    toolkit::Subscription m_journal;
};
