#pragma once

#include "../http/http_response.h"

namespace standin {

class Api;
class Contexte;

// Staff accounts of the institute, for its admins: activation, role, agenda colour.
class PersonnelEndpoints {
public:
    static void installer(Api &api);

private:
    static HttpResponse lister(Contexte &contexte);
    static HttpResponse modifier(Contexte &contexte);
};

} // namespace standin
