#pragma once

#include "features/clients/domain/page_clients.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class IconeGlyphe;
class Libelle;
class LibelleElide;
class QScrollArea;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// One client of the list: avatar, name, phone and e-mail, chevron. Highlighted, and announced
// selected, when it is the client shown beside the list.
class LigneClient : public QAbstractButton {
    Q_OBJECT
public:
    explicit LigneClient(const Client &client, QWidget *parent = nullptr);

    int idClient() const { return m_id; }
    bool selectionnee() const { return m_selectionnee; }
    void setSelectionnee(bool selectionnee);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_id;
    bool m_selectionnee = false;
    bool m_survolee = false;
    Libelle *m_titre;
    LibelleElide *m_sousTitre = nullptr;
    IconeGlyphe *m_chevron;
};

// The body of the list of one search: the count, the rows loaded so far, and at the bottom, while
// pages remain, an indicator that loads the next page once it scrolls into view. A failed page is
// announced and asked again only when the user scrolls again. Without any client: the empty state
// (with the creation from the search).
class ListeClients : public QWidget {
    Q_OBJECT
public:
    using Ouvrir = std::function<void(const QString &location)>;
    ListeClients(toolkit::ProviderContainer &conteneur, QString recherche, Ouvrir ouvrir, QWidget *parent = nullptr);

    const QString &recherche() const { return m_recherche; }
    // Shows the list loaded so far: rows already shown stay, with the scroll.
    void afficher(const PageClients &page);
    void setIdSelectionne(std::optional<int> id);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construireVide();
    void construireListe();
    void verifierSuite(bool demandee);
    void chargerSuite();

    toolkit::ProviderContainer &m_conteneur;
    QString m_recherche;
    Ouvrir m_ouvrir;
    std::optional<int> m_idSelectionne;
    PageClients m_page;
    QVBoxLayout *m_disposition;
    QWidget *m_vue = nullptr; // the empty state or the scroll area
    QScrollArea *m_defilement = nullptr;
    Libelle *m_compte = nullptr;
    QVBoxLayout *m_lignes = nullptr;
    QList<LigneClient *> m_rangees;
    QWidget *m_suite = nullptr;
    // A further page failed: the next attempt waits for the user to scroll.
    bool m_retenue = false;
    bool m_verificationPrevue = false;
};
