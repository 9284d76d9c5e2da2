#pragma once

namespace standin {

class Api;

// Endpoints for tests and the demo only, outside the API: publish a realtime event, switch the
// booking service off and on.
class ControleEndpoints {
public:
    static void installer(Api &api);
};

} // namespace standin
