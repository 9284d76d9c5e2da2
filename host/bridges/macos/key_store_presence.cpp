#include "host/bridges/key_store_presence.h"

bool keyStoreMissing()
{
    // The Keychain is part of the system.
    return false;
}
