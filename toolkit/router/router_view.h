#pragma once

// The widget that shows the router's current page inside its frames. One view per router.

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace toolkit::router {

class Router;

class RouterView : public QWidget {
    Q_OBJECT
public:
    // Starts the router at its initial location if it has not started yet.
    explicit RouterView(Router *router, QWidget *parent = nullptr);
    ~RouterView() override;

    Router *router() const { return m_router; }
    // The outermost widget shown: the outermost frame, or the page when it has no frame.
    QWidget *content() const { return m_content; }

private:
    friend class Router;
    void setContent(QWidget *content);

    QPointer<Router> m_router;
    QPointer<QWidget> m_content;
    QVBoxLayout *m_layout = nullptr;
};

} // namespace toolkit::router
