#pragma once

#include "core/ui/vue_asynchrone.h"
#include "features/rendez_vous/data/rendez_vous_repository.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QToolButton;
class QVBoxLayout;
class RaccourcisPage;

namespace toolkit {
class ProviderContainer;
}

// The page of one appointment ("/agenda/<id>"): when, what, for whom and by whom, how it is paid,
// the client's remarks and the messages sent about it, with the actions that fit its status.
// One action of the page runs at a time; its buttons wait meanwhile. Keys: "e" takes the
// payment, "m" opens the form.
class RendezVousPage : public QWidget {
    Q_OBJECT
public:
    RendezVousPage(toolkit::ProviderContainer &conteneur, int id, QWidget *parent = nullptr);

    int id() const { return m_id; }
    bool occupe() const { return m_occupe; }

private:
    QWidget *construire(const RendezVous &rendezVous, QWidget *precedent);
    void actualiserRaccourcis();
    void executerOccupe(std::function<QCoro::Task<>()> action);
    void encaisser();
    void modifier();
    void ouvrirFiche();
    bool large() const;

    toolkit::ProviderContainer &m_conteneur;
    int m_id;
    std::optional<RendezVous> m_rendezVous;
    bool m_occupe = false;
    bool m_large = true;
    RaccourcisPage *m_raccourcis;
    QToolButton *m_modifier;
    VueAsynchrone<decltype(rendezVousProvider(0))> *m_vue = nullptr;
    QPointer<QScrollArea> m_defilement;
};
