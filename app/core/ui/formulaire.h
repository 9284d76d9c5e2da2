#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class ApiException;
class BandeauMessage;
class ChampFormulaire;
class QAbstractButton;
class QWidget;

// What every form does around its submission: the fields' checks first, one submission at a time
// with its busy state (the submit button turning, the other controls disabled), and a failure
// shown where the form shows its errors (its banner), keeping what the user typed:
//   - a validation answer (HTTP 422) in the form's way (Refus422);
//   - any other refusal of the server in its own words;
//   - anything else (a malformed answer, a fault) as "Une erreur est survenue.";
// then the banner, or else the first field in error, is scrolled into view. A field in error has the
// keyboard after a submission its checks (or the server's validation answer) refused, and its
// message as its description (accessibilite::setErreurChamp). In a dialog, Return in a field that
// has no action of its own presses the submit button.
class Formulaire : public QObject {
    Q_OBJECT
public:
    // How the form shows a 422.
    enum class Refus422 {
        // "Certains champs sont à corriger." in the banner, the messages under their fields; the
        // messages of fields that the form does not show follow in the banner.
        bandeauEtChamps,
        // The fields' messages, joined by line breaks, in the banner (the answer's own message
        // when it names no field).
        messagesDansLeBandeau,
        // The messages under their fields, no banner.
        champsSeuls,
        // The message under the one field given (champUnique), no banner.
        champUnique,
    };

    static inline const QString messageCorrection = QStringLiteral("Certains champs sont à corriger.");
    static inline const QString messageGenerique = QStringLiteral("Une erreur est survenue.");
    // Under a day and time that the clocks skip (toolkit::localInstant finds no instant): every
    // form that makes an instant refuses it so.
    static QString heureInexistante(const QString &sujet = QStringLiteral("Cette heure"))
    {
        return sujet + QStringLiteral(" n'existe pas ce jour-là (changement d'heure).");
    }

    struct Options {
        Refus422 refus422 = Refus422::bandeauEtChamps;
        // For Refus422::champUnique.
        QPointer<ChampFormulaire> champUnique;
        // For Refus422::bandeauEtChamps: the messages of fields the form does not show follow in
        // the banner; without, the banner says "Certains champs sont à corriger." alone.
        bool messagesHorsChampsAuBandeau = true;
        // A refusal that the screen words itself (a code it knows): true once handled.
        std::function<bool(const ApiException &)> refusParticulier;
    };

    explicit Formulaire(QWidget *page);
    Formulaire(QWidget *page, Options options);

    // In the order of the form. A field that is hidden is not shown by the form.
    void ajouterChamp(ChampFormulaire *champ);
    // Another kind of field (a text of several lines, a group of chips): `afficher` shows its
    // message (the server's for `cleServeur`, or its check's), or clears it when a submission
    // starts; `verifier`, when given, is its check, run with the others before a submission.
    using AfficherMessage = std::function<void(const std::optional<QString> &)>;
    using VerifierChamp = std::function<std::optional<QString>()>;
    void ajouterChamp(
        QWidget *champ, const QString &cleServeur, AfficherMessage afficher, VerifierChamp verifier = {});
    // Shows (or clears) the message of a field of the form, of either kind, as its own check would:
    // for the screens that check more than each field alone, or as the user types.
    void setErreurChamp(QWidget *champ, std::optional<QString> message);
    // Gives the keyboard to the first field in error, in the order they were added; answers
    // whether there was one.
    bool allerAuChampEnErreur();
    // Where the form's error shows: a banner (shown only with a message), or any widget that
    // `afficher` fills.
    void setBandeau(BandeauMessage *bandeau);
    void setZoneErreur(QWidget *zone, std::function<void(const std::optional<QString> &)> afficher);
    // Shows the busy indicator while a submission runs (and is disabled meanwhile).
    void setBoutonEnvoi(QAbstractButton *bouton);
    // Disabled while a submission runs.
    void desactiverPendantEnvoi(QWidget *controle);

    bool occupe() const { return m_occupe; }
    const std::optional<QString> &erreur() const { return m_erreur; }
    // Shows (or clears) the form's error.
    void setErreur(std::optional<QString> erreur);
    // The fields shown now, in order.
    QList<ChampFormulaire *> champsAffiches() const;
    // Runs every shown field's check (each shows its message); true when all pass.
    bool validerChamps();

    // Unless a submission runs: checks the fields, then runs `envoi` with the form busy and shows
    // its failure. `envoi` must check that its screen still stands after each wait. Answers whether
    // it started.
    using Envoi = std::function<QCoro::Task<>()>;
    bool soumettre(Envoi envoi);

    // What the form shows for a failed submission (public for the screens that run their own).
    void montrerEchec(std::exception_ptr erreur);

signals:
    // Busy state or error changed.
    void etatChange();

private:
    void setOccupe(bool occupe);
    void montrerRefus(const ApiException &refus);
    // After layouts settle: the banner, or the first field in error, into view.
    void montrerLErreurALEcran();

    QPointer<QWidget> m_page;
    Options m_options;
    QList<QPointer<ChampFormulaire>> m_champs;
    struct AutreChamp {
        QPointer<QWidget> champ;
        QString cleServeur;
        AfficherMessage afficher;
        VerifierChamp verifier;
        std::optional<QString> message;
    };
    AutreChamp *autreChamp(const QWidget *champ);
    // The fields shown that show a message, in order.
    QList<QWidget *> champsEnErreur();
    void montrerAutre(AutreChamp &autre, std::optional<QString> message);
    // Every field, of either kind, in the order it was added.
    QList<QPointer<QWidget>> m_ordre;
    QList<AutreChamp> m_autresChamps;
    QPointer<QWidget> m_zoneErreur;
    std::function<void(const std::optional<QString> &)> m_afficherErreur;
    QPointer<QAbstractButton> m_boutonEnvoi;
    QList<QPointer<QWidget>> m_desactives;
    bool m_occupe = false;
    std::optional<QString> m_erreur;
};
