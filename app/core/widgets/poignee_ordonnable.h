#pragma once

#include "core/glyphes.h"

#include <QPointer>
#include <QWidget>

class ListeOrdonnableBase;

// The drag handle of one row of a ListeOrdonnable: pressing and dragging it moves its row at once
// (no long press needed). The row's builder decides where to place it. It takes no focus: the
// keyboard moves the row from the row itself, whose description tells how.
class PoigneeOrdonnable : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t glyphe = glyphes::poignee;

    explicit PoigneeOrdonnable(ListeOrdonnableBase *liste, QWidget *parent = nullptr);

    // The position of the handle's row in the list as shown.
    int index() const { return m_index; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class ListeOrdonnableBase;
    void setIndex(int index) { m_index = index; }

    QPointer<ListeOrdonnableBase> m_liste;
    int m_index = -1;
    bool m_glisse = false;
};
