#pragma once

#include <QWidget>

// A trend pill, 22 px high: sage when `positive`, else the error tint.
class Tendance : public QWidget {
    Q_OBJECT
public:
    Tendance(const QString &texte, bool positive, QWidget *parent = nullptr);

    bool positive() const { return m_positive; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_texte;
    bool m_positive;
};
