#include "core/raccourcis/registre_raccourcis.h"

#include "core/raccourcis/carte_raccourcis.h"
#include "core/raccourcis/raccourcis_page.h"

QList<RaccourcisPage *> RegistreRaccourcis::pages() const
{
    QList<RaccourcisPage *> out;
    for (const QPointer<RaccourcisPage> &page : m_pages)
        if (page)
            out.append(page);
    return out;
}

void RegistreRaccourcis::ajouter(RaccourcisPage *page)
{
    m_pages.removeAll(nullptr);
    if (page && !m_pages.contains(page))
        m_pages.append(page);
}

void RegistreRaccourcis::retirer(RaccourcisPage *page)
{
    m_pages.removeAll(nullptr);
    m_pages.removeAll(page);
}

RaccourcisPage *RegistreRaccourcis::porteeActive() const
{
    for (auto it = m_pages.crbegin(); it != m_pages.crend(); ++it) {
        // The router hides and sets aside the pages that another one covers.
        if (*it && (*it)->isVisible())
            return *it;
    }
    return nullptr;
}

bool RegistreRaccourcis::declencherPage(const QKeyEvent &event) const
{
    RaccourcisPage *page = porteeActive();
    if (!page)
        return false;
    // A copy: the action may change the page's map or close the page.
    const CarteRaccourcis carte = page->raccourcis();
    return declencher(carte, event);
}
