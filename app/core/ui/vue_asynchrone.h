#pragma once

#include "core/ui/formulaire.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/providers/subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

// What a screen shows of an asynchronous provider, by the one rule of the application: a loading
// placeholder while the provider has never had a value (or a key or dependency changed); the data;
// the previous data kept while an invalidation or a refresh runs; the error (MessageErreur with
// "Réessayer") as soon as the provider holds one, even over earlier data, unless the screen keeps
// its last value on error. Every callback is tied to the view: none reaches it once destroyed.
class VueAsynchroneBase : public QWidget {
    Q_OBJECT
public:
    enum class Affichage { chargement, erreur, donnees };

    struct Options {
        // The screen's own text for an error that is not the server's (whose message shows).
        QString messageErreur = Formulaire::messageGenerique;
        // A failed reload leaves the last data on show; the error shows only without data.
        bool garderDerniereValeur = false;
        // F5 and Ctrl+R (and the pull at the top) refresh while the data shows, keeping it on
        // show until the new value comes. The pull acts on the content when it scrolls (or on its
        // first scroll area); other content is put in a scroll area.
        bool rafraichissable = false;
        // The loading placeholder; placeholder rows when none.
        std::function<QWidget *()> chargement;
        // The error block stands this far from the top of a scrolling list, not in the middle.
        std::optional<int> erreurEnHaut;
        // The error block's key, when the screen names it.
        QString cleErreur;
        // What "Réessayer" does when the screen reads more again than what failed.
        std::function<void()> reessayer;
    };

    // The error block by the view's rule (the server's message, else the screen's), for a screen
    // whose states pass through a container of its own (a page transition).
    static QWidget *blocErreur(
        std::exception_ptr erreur, const QString &messageEcran, std::function<void()> reessayer);

    Affichage affichage() const { return m_affichage; }
    // The content built from the data: on show while the data shows, kept hidden meanwhile.
    QWidget *contenu() const { return m_contenu; }

signals:
    void affichageChange();
    // Content was placed (built anew or kept) and is on show.
    void contenuPlace();

protected:
    VueAsynchroneBase(Options options, QWidget *parent);

    const Options &options() const { return m_options; }
    void montrerChargement();
    void montrerErreur(std::exception_ptr erreur);
    // `contenu`: the new content, or the one shown (kept).
    void montrerDonnees(QWidget *contenu);

    virtual void reessayer() = 0;
    virtual QCoro::Task<> rafraichir() = 0;

    // New content shows on the next turn of the loop, as a widget added to a shown layout does, and
    // not at once: a form that several sources wait for shows together with what it adds around it
    // (the actions it puts in the page's bar), which shows on that turn.
    bool m_nouveauContenuAuTourSuivant = false;

    // What one provider's state asks the view to show, by the rule above.
    template <class T> Affichage affichageDe(const toolkit::AsyncValue<T> &etat) const
    {
        using Show = typename toolkit::AsyncValue<T>::Show;
        switch (etat.show()) {
        case Show::Loading:
            return Affichage::chargement;
        case Show::Error:
            // A read the ending session refused never left: nothing failed that the page should
            // show; it keeps what it shows.
            if (refusFinSession(etat.error()))
                return etat.hasValue() ? Affichage::donnees : Affichage::chargement;
            return m_options.garderDerniereValeur && etat.hasValue() ? Affichage::donnees : Affichage::erreur;
        case Show::Data:
            break;
        }
        return Affichage::donnees;
    }

private:
    static bool refusFinSession(std::exception_ptr erreur);
    void remplacer(QWidget *vue, bool montrerContenu = true);
    // Where Tab reaches what the view shows: right after the control painted before it.
    QWidget *placeDeTabulation();
    void brancherRafraichissement();

    Options m_options;
    QVBoxLayout *m_disposition;
    Affichage m_affichage = Affichage::chargement;
    QPointer<QWidget> m_vue; // the placeholder or the error, when one shows
    QPointer<QWidget> m_contenu;
    QPointer<QWidget> m_cadreContenu; // what holds the content in the layout
    QString m_messageErreur;
};

