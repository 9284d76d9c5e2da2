#pragma once

#include <QString>
#include <QWidget>

class Libelle;

// An SMS as it will leave: the text already filled with its values, in a rounded box, and under it
// what it costs ("2 SMS · 161 caractères", with a note when it needs the Unicode alphabet), muted
// up to one SMS and in the warning colour above. `cleCout` keys the cost line; `suffixeSegments`
// follows the number of SMS (" SMS" by default).
class ApercuSms : public QWidget {
    Q_OBJECT
public:
    ApercuSms(const QString &cleTexte, const QString &cleCout, QWidget *parent = nullptr,
        const QString &suffixeSegments = QStringLiteral(" SMS"));

    void setTexte(const QString &rendu);
    QString texte() const;
    QString cout() const;
    // More than one SMS: the cost line is in the warning style.
    bool plusieursSms() const { return m_plusieurs; }

    static QString ligneCout(const QString &rendu, const QString &suffixeSegments = QStringLiteral(" SMS"));

private:
    QString m_suffixe;
    QWidget *m_boite;
    Libelle *m_texte;
    Libelle *m_cout;
    bool m_plusieurs = false;
};
