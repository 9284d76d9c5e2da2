#pragma once

#include <QWidget>

class Libelle;

// The sessions left of a package: the label and "<restantes> / <total> restante(s)" above an 8 px
// bar; amber when 1 or 2 remain, sage above, muted when none.
class ProgressionSeances : public QWidget {
    Q_OBJECT
public:
    ProgressionSeances(const QString &libelle, int restantes, int total, QWidget *parent = nullptr);

    static QString texteCompte(int restantes, int total);
    // Part of the bar filled: restantes / total, 0 when the total is 0.
    double part() const;
    bool faible() const { return m_restantes == 1 || m_restantes == 2; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF barre() const;

    int m_restantes;
    int m_total;
    Libelle *m_compte;
};
