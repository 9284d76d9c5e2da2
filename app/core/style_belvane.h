#pragma once

#include <QProxyStyle>

// The application's widget style: Fusion underneath, with the standard widgets drawn from the
// design tokens of the theme of the widget being drawn (buttons, fields, check boxes, menus,
// tooltips, scroll bars, progress bars, tabs, item views).
//
// Dynamic properties read while drawing:
// - "variante" (QString) on a QPushButton: "plein", "tonal", "contour", "texte" or "destructif";
//   without it a default button is "plein", a flat one "texte", any other "contour". On a
//   QToolButton, "contour" draws the outlined icon button.
// - "glyphe" (uint, a Phosphor code point) on a button: the icon is that glyph in the label colour.
// - "couleur_texte" on a QPushButton: the label colour, a token name ("ambreTexte") or a QColor.
// - "couleur_glyphe" (token name) on a QToolButton: the glyph colour instead of texteDoux.
// - "compact" (bool) on a QPushButton: 36 px high, 12 px padding, for dense rows.
// - "occupe" (bool) on a QPushButton: a small circular progress indicator replaces the label.
// - "erreur" (bool) on a QLineEdit, QTextEdit, QPlainTextEdit or QComboBox, or on an outlined push
//   button that stands for a field's value: the error border.
class StyleBelvane : public QProxyStyle {
    Q_OBJECT
public:
    StyleBelvane();

    void polish(QWidget *widget) override;
    void polish(QPalette &palette) override;
    void unpolish(QWidget *widget) override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override;
    QRect subElementRect(
        SubElement element, const QStyleOption *option, const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
        const QWidget *widget) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
        const QPoint &pos, const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
        QStyleHintReturn *returnData = nullptr) const override;

private:
    // One family of controls each, in style_belvane_<family>.cpp: true when it drew the element,
    // false when Fusion draws it.
    bool dessinerPrimitiveBouton(
        PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const;
    bool dessinerControleBouton(
        ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const;
    bool dessinerComplexeBouton(
        ComplexControl control, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const;
    bool dessinerPrimitiveChamp(
        PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const;
    bool dessinerControleChamp(
        ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const;
    bool dessinerComplexeChamp(
        ComplexControl control, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const;
    bool dessinerPrimitiveMenu(
        PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const;
    bool dessinerControleMenu(
        ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const;
    bool dessinerPrimitiveBarre(
        PrimitiveElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const;
    bool dessinerControleBarre(
        ControlElement element, const QStyleOption *o, QPainter *p, const QWidget *w) const;
    bool dessinerComplexeBarre(
        ComplexControl control, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const;
};
