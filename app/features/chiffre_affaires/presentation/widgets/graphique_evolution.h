#pragma once

#include "features/chiffre_affaires/domain/bilan_chiffre_affaires.h"

#include <QAbstractButton>
#include <QDate>
#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// One slot of the chart: the whole column reacts to the pointer (hover, tap, tooltip) and to the
// keyboard; the chart paints it. Key "ca_barre_<yyyy-MM-dd>".
class BarreGraphique : public QAbstractButton {
    Q_OBJECT
public:
    BarreGraphique(const BilanChiffreAffaires::Point &point, double fraction, const QString &infobulle,
        bool actuelle, QWidget *parent);

    const QDate &date() const { return m_date; }
    double fraction() const { return m_fraction; }
    bool actuelle() const { return m_actuelle; }
    bool survolee() const { return m_survolee; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void repeindre();

    QDate m_date;
    double m_fraction;
    bool m_actuelle;
    bool m_survolee = false;
};

// The revenue of a period as bars, one per day or per month, under three grid lines, with a dashed
// average line and a label under each bar. A tap on a slot hands its date to `onPoint`. The current
// day (or month), given as `aujourdhui`, is highlighted.
class GraphiqueEvolution : public QWidget {
    Q_OBJECT
public:
    using Point = BilanChiffreAffaires::Point;

    GraphiqueEvolution(std::vector<Point> points, bool mensuel, QDate aujourdhui,
        std::function<void(QDate)> onPoint, QWidget *parent = nullptr);

    static constexpr int hauteurZone = 160;

    // The largest amount, from 0.
    static qint64 maximum(const std::vector<Point> &points);
    // The integer average of the amounts above 0; 0 without one.
    static qint64 moyenne(const std::vector<Point> &points);
    // The average is drawn only with two amounts above 0 or more.
    static bool avecMoyenne(const std::vector<Point> &points);
    // The height drawn for a fraction of the area: 0 stays 0, anything else is at least 2 %.
    static double hauteurBarre(double fraction, double hauteur);
    // The label under a point: its day (only 1 and the multiples of 5 beyond 16 points), or its month,
    // abbreviated from 36 px of slot and by its initial below.
    static QString etiquette(const Point &point, bool mensuel, int nombre, double largeurSlot);

    const std::vector<BarreGraphique *> &barres() const { return m_barres; }
    // How far above the bottom of the area the average line's row stands; none without it.
    std::optional<double> basLigneMoyenne() const;
    // The labels as drawn at the current width.
    QStringList etiquettes() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF slot(int i) const;
    double largeurSlot() const;
    int hauteurEtiquettes() const;
    // Top of the drawing area: room above it keeps a full-height average label inside the widget.
    int haut() const;

    std::vector<Point> m_points;
    bool m_mensuel;
    std::vector<BarreGraphique *> m_barres;
    qint64 m_maximum;
    qint64 m_moyenne;
    bool m_avecMoyenne;
    QString m_texteMoyenne;
    QFont m_police;
};
