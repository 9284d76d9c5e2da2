#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;

// A text field of several lines under its label: 2 lines high at first, growing with its text up
// to 6, then scrolling. Its key goes to the text area.
class ChampTexteLong : public QWidget {
    Q_OBJECT
public:
    ChampTexteLong(const QString &cle, const QString &libelle, QWidget *parent = nullptr);

    QPlainTextEdit *saisie() const { return m_saisie; }
    QString texte() const;
    void setTexte(const QString &texte);

private:
    void ajuster();

    QPlainTextEdit *m_saisie;
};
