#pragma once

#include "core/couleurs_agenda.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

#include <array>

// Fill, edge and text colours of one agenda colour or one appointment status.
struct TripleCouleurs {
    QColor fond;
    QColor lisere;
    QColor texte;
};

// The design tokens: 38 named colours, the six chart series and one triple per agenda colour.
// Two constant sets exist, light and dark; components read the one of their theme through
// couleurs() (core/theme.h) and pick a role.
struct CouleursBelvane {
    QColor fondPage;
    QColor surface;
    QColor surfaceVariante;
    QColor bordure;
    QColor bordureForte;
    QColor textePrincipal;
    QColor texteDoux;
    QColor texteFaible;
    QColor accent;
    QColor surAccent;
    QColor accentFond;
    QColor accentTexte;
    QColor sauge;
    QColor surSauge;
    QColor saugeFond;
    QColor saugeTexte;
    QColor ambre;
    QColor surAmbre;
    QColor ambreFond;
    QColor ambreTexte;
    QColor erreur;
    QColor surErreur;
    QColor erreurFond;
    QColor erreurTexte;
    QColor ardoise;
    QColor surArdoise;
    QColor ardoiseFond;
    QColor ardoiseTexte;
    QColor prune;
    QColor pruneFond;
    QColor pruneTexte;
    QColor neutreFond;
    QColor neutreTexte;
    QColor voile;
    QColor aubeDebut;
    QColor aubeMilieu;
    QColor aubeFin;
    QColor surAube;

    std::array<QColor, 6> series;
    std::array<TripleCouleurs, 10> agenda; // indexed by couleur_agenda::index

    const TripleCouleurs &teinte(CouleurAgenda couleur) const
    {
        return agenda[size_t(couleur_agenda::index(couleur))];
    }

    // Top-left to bottom-right over the three dawn colours (stops 0, 0.55, 1).
    QLinearGradient degradeAube(const QRectF &zone) const;

    // What a disabled control writes and draws with: the main text at 38 %.
    QColor texteDesactive() const;

    // A set between two others, for a theme switch that animates; t = 0 gives a, t = 1 gives b.
    static CouleursBelvane interpoler(const CouleursBelvane &a, const CouleursBelvane &b, double t);

    // The role of a token by its name ("texteDoux"); none for an unknown name.
    static QColor CouleursBelvane::*role(QStringView nom);

    static const CouleursBelvane &clair();
    static const CouleursBelvane &sombre();
};

// A role of the tokens, such as &CouleursBelvane::texteDoux, for components that store which
// colour they use and resolve it against the theme at paint time.
using RoleCouleur = QColor CouleursBelvane::*;
