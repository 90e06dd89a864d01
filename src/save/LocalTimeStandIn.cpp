#include "save/LocalTimeStandIn.h"

// TEMPORARY: no date until the platform's is merged.
bool GetLocalTime(CLocalTime&) {
    return false;
}
