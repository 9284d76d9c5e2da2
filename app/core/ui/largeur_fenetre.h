#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Breakpoints of the layout, by logical width of the window.
namespace points_rupture {
inline constexpr int large = 720; // announcement width, panels as dialogs, period bar on one row
inline constexpr int moyen = 900;
inline constexpr int etendu = 1000;
inline constexpr int double_volet = 1100;
inline constexpr int rail_etiquete = 1200;
} // namespace points_rupture

// Follows the width of the window that holds a widget, also when the widget moves to another
// window, and tells when it changes.
class LargeurFenetre : public QObject {
    Q_OBJECT
public:
    explicit LargeurFenetre(QWidget *widget);

    int largeur() const;
    static int de(const QWidget *widget);

signals:
    void changee(int largeur);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void suivre();

    QWidget *m_widget;
    QPointer<QWidget> m_fenetre;
    int m_derniere = -1;
};
