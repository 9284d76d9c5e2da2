#pragma once

#include <QString>
#include <QWidget>

class ApercuSms;
class AvatarInitiales;
class QBoxLayout;
class EtatAssistantCampagne;
class LargeurFenetre;
class Libelle;
class LibelleElide;
class QVBoxLayout;

// A phone showing one SMS received: the sender's initial and name at the top, the message in a
// bubble, and "SMS · maintenant" under it.
class TelephoneSms : public QWidget {
    Q_OBJECT
public:
    explicit TelephoneSms(QWidget *parent = nullptr);

    void setExpediteur(const QString &nom);
    void setMessage(const QString &message);
    QString initiale() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_colonne;
    AvatarInitiales *m_avatar = nullptr;
    LibelleElide *m_nom;
    Libelle *m_message;
};

// The campaign SMS as it will leave (the template filled with the sample values, the opt-out
// mention added) and its cost, in the phone frame or in the compact box. It follows the SMS text
// alone: a keystroke redraws it and nothing else.
class ApercuSmsCampagne : public QWidget {
    Q_OBJECT
public:
    ApercuSmsCampagne(EtatAssistantCampagne &etat, bool telephone, QWidget *parent = nullptr);

    QString texte() const;
    QString cout() const;
    void actualiser();

protected:
    void showEvent(QShowEvent *event) override;

private:
    EtatAssistantCampagne &m_etat;
    // A hidden preview is redrawn when it shows again, not at each keystroke.
    bool m_enRetard = false;
    TelephoneSms *m_telephone = nullptr;
    Libelle *m_cout = nullptr;
    ApercuSms *m_compact = nullptr;
    QString m_texte;
};

// The campaign e-mail as a client reads it: the institute, the subject, the body and the
// unsubscribe line. It follows the subject and the e-mail text alone.
class ApercuEmailCampagne : public QWidget {
    Q_OBJECT
public:
    explicit ApercuEmailCampagne(EtatAssistantCampagne &etat, QWidget *parent = nullptr);

    void actualiser();

protected:
    void showEvent(QShowEvent *event) override;

private:
    EtatAssistantCampagne &m_etat;
    bool m_enRetard = false;
    LibelleElide *m_institut;
    Libelle *m_sujet;
    Libelle *m_corps;
};

// The previews of the chosen channels, the SMS first: a column under the title "Aperçu" beside
// the message step, or a wrapping row of 320-pixel previews on the check step.
class ApercusCampagne : public QWidget {
    Q_OBJECT
public:
    ApercusCampagne(EtatAssistantCampagne &etat, bool colonne, QWidget *parent = nullptr);

    ApercuSmsCampagne *sms() const { return m_sms; }
    ApercuEmailCampagne *email() const { return m_email; }

private:
    void actualiserCanaux();
    void disposer();

    EtatAssistantCampagne &m_etat;
    Libelle *m_titre = nullptr;
    QBoxLayout *m_rangee = nullptr;
    LargeurFenetre *m_largeur = nullptr;
    ApercuSmsCampagne *m_sms;
    ApercuEmailCampagne *m_email;
};
