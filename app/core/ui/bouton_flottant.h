#pragma once

#include <QAbstractButton>
#include <QPointer>

// The floating action button: a stadium in the accent colour with its glyph and, extended, a
// label. It can hold itself in the bottom-right corner of another widget.
class BoutonFlottant : public QAbstractButton {
    Q_OBJECT
public:
    explicit BoutonFlottant(char32_t glyphe, const QString &libelle = {}, QWidget *parent = nullptr);

    // Keeps it `marge` px from the bottom-right corner of `zone` (its parent), above the siblings.
    void ancrer(QWidget *zone, int marge = 16);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void placer();

    char32_t m_glyphe;
    QString m_libelle;
    QPointer<QWidget> m_zone;
    int m_marge = 16;
};
