#pragma once

#include <QWidget>

// Placeholder rows shown while a list loads (5 wherever it is used): a square block and two
// lines of alternating widths. It does not scroll.
class SqueletteListe : public QWidget {
    Q_OBJECT
public:
    explicit SqueletteListe(int nombre = 5, QWidget *parent = nullptr);
};
