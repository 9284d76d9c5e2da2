#pragma once

#include <QString>

// What a text costs as an SMS: its characters (GSM septets, or UTF-16 code units when the text
// needs the UCS-2 encoding) and its number of segments.
struct CoutSms {
    int caracteres = 0;
    int segments = 0;
    bool unicode = false;

    friend bool operator==(const CoutSms &, const CoutSms &) = default;
};

CoutSms coutSms(const QString &texte);
