#pragma once
// The fixed tables of the staff roll: the ending variant chosen from the heroines' flags, the slideshow's
// eight pictures per variant, the global-flag range that unlocks each picture, and the fixed ending
// pictures shown where a picture is still locked.
#include <cstdint>
#include <string>

class GlobalData;

namespace staffroll {

constexpr int kVariants = 16;
constexpr int kSlots = 8;
constexpr int kCredits = 20;

// The variant 1-16 from the four heroine flags (flag k + 1 of the story for heroine k): bit k of `mask`.
int VariantOf(unsigned mask);
// The picture name of a slot 0-7 in a variant 1-16 ("mat002_0"); empty outside the table.
const char* SlideName(int variant, int slot);
// "interface/staff/<name>g.bmp" and "interface/staff/<name>.bmp".
std::string GreyPicture(const char* name);
std::string ColourPicture(const char* name);
// Whether at least one global flag of the name's range is set (an unknown name is never unlocked).
bool SlideUnlocked(const GlobalData& global, const char* name);
// The inclusive flag range of a name; false for a name without one.
bool SlideRange(const char* name, int& first, int& last);
// The fixed ending picture of a slot 0-7.
const char* FixedPicture(int slot);
// "interface/staff/material01.bmp" ... for items 0-19.
std::string CreditPicture(int item);
// The wait after credit item k before the next (after the last: the wait before the music fades).
uint32_t CreditWait(int item);

}  // namespace staffroll
