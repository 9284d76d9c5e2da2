#pragma once

#include <QString>
#include <QWidget>

class Libelle;
class QHBoxLayout;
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
    // An action of the page at the end of the bar, after those added before it, ahead of the search
    // button or after it.
    void ajouterAction(QWidget *action, bool apresRecherche = false);
    // Back to the screen below, or to `repli` when nothing is below.
    void revenir();
    // No back arrow whatever the router says: a page shown beside the list it comes from.
    void setSansRetour(bool sansRetour);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void actualiserRetour();

    toolkit::ProviderContainer &m_conteneur;
    QString m_repli;
    bool m_sansRetour = false;
    QToolButton *m_retour;
    QHBoxLayout *m_rangee;
    Libelle *m_titre;
    QWidget *m_recherche;
};