// The view of one provider (a provider, or a family's key). `construire` makes the content from
// the data; it receives the content it made last (or none) and returns it to keep it, or a new one.
template <toolkit::AsyncWatchable W> class VueAsynchrone final : public VueAsynchroneBase {
public:
    using Valeur = typename W::Entry::Value;
    using Construire = std::function<QWidget *(const Valeur &valeur, QWidget *precedent)>;

    VueAsynchrone(toolkit::ProviderContainer &conteneur, W provider, Construire construire,
        Options options = {}, QWidget *parent = nullptr)
        : VueAsynchroneBase(std::move(options), parent)
        , m_conteneur(conteneur)
        , m_provider(std::move(provider))
        , m_construire(std::move(construire))
    {
        suivre();
    }

    // Another key: loading until its value comes.
    void changerProvider(W provider)
    {
        m_abonnement = {};
        m_provider = std::move(provider);
        suivre();
    }
    const W &provider() const { return m_provider; }

    // Builds the content again from the data on show, after a change of the screen's own state.
    void reconstruire()
    {
        if (affichage() == Affichage::donnees && m_etat.hasValue())
            montrerDonnees(m_construire(m_etat.value(), contenu()));
    }

protected:
    void reessayer() override { m_conteneur.invalidate(m_provider); }
    QCoro::Task<> rafraichir() override
    {
        // Nothing of the view is touched after the wait: it may be gone by then.
        co_await m_conteneur.refresh(m_provider);
    }

private:
    void suivre()
    {
        m_abonnement = m_conteneur.watch(
            m_provider, this, [this](const toolkit::AsyncValue<Valeur> &etat) { afficher(etat); });
    }

    void afficher(const toolkit::AsyncValue<Valeur> &etat)
    {
        m_etat = etat;
        switch (affichageDe(etat)) {
        case Affichage::chargement:
            montrerChargement();
            return;
        case Affichage::erreur:
            montrerErreur(etat.error());
            return;
        case Affichage::donnees:
            // A refresh under way, or a failure over the kept value, leaves the data as it is.
            if (affichage() == Affichage::donnees && (etat.isLoading() || etat.hasError()))
                return;
            montrerDonnees(m_construire(etat.value(), contenu()));
            return;
        }
    }

    toolkit::ProviderContainer &m_conteneur;
    W m_provider;
    Construire m_construire;
    toolkit::AsyncValue<Valeur> m_etat;
    toolkit::Subscription m_abonnement;
};

// The view of several providers that a screen needs together (a form and the lists it picks
// from), by the same rule: the error as soon as one of them fails (its "Réessayer" reads again
// those that failed), else the loading placeholder while one of them has nothing to show, else the
// data once all have theirs. The screen adds its providers with `suivre`, whose states it reads
// in `construire`, then calls `demarrer`.
class VueAsynchroneMultiple final : public VueAsynchroneBase {
public:
    using Construire = std::function<QWidget *(QWidget *precedent)>;

    explicit VueAsynchroneMultiple(
        toolkit::ProviderContainer &conteneur, Options options = {}, QWidget *parent = nullptr);
    ~VueAsynchroneMultiple() override;

    // The provider's state, kept current for as long as the view lives.
    template <toolkit::AsyncWatchable W>
    const toolkit::AsyncValue<typename W::Entry::Value> &suivre(W provider)
    {
        using Valeur = typename W::Entry::Value;
        auto source = std::make_unique<SourceDe<W>>(std::move(provider));
        SourceDe<W> *s = source.get();
        m_sources.push_back(std::move(source));
        s->abonnement
            = m_conteneur.watch(s->provider, this, [this, s](const toolkit::AsyncValue<Valeur> &etat) {
                  s->etat = etat;
                  s->affichage = affichageDe(etat);
                  s->erreur = etat.error();
                  s->enMouvement = etat.isLoading() || etat.hasError();
                  evaluer();
              });
        return s->etat;
    }
    // Shows the state of the providers followed so far, and follows them from now on.
    void demarrer(Construire construire);
    // Builds the content again from the data on show, after a change of the screen's own state.
    void reconstruire();

protected:
    void reessayer() override;
    QCoro::Task<> rafraichir() override;

private:
    struct Source {
        virtual ~Source() = default;
        virtual void relire(toolkit::ProviderContainer &conteneur) = 0;
        virtual QCoro::Task<> rafraichir(toolkit::ProviderContainer &conteneur) = 0;
        Affichage affichage = Affichage::chargement;
        std::exception_ptr erreur;
        // Loading, or holding an error under the value kept.
        bool enMouvement = true;
        toolkit::Subscription abonnement;
    };
    template <class W> struct SourceDe final : Source {
        explicit SourceDe(W p)
            : provider(std::move(p))
        { }
        void relire(toolkit::ProviderContainer &conteneur) override { conteneur.invalidate(provider); }
        QCoro::Task<> rafraichir(toolkit::ProviderContainer &conteneur) override
        {
            co_await conteneur.refresh(provider);
        }
        W provider;
        toolkit::AsyncValue<typename W::Entry::Value> etat;
    };

    void evaluer();

    toolkit::ProviderContainer &m_conteneur;
    std::vector<std::unique_ptr<Source>> m_sources;
    Construire m_construire;
};
