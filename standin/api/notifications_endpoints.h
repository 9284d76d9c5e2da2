#pragma once

#include "../http/http_response.h"

namespace standin {

class Api;
class Contexte;

// The notification configuration (realtime key and private channel of the caller's institute), the
// registration of a device for push, and the authorisation of the private channel.
class NotificationsEndpoints {
public:
    static void installer(Api &api);

private:
    static HttpResponse configuration(Contexte &contexte);
    static HttpResponse enregistrerAppareil(Contexte &contexte);
    static HttpResponse autoriserCanal(Contexte &contexte);
};

} // namespace standin
