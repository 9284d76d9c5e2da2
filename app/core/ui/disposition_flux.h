#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows that wrap to the available width, like words in a paragraph; each
// row aligned at the start, the end or the centre.
class DispositionFlux : public QLayout {
    Q_OBJECT
public:
    explicit DispositionFlux(QWidget *parent = nullptr, int espaceH = 8, int espaceV = 8);
    ~DispositionFlux() override;

    void setAlignementLignes(Qt::Alignment alignement);
    int espaceH() const { return m_espaceH; }
    int espaceV() const { return m_espaceV; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int disposer(const QRect &zone, bool appliquer) const;

    QList<QLayoutItem *> m_items;
    int m_espaceH;
    int m_espaceV;
    Qt::Alignment m_lignes = Qt::AlignLeft;
};
