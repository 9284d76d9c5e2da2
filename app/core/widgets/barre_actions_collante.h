#pragma once

#include <QWidget>

// A strip on the surface colour with a hairline along its top, holding the main buttons at the
// bottom of a narrow page so that they stay visible while the page scrolls.
class BarreActionsCollante : public QWidget {
    Q_OBJECT
public:
    explicit BarreActionsCollante(QWidget *contenu, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
