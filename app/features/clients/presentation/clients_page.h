#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLineEdit;
class QTimer;
class QToolButton;
class VueAsynchroneBase;

namespace toolkit {
class ProviderContainer;
}

// The searchable, paged list of the institute's clients. A search runs 300 ms after the last key
// typed, on the trimmed text; "Effacer" shows everyone at once. Keys: Ctrl+F to search, "n" for a
// new client. In the list pane of the clients frame (`dansVolet`) a client opens beside the list
// (go); otherwise above it (push), and going back finds the list as it was.
class ClientsPage : public QWidget {
    Q_OBJECT
public:
    explicit ClientsPage(toolkit::ProviderContainer &conteneur, std::optional<int> idSelectionne = std::nullopt,
        bool dansVolet = false, QWidget *parent = nullptr);

    // The client whose row is highlighted.
    void setIdSelectionne(std::optional<int> id);
    std::optional<int> idSelectionne() const { return m_idSelectionne; }
    // The search the list shows.
    const QString &recherche() const { return m_recherche; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void surSaisie();
    void effacer();
    void valider(const QString &recherche);
    void ouvrir(const QString &location);

    toolkit::ProviderContainer &m_conteneur;
    std::optional<int> m_idSelectionne;
    bool m_dansVolet;
    QString m_recherche;
    QLineEdit *m_champ;
    QToolButton *m_effacer;
    QTimer *m_minuterie;
    VueAsynchroneBase *m_vue;
    bool m_focusDonne = false;
};
