#pragma once

#include "features/campagnes/data/cle_estimation_campagne.h"
#include "features/campagnes/domain/configuration_campagnes.h"
#include "features/catalogue/domain/prestation.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

// What the steps of the campaign wizard share: the configuration, the services offered for
// targeting, the channels and the target (each change said by a signal, on which the steps
// rebuild), the text fields of the message step (the previews follow them keystroke by
// keystroke), the messages of the last refused save and the busy flag.
class EtatAssistantCampagne : public QObject {
    Q_OBJECT
public:
    EtatAssistantCampagne(ConfigurationCampagnes configuration, std::vector<Prestation> prestationsOffertes,
        QObject *parent = nullptr);

    const ConfigurationCampagnes &configuration() const { return m_configuration; }
    const std::vector<Prestation> &prestationsOffertes() const { return m_prestations; }

    bool email() const { return m_email; }
    bool sms() const { return m_sms; }
    void setCanaux(bool email, bool sms);
    const CiblageCampagne &ciblage() const { return m_ciblage; }
    void setCiblage(const CiblageCampagne &ciblage);
    CleEstimationCampagne cleEstimation() const { return {m_ciblage, m_email, m_sms}; }

    const std::optional<QString> &nomInstitut() const { return m_nomInstitut; }
    void setNomInstitut(const std::optional<QString> &nom);

    bool occupe() const { return m_occupe; }
    void setOccupe(bool occupe);

    // The message of the last refused save for a JSON key, if any.
    std::optional<QString> erreur(const QString &cle) const;
    const QHash<QString, QString> &erreurs() const { return m_erreurs; }
    void setErreurs(QHash<QString, QString> erreurs) { m_erreurs = std::move(erreurs); }

    // The text fields, set by the message step when it builds them.
    QPointer<QLineEdit> nom;
    QPointer<QLineEdit> sujet;
    QPointer<QPlainTextEdit> emailTexte;
    QPointer<QPlainTextEdit> smsTexte;

signals:
    void canauxChanges();
    void ciblageChange();
    void nomInstitutChange();
    void occupeChange();

private:
    ConfigurationCampagnes m_configuration;
    std::vector<Prestation> m_prestations;
    bool m_email = false;
    bool m_sms = false;
    CiblageCampagne m_ciblage;
    std::optional<QString> m_nomInstitut;
    bool m_occupe = false;
    QHash<QString, QString> m_erreurs;
};
