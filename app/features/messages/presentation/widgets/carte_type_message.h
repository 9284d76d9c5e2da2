#pragma once

#include "core/ui/carte.h"
#include "features/messages/domain/reglage_type_message.h"
#include "features/messages/domain/type_message.h"
#include "features/messages/domain/variable_modele.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class ApercuSms;
class ChampFormulaire;
class ChampMultiligne;
class CibleVariables;
class IconeGlyphe;
class Libelle;
class Puce;
class QAbstractButton;

// The card of one kind of automatic message, folded under its title: its channels, then its
// subject, e-mail text and SMS text (all three whatever the channels), the SMS as it will read
// with sample values and what it costs, and the variables to insert. The texts live here until the
// page saves them. A save that brings messages to its fields opens it; a later save that clears
// them folds it again.
class CarteTypeMessage : public Carte {
    Q_OBJECT
public:
    CarteTypeMessage(TypeMessage type, const ReglageTypeMessage &reglage,
        const std::vector<VariableModele> &variables, QWidget *parent = nullptr);

    TypeMessage type() const { return m_type; }
    // The channels shown (the texts are not touched).
    void setCanaux(bool email, bool sms);
    void setNomInstitut(const std::optional<QString> &nom);
    // The settings of the kind with the texts as typed.
    ReglageTypeMessage reglage() const;

    // The messages of a refused save, by the back end's field name ("types.<kind>.<field>").
    void setErreurs(const QHash<QString, QString> &erreurs);
    // Hides the messages while a save runs, the fold as it is.
    void effacerMessages();

    bool deplie() const { return m_deplie; }
    void setDeplie(bool deplie);
    CibleVariables *cible() const { return m_cible; }

signals:
    // A channel chip was toggled.
    void canauxModifies(bool email, bool sms);

private:
    QString cle(const QString &suffixe) const;
    void actualiserSousTitre();
    void actualiserApercu();

    TypeMessage m_type;
    bool m_email;
    bool m_sms;
    bool m_deplie = false;
    bool m_avecErreurs = false;
    std::optional<QString> m_nomInstitut;

    QAbstractButton *m_entete;
    Libelle *m_sousTitre;
    IconeGlyphe *m_chevron;
    QWidget *m_corps;
    Puce *m_puceEmail;
    Puce *m_puceSms;
    ChampFormulaire *m_sujet;
    ChampMultiligne *m_texteEmail;
    ChampMultiligne *m_texteSms;
    ApercuSms *m_apercu;
    CibleVariables *m_cible;
};
