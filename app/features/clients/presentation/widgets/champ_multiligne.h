#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class Libelle;
class QPlainTextEdit;

// A text field of several lines, laid out as the forms' one-line fields are: its label above
// (none when empty), the area (key `cle`), and under it the help text or the message of a refusal,
// with the character counter at the end of that line. The area grows with its text between a
// smallest and a largest number of lines, then scrolls.
class ChampMultiligne : public QWidget {
    Q_OBJECT
public:
    ChampMultiligne(const QString &cle, const QString &libelle, QWidget *parent = nullptr);

    QPlainTextEdit *saisie() const { return m_saisie; }
    QString texte() const;
    void setTexte(const QString &texte);

    void setIndication(const QString &indication);
    void setAide(const QString &aide);
    void setLignes(int minimum, int maximum);
    // At most `maximum` characters, counted under the area ("12/5000").
    void setCompteur(int maximum);
    // A glyph at the top left of the area, before the text.
    void setIcone(char32_t glyphe);

    const std::optional<QString> &erreur() const { return m_erreur; }
    void setErreur(std::optional<QString> erreur);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void actualiser();
    void ajuster();
    void limiter();

    Libelle *m_libelle;
    QPlainTextEdit *m_saisie;
    Libelle *m_aide;
    Libelle *m_messageErreur;
    Libelle *m_compteur;
    std::optional<QString> m_erreur;
    int m_lignesMin = 3;
    int m_lignesMax = 8;
    int m_maximum = 0;
};
