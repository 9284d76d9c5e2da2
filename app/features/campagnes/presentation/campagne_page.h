#pragma once

#include "features/campagnes/domain/campagne.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/provider.h"
#include "toolkit/providers/subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class BarrePage;
class CampagnesRepository;
class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
class Timer;
} // namespace toolkit

// How often the page of a campaign being sent reads it again: 30 s.
extern const toolkit::Provider<std::chrono::milliseconds> intervalleSuiviCampagneProvider;

// "/campagnes/<id>": one campaign's state, delivery report, texts and, once it has recipients, the
// message of each recipient with a filter on failures. While the campaign is being sent the page
// reads it again at each interval, until it sees it in another state or closes. Actions: cancel a
// scheduled campaign or one being sent, duplicate any campaign into a draft that opens in the
// wizard; one action at a time.
class CampagnePage : public QWidget {
    Q_OBJECT
public:
    CampagnePage(toolkit::ProviderContainer &conteneur, int id, QWidget *parent = nullptr);
    ~CampagnePage() override;

    int id() const { return m_id; }
    bool occupe() const { return m_occupe; }
    // The follow-up runs (the campaign last read is being sent).
    bool suiviActif() const { return m_minuteur != nullptr; }

private:
    using Operation = std::function<QCoro::Task<Campagne>(std::shared_ptr<CampagnesRepository>)>;

    void recevoir(const toolkit::AsyncValue<Campagne> &etat);
    void suivre(const Campagne &campagne);
    void actualiser();
    QWidget *construire(const Campagne &campagne);
    QWidget *actions(const Campagne &campagne);
    QWidget *destinataires();
    void filtrer(bool echecsSeulement);
    void annuler();
    void executer(Operation operation, QString message, bool ouvrir);
    void setOccupe(bool occupe);

    toolkit::ProviderContainer &m_conteneur;
    int m_id;
    std::chrono::milliseconds m_intervalle;
    std::optional<Campagne> m_campagne;
    bool m_echecsSeulement = false;
    // The text cards the user unfolded: a refresh builds the page again without folding them.
    QSet<QString> m_textesDeplies;
    bool m_occupe = false;
    std::unique_ptr<toolkit::Timer> m_minuteur;
    BarrePage *m_barre;
    QPointer<QScrollArea> m_defilement;
    QPointer<QAbstractButton> m_annuler;
    QPointer<QAbstractButton> m_dupliquer;
    QPointer<QWidget> m_messages;
    QPointer<QVBoxLayout> m_porteurMessages;
    toolkit::Subscription m_suivi;
};
