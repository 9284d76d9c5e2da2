#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

#include <functional>

class QScrollArea;

// One step of the wizard's header: its circle (a check mark once passed, else its number) and its
// label, as one tappable stadium.
class BoutonEtape : public QAbstractButton {
    Q_OBJECT
public:
    BoutonEtape(int index, const QString &libelle, QWidget *parent = nullptr);

    void setEtat(int courante, bool libelleVisible, int largeurLibelle);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    QString m_libelle;
    int m_courante = 0;
    bool m_libelleVisible = true;
    int m_largeurLibelle = 220;
};

// The header of the wizard's steps, at most 720 pixels wide: the steps joined by lines, coloured up
// to the current one. A tap on a step asks to go there.
class EnTeteEtapes : public QWidget {
    Q_OBJECT
public:
    EnTeteEtapes(const QStringList &libelles, std::function<void(int)> allerA, QWidget *parent = nullptr);

    void setCourante(int courante);
    BoutonEtape *bouton(int index) const { return m_boutons.value(index); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void actualiser();

    QList<BoutonEtape *> m_boutons;
    int m_courante = 0;
};

// One page of the wizard: its content in a scroll area, centred at the top, at most 720 wide; with
// a preview and at least 1000 pixels of room, at most 1080 wide with the preview in a column of
// 340 beside it, scrolling on its own.
class PageEtape : public QWidget {
    Q_OBJECT
public:
    PageEtape(QWidget *contenu, QWidget *apercu, const QString &nom, QWidget *parent = nullptr);

    bool avecApercu() const { return m_avecApercu; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void disposer();

    QWidget *m_cadre;
    QWidget *m_apercu;
    QScrollArea *m_zoneApercu = nullptr;
    bool m_avecApercu = false;
};
