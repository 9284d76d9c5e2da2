#pragma once

class QHBoxLayout;
class QWidget;

// A row that centres `widget` and lets it grow up to `largeurMax`. Unlike adding the widget with
// an alignment, the row hands the widget its real width when the layout asks for heights, so a
// wrapped text gets all its lines.
QHBoxLayout *centrer(QWidget *widget, int largeurMax);
