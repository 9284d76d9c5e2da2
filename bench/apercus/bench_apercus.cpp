// Typing in the campaign wizard: one character typed in an SMS text of 1,000 characters, with the
// wizard open on its message step beside its previews, measured in the same iterations against its
// floor, laying out the two previews alone over the same texts (target: ratio_apercus <= 2).

#include "core/theme.h"
#include "features/auth/data/session_controleur.h"
#include "features/campagnes/data/campagnes_repository.h"
#include "features/campagnes/presentation/campagne_formulaire_page.h"
#include "features/campagnes/presentation/widgets/apercus_campagne.h"
#include "features/campagnes/presentation/widgets/etat_assistant_campagne.h"

#include "toolkit/providers/provider_container.h"

#include <benchmark/benchmark.h>

#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <chrono>

namespace {

// Signed in as nobody in particular: the previews read only the institute's name.
class Session : public SessionControleur {
public:
    QCoro::Task<std::optional<Utilisateur>> build(toolkit::Ref &) override { co_return Utilisateur{}; }
};

ConfigurationCampagnes configuration()
{
    ConfigurationCampagnes c;
    c.variables = {{QStringLiteral("prenom"), QStringLiteral("Prénom")}, {QStringLiteral("institut"), QStringLiteral("Institut")}};
    c.mentionStop = QStringLiteral("STOP au 36111");
    c.emailConfigure = true;
    c.smsConfigure = true;
    return c;
}

QString texteLong()
{
    QString t;
    while (t.size() < 1000)
        t += QStringLiteral("Bonjour {prenom}, profitez de -15 % chez {institut} ce mois-ci. ");
    return t.left(1000);
}

// Lays out what waits for it, as the event loop does before painting.
void disposer()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

using Horloge = std::chrono::steady_clock;

void frappeDansUnSmsDeMilleCaracteres(benchmark::State &state)
{
    toolkit::ProviderContainer conteneur;
    conteneur.overrideWith(sessionProvider, [] { return std::make_shared<Session>(); });
    conteneur.overrideWithValue(estimationCampagneProvider, EstimationCampagne{std::nullopt, 12, 8});

    Theme theme{Luminosite::claire};
    QWidget fenetre;
    fenetre.resize(1440, 900);
    theme.installer(&fenetre);
    auto *assistant = new AssistantCampagne(conteneur, nullptr, std::nullopt, configuration(), {}, &fenetre);
    assistant->resize(fenetre.size());
    fenetre.show();
    EtatAssistantCampagne &etat = assistant->etat();
    etat.sujet->setText(QStringLiteral("Une offre pour {prenom}"));
    etat.emailTexte->setPlainText(texteLong());
    etat.smsTexte->setPlainText(texteLong());
    QTextCursor curseur = etat.smsTexte->textCursor();
    curseur.movePosition(QTextCursor::End);
    etat.smsTexte->setTextCursor(curseur);
    disposer();

    // The floor: the same two previews, alone in a window of the preview column's width.
    EtatAssistantCampagne etatSeul(configuration(), {});
    QLineEdit sujet(etat.sujet->text());
    QPlainTextEdit email(texteLong());
    QPlainTextEdit sms(texteLong());
    etatSeul.sujet = &sujet;
    etatSeul.emailTexte = &email;
    etatSeul.smsTexte = &sms;
    etatSeul.setCanaux(true, true);
    ApercusCampagne seuls(etatSeul, true);
    theme.installer(&seuls);
    seuls.resize(308, 1200);
    seuls.show();
    disposer();

    Horloge::duration tFrappe{}, tPlancher{};
    bool ajout = true;
    for (auto _ : state) {
        const auto a = Horloge::now();
        if (ajout)
            etat.smsTexte->insertPlainText(QStringLiteral("a"));
        else
            etat.smsTexte->textCursor().deletePreviousChar();
        disposer();
        const auto b = Horloge::now();
        seuls.sms()->actualiser();
        seuls.email()->actualiser();
        seuls.layout()->invalidate();
        disposer();
        const auto c = Horloge::now();
        tFrappe += b - a;
        tPlancher += c - b;
        ajout = !ajout;
    }
    const auto ms = [&](Horloge::duration t) {
        return std::chrono::duration<double, std::milli>(t).count() / double(state.iterations());
    };
    state.counters["frappe_ms"] = ms(tFrappe);
    state.counters["apercus_ms"] = ms(tPlancher);
    state.counters["ratio_apercus"] = double(tFrappe.count()) / double(tPlancher.count());
}

} // namespace

BENCHMARK(frappeDansUnSmsDeMilleCaracteres)->Unit(benchmark::kMillisecond);
