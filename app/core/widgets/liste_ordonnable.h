#pragma once

#include "core/widgets/liste_ordonnable_base.h"
#include "core/widgets/poignee_ordonnable.h"

#include "toolkit/async/launch.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

// A vertical list whose rows the user reorders by dragging (or with Alt+Up and Alt+Down on a row),
// the new order saved through a callback.
//
// The new order shows at once and stays while the save runs and until the elements given catch up;
// a failed save puts the order of the elements back. One save runs at a time: a reorder made while
// a save runs is kept, and the latest such order is sent when the running save has succeeded (after
// a failure the list shows the elements' order again and the kept order is dropped with it).
//
//   auto *liste = new ListeOrdonnable<Prestation, int>(prestations,
//       [](const Prestation &p) { return p.id; },
//       [](QWidget *parent, const Prestation &p, PoigneeOrdonnable *poignee) { ... return rangee; },
//       [repo](QList<Prestation> ordre) { return enregistrerOrdre(repo, ordre); });
//   ... when the data changes: liste->setElements(nouvelles);
//
// `onOrdonner` answers true when the order was saved, false when the save failed (the caller reports
// the failure itself); an exception counts as a failure and is reported as unhandled.
template <class T, class K> class ListeOrdonnable : public ListeOrdonnableBase {
public:
    using FonctionCle = std::function<K(const T &)>;
    // Builds the row of an element; `parent` is the list's surface, `poignee` the row's handle.
    using Constructeur
        = std::function<QWidget *(QWidget *parent, const T &element, PoigneeOrdonnable *poignee)>;
    using Ordonner = std::function<QCoro::Task<bool>(QList<T> ordre)>;

    ListeOrdonnable(QList<T> elements, FonctionCle cle, Constructeur construire, Ordonner onOrdonner,
        QWidget *pied = nullptr, QWidget *parent = nullptr)
        : ListeOrdonnableBase(parent)
        , m_elements(std::move(elements))
        , m_cle(std::move(cle))
        , m_construire(std::move(construire))
        , m_onOrdonner(std::move(onOrdonner))
    {
        setPied(pied);
        reconstruire();
    }

    // The elements in their saved order, as the caller knows them now.
    const QList<T> &elements() const { return m_elements; }
    // The order shown while a save is pending or not yet reflected in elements().
    const std::optional<QList<T>> &ordreLocal() const { return m_ordreLocal; }
    // The elements in the order shown.
    const QList<T> &affiches() const { return m_ordreLocal ? *m_ordreLocal : m_elements; }
    bool sauvegardeEnCours() const { return m_sauvegarde; }

    // New data from the caller. A local order stays while the new elements hold the same members in
    // another order (the saved order has not arrived yet); it goes when they arrive in that order, or
    // when a member was added or removed.
    void setElements(QList<T> elements)
    {
        abandonnerGlisser();
        m_elements = std::move(elements);
        if (m_ordreLocal) {
            const QList<K> nouvelles = cles(m_elements);
            const QList<K> locales = cles(*m_ordreLocal);
            if (nouvelles == locales) {
                m_ordreLocal.reset();
            } else if (memesMembres(nouvelles, locales)) {
                // Same order as before, fresher data.
                QList<T> rafraichi;
                for (const K &k : locales)
                    rafraichi.append(m_elements.at(indexDe(nouvelles, k)));
                m_ordreLocal = std::move(rafraichi);
            } else {
                m_ordreLocal.reset();
                m_enAttente.reset();
            }
        }
        reconstruire();
    }

protected:
    void deposer(int ancien, int final) override
    {
        QList<T> ordre = affiches();
        if (ancien < 0 || ancien >= ordre.size() || final < 0 || final >= ordre.size())
            return;
        ordre.move(ancien, final);
        m_ordreLocal = ordre;
        reordonner();
        if (m_sauvegarde)
            m_enAttente = std::move(ordre);
        else
            sauver(std::move(ordre));
    }

private:
    QList<K> cles(const QList<T> &liste) const
    {
        QList<K> r;
        r.reserve(liste.size());
        for (const T &e : liste)
            r.append(m_cle(e));
        return r;
    }
    static qsizetype indexDe(const QList<K> &liste, const K &k)
    {
        for (qsizetype i = 0; i < liste.size(); ++i)
            if (liste.at(i) == k)
                return i;
        return -1;
    }
    static bool memesMembres(const QList<K> &a, const QList<K> &b)
    {
        if (a.size() != b.size())
            return false;
        QList<bool> pris(b.size(), false);
        for (const K &k : a) {
            qsizetype trouve = -1;
            for (qsizetype i = 0; i < b.size() && trouve < 0; ++i)
                if (!pris.at(i) && b.at(i) == k)
                    trouve = i;
            if (trouve < 0)
                return false;
            pris[trouve] = true;
        }
        return true;
    }

    // Every row built anew from the elements shown.
    void reconstruire()
    {
        const int focus = rangeeAvecFocus();
        const std::optional<K> cleFocus = focus >= 0 && focus < m_clesRangees.size()
            ? std::optional<K>(m_clesRangees.at(focus))
            : std::nullopt;
        QList<QWidget *> rangees;
        m_clesRangees.clear();
        for (const T &e : affiches()) {
            PoigneeOrdonnable *poignee = nouvellePoignee();
            QWidget *r = m_construire(widget(), e, poignee);
            if (!r)
                r = new QWidget(widget());
            if (poignee->parentWidget() == widget())
                delete poignee; // the builder left it out
            rangees.append(r);
            m_clesRangees.append(m_cle(e));
        }
        montrerRangees(rangees, cleFocus ? int(indexDe(m_clesRangees, *cleFocus)) : -1);
    }

    // The same rows, put in the order shown.
    void reordonner()
    {
        const QList<K> voulues = cles(affiches());
        if (!memesMembres(voulues, m_clesRangees)) {
            reconstruire();
            return;
        }
        QList<QWidget *> rangees;
        QList<bool> prises(m_clesRangees.size(), false);
        for (const K &k : voulues)
            for (qsizetype i = 0; i < m_clesRangees.size(); ++i)
                if (!prises.at(i) && m_clesRangees.at(i) == k) {
                    prises[i] = true;
                    rangees.append(rangee(int(i)));
                    break;
                }
        m_clesRangees = voulues;
        montrerRangees(rangees);
    }

    void sauver(QList<T> ordre)
    {
        m_sauvegarde = true;
        toolkit::launch(static_cast<ListeOrdonnableBase *>(this),
            [onOrdonner = m_onOrdonner, ordre = std::move(ordre)](
                QPointer<ListeOrdonnableBase> liste) -> QCoro::Task<> {
                bool enregistre = false;
                try {
                    enregistre = co_await onOrdonner(ordre);
                } catch (...) {
                    toolkit::reportUnhandled(std::current_exception());
                }
                if (liste)
                    static_cast<ListeOrdonnable *>(liste.data())->repondre(enregistre);
            });
    }

    void repondre(bool enregistre)
    {
        m_sauvegarde = false;
        if (!enregistre) {
            m_enAttente.reset();
            if (m_ordreLocal) {
                abandonnerGlisser();
                m_ordreLocal.reset();
                reordonner();
            }
            return;
        }
        if (m_enAttente) {
            QList<T> suivant = std::move(*m_enAttente);
            m_enAttente.reset();
            sauver(std::move(suivant));
        }
    }

    QList<T> m_elements;
    FonctionCle m_cle;
    Constructeur m_construire;
    Ordonner m_onOrdonner;
    std::optional<QList<T>> m_ordreLocal;
    std::optional<QList<T>> m_enAttente;
    QList<K> m_clesRangees;
    bool m_sauvegarde = false;
};
