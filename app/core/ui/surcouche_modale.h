#pragma once

#include "core/ui/ombre.h"
#include "core/ui/retour_focus.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <any>
#include <coroutine>
#include <memory>
#include <optional>

class QVBoxLayout;

// A modal surface drawn inside the window, over a scrim of the `voile` colour: a centred dialog,
// a bottom sheet, or a surface that fills the window (no margin, corner, shadow nor motion). It
// keeps the focus and the window's shortcuts to itself while it is open. The caller awaits
// `resultat()`, which completes, on a later turn of the event loop, with the value given to
// fermer(), or with none when the surface is dismissed (a click on the scrim, the Escape key,
// dragging the sheet down) or destroyed with its window. While it is open, what lies under it (the
// page, a surface opened before it) is out of reach: assistive technologies see the surface alone
// in the window and their actions on a control under it do nothing, and the keyboard's focus
// stays in it, where Return and Enter press the focused button. It opens on its first field, else
// on its default button, else on its first control; neither the surface nor a scroll area in it is
// a stop of Tab. Closed, it gives the keyboard back
// to the control that had it when it opened, or to that control's nearest neighbour when it is
// gone (RetourFocus).
class SurcoucheModale : public QWidget {
    Q_OBJECT
public:
    enum class Forme { dialogue, feuille, fenetre };

    SurcoucheModale(QWidget *contexte, Forme forme);
    ~SurcoucheModale() override;

    Forme forme() const { return m_forme; }
    // The surface; its layout carries the padding of the form (24, and for the sheet the drag
    // handle above and the keyboard's height below).
    QWidget *carte() const { return m_carte; }
    QVBoxLayout *disposition() const;

    // Preferred width of a dialog (the window may make it narrower).
    void setLargeur(int largeur);
    // A dialog at most `hauteurMax` high, kept `marge` from every edge of the window and placed at
    // `alignement` of the free height (-1 top, 0 centred, 1 bottom). By default: no height limit,
    // 40 at the sides, 24 above and below, centred.
    void setCadreDialogue(int hauteurMax, int marge, double alignement);
    // Whether the user may dismiss it (false while a write runs).
    void setFermable(bool fermable) { m_fermable = fermable; }
    bool fermable() const { return m_fermable; }
    // A dialog that only tells: Escape presses its one button, as Return and Space do, and a click
    // outside it does nothing (the message is not dismissed unread).
    void setBoutonSeul(QAbstractButton *bouton);
    // Opened and not closed yet (a closing surface fades out for a moment).
    bool ouverte() const { return m_ouverte; }

    void ouvrir();
    void fermer(std::any valeur);
    // Closes without a value, whatever fermable() says.
    void rejeter();

    // The open surface holding `widget`, if any.
    static SurcoucheModale *de(const QWidget *widget);
    // The surface open over `fenetre` that takes the keyboard: the last one opened and not closed.
    static SurcoucheModale *auDessus(const QWidget *fenetre);
    // Whether `widget` lies under the surface open over its window.
    static bool horsDePortee(const QWidget *widget);
    // Makes `titre` the surface's heading: assistive technologies announce the surface by the
    // heading it shows (a content may hold several, one shown at a time), unless the caller gave
    // the surface a name. Without one, the first text shown is its heading.
    static void marquerTitre(QWidget *titre);

    struct Etat {
        bool termine = false;
        std::optional<std::any> valeur;
        std::coroutine_handle<> suite;
    };
    class Attente {
    public:
        explicit Attente(std::shared_ptr<Etat> etat)
            : m_etat(std::move(etat))
        { }
        bool await_ready() const noexcept { return m_etat->termine; }
        void await_suspend(std::coroutine_handle<> suite) noexcept { m_etat->suite = suite; }
        std::optional<std::any> await_resume() { return std::move(m_etat->valeur); }

    private:
        std::shared_ptr<Etat> m_etat;
    };
    Attente resultat() const { return Attente(m_etat); }

    // Where the surface stands now (for tests and the drag of the sheet).
    QRect geometrieCarte() const;

signals:
    void fermee();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    friend class CarteModale;
    void placer();
    void terminer(std::optional<std::any> valeur);
    void glisser(double decalage);
    void finGlisser();

    Forme m_forme;
    QWidget *m_carte;
    RetourFocus m_retour;
    // What had the keyboard when the last key was pressed.
    QPointer<QWidget> m_toucheSur;
    QPointer<QAbstractButton> m_boutonSeul;
    std::shared_ptr<Etat> m_etat = std::make_shared<Etat>();
    int m_largeur = 480;
    int m_hauteurMax = QWIDGETSIZE_MAX;
    int m_margeCotes = 40;
    int m_margeHautBas = 24;
    double m_alignement = 0;
    bool m_fermable = true;
    bool m_ouverte = false;
    bool m_ferme = false;
    double m_progression = 0;
    double m_glisse = 0;
    ombre::Memoire m_ombre;
};
