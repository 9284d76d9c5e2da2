#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;

// One day of the strip: the short weekday ("auj." for today), the day of the month and, for today
// and the first of a month, the short month. The chosen day is drawn in the accent colours.
class TuileJour : public QAbstractButton {
    Q_OBJECT
public:
    TuileJour(const QDate &jour, bool aujourdhui, QWidget *parent = nullptr);

    QDate jour() const { return m_jour; }
    void setSelectionnee(bool selectionnee);
    bool selectionnee() const { return m_selectionnee; }
    QStringList lignes() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_jour;
    bool m_aujourdhui;
    bool m_selectionnee = false;
    double m_accent = 0; // 0 ordinary colours, 1 accent colours
};

// The next fourteen days from today, scrolling sideways, then `fin` (the form's "Autre date"). Once
// first shown it scrolls the chosen day to the middle; later changes of the day do not scroll. A
// chosen day that midnight leaves behind keeps its tile, first.
class BandeJours : public QWidget {
    Q_OBJECT
public:
    BandeJours(std::function<QDate()> aujourdhui, const QDate &date, QWidget *fin, QWidget *parent = nullptr);

    // The chosen day; today is read again, so the tiles follow the calendar.
    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    TuileJour *tuile(const QDate &jour) const;

signals:
    void choisi(QDate jour);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void remplir();

    std::function<QDate()> m_aujourdhui;
    QDate m_date;
    // The first tile's day, and the today the tiles were made for.
    QDate m_premier;
    QDate m_debut;
    QList<TuileJour *> m_tuiles;
    QScrollArea *m_defilement;
    QHBoxLayout *m_rangee;
    bool m_centre = false;
};
