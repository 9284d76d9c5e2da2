#pragma once

#include <QComboBox>

// A drop-down list. Assistive technologies hear its label (its accessible name) as its name and the
// chosen entry as its value: Qt's own answer on Linux gives the chosen entry as the name, so two
// lists showing "Non associé" sounded the same.
//
// For a list whose choice acts at once (a write to the server), `setChoixALaDemande(true)`: while it
// is closed, the arrow keys open it instead of stepping to the next entry, and the wheel scrolls
// the page; a choice is made only by picking an entry of the open list.
class ListeDeroulante : public QComboBox {
    Q_OBJECT
public:
    explicit ListeDeroulante(QWidget *parent = nullptr);

    void setChoixALaDemande(bool aLaDemande) { m_aLaDemande = aLaDemande; }
    bool choixALaDemande() const { return m_aLaDemande; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_aLaDemande = false;
};
