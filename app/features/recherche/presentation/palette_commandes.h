#pragma once

#include "features/clients/domain/page_clients.h"
#include "features/recherche/presentation/entree_palette.h"
#include "features/rendez_vous/domain/periode.h"
#include "features/rendez_vous/domain/rendez_vous.h"

#include "toolkit/providers/async_value.h"
#include "toolkit/providers/subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>

class IconeGlyphe;
class LargeurFenetre;
class Libelle;
class ListePalette;
class QLineEdit;
class QTimer;
class QToolButton;

namespace toolkit {
class ProviderContainer;
namespace router {
class Router;
}
} // namespace toolkit

// The command palette: one line of text filters the frequent actions, the sections and settings
// pages, the clients the server finds (after a pause of 300 ms in the typing, six at most) and
// today's appointments; Up and Down move the highlight (round the ends), Enter runs it, Escape
// closes. In the client choice of a package sale it lists only clients, and choosing one opens
// their record, then the sale over the opener. The field keeps the keyboard; to assistive
// technologies the highlighted entry is the list's selected item, and the one the arrows stand on.
class PaletteCommandes : public QWidget {
    Q_OBJECT
public:
    // Opens the palette over `contexte`'s window: full window below 720 logical pixels, else a
    // dialog at most 640 × 560 in the upper part of the window. Completes when it closes. The
    // router and `contexte` are those of the opener, used after the palette has closed.
    static QCoro::Task<> ouvrir(QWidget *contexte, toolkit::ProviderContainer &conteneur, bool venteForfait);

    PaletteCommandes(toolkit::ProviderContainer &conteneur, QWidget *contexte, bool venteForfait,
        QWidget *parent = nullptr);

    const std::vector<EntreePalette> &entrees() const;
    // The highlighted entry, -1 when there is none.
    int surlignee() const { return m_surlignee; }
    bool choixClientPourVente() const { return m_choixClientPourVente; }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    void surSaisie(const QString &texte);
    void deplacer(int d);
    void montrerSelection(bool versLeBas = true);
    void executer(int index);
    void fermerPuis(const std::function<void()> &action);
    void choisirClient(const Client &client);
    void passerEnVente();
    void suivreClients();
    void suivreAgenda(const QDate &jour);
    ActionsPalette actions();

    toolkit::ProviderContainer &m_conteneur;
    std::shared_ptr<toolkit::router::Router> m_routeur;
    QPointer<QWidget> m_contexte;
    QPointer<QWidget> m_fenetre;
    bool m_choixClientPourVente;
    QString m_requete;
    QString m_requeteClients;
    int m_selection = 0;
    int m_surlignee = -1;
    bool m_suivi = false;
    bool m_ouverte = true;
    // The arrows told assistive technologies that the highlighted entry holds the keys.
    bool m_lecteurSurLaListe = false;

    bool m_admin = false;
    Periode m_jour;
    toolkit::AsyncValue<std::vector<RendezVous>> m_agenda;
    toolkit::AsyncValue<PageClients> m_clients;
    toolkit::Subscription m_suiviSession;
    toolkit::Subscription m_suiviAgenda;
    toolkit::Subscription m_suiviClients;

    LargeurFenetre *m_largeur;
    QTimer *m_pause;
    QToolButton *m_fermer;
    IconeGlyphe *m_loupe;
    QLineEdit *m_champ;
    ListePalette *m_liste;
    Libelle *m_vide;
    QWidget *m_pied;
};
