#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <chrono>

class PoigneeOrdonnable;
class QTimer;

// The widget side of ListeOrdonnable (liste_ordonnable.h), which knows nothing of the elements: a
// vertical scrolling column of rows that the user reorders by dragging a row's handle, or by a long
// press anywhere on the row. 8 px above the first row; the footer right after the last row, then
// 88 px. While a row is dragged it follows the pointer and the other rows make room where it would
// land; the drop is handed to deposer().
//
// From the keyboard, Alt+Up and Alt+Down on a row (or on a control inside it) move it one place, as
// a drop there would: the move is announced and the focus stays on it. Tab and assistive
// technologies meet the rows in the order shown.
class ListeOrdonnableBase : public QScrollArea {
    Q_OBJECT
public:
    explicit ListeOrdonnableBase(QWidget *parent = nullptr);
    ~ListeOrdonnableBase() override;

    int nombreRangees() const { return int(m_rangees.size()); }
    // The caller's component of the row shown at `index`.
    QWidget *rangee(int index) const;
    QWidget *pied() const { return m_pied; }
    // Shown after the last row; the list takes it. None removes it.
    void setPied(QWidget *pied);

    // How long a press on a row must last to start a drag.
    void setDelaiAppuiLong(std::chrono::milliseconds delai);
    bool glisseEnCours() const { return m_glisse >= 0; }

    // For the handles: a drag of row `index` grabbed at `global`. Answers whether it started.
    bool commencerGlisser(int index, QPointF global, QWidget *prise);
    void glisser(QPointF global);
    void terminerGlisser();

protected:
    // A new handle for a row about to be built; the row's builder places it.
    PoigneeOrdonnable *nouvellePoignee();
    // Shows these rows, in this order, and deletes the rows shown before that are not among them.
    // When one of those held the focus, it passes to its counterpart in the row at `heritiere` (the
    // control of the same key, else the row).
    void montrerRangees(const QList<QWidget *> &rangees, int heritiere = -1);
    // The row that holds the focus, or -1.
    int rangeeAvecFocus() const;
    // The row shown at `ancien` was dropped so that it ends at `final` in the new order.
    virtual void deposer(int ancien, int final) = 0;
    // Stops a drag without dropping (the rows are about to change under it).
    void abandonnerGlisser();

    bool eventFilter(QObject *objet, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ContenuListeOrdonnable;
    void disposer();
    int hauteurDe(QWidget *w, int largeur) const;
    int indexDe(const QObject *objet) const;
    void surveiller(QWidget *rangee);
    void peindreOmbre(QPainter &p) const;
    void defilerSiBord(QPointF global);
    void annulerAppui();
    void deplacerAuClavier(int index, int sens);
    // Stacks the rows and the footer in the order shown, for Tab and for assistive technologies.
    void empiler();
    // Tells assistive technologies, on each row, the keys that move it.
    void indiquerClavier();

    QWidget *m_contenu;
    QList<QWidget *> m_rangees;
    QPointer<QWidget> m_pied;

    // Drag in progress: the row at m_glisse, grabbed m_prise px below its top, shown at m_yLibre;
    // it would land at m_cible.
    int m_glisse = -1;
    int m_cible = -1;
    double m_prise = 0;
    double m_yLibre = 0;
    bool m_parAppuiLong = false;

    // Long press waiting on a row.
    QTimer *m_appui;
    QPointer<QWidget> m_appuiSur;
    int m_appuiIndex = -1;
    QPointF m_appuiDepart;
    QPointF m_appuiDernier;
};
