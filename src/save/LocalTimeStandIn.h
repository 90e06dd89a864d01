#pragma once
// TEMPORARY until the platform's local date is merged (base/System.h); removed then.
struct CLocalTime {
    int year, month, day, hour, minute, second;
};
bool GetLocalTime(CLocalTime& out);
