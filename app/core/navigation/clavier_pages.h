#pragma once

namespace toolkit::router {
class Router;
class RouterView;
} // namespace toolkit::router

// The page that the router shows outside a navigation frame (the sign-in pages) takes the
// keyboard where it enters it (entree_page) when it is pushed over another, or when the keyboard
// is nowhere on it (the page that had it has gone, hidden or deleted): never left with nothing. A
// frame gives the keyboard to the pages it holds itself. Lives with `vue`.
void suivreClavierPages(toolkit::router::RouterView *vue, toolkit::router::Router *routeur);
