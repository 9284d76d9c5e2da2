#pragma once

#include <QAbstractButton>

// A switch: a 52 x 32 track with a thumb that grows and slides to the end when on.
class Interrupteur : public QAbstractButton {
    Q_OBJECT
public:
    explicit Interrupteur(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // Where the thumb stands, 0 (off) to 1 (on).
    double position() const { return m_position; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void checkStateSet() override;
    void nextCheckState() override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void glisserVers(bool actif);

    double m_position = 0;
    bool m_focusClavier = false;
};
