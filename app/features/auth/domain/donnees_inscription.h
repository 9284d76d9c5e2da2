#pragma once

#include <QString>

#include <boost/json/object.hpp>

// A user joining an existing institute with its code.
struct DonneesInscription {
    QString codeInstitut;
    QString nom;
    QString prenom;
    QString email;
    QString telephone; // may be empty: then not sent
    QString motDePasse;

    boost::json::object toJson() const;
};

// A user creating an institute.
struct DonneesCreationInstitut {
    QString nomInstitut;
    QString nom;
    QString prenom;
    QString email;
    QString telephone; // may be empty: then not sent
    QString motDePasse;

    boost::json::object toJson() const;
};
