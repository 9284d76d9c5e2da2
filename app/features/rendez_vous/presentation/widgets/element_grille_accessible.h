#pragma once

#include <QAbstractButton>
#include <QRectF>

// One element the time grid's body paints (an appointment's block, a closing's band, a day's strip
// of absences) for the keyboard and assistive technologies: it takes the focus, rings the element
// when it has it, and clicks on Enter, Space or the Press action. It paints nothing else: the
// pointer goes through it to the body, which handles every gesture.
class ElementGrilleAccessible : public QAbstractButton {
public:
    ElementGrilleAccessible(const QString &cle, QWidget *parent);

    // Its name and description (told to assistive technologies only when they change) and the
    // element it stands for: its zone in the parent's coordinates and the radius of its corners.
    void placer(const QString &nom, const QString &description, const QRectF &zone, double rayon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_rayon = 0;
};
