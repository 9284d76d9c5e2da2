#pragma once

#include <QDateTime>
#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// An appointment that falls inside a saved unavailability, as the back end lists it beside it.
struct RendezVousConcerne {
    // First and last name, trimmed.
    QString client;
    // Local time.
    QDateTime debut;
    int id = 0;
    std::optional<QString> praticien;
    QString prestation;

    static RendezVousConcerne fromJson(const boost::json::object &json);
};
