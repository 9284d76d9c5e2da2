#pragma once

#include <QString>
#include <QWidget>

class Libelle;
class QToolButton;

namespace toolkit {
class ProviderContainer;
}

// The app bar of a pushed or top-level page: the back arrow when there is somewhere to go back
// to (the screen below, or else `repli`), the title (possibly none) and, on narrow windows, the
// search button.
class BarrePage : public QWidget {
    Q_OBJECT
public:
    BarrePage(toolkit::ProviderContainer &conteneur, const QString &titre, QString repli = {},
        QWidget *parent = nullptr);

    void setTitre(const QString &titre);
    // An action of the page at the end of the bar, before the search button or after it.
    void ajouterAction(QWidget *action, bool apresRecherche = false);
    // Back to the screen below, or to `repli` when nothing is below.
    void revenir();

protected:
    void showEvent(QShowEvent *event) override;

private:
    toolkit::ProviderContainer &m_conteneur;
    QString m_repli;
    QToolButton *m_retour;
    Libelle *m_titre;
    QWidget *m_recherche;
};
