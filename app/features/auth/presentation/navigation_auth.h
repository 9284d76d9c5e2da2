#pragma once

#include <QString>

class QWidget;

// Navigation from the authentication pages, through the router that shows them.
namespace navigation_auth {

// Replaces the location of the page that holds `depuis`; nothing when it is not shown by a router.
void remplacer(const QWidget *depuis, const QString &location);

} // namespace navigation_auth
