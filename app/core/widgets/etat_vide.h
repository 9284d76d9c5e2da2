#pragma once

#include "core/icones.h"

#include <QWidget>

class QVBoxLayout;

// What a list or a search shows when it has nothing: a two-tone icon in a tinted circle, a title,
// an explanation and an optional action. Given a bounded space it centres itself in a scroll area
// of its own; inside a list or another scroll area it is placed as a plain column.
class EtatVide : public QWidget {
    Q_OBJECT
public:
    EtatVide(IconeDuotone icone, const QString &titre, const QString &texte, QWidget *action = nullptr,
        QWidget *parent = nullptr);

    // Whether it sits inside a scrolling container (decided when it is first shown, or forced here).
    void setDansUnDefilement(bool dedans);
    bool dansUnDefilement() const { return m_dedans; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void disposer();

    QWidget *m_colonne;
    QVBoxLayout *m_disposition;
    QWidget *m_zone = nullptr;
    bool m_dedans = false;
    bool m_decide = false;
};
