/*
 * Carries a form from the press of its submit button to the display of a failure. soumettre()
 * checks the shown fields, turns the busy state on and launches the work as a coroutine; if that
 * throws, montrerEchec() turns the exception into messages under the fields, a form error, or
 * both. A ChampFormulaire keeps its own message, while any other widget has its message in an
 * AutreChamp record; m_ordre holds both kinds in the order added, which decides the field that
 * gets the keyboard first. Widgets are held through QPointer, so one that its screen has deleted
 * is skipped.
 */
#include "core/ui/formulaire.h"

#include "core/api/api_exception.h"
#include "core/ui/accessibilite.h"
#include "core/ui/boutons.h"
#include "core/ui/champ_formulaire.h"
#include "core/ui/surcouche_modale.h"
#include "core/widgets/bandeau_message.h"

#include "toolkit/async/launch.h"
#include "toolkit/async/unhandled_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScrollArea>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcFormulaire, "belvane.formulaire")

constexpr int kMargeDefilement = 16;

QScrollArea *zoneDefilante(QWidget *w)
{
    // Climbs to the innermost scroll area whose content holds `w`. Being a parent is not enough:
    // ensureWidgetVisible() works only on descendants of the area's content widget, hence the
    // second test.
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *zone = qobject_cast<QScrollArea *>(p);
            zone && zone->widget() && zone->widget()->isAncestorOf(w))
            return zone;
    return nullptr;
}

} // namespace

Formulaire::Formulaire(QWidget *page)
    : Formulaire(page, Options())
{ }

Formulaire::Formulaire(QWidget *page, Options options)
    : QObject(page)
    , m_page(page)
    , m_options(std::move(options))
{ }

void Formulaire::ajouterChamp(ChampFormulaire *champ)
{
    m_champs.append(champ);
    m_ordre.append(champ);
    // "Entrée : Valider la fenêtre ouverte": in a dialog, Return sends the form from any field
    // that does not take it for itself.
    champ->setActionParDefaut([garde = QPointer(this), champ = QPointer(champ)] {
        // The closure is handed to the field, which may outlive the form, so both are checked.
        // Outside a modal overlay, Return does nothing here.
        if (!garde || !champ || !SurcoucheModale::de(champ))
            return;
        // setOccupe() disables this button, so a second Return during a submission sends nothing.
        if (QAbstractButton *envoi = garde->m_boutonEnvoi; envoi && envoi->isVisible() && envoi->isEnabled())
            envoi->click();
    });
}

void Formulaire::ajouterChamp(
    QWidget *champ, const QString &cleServeur, AfficherMessage afficher, VerifierChamp verifier)
{
    m_autresChamps.append({champ, cleServeur, std::move(afficher), std::move(verifier), std::nullopt});
    m_ordre.append(champ);
}

// Answers a pointer into m_autresChamps: use it at once, as adding a field may move the records.
// The null test matters because a deleted widget leaves a null QPointer, which a null `champ`
// would otherwise match.
Formulaire::AutreChamp *Formulaire::autreChamp(const QWidget *champ)
{
    for (AutreChamp &autre : m_autresChamps)
        if (champ && autre.champ == champ)
            return &autre;
    return nullptr;
}

void Formulaire::montrerAutre(AutreChamp &autre, std::optional<QString> message)
{
    if (!autre.champ)
        return;
    // Stored before it is shown, because champsEnErreur() and validerChamps() read the message
    // back from the record.
    autre.message = std::move(message);
    accessibilite::setErreurChamp(autre.champ, autre.message);
    if (autre.afficher)
        autre.afficher(autre.message);
}

void Formulaire::setErreurChamp(QWidget *champ, std::optional<QString> message)
{
    // A ChampFormulaire added with the four-argument overload is not in m_champs and goes through
    // its AutreChamp record instead. A widget that was never added is ignored.
    if (auto *champFormulaire = qobject_cast<ChampFormulaire *>(champ);
        champFormulaire && m_champs.contains(champFormulaire))
        champFormulaire->setErreur(std::move(message));
    else if (AutreChamp *autre = autreChamp(champ))
        montrerAutre(*autre, std::move(message));
}

