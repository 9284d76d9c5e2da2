#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

// A variable that templates may use between braces, with its French explanation.
struct VariableModele {
    QString cle;
    QString description;

    static VariableModele fromJson(const boost::json::object &json);
};
