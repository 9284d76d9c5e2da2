#pragma once

#include <QString>

class QWidget;

// Where the keyboard enters a page that the router shows, and what assistive technologies call
// it. A page is announced as a pane named after the heading it shows (the title of its bar,
// marked with marquerTitre), unless it has a name of its own. Given the keyboard, a page whose
// content opens on a field (a form: the first control after its bar takes typed text) hands it to
// that field, on a window with a keyboard at hand (from 720 logical pixels); else a page with a
// name takes it itself, as a panel does; else its first control takes it. A view that stands for what it
// shows (a period's content) can be announced the same way, by its accessible name.
namespace entree_page {

// Makes `titre` the heading of the page that shows it.
void marquerTitre(QWidget *titre);
// The fields of `page` never take the keyboard by themselves (a page whose field waits for the
// user): given the keyboard, it takes it itself, as a named pane.
void sansSaisieAutomatique(QWidget *page);
// Announces `zone` as a page, by its accessible name.
void annoncerCommePage(QWidget *zone);

// The page, or the zone announced as one, that holds `w` (`w` included); none outside a page.
QWidget *pageDe(const QWidget *w);
// The heading that `page` shows now; empty when it shows none.
QString titre(const QWidget *page);

// Where the keyboard enters `page` now.
QWidget *cible(QWidget *page);
// Gives the keyboard to cible(page); answers it.
QWidget *entrer(QWidget *page);
// The content of `vue` has come: the keyboard that waited on the page holding it (given before
// the content, a form still loading) goes on to where it enters the page now.
void contenuArrive(QWidget *vue);

} // namespace entree_page
