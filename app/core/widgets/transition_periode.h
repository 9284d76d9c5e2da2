#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// Replaces the content of one period by the next: the same key updates in place; a new key makes
// the new content fade in while rising from 1.5 % of its height below, over the old one fading out
// as it sinks (220 ms), both stacked from the top. Instant when animations are off.
//
// The old content leaves at once: what fades out is a picture of it, so that nothing of a view
// left behind stays in the widget tree (reachable by the keyboard or read by assistive
// technologies), whenever the new content comes (before, during or after the animation) and
// however many keys follow each other. Content replaced while it held the keyboard hands it to
// the content that replaces it, to its first control; when it has none (still loading, an empty
// day), the transition keeps it, announced as a page by the accessible name its page gives it.
class TransitionPeriode : public QWidget {
    Q_OBJECT
public:
    explicit TransitionPeriode(QWidget *parent = nullptr);

    // Takes `enfant` (it becomes a child of the transition).
    void afficher(const QString &cle, QWidget *enfant);

    QString cle() const { return m_cle; }
    QWidget *enfant() const { return m_entrant; }
    bool enTransition() const { return !m_sortant.isNull(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void remplacer(QWidget *enfant);
    void terminer();
    void placer();

    QString m_cle;
    QPointer<QWidget> m_entrant;
    // The old content as it showed when the key changed, and its opacity then.
    QPixmap m_sortant;
    double m_opaciteSortant = 1;
    double m_progression = 1;
    QPointer<QVariantAnimation> m_animation;
    int m_generation = 0;
};
