#pragma once

#include <QStringList>
#include <QWidget>

// Key caps of a shortcut, one per key, 3 px apart: at least 20 wide and exactly 20 high, padding
// 5 across, corners of radius 6, the text in Inter 11 weight 600. Normal caps: `surface` fill,
// `bordure` edge, `texteDoux` text; inverted caps (on a filled button): no edge, `fondPage` at
// 18 % opacity, `fondPage` text.
class RangeeTouches : public QWidget {
    Q_OBJECT
public:
    explicit RangeeTouches(const QStringList &touches, bool inversee = false, QWidget *parent = nullptr);

    const QStringList &touches() const { return m_touches; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int largeurCape(const QString &texte) const;

    QStringList m_touches;
    bool m_inversee;
};
