#pragma once

#include "institut.h"
#include "signature_canal.h"
#include "utilisateur.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace standin {

// Everything the stand-in knows, in memory: institutes, staff accounts, tokens, attempt counters,
// and the realtime publication of changes.
class Store : public QObject {
    Q_OBJECT
public:
    using Horloge = std::function<QDateTime()>;

    explicit Store(Horloge horloge, QObject *parent = nullptr);
    ~Store() override;

    QDateTime maintenant() const;
    QDate aujourdhui() const;
    qint64 nouvelId();

    Institut &creerInstitut(const QString &nom);
    Institut *institut(qint64 id);
    Institut *institutParCode(const QString &code);
    QList<Institut *> instituts();
    void supprimerInstitut(qint64 id);

    Utilisateur &creerUtilisateur(qint64 institutId, const QString &prenom, const QString &nom,
        const QString &email, const QString &role, const QString &motDePasse);
    Utilisateur *utilisateur(qint64 id);
    Utilisateur *utilisateurParEmail(const QString &email);
    QList<Utilisateur *> personnel(qint64 institutId);
    void definirMotDePasse(Utilisateur &utilisateur, const QString &motDePasse);
    bool verifierMotDePasse(const Utilisateur &utilisateur, const QString &motDePasse) const;
    void supprimerUtilisateur(Utilisateur &utilisateur);

    QByteArray emettreJeton(qint64 utilisateurId);
    Utilisateur *utilisateurParJeton(const QByteArray &jeton);
    void revoquerJeton(const QByteArray &jeton);
    void revoquerJetons(qint64 utilisateurId);

    // Attempts counted per key over a sliding window, for the 429 answers.
    bool limiteAtteinte(const QString &cle, int maximum, int fenetreSecondes);
    void noterTentative(const QString &cle);
    void oublierTentatives(const QString &cle);

    const SignatureCanal &signature() const { return m_signature; }
    // Publishes an event on the institute's private channel; the socket named by the acting request
    // (header X-Socket-ID) does not receive it.
    void publier(qint64 institutId, const QString &evenement, const QJsonObject &donnees,
        const QString &socketExclu = {});

    // The booking service as a whole answers or not (switched by the control endpoint).
    bool calcomJoignable = true;
    // The SMS gateway application is offered, or not with this message (switched by the control
    // endpoint): an absent optional is an offer, a null message an unexplained absence.
    std::optional<std::optional<QString>> applicationPasserelleAbsente;

signals:
    void evenementPublie(const QString &canal, const QString &evenement, const QJsonObject &donnees,
        const QString &socketExclu);

private:
    static QByteArray empreinteJeton(const QByteArray &jeton);

    Horloge m_horloge;
    qint64 m_prochainId = 1;
    std::map<qint64, std::unique_ptr<Institut>> m_instituts;
    std::map<qint64, Utilisateur> m_utilisateurs;
    QHash<QByteArray, qint64> m_jetons; // SHA-256 of the token -> user id
    QHash<QString, QList<QDateTime>> m_tentatives;
    SignatureCanal m_signature;
};

} // namespace standin
