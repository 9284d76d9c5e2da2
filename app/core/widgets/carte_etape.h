#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class Libelle;
class QAbstractButton;
class QSpacerItem;
class QVBoxLayout;

// One numbered step of a guided set-up page: the number (a check once done), the title, the pill
// "Fait" once done, and the content under it. A done step that may fold starts folded, showing its
// one-line summary; a tap on the header unfolds or folds it. A change of `faite`, `repliable` or
// `garderOuverte` puts the card back to that rule: a step just completed folds itself, a step
// asked to stay open opens.
class CarteEtape : public QWidget {
    Q_OBJECT
public:
    CarteEtape(int numero, const QString &titre, QWidget *parent = nullptr);

    int numero() const { return m_numero; }
    bool faite() const { return m_faite; }
    bool repliable() const { return m_repliable; }
    bool garderOuverte() const { return m_garderOuverte; }

    void setTitre(const QString &titre);
    void setFaite(bool faite);
    void setRepliable(bool repliable);
    void setGarderOuverte(bool garderOuverte);
    // The summary shown under the title while folded; none shows the title alone.
    void setResume(std::optional<QString> resume);
    // Adds a component under the others of the content; the card takes it.
    void ajouterContenu(QWidget *composant);

    // Whether the card may fold now (done and foldable), and whether it is folded.
    bool peutReplier() const { return m_faite && m_repliable; }
    bool repliee() const { return peutReplier() && m_repliee; }

    // What a tap on the header does.
    void basculer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool repliableMaintenant() const { return m_faite && m_repliable && !m_garderOuverte; }
    void regleChangee();
    void actualiser(bool anime);

    int m_numero;
    bool m_faite = false;
    bool m_repliable = false;
    bool m_garderOuverte = false;
    bool m_repliee = false;
    std::optional<QString> m_resume;

    QAbstractButton *m_entete;
    QWidget *m_rond;
    Libelle *m_titre;
    Libelle *m_libelleResume;
    QWidget *m_pastille;
    QWidget *m_chevron;
    QSpacerItem *m_ecartChevron;
    QWidget *m_corps;
    QVBoxLayout *m_contenu;
    double m_tour = -1; // the chevron's turn: 0 folded, 0.5 open
};
