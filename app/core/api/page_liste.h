#pragma once

#include "core/api/enveloppe.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// The rows of the pages of a list loaded so far. Each page's rows are stored once and shared by
// every later list that holds them: appending a page copies no row, so a list of thousands of rows
// grows at the cost of its new page, and a list held elsewhere (an earlier state) stays as it was.
template <class T> class ElementsPagines {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T *;
        using reference = const T &;

        const_iterator() = default;
        reference operator*() const { return (*(*m_pages)[m_page])[m_index]; }
        pointer operator->() const { return &**this; }
        const_iterator &operator++()
        {
            if (++m_index == (*m_pages)[m_page]->size()) {
                m_index = 0;
                ++m_page;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator avant = *this;
            ++*this;
            return avant;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.m_page == b.m_page && a.m_index == b.m_index;
        }

    private:
        friend class ElementsPagines;
        const_iterator(const std::vector<std::shared_ptr<const std::vector<T>>> *pages, std::size_t page)
            : m_pages(pages)
            , m_page(page)
        { }

        const std::vector<std::shared_ptr<const std::vector<T>>> *m_pages = nullptr;
        std::size_t m_page = 0;
        std::size_t m_index = 0;
    };

    ElementsPagines() = default;
    // One page's rows.
    ElementsPagines(std::vector<T> elements) { ajouter(std::move(elements)); }

    std::size_t size() const { return m_fins.empty() ? 0 : m_fins.back(); }
    bool empty() const { return size() == 0; }
    const T &operator[](std::size_t i) const
    {
        const std::size_t page
            = std::size_t(std::upper_bound(m_fins.begin(), m_fins.end(), i) - m_fins.begin());
        return (*m_pages[page])[i - (page == 0 ? 0 : m_fins[page - 1])];
    }
    const_iterator begin() const { return const_iterator(&m_pages, 0); }
    const_iterator end() const { return const_iterator(&m_pages, m_pages.size()); }

    // These rows followed by those of `suite`, both kept where they are.
    ElementsPagines suivis(const ElementsPagines &suite) const
    {
        ElementsPagines tout = *this;
        for (const auto &page : suite.m_pages)
            tout.partager(page);
        return tout;
    }

private:
    void ajouter(std::vector<T> elements)
    {
        if (!elements.empty())
            partager(std::make_shared<const std::vector<T>>(std::move(elements)));
    }
    void partager(std::shared_ptr<const std::vector<T>> page)
    {
        m_fins.push_back(size() + page->size());
        m_pages.push_back(std::move(page));
    }

    // No page is empty, so an iterator never stands on one.
    std::vector<std::shared_ptr<const std::vector<T>>> m_pages;
    // Where each page ends in the whole list.
    std::vector<std::size_t> m_fins;
};

// One page of a paged list of the API, or every page loaded so far merged into one.
template <class T> struct PageListe {
    ElementsPagines<T> items;
    // The last page loaded, from 1.
    int currentPage = 1;
    int lastPage = 1;
    // Items of the whole list.
    int total = 0;

    // These items followed by those of the next page, with the next page's numbers.
    PageListe suivie(const PageListe &suivante) const
    {
        return PageListe{
            items.suivis(suivante.items), suivante.currentPage, suivante.lastPage, suivante.total};
    }

    // Reads a whole answer: the items from "data" (each read with `lire`), the numbers from "meta".
    template <class F> static PageListe lire(const boost::json::object &reponse, F &&lecteur)
    {
        const enveloppe::MetaPage meta = enveloppe::meta(reponse);
        return PageListe{enveloppe::lireListe<T>(enveloppe::dataListe(reponse), std::forward<F>(lecteur)),
            meta.pageCourante, meta.dernierePage, meta.total};
    }
    static PageListe fromReponse(const boost::json::object &reponse) { return lire(reponse, &T::fromJson); }
};
