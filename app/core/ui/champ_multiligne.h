#pragma once

#include "core/ui/champ_saisie.h"

class QPlainTextEdit;

// A text field of several lines (see ChampSaisie). The area grows with its text between a smallest
// and a largest number of lines (2 and 6 unless told), then scrolls.
class ChampMultiligne : public ChampSaisie {
    Q_OBJECT
public:
    ChampMultiligne(const QString &cle, const QString &libelle, QWidget *parent = nullptr);

    QPlainTextEdit *saisie() const { return m_saisie; }
    QString texte() const;
    void setTexte(const QString &texte);

    void setIndication(const QString &indication);
    void setLignes(int minimum, int maximum);
    // At most `maximum` characters, counted under the area ("12/5000").
    void setCompteur(int maximum);
    // A glyph at the top left of the area, before the text.
    void setIcone(char32_t glyphe);

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void ajuster();
    void limiter();

    QPlainTextEdit *m_saisie;
    int m_lignesMin = 2;
    int m_lignesMax = 6;
    int m_maximum = 0;
};
