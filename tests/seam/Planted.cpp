// A library that breaks every rule of the seam once, so that the seam check is seen to catch each kind.
#include <chrono>
#include <cstdlib>
#include <ctime>

extern "C" int SDL_Init(unsigned flags);
extern "C" int FT_Init_FreeType(void** library);
extern "C" int FcInit();

int PlantedBreaksTheSeam() {
    int n = SDL_Init(0) + FT_Init_FreeType(nullptr) + FcInit();
    n += std::rand();
    std::srand(1);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    n += local.tm_hour;
    n += static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count() & 1);
    if (std::getenv("HOME")) ++n;
    return n;
}
