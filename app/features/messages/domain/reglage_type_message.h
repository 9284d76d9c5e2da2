#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

// The settings of one kind of automatic message.
struct ReglageTypeMessage {
    bool email = false;
    bool sms = false;
    // Subject of the e-mail.
    QString sujet;
    QString emailTexte;
    QString smsTexte;

    static ReglageTypeMessage fromJson(const boost::json::object &json);
    boost::json::object toJson() const;
};
