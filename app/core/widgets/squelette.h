#pragma once

#include <QWidget>

#include <optional>

class QVariantAnimation;

// A placeholder block that pulses (opacity 1 to 0.5 and back, 1400 ms each way) while content
// loads; still, at full opacity, when animations are off or motion is reduced.
class Squelette : public QWidget {
    Q_OBJECT
public:
    // Without a width it spans the width it is given.
    Squelette(std::optional<double> largeur, double hauteur, double rayon, QWidget *parent = nullptr);

    // A block as wide as `fraction` of the width it is given (placeholder lines of a list).
    static Squelette *relatif(double fraction, double hauteur, double rayon, QWidget *parent = nullptr);

    double opacite() const { return m_opacite; }
    bool anime() const { return m_animation != nullptr; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void suivreReglage();

    std::optional<double> m_largeur;
    double m_fraction = 1;
    double m_hauteur;
    double m_rayon;
    double m_opacite = 1;
    double m_phase = 0;
    QVariantAnimation *m_animation = nullptr;
};
