#pragma once

#include "core/ui/formulaire.h"

#include <QWidget>

class ChampFormulaire;
class QPushButton;

// A field and the button that sends what is typed in it (a test message), the button level with
// the input. Every failure of the sending shows under the field: the server's message for the
// field's key, else the refusal's own message, else "Une erreur est survenue.".
class ChampEnvoi : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString cle;
        QString libelle;
        // The field's key in the server's answers.
        QString cleServeur;
        QString libelleBouton;
        QString cleBouton;
        char32_t glyphe = 0;
    };

    explicit ChampEnvoi(Options options, QWidget *parent = nullptr);

    ChampFormulaire *champ() const { return m_champ; }
    QPushButton *bouton() const { return m_bouton; }
    // Runs the sending unless one runs: the button busy meanwhile, a failure under the field.
    bool envoyer(Formulaire::Envoi envoi) { return m_formulaire->soumettre(std::move(envoi)); }

signals:
    // The button, or Return in the field.
    void demande();

private:
    ChampFormulaire *m_champ;
    QPushButton *m_bouton;
    Formulaire *m_formulaire;
};
