#pragma once

#include "core/ton_pastille.h"

#include <QWidget>

// A pill 24 px high: an optional glyph and a label (plain text) in the tone's colours; `contour`
// is transparent with a hairline edge. `barre` strikes the label through.
class Pastille : public QWidget {
    Q_OBJECT
public:
    Pastille(const QString &libelle, TonPastille ton = TonPastille::neutre, char32_t icone = 0,
        bool barre = false, QWidget *parent = nullptr);

    QString libelle() const { return m_libelle; }
    TonPastille ton() const { return m_ton; }
    bool barre() const { return m_barre; }
    void setLibelle(const QString &libelle);
    void setTon(TonPastille ton);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_libelle;
    TonPastille m_ton;
    char32_t m_icone;
    bool m_barre;
};
