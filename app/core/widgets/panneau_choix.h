#pragma once

#include <QList>
#include <QWidget>

// The layout of a panel's content: the title, the content (scrolling when the panel is too short)
// and, when there are any, the actions wrapped in rows aligned to the end, 8 px apart. As tall as
// its content and no taller. The surface it shows in is announced by its title, while it shows.
class PanneauChoix : public QWidget {
    Q_OBJECT
public:
    PanneauChoix(const QString &titre, QWidget *contenu, const QList<QWidget *> &actions = {},
        QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
