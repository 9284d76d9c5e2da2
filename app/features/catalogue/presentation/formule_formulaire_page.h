#pragma once

#include "features/catalogue/domain/formule.h"
#include "features/catalogue/domain/prestation.h"

#include "toolkit/providers/subscription.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class BarrePage;
class ChampFormulaire;
class ChampMultiligne;
class Formulaire;
class Libelle;
class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace toolkit {
class ProviderContainer;
}

// "/catalogue/forfaits/nouveau" and "/catalogue/forfaits/<id>": the package's form, once both the
// packages and the services are there ("Forfait introuvable." for an unknown id). Later changes of
// either list keep what was typed.
class FormuleFormulairePage : public QWidget {
    Q_OBJECT
public:
    FormuleFormulairePage(
        toolkit::ProviderContainer &conteneur, std::optional<int> id, QWidget *parent = nullptr);

private:
    // The form for the package (kept with the new catalogue when it is `precedent`), or the
    // package not found.
    QWidget *construire(
        const std::vector<Formule> &formules, const std::vector<Prestation> &prestations, QWidget *precedent);

    toolkit::ProviderContainer &m_conteneur;
    std::optional<int> m_id;
    BarrePage *m_barre;
};

// The form proper: name, sessions, the services among which the client picks at each session,
// price with its value at single prices, validity, description and, for an existing package,
// whether it is still sold. A successful save reloads the packages and closes the page.
class FormulaireFormule : public QWidget {
    Q_OBJECT
public:
    FormulaireFormule(toolkit::ProviderContainer &conteneur, std::optional<Formule> formule,
        std::vector<Prestation> catalogue, QWidget *parent = nullptr);

    const std::optional<Formule> &formule() const { return m_formule; }
    // Newer services; what was typed and chosen stays.
    void setCatalogue(std::vector<Prestation> catalogue);

private:
    QList<Prestation> prestationsProposees() const;
    std::optional<QString> erreurServeur(const QString &cle) const;
    std::optional<QString> verifierPrestations() const;
    void construireListe();
    void actualiserTextes();
    void enregistrer();
    // The field's rule, then the server's message for `cle` once the rule passes.
    std::function<std::optional<QString>(const QString &)> verification(
        const QString &cle, std::function<std::optional<QString>(const QString &)> regle) const;
    void creerFormulaire(QWidget *corps, QVBoxLayout *colonne);
    void creerNomEtSeances(QWidget *corps, QVBoxLayout *colonne);
    void creerPrestations(QWidget *corps, QVBoxLayout *colonne);
    void creerPrix(QWidget *corps, QVBoxLayout *colonne);
    void creerValiditeEtDescription(QWidget *corps, QVBoxLayout *colonne);
    void creerVenteEtEnregistrement(QWidget *corps, QVBoxLayout *colonne);
    void lierChamps();

    toolkit::ProviderContainer &m_conteneur;
    std::optional<Formule> m_formule;
    std::vector<Prestation> m_catalogue;
    QSet<int> m_choisies;
    QList<std::pair<QString, QString>> m_erreursServeur;
    Formulaire *m_formulaire;
    ChampFormulaire *m_nom;
    ChampFormulaire *m_seances;
    QWidget *m_liste;
    QVBoxLayout *m_rangees;
    Libelle *m_erreurListe;
    ChampFormulaire *m_prix;
    Libelle *m_valeur;
    QAbstractButton *m_limitee;
    Libelle *m_texteValidite;
    ChampFormulaire *m_jours;
    ChampMultiligne *m_description;
    QAbstractButton *m_active = nullptr;
    QPushButton *m_enregistrer;
};
