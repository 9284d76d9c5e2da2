#pragma once

#include <chrono>

// Time-outs of one HTTP exchange. Both end the exchange without an answer.
struct DelaisHttp {
    // From the start of the request until it has been sent (connection and TLS included).
    std::chrono::milliseconds connexion{10'000};
    // Longest silence of the server afterwards: waiting for the headers, then between two pieces of
    // the body. Not a deadline for the whole answer, so that a long download keeps going.
    std::chrono::milliseconds reception{20'000};
};
