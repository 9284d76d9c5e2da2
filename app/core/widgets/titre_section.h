#pragma once

#include <QMargins>
#include <QWidget>

// A section heading outside any card: the title in title small and the muted colour, then the
// optional action (usually a text button).
class TitreSection : public QWidget {
    Q_OBJECT
public:
    TitreSection(const QString &titre, QWidget *action = nullptr, QMargins marge = QMargins(4, 24, 4, 8),
        QWidget *parent = nullptr);
};
