#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class Libelle;

// What the forms' fields share around their input: the label above (none when empty), the input
// (key `cle`; the field's own key is "<cle>_champ"), and under it the help text, or the message of
// the last refusal, with the character counter at the end of that line. The label takes the accent
// colour while the input has the focus; on a refusal, the label and the input's edge take the
// error colour.
class ChampSaisie : public QWidget {
    Q_OBJECT
public:
    Libelle *libelle() const { return m_libelle; }
    // Also the name the input is read by.
    void setLibelle(const QString &libelle);
    void setAide(const QString &aide);
    const std::optional<QString> &erreur() const { return m_erreur; }
    void setErreur(std::optional<QString> erreur);
    // The line under the input that shows the message.
    Libelle *messageErreur() const { return m_messageErreur; }

protected:
    ChampSaisie(const QString &cle, const QString &libelle, QWidget *parent);

    // Places the input under the label; the subclass's constructor calls it once.
    void poserSaisie(QWidget *saisie);
    // The counter reads "<length>/<maximum>" under the input; hidden while `maximum` is 0.
    void montrerCompteur(qsizetype longueur, int maximum);
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void actualiser();

    QString m_cle;
    Libelle *m_libelle;
    QWidget *m_saisie = nullptr;
    Libelle *m_aide;
    Libelle *m_messageErreur;
    Libelle *m_compteur;
    std::optional<QString> m_erreur;
};
