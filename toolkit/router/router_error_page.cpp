/*
 * Builds a static, vertically centred page from a RouteState: a French sentence chosen by its
 * error, above the location concerned. The state is read only during construction and not kept, so
 * a later change to it does not alter the page.
 */
#include "toolkit/router/router_error_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace toolkit::router {

RouterErrorPage::RouterErrorPage(const RouteState &state, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("router_error"));
    auto *layout = new QVBoxLayout(this);
    // Pairs with the stretch added last: both take an equal share of the spare height, which keeps
    // the labels in the middle.
    layout->addStretch();

    auto *title = new QLabel(message(state.error()), this);
    title->setObjectName(QStringLiteral("router_error_message"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    QFont font = title->font();
    // Relative to the inherited size, so a 10 pt base gives a 14 pt title.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    layout->addWidget(title);

    // The location may come from outside (a link, a notification): never rendered as markup.
    auto *where = new QLabel(state.location(), this);
    where->setObjectName(QStringLiteral("router_error_location"));
    where->setTextFormat(Qt::PlainText);
    where->setAlignment(Qt::AlignCenter);
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);
    layout->addStretch();
}

QString RouterErrorPage::message(RouteState::Error error)
{
    switch (error) {
    case RouteState::Error::TooManyRedirects:
        return QStringLiteral("Cette page redirige sans fin et ne peut pas s'afficher.");
    case RouteState::Error::BuildFailed:
        return QStringLiteral("Cette page n'a pas pu s'afficher.");
    // None falls back to the not-found text, so the title is never empty. Leaving out a default
    // label lets compilers warn when a new Error value is not handled here.
    case RouteState::Error::NotFound:
    case RouteState::Error::None:
        break;
    }
    return QStringLiteral("Page introuvable.");
}

} // namespace toolkit::router
