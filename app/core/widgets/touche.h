#pragma once

#include <QStringList>
#include <QWidget>

// Key caps side by side ("Ctrl" "K"), 3 px apart; a display only, it registers no shortcut.
// `inversee` draws them for a coloured background such as a filled button.
class Touche : public QWidget {
    Q_OBJECT
public:
    explicit Touche(const QStringList &touches, bool inversee = false, QWidget *parent = nullptr);

    QStringList touches() const { return m_touches; }
    // The rectangles of the caps, for layout checks.
    QList<QRect> capuchons() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_touches;
    bool m_inversee;
};
