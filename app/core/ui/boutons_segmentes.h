#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;

// Segmented buttons: one stadium outline split into segments, one or several chosen. Each
// segment is a button whose objectName is the key given for it, so tests press it by key.
class BoutonsSegmentes : public QWidget {
    Q_OBJECT
public:
    // `coches`: the chosen segments show a check mark before their label.
    explicit BoutonsSegmentes(bool multiple = false, bool coches = true, QWidget *parent = nullptr);

    QAbstractButton *ajouter(
        const QString &valeur, const QString &libelle, const QString &cle = {}, char32_t glyphe = 0);

    QString valeur() const;
    QStringList valeurs() const;
    void setValeur(const QString &valeur);
    void setValeurs(const QStringList &valeurs);
    QAbstractButton *segment(const QString &valeur) const;
    bool multiple() const { return m_multiple; }
    bool coches() const { return m_coches; }

signals:
    // The user changed the choice.
    void change();

private:
    void choisir(int index);

    bool m_multiple;
    bool m_coches;
    QHBoxLayout *m_rangee;
    QList<QAbstractButton *> m_segments;
    QStringList m_valeurs;
};
