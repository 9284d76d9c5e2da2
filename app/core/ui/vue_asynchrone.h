#pragma once

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/provider_container.h"
#include "toolkit/providers/subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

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
        QString messageErreur = QStringLiteral("Une erreur est survenue.");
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
    };

    Affichage affichage() const { return m_affichage; }
    // The content built from the data: on show while the data shows, kept hidden meanwhile.
    QWidget *contenu() const { return m_contenu; }

signals:
    void affichageChange();

protected:
    VueAsynchroneBase(Options options, QWidget *parent);

    const Options &options() const { return m_options; }
    void montrerChargement();
    void montrerErreur(std::exception_ptr erreur);
    // `contenu`: the new content, or the one shown (kept).
    void montrerDonnees(QWidget *contenu);

    virtual void reessayer() = 0;
    virtual QCoro::Task<> rafraichir() = 0;

private:
    void remplacer(QWidget *vue);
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
        using Show = typename toolkit::AsyncValue<Valeur>::Show;
        Show montre = etat.show();
        if (montre == Show::Error && options().garderDerniereValeur && etat.hasValue())
            montre = Show::Data;
        switch (montre) {
        case Show::Loading:
            montrerChargement();
            return;
        case Show::Error:
            montrerErreur(etat.error());
            return;
        case Show::Data:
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
    toolkit::Subscription m_abonnement;
};
