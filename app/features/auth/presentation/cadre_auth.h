#pragma once

#include <QWidget>

#include <optional>

class LargeurFenetre;
class QHBoxLayout;

// The frame of the pages shown before a session exists: from a window 900 wide, a brand panel
// (flex 5) beside the form column (flex 4); narrower, the form column alone under a small
// monogram. The form column is centred, scrollable, at most 400 wide: the title, the optional
// subtitle, then the content.
class CadreAuth : public QWidget {
    Q_OBJECT
public:
    CadreAuth(const QString &titre, const std::optional<QString> &sousTitre, QWidget *contenu,
        QWidget *parent = nullptr);

    static constexpr int largeurPanneau = 900;

    // Whether the brand panel is shown (the window is wide enough).
    bool panneauVisible() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void disposer(int largeurFenetre);

    LargeurFenetre *m_largeur;
    QWidget *m_panneau;
    QWidget *m_petitMonogramme;
};
