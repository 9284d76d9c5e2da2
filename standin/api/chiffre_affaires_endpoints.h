#pragma once

#include "../http/http_response.h"

namespace standin {

class Api;
class Contexte;

// The revenue report of a period and its paged list of payments, for admins.
class ChiffreAffairesEndpoints {
public:
    static void installer(Api &api);

    static constexpr int parPage = 20;

private:
    static HttpResponse bilan(Contexte &contexte);
    static HttpResponse paiements(Contexte &contexte);
};

} // namespace standin
