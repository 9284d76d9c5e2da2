#include "toolkit/router/router_view.h"

#include "toolkit/router/router.h"

#include <QVBoxLayout>

namespace toolkit::router {

RouterView::RouterView(Router *router, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (m_router)
        m_router->attachView(this);
}

RouterView::~RouterView()
{
    // The pages belong to the router: hand them back before Qt deletes the children.
    if (m_router)
        m_router->detachView(this);
}

void RouterView::setContent(QWidget *content)
{
    m_content = content;
    if (content == nullptr)
        return;
    m_layout->addWidget(content);
    content->show();
}

} // namespace toolkit::router
