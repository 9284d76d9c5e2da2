#pragma once

#include "core/widgets/annoncer.h"

#include <QObject>
#include <QPointer>

#include <chrono>

class BarreAnnonce;
class QWidget;

// Keeps at most one announcement on a window: a new one asks the shown one to leave (it plays its
// exit) and enters after it.
class HoteAnnonces : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duree{4000};

    // The host of `contexte`'s window, created on first use.
    static HoteAnnonces *pour(QWidget *contexte);

    void montrer(QWidget *contexte, const QString &message, OptionsAnnonce options);
    // The announcement shown (or entering), if any.
    BarreAnnonce *courante() const;
    // Takes the announcements off the window at once, the one waiting included.
    void vider();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    explicit HoteAnnonces(QWidget *fenetre);
    void entrer(BarreAnnonce *barre);

    QWidget *m_fenetre;
    QPointer<BarreAnnonce> m_courante;
    QPointer<BarreAnnonce> m_suivante;
};
