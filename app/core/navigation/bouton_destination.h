#pragma once

#include <QAbstractButton>

// One destination of the navigation frame: its icon (filled when chosen, unless the destination
// keeps its outline) and its label, drawn for the place it sits in.
class BoutonDestination : public QAbstractButton {
    Q_OBJECT
public:
    enum class Forme {
        railEtendu, // icon and label side by side, on the wide rail
        rail, // label under the icon, on the narrow rail
        barre, // label under the icon, in the bottom bar
    };

    BoutonDestination(char32_t glyphe, bool pleineSiChoisie, const QString &libelle, Forme forme,
        QWidget *parent = nullptr);

    Forme forme() const { return m_forme; }
    void setForme(Forme forme);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The frame says which destination is the current one: activating one only asks for it.
    void nextCheckState() override { }

private:
    char32_t m_glyphe;
    bool m_pleineSiChoisie;
    Forme m_forme;
    bool m_survole = false;
    // A label of several words, which the narrow rail may set on two lines.
    bool m_deuxLignes = false;
};
