#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class Puce;

// A set of chips wrapped in rows. Single choice (choice chips, read as radio buttons, the arrow
// keys moving the choice) or several (filter chips, read as check boxes); it answers the values
// chosen, in the order the chips were added.
class GroupePuces : public QWidget {
    Q_OBJECT
public:
    enum class Mode { unique, multiple };

    explicit GroupePuces(Mode mode = Mode::unique, QWidget *parent = nullptr);

    // `cle` is the chip's objectName; empty gives the value.
    Puce *ajouter(
        const QString &valeur, const QString &libelle, const QString &cle = {}, char32_t glyphe = 0);
    // Removes every chip; the group keeps its place among its siblings and in the Tab order.
    void vider();

    // In single choice, whether pressing the chosen chip keeps it chosen (a value is required).
    void setObligatoire(bool obligatoire) { m_obligatoire = obligatoire; }

    QStringList valeurs() const;
    QString valeur() const;
    void setValeurs(const QStringList &valeurs);
    Puce *puce(const QString &valeur) const;

signals:
    // The user changed the choice.
    void change(const QStringList &valeurs);

private:
    void basculer(int index);
    QWidget *controlePrecedent() const;

    Mode m_mode;
    bool m_obligatoire = false;
    QList<Puce *> m_puces;
    QStringList m_valeurs;
};
