#pragma once

#include <QScrollArea>

// A vertical scroll area as tall as its content and no taller: it asks for the content's height
// and scrolls only when it is given less. The bar shows only then: wrapped text laid out beside a
// bar is taller than at the full width the area asked for, and would keep the bar for good.
// Like every scroll area of the application, it is no stop of Tab (zone_defilement.cpp).
class ZoneDefilement : public QScrollArea {
    Q_OBJECT
public:
    explicit ZoneDefilement(QWidget *contenu = nullptr, QWidget *parent = nullptr);

    // An area that is a control of its own (it holds no control, takes the keyboard to scroll
    // with the keys and is read by its name) stays a stop of Tab, unlike every other area.
    static void garderArret(QScrollArea *zone);
    // Whether Tab passes `w` by whatever its policy: a scroll area, unless it was kept a stop.
    static bool sauteeParTab(const QWidget *w);

    // Room kept free under the content (an announcement standing over the area's bottom): the
    // content can scroll up that much further.
    void setReserveBas(int hauteur);
    int reserveBas() const { return viewportMargins().bottom(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ajusterBarre();
};
