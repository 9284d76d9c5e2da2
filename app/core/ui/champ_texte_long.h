#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class Libelle;
class QPlainTextEdit;

// A text field of several lines under its label: 2 lines high at first, growing with its text up
// to 6 (or the range given), then scrolling; under it, the message of a refused value. Its key goes
// to the text area, the field's own to "<key>_champ".
class ChampTexteLong : public QWidget {
    Q_OBJECT
public:
    ChampTexteLong(const QString &cle, const QString &libelle, QWidget *parent = nullptr);

    QPlainTextEdit *saisie() const { return m_saisie; }
    QString texte() const;
    void setTexte(const QString &texte);
    void setLignes(int minimum, int maximum);
    const std::optional<QString> &erreur() const { return m_erreur; }
    void setErreur(std::optional<QString> erreur);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void ajuster();

    QPlainTextEdit *m_saisie;
    Libelle *m_messageErreur;
    int m_lignesMin = 2;
    int m_lignesMax = 6;
    std::optional<QString> m_erreur;
};
