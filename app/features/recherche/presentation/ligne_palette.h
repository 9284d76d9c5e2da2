#pragma once

#include "features/recherche/presentation/entree_palette.h"

#include <QAbstractButton>
#include <QPointer>

class Touche;
class QVariantAnimation;

// The row of one palette entry: its icon (20), its label in medium weight and, 8 further, its
// detail in small text, both cut with an ellipsis; the key caps at the end when asked. Highlighted,
// it lies on the accent's light container (over 200 ms) and takes the accent's text colour.
class LignePalette : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHauteur = 44;

    explicit LignePalette(QWidget *parent = nullptr);

    // Shows entry `index`.
    void setEntree(int index, const EntreePalette &entree, bool touches);
    // `anime`: the background comes over 200 ms; otherwise at once (a row given to another entry).
    void setSurlignee(bool surlignee, bool anime = true);

    int index() const { return m_index; }
    bool surlignee() const { return m_surlignee; }
    QString libelle() const { return text(); }
    QString detail() const { return m_detail; }
    // The caps shown, none when hidden.
    QStringList touches() const;

signals:
    // The pointer moved onto the row.
    void survolee(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placerTouches();

    int m_index = -1;
    char32_t m_icone = 0;
    QString m_detail;
    bool m_surlignee = false;
    double m_fond = 0; // 0 to 1: how far the highlight's background has come
    Touche *m_touche = nullptr;
    QPointer<QVariantAnimation> m_animation;
};
