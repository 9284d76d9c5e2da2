#pragma once

#include <QWidget>

class ApercusCampagne;
class ApercuSmsCampagne;
class ChampFormulaire;
class ChampMultiligne;
class CibleVariables;
class EtatAssistantCampagne;
class Libelle;
class LargeurFenetre;
class Puce;

// The first step of the campaign wizard: the campaign's name, its channels, the texts of each
// chosen channel and the variable chips; on narrow windows the compact SMS preview under the SMS
// text. Its fields live as long as the wizard and hand their editors to the shared state.
class EtapeMessage : public QWidget {
    Q_OBJECT
public:
    EtapeMessage(EtatAssistantCampagne &etat, const QString &nom, const QString &sujet, const QString &emailTexte,
        const QString &smsTexte, QWidget *parent = nullptr);

    ChampFormulaire *nom() const { return m_nom; }
    ChampFormulaire *sujet() const { return m_sujet; }
    CibleVariables *variables() const { return m_variables; }
    // Shows the last refused save's messages under the two long texts; true when neither has one.
    bool validerTextes();
    // Inserts "{cle}" where the user is working (the SMS text when the e-mail is off and no field
    // has the focus).
    void insererVariable(const QString &cle);

private:
    void actualiserCanaux();
    void actualiserLargeur();

    EtatAssistantCampagne &m_etat;
    ChampFormulaire *m_nom;
    Puce *m_puceEmail;
    Puce *m_puceSms;
    Libelle *m_nonConfigures;
    QWidget *m_sectionEmail;
    ChampFormulaire *m_sujet;
    ChampMultiligne *m_emailTexte;
    QWidget *m_sectionSms;
    ChampMultiligne *m_smsTexte;
    ApercuSmsCampagne *m_apercuCompact;
    QWidget *m_sectionVariables;
    CibleVariables *m_variables;
    LargeurFenetre *m_largeur;
};
