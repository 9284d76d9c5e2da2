#pragma once

#include <chrono>

// Time-outs of one HTTP exchange. Both end the exchange without an answer.
struct DelaisHttp {
    // From the moment a socket starts connecting for the request until the request has been sent
    // (TLS included); the wait for a free connection to the host is not counted.
    std::chrono::milliseconds connexion{10'000};
    // Longest silence of the server afterwards: waiting for the headers, then between two pieces of
    // the body. Not a deadline for the whole answer, so that a long download keeps going.
    std::chrono::milliseconds reception{20'000};
};
