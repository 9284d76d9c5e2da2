#pragma once

// The router's own page for a location it cannot show, used when the table sets none.

#include "toolkit/router/route_state.h"

#include <QWidget>

namespace toolkit::router {

class RouterErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit RouterErrorPage(const RouteState &state, QWidget *parent = nullptr);

    static QString message(RouteState::Error error);
};

} // namespace toolkit::router
