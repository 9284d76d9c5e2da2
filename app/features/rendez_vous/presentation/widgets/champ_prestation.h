#pragma once

#include <QAbstractButton>
#include <QString>

struct Prestation;

// A field that opens the service chooser: the service's name and, at the end, its duration and
// price in the muted colour; empty without a service.
class ChampPrestation : public QAbstractButton {
public:
    ChampPrestation();

    void setPrestation(const Prestation *prestation);
    QString nom() const { return m_nom; }
    QString detail() const { return m_detail; }

    QSize sizeHint() const override { return {320, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_nom;
    QString m_detail;
};
