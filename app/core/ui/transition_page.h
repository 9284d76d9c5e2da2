#pragma once

class QWidget;

// The page transition of the theme: the page that enters fades in while it rises from 2 % of its
// height below its place (320 ms, ease-out cubic); the page it covers does not move. Nothing
// happens when animations are off. Pages shown by the router change without it.
void transitionPage(QWidget *page);
