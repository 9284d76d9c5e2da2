#pragma once

#include "core/api/api_exception.h"
#include "core/ui/formulaire.h"
#include "core/ui/indicateur_circulaire.h"
#include "core/ui/largeur_fenetre.h"
#include "core/ui/vue_asynchrone.h"
#include "core/widgets/annoncer.h"
#include "core/widgets/etat_vide.h"
#include "core/widgets/liste_ordonnable.h"
#include "core/widgets/titre_section.h"

#include "toolkit/providers/async_provider.h"
#include "toolkit/providers/provider_container.h"

#include <QCoroTask>
#include <QPointer>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

// The texts of a tab of the catalogue.
struct TextesOngletCatalogue {
    QString messageErreur;
    QString titreVide;
    QString texteVide;
    IconeDuotone iconeVide;
    QString titreArchives;
    // What assistive technologies call the list.
    QString nomListe;
};

// Stores the order of a catalogue list, reporting a failure in the error tone while `contexte`
// stands; answers whether it was stored. On success `invalider` runs, so that the list is read again.
inline QCoro::Task<bool> enregistrerOrdre(
    QPointer<QWidget> contexte, std::function<QCoro::Task<>()> envoyer, std::function<void()> invalider)
{
    std::optional<QString> echec;
    try {
        co_await envoyer();
    } catch (const ApiException &refus) {
        echec = refus.message();
    } catch (...) {
        echec = Formulaire::messageGenerique;
    }
    if (echec) {
        if (contexte)
            annoncer(contexte, *echec, {.ton = TonAnnonce::erreur});
        co_return false;
    }
    invalider();
    co_return true;
}

// A tab of the catalogue over the provider of every item, active and archived, in the server's
// order: the progress circle while it first loads, the error with its retry, the empty state, or the active
// items in a ListeOrdonnable (their new order saved with every archived id after them) with the archived
// items below under their heading. F5 and the pull refresh it. Rows are laid out for the window's
// width, wide from 720.
template <class T> class OngletCatalogue : public QWidget {
public:
    using Provider = toolkit::AsyncProvider<std::vector<T>>;
    using Liste = ListeOrdonnable<T, int>;

protected:
    OngletCatalogue(toolkit::ProviderContainer &conteneur, const Provider &provider,
        TextesOngletCatalogue textes, QWidget *parent)
        : QWidget(parent)
        , m_conteneur(conteneur)
        , m_provider(provider)
        , m_textes(std::move(textes))
    { }

    // Called by the subclass once it can build rows.
    void demarrer()
    {
        auto *colonne = new QVBoxLayout(this);
        colonne->setContentsMargins(0, 0, 0, 0);
        m_largeur = new LargeurFenetre(this);
        m_large = estLarge();
        QObject::connect(m_largeur, &LargeurFenetre::changee, this, [this] {
            if (estLarge() == m_large)
                return;
            m_large = estLarge();
            if (m_liste) {
                m_liste->setElements(m_liste->elements());
                m_liste->setPied(pied());
            }
        });
        m_vue = new VueAsynchrone(
            m_conteneur, m_provider,
            [this](const std::vector<T> &elements, QWidget *precedent) {
                return construire(elements, precedent);
            },
            {.messageErreur = m_textes.messageErreur,
                .rafraichissable = true,
                .chargement = chargementCentre},
            this);
        colonne->addWidget(m_vue);
    }

    // One row; `poignee` is none for an archived item.
    virtual QWidget *rangee(QWidget *parent, const T &element, PoigneeOrdonnable *poignee, bool large) = 0;
    // What sends the order of every item; it keeps what it needs alive while the request runs.
    virtual std::function<QCoro::Task<>()> envoiOrdre(std::vector<int> ids) = 0;

    toolkit::ProviderContainer &conteneur() const { return m_conteneur; }
    Liste *liste() const { return m_liste; }

private:
    bool estLarge() const
    {
        const int l = m_largeur->largeur();
        return l <= 0 || l >= points_rupture::large;
    }

    QWidget *construire(const std::vector<T> &elements, QWidget *precedent)
    {
        QList<T> actifs;
        m_archives.clear();
        for (const T &e : elements)
            (e.isActive ? actifs : m_archives).append(e);
        if (elements.empty()) {
            m_liste = nullptr;
            auto *vide = new EtatVide(m_textes.iconeVide, m_textes.titreVide, m_textes.texteVide);
            return vide;
        }
        if (m_liste && precedent == m_liste) {
            m_liste->setElements(actifs);
            m_liste->setPied(pied());
            return m_liste;
        }
        QPointer<QWidget> moi(this);
        auto *liste = new Liste(
            actifs, [](const T &e) { return e.id; },
            [this](QWidget *parent, const T &e, PoigneeOrdonnable *poignee) {
                return rangee(parent, e, poignee, m_large);
            },
            [this, moi](QList<T> ordre) {
                std::vector<int> ids;
                for (const T &e : ordre)
                    ids.push_back(e.id);
                for (const T &e : std::as_const(m_archives))
                    ids.push_back(e.id);
                toolkit::WeakContainer c(m_conteneur);
                const Provider *provider = &m_provider;
                return enregistrerOrdre(
                    moi, envoiOrdre(std::move(ids)), [c, provider] { c->invalidate(*provider); });
            },
            pied());
        liste->setObjectName(QStringLiteral("catalogue_liste"));
        liste->setAccessibleName(m_textes.nomListe);
        m_liste = liste;
        return liste;
    }

    QWidget *pied()
    {
        if (m_archives.isEmpty())
            return nullptr;
        auto *pied = new QWidget;
        pied->setObjectName(QStringLiteral("catalogue_archives"));
        auto *colonne = new QVBoxLayout(pied);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(0);
        colonne->addWidget(new TitreSection(m_textes.titreArchives, nullptr, QMargins(20, 24, 20, 8)));
        for (const T &e : std::as_const(m_archives))
            colonne->addWidget(rangee(pied, e, nullptr, m_large));
        return pied;
    }

    toolkit::ProviderContainer &m_conteneur;
    const Provider &m_provider;
    TextesOngletCatalogue m_textes;
    LargeurFenetre *m_largeur = nullptr;
    VueAsynchrone<Provider> *m_vue = nullptr;
    QPointer<Liste> m_liste;
    QList<T> m_archives;
    bool m_large = true;
};
