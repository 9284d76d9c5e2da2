#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// Replaces the content of one period by the next: the same key updates in place; a new key makes
// the new content fade in while rising from 1.5 % of its height below, over the old one fading out
// as it sinks (220 ms), both stacked from the top. Instant when animations are off.
class TransitionPeriode : public QWidget {
    Q_OBJECT
public:
    explicit TransitionPeriode(QWidget *parent = nullptr);

    // Takes `enfant` (it becomes a child of the transition).
    void afficher(const QString &cle, QWidget *enfant);

    QString cle() const { return m_cle; }
    QWidget *enfant() const { return m_entrant; }
    bool enTransition() const { return m_sortant != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placer();

    QString m_cle;
    QPointer<QWidget> m_entrant;
    QPointer<QWidget> m_sortant;
    double m_progression = 1;
};