QList<QWidget *> Formulaire::champsEnErreur()
{
    QList<QWidget *> champs;
    for (const QPointer<QWidget> &champ : std::as_const(m_ordre)) {
        // isHidden() tells only of the field's own state: a field inside a hidden section still
        // counts here, which is why allerAuChampEnErreur() tests isVisible() as well.
        if (!champ || champ->isHidden())
            continue;
        if (auto *champFormulaire = qobject_cast<ChampFormulaire *>(champ.data());
            champFormulaire && m_champs.contains(champFormulaire)) {
            if (champFormulaire->erreur())
                champs.append(champ);
        } else if (const AutreChamp *autre = autreChamp(champ); autre && autre->message) {
            champs.append(champ);
        }
    }
    return champs;
}

bool Formulaire::allerAuChampEnErreur()
{
    for (QWidget *champ : champsEnErreur()) {
        auto *champFormulaire = qobject_cast<ChampFormulaire *>(champ);
        QWidget *cible = champFormulaire ? static_cast<QWidget *>(champFormulaire->saisie())
                                         : accessibilite::cibleClavier(champ);
        // A field in error that cannot be seen is passed over and the next one tried; false means
        // that the keyboard has not moved.
        if (cible && cible->isVisible()) {
            cible->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void Formulaire::setBandeau(BandeauMessage *bandeau)
{
    QPointer<BandeauMessage> garde(bandeau);
    // With no error the banner is emptied and hidden, so it takes no room in the layout.
    setZoneErreur(bandeau, [garde](const std::optional<QString> &erreur) {
        if (!garde)
            return;
        garde->setMessage(erreur.value_or(QString()));
        garde->setVisible(erreur.has_value());
    });
}

void Formulaire::setZoneErreur(QWidget *zone, std::function<void(const std::optional<QString> &)> afficher)
{
    m_zoneErreur = zone;
    m_afficherErreur = std::move(afficher);
    // Called at once with the current error, so a zone set after a failure shows it and one set
    // before any starts out cleared.
    if (m_afficherErreur)
        m_afficherErreur(m_erreur);
}

void Formulaire::setBoutonEnvoi(QAbstractButton *bouton)
{
    m_boutonEnvoi = bouton;
    if (bouton) {
        // A button set in the middle of a submission takes the busy state straight away.
        bouton->setEnabled(!m_occupe);
        boutons::setOccupe(bouton, m_occupe);
    }
}

void Formulaire::desactiverPendantEnvoi(QWidget *controle)
{
    // Screens that rebuild their controls hand the new ones in; the old ones are gone.
    m_desactives.removeIf([](const QPointer<QWidget> &controle) { return controle.isNull(); });
    // From here on the control's enabled state follows the busy state alone: setOccupe() enables
    // it at the end of each submission, whatever the screen had set in between.
    m_desactives.append(controle);
    if (controle)
        controle->setEnabled(!m_occupe);
}

void Formulaire::setErreur(std::optional<QString> erreur)
{
    m_erreur = std::move(erreur);
    if (m_afficherErreur)
        m_afficherErreur(m_erreur);
    emit etatChange();
}

QList<ChampFormulaire *> Formulaire::champsAffiches() const
{
    QList<ChampFormulaire *> champs;
    for (const QPointer<ChampFormulaire> &champ : m_champs)
        if (champ && !champ->isHidden())
            champs.append(champ);
    return champs;
}

bool Formulaire::validerChamps()
{
    // Every field shows its message, not only the first one refused.
    bool valide = true;
    // valider() stands on the left of && so that it runs even once `valide` is false. With three
    // fields of which the first is refused, the other two are still checked and the result stays
    // false.
    for (ChampFormulaire *champ : champsAffiches())
        valide = !champ->valider().has_value() && valide;
    for (AutreChamp &autre : m_autresChamps)
        if (autre.champ && !autre.champ->isHidden() && autre.verifier) {
            montrerAutre(autre, autre.verifier());
            valide = !autre.message && valide;
        }
    return valide;
}

// Answers true as soon as the work is launched, which says nothing of its success. The other
// fields' messages are cleared first because validerChamps() rewrites only those that have a
// check: a server message under a field without one would stay.
bool Formulaire::soumettre(Envoi envoi)
{
    if (m_occupe)
        return false;
    // The messages of the last refusal go; each field's own check says what it says now.
    for (AutreChamp &autre : m_autresChamps)
        montrerAutre(autre, std::nullopt);
    if (!validerChamps()) {
        allerAuChampEnErreur();
        montrerLErreurALEcran();
        return false;
    }
    // Each of these two calls emits etatChange(): at the first, occupe() is already true but
    // erreur() still gives the previous error.
    setOccupe(true);
    setErreur(std::nullopt);
    QPointer<Formulaire> garde(this);
    // Not tied to the form: the work may have to finish after its screen closed (and says so).
    toolkit::launch([garde, envoi = std::move(envoi)]() -> QCoro::Task<> {
        std::exception_ptr echec;
        try {
            co_await envoi();
        } catch (...) {
            // Kept for later so that success and failure share the same end: the form is looked up
            // once, then made idle.
            echec = std::current_exception();
        }
        // The form went away during the wait: nothing is left to update, and the failure is not
        // shown by it.
        if (!garde)
            co_return;
        // Idle before the failure is shown: a disabled widget refuses setFocus(), so a field
        // listed in m_desactives could not take the keyboard otherwise.
        garde->setOccupe(false);
        if (echec)
            garde->montrerEchec(echec);
    });
    return true;
}

void Formulaire::montrerEchec(std::exception_ptr erreur)
{
    try {
        std::rethrow_exception(erreur);
    } catch (const ApiException &refus) {
        // The screen's own handler comes first; montrerRefus() runs only when there is none or
        // when it answers false. The 422 step below applies in both cases.
        if (!m_options.refusParticulier || !m_options.refusParticulier(refus))
            montrerRefus(refus);
        // A validation answer, however the screen words it, is corrected from its first field.
        if (refus.statut() == 422)
            allerAuChampEnErreur();
    } catch (...) {
        qCWarning(lcFormulaire).noquote() << "submission failed:" << toolkit::describeError(erreur);
        setErreur(messageGenerique);
    }
    montrerLErreurALEcran();
}

void Formulaire::montrerRefus(const ApiException &refus)
{
    // Other statuses touch no field: the server's message becomes the form error as it is.
    if (refus.statut() != 422) {
        setErreur(refus.message());
        return;
    }
    const QList<ChampFormulaire *> champs = champsAffiches();
    // Only shown fields are candidates, and an empty key matches none, so fields added without a
    // server key are never picked by accident. When two fields share a key, the first added wins.
    const auto champDe = [&champs](const QString &cle) -> ChampFormulaire * {
        for (ChampFormulaire *champ : champs)
            if (!cle.isEmpty() && champ->cleServeur() == cle)
                return champ;
        return nullptr;
    };
    const auto autreDe = [this](const QString &cle) -> AutreChamp * {
        for (AutreChamp &autre : m_autresChamps)
            if (autre.champ && !autre.champ->isHidden() && !cle.isEmpty() && autre.cleServeur == cle)
                return &autre;
        return nullptr;
    };
    const auto messagesSousLesChamps = [&] {
        QStringList sansChamp;
        // Say the answer has nom: "A", pays: "B" and ville: "B", and only nom is shown. "A" goes
        // under nom and the result is ["B"], once; bandeauEtChamps then shows messageCorrection, a
        // line break and "B".
        for (const auto &[cle, message] : refus.erreurs()) {
            if (ChampFormulaire *champ = champDe(cle))
                champ->setErreur(message);
            else if (AutreChamp *autre = autreDe(cle))
                montrerAutre(*autre, message);
            else if (!sansChamp.contains(message))
                sansChamp.append(message);
        }
        return sansChamp;
    };

    switch (m_options.refus422) {
    case Refus422::bandeauEtChamps: {
        // Messages for fields this form does not show have nowhere else to go.
        const QStringList sansChamp = messagesSousLesChamps();
        setErreur(sansChamp.isEmpty() || !m_options.messagesHorsChampsAuBandeau
                ? messageCorrection
                : messageCorrection + QLatin1Char('\n') + sansChamp.join(QLatin1Char('\n')));
        return;
    }
    case Refus422::messagesDansLeBandeau: {
        // Hidden or shown, the fields are not marked in this mode; a message repeated under
        // several keys appears once.
        QStringList messages;
        for (const auto &[cle, message] : refus.erreurs())
            if (!messages.contains(message))
                messages.append(message);
        setErreur(messages.isEmpty() ? refus.message() : messages.join(QLatin1Char('\n')));
        return;
    }
    case Refus422::champsSeuls: {
        const QStringList sansChamp = messagesSousLesChamps();
        // Never silent: what no shown field can carry goes to the banner after all.
        const bool place = std::any_of(refus.erreurs().cbegin(), refus.erreurs().cend(),
            [&](const auto &erreur) { return champDe(erreur.first) || autreDe(erreur.first); });
        setErreur(place ? std::nullopt
                        : std::optional<QString>(
                            sansChamp.isEmpty() ? refus.message() : sansChamp.join(QLatin1Char('\n'))));
        return;
    }
    case Refus422::champUnique: {
        ChampFormulaire *champ = m_options.champUnique;
        // Falls back step by step: the message for this field's key, then the first message of the
        // answer, then the refusal's own. If the field has been deleted, the text goes to the form
        // error.
        std::optional<QString> message = champ ? refus.erreur(champ->cleServeur()) : std::nullopt;
        if (!message && !refus.erreurs().isEmpty())
            message = refus.erreurs().constFirst().second;
        if (champ) {
            champ->setErreur(message.value_or(refus.message()));
            setErreur(std::nullopt);
        } else {
            setErreur(message.value_or(refus.message()));
        }
        return;
    }
    }
}

void Formulaire::setOccupe(bool occupe)
{
    m_occupe = occupe;
    if (m_boutonEnvoi) {
        m_boutonEnvoi->setEnabled(!occupe);
        boutons::setOccupe(m_boutonEnvoi, occupe);
    }
    for (const QPointer<QWidget> &controle : std::as_const(m_desactives))
        if (controle)
            controle->setEnabled(!occupe);
    emit etatChange();
}

void Formulaire::montrerLErreurALEcran()
{
    QPointer<Formulaire> garde(this);
    // Once the banner and the messages that just showed have their place in the layout.
    QTimer::singleShot(0, this, [garde] {
        // Runs on the next turn of the event loop, when the error may have changed; the target is
        // therefore chosen here and not by the caller.
        if (!garde)
            return;
        QWidget *cible = nullptr;
        // m_erreur is tested too, because a zone other than a banner may stay visible with no
        // error in it.
        if (garde->m_erreur && garde->m_zoneErreur && !garde->m_zoneErreur->isHidden())
            cible = garde->m_zoneErreur;
        if (!cible)
            cible = garde->champsEnErreur().value(0);
        if (!cible)
            return;
        QScrollArea *zone = zoneDefilante(cible);
        if (!zone)
            return;
        // Applies the pending layout requests now; without this, the scroll could be computed from
        // positions that date from before the message appeared.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        zone->ensureWidgetVisible(cible, kMargeDefilement, kMargeDefilement);
    });
}
