#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

// A message of the back end for the staff, carried by the event "notification".
struct NotificationPersonnel {
    QString titre;
    QString texte;
    // The appointment the message is about.
    std::optional<int> rendezVousId;
    // Meant for the admins only.
    bool adminsSeulement = false;

    bool operator==(const NotificationPersonnel &) const = default;

    static NotificationPersonnel fromJson(const boost::json::object &json);
};
