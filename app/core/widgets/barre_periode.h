#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class BoutonsSegmentes;
class QGridLayout;
class QPushButton;
class QToolButton;

// The period bar above a dated view (agenda, revenue): the view selector (segments without check
// marks) and the navigation group (previous, next, the period title as a button that the screens
// use to open a date picker). On one row from a window 720 logical pixels wide, the selector above
// the navigation below that.
class BarrePeriode : public QWidget {
    Q_OBJECT
public:
    template <typename V> struct Options {
        QList<V> vues;
        V vue;
        std::function<QString(V)> libelleVue;
        std::function<void(V)> onVue;
        QString titre;
        std::function<void()> onPrecedente;
        std::function<void()> onSuivante;
        std::function<void()> onTitre;
        QString cleVues;
        std::function<QString(V)> cleSegment;
        QString cleTitre;
    };

    // The views are any copyable type with ==, carried as QVariant.
    template <typename V>
    explicit BarrePeriode(Options<V> o, QWidget *parent = nullptr)
        : BarrePeriode(parent)
    {
        QList<Vue> vues;
        for (const V &v : o.vues)
            vues.append({QVariant::fromValue(v), o.libelleVue ? o.libelleVue(v) : QString(),
                o.cleSegment ? o.cleSegment(v) : QString()});
        std::function<void(const QVariant &)> onVue;
        if (o.onVue)
            onVue = [f = o.onVue](const QVariant &v) { f(v.value<V>()); };
        configurer(vues, QVariant::fromValue(o.vue), std::move(onVue), o.titre, o.onPrecedente, o.onSuivante,
            o.onTitre, o.cleVues, o.cleTitre);
    }

    template <typename V> void setVue(const V &vue) { setVueVariant(QVariant::fromValue(vue)); }
    void setTitre(const QString &titre);
    QString titre() const;
    // Whether the selector and the navigation share one row.
    bool surUneLigne() const { return m_uneLigne; }
    // The page's button that brings the current period and hides itself there: when it hides
    // while it has the keyboard, "Période suivante" takes it.
    void suivreAujourdhui(QWidget *aujourdhui);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    struct Vue {
        QVariant valeur;
        QString libelle;
        QString cle;
    };

    explicit BarrePeriode(QWidget *parent);
    void configurer(const QList<Vue> &vues, const QVariant &vue, std::function<void(const QVariant &)> onVue,
        const QString &titre, std::function<void()> onPrecedente, std::function<void()> onSuivante,
        std::function<void()> onTitre, const QString &cleVues, const QString &cleTitre);
    void setVueVariant(const QVariant &vue);
    void disposer(int largeurFenetre);

    QList<Vue> m_vues;
    BoutonsSegmentes *m_selecteur;
    QWidget *m_navigation;
    QToolButton *m_precedente;
    QToolButton *m_suivante;
    QPushButton *m_titre;
    QPointer<QWidget> m_aujourdhui;
    QGridLayout *m_grille;
    bool m_uneLigne = false;
    bool m_dispose = false;
};
