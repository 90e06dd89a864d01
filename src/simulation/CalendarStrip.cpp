/*
 * Builds the calendar strip as one 800-pixel-wide layer and moves its view. Draw loads and copies
 * pictures in this order: three panels, hour labels, date labels, then plates read from
 * GlobalData's calendar cells. It releases each set once copied and anchors the strip at the
 * bottom of a 600-pixel screen. Columns turns the view (the day and hour of the rightmost column)
 * into 24 columns by stepping back one hour at a time with the story clock. The scroll methods
 * move that view by an hour, a block or a day within fixed bounds.
 */
#include "simulation/CalendarStrip.h"

#include <cstdio>
#include <string>

#include "base/Geometry.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "media/Surface.h"
#include "save/GlobalData.h"
#include "simulation/StoryClock.h"

namespace {

// Bounds of viewDay for scrolling; at either bound the hour snaps to kLastHour.
constexpr int kFirstView = 1;
constexpr int kLastView = 13;
constexpr int kLastHour = 21;
// Vertical offsets inside the strip: the hour labels at 17, the plate rows from 32.
constexpr int kLabelY = 17;
constexpr int kPlateTop = 32;

// The character argument is passed only when nonzero, for patterns that end in a period letter;
// snprintf cuts a path longer than the buffer.
std::string ActionPicture(const char* pattern, int n, char c = 0) {
    char buffer[96];
    if (c)
        std::snprintf(buffer, sizeof buffer, pattern, n, c);
    else
        std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// Copies `picture` (part src) into the strip at (x, y), without the colour key.
void Copy(CSurface& strip, CSurface* picture, int x, int y, const CRect& src) {
    if (!picture) return;
    // The destination has the size of the source part, so nothing is scaled.
    CRect dest{x, y, x + (src.right - src.left), y + (src.bottom - src.top)};
    strip.Blit(*picture, dest, src, false);
}

CRect Whole(const CSurface* s) {
    return s ? CRect{0, 0, s->Width(), s->Height()} : CRect{0, 0, 0, 0};
}

}  // namespace

void CCalendarStrip::Columns(int viewDay, int viewHour, int (&day)[kColumns], int (&hour)[kColumns]) {
    int d = viewDay, h = viewHour;
    for (int c = kColumns - 1; c >= 0; --c) {
        // Once the walk falls before day 0 or reaches an hour outside the clock, d and h stop
        // changing, so every column further left is marked -1 too.
        if (d < 0 || sim::HourIndex(h) < 0) {
            day[c] = -1;
            hour[c] = -1;
            continue;
        }
        day[c] = d;
        hour[c] = h;
        sim::PreviousHour(d, h);
    }
}

void CCalendarStrip::Draw(CDisplay& display, CLayerTable& layers, const GlobalData& global) {
    // 1. The three panels side by side on a blank strip as high as the middle one.
    CSurface* panel[3];
    for (int i = 0; i < 3; ++i)
        panel[i] = display.CreateSurfaceFromImage(ActionPicture("interface/action/panel%02d.bmp", i + 1));
    // The strip takes the middle panel's height; P, the first panel's width, is the x where column
    // 0 starts.
    const int height = panel[1] ? panel[1]->Height() : 0;
    const int P = panel[0] ? panel[0]->Width() : 0;
    layers.CreateLayer(kLayer, 800, height, false, false);
    CSurface* strip = layers.Layer(kLayer).surface;
    if (strip) {
        int x = 0;
        for (CSurface* p : panel) {
            Copy(*strip, p, x, 0, Whole(p));
            // A panel that failed to load takes no width, so the panels after it shift left.
            if (p) x += p->Width();
        }
    }
    for (CSurface* p : panel) display.ReleaseSurface(p);
    int day[kColumns], hour[kColumns];
    Columns(viewDay, viewHour, day, hour);
    if (strip) {
        // 2. Hour labels.
        CSurface* label[sim::kHoursPerDay];
        for (int s = 0; s < sim::kHoursPerDay; ++s)
            label[s] = display.CreateSurfaceFromImage(
                ActionPicture("interface/action/time%02d.bmp", sim::HourOfIndex(s)));
        // g is the column width; f, the label height, also crops the date pictures.
        const int g = label[0] ? label[0]->Width() : 0;
        const int f = label[0] ? label[0]->Height() : 0;
        for (int c = 0; c < kColumns; ++c)
            if (day[c] >= 0)
                Copy(*strip, label[sim::HourIndex(hour[c])], P + g * c, kLabelY,
                     Whole(label[sim::HourIndex(hour[c])]));
        for (CSurface* l : label) display.ReleaseSurface(l);
        // 3. Date labels, one per block of the same day and period; blocks cut by an edge show the part
        // of the picture that falls inside.
        for (int right = kColumns - 1; right >= 0;) {
            // Columns puts -1 only in a run at the left, so the first -1 met from the right ends
            // the walk.
            if (day[right] < 0) break;
            int left = right;
            // The block grows left while the column before it has the same day and period.
            while (left > 0 && day[left - 1] == day[right] &&
                   sim::PeriodOf(hour[left - 1]) == sim::PeriodOf(hour[right]))
                --left;
            const int d = day[right];
            if (d >= 0 && d < sim::kCalendarDays) {
                const char period = static_cast<char>('a' + sim::PeriodOf(hour[right]));
                CSurface* date = display.CreateSurfaceFromImage(
                    ActionPicture("interface/action/date_%02d%c.bmp", d + 1, period));
                if (date) {
                    const int n = right - left + 1;
                    // Example: n = 2, first = 2, g = 32 and a 128-pixel date give src.left = 64,
                    // its right half; with first 0 only the left n·g pixels are kept.
                    const int first =
                        sim::HourIndex(hour[left]) % 4;  // columns of the block left of the strip
                    CRect src{0, 0, date->Width(), f};
                    if (n < 4 && first > 0)
                        src.left = date->Width() - n * g;  // cut by the left edge: its right part
                    else if (n < 4)
                        src.right = n * g;  // cut by the right edge: its left part
                    // A date narrower than n·g is drawn whole from its left edge.
                    if (src.left < 0) src.left = 0;
                    Copy(*strip, date, P + g * left, 0, src);
                    display.ReleaseSurface(date);
                }
            }
            // Continues with the column just left of this block.
            right = left - 1;
        }
        // 4. Plates of the calendar cells.
        CSurface* plate[8];
        for (int i = 0; i < 8; ++i)
            plate[i] = display.CreateSurfaceFromImage(ActionPicture("interface/action/plate%02d.bmp", i + 1));
        const int pw = plate[0] ? plate[0]->Width() : 0;
        const int ph = plate[0] ? plate[0]->Height() : 0;
        for (int c = 0; c < kColumns; ++c) {
            // Only columns inside the calendar's days can read cells.
            if (day[c] < 0 || day[c] >= sim::kCalendarDays) continue;
            for (int k = 0; k < gd::kCalendarHeroines; ++k) {
                // A cell value from 1 to 8 picks a plate picture; any other value leaves the place
                // blank.
                const int32_t v = global.Variable(gd::VarCalendarCell(day[c], sim::HourIndex(hour[c]), k));
                if (v >= 1 && v <= 8)
                    Copy(*strip, plate[v - 1], P + pw * c, kPlateTop + ph * k, Whole(plate[v - 1]));
            }
        }
        for (CSurface* p : plate) display.ReleaseSurface(p);
    }
    // 5. At the bottom of the screen, at once.
    layers.SetDestRect(kLayer, 0, 600 - height, 800, 600);
    layers.ShowLayer(kLayer, 0, 0);
    shown = true;
}

void CCalendarStrip::Release(CLayerTable& layers) {
    layers.ReleaseLayer(kLayer);
    shown = false;
}

void CCalendarStrip::ScrollBack(int unit) {
    switch (unit) {
        case kUnitHour:
            sim::PreviousHour(viewDay, viewHour);
            // A step that lands on day 1 before hour 21 returns to day 1 hour 21, so day 1 hour 21
            // is the earliest view.
            if (viewDay <= kFirstView && viewHour <= 20) viewHour = kLastHour, viewDay = kFirstView;
            break;
        case kUnitBlock:
            // Block hours run 21 → 16 → 11; from 11 the view goes to hour 21 of the previous day
            // (11 + 10).
            if (viewHour - 5 > 7) {
                viewHour -= 5;
            } else {
                --viewDay;
                viewHour += 10;
            }
            // Landing on day 1 at all snaps to hour 21, so a block step back from day 1 hour 21
            // stays put.
            if (viewDay <= kFirstView) viewDay = kFirstView, viewHour = kLastHour;
            break;
        case kUnitDay:
            --viewDay;
            if (viewDay <= kFirstView) viewDay = kFirstView, viewHour = kLastHour;
            break;
        default:
            break;
    }
}

void CCalendarStrip::ScrollForward(int unit) {
    switch (unit) {
        case kUnitHour: {
            const int before = viewDay;
            sim::NextHour(viewDay, viewHour);
            // The clamp applies only when the day changes: from day 13 hour 21 the next hour's day
            // becomes 14 and is pulled back to day 13 hour 21.
            if (viewDay != before && viewDay > kLastView) viewDay = kLastView, viewHour = kLastHour;
            break;
        }
        case kUnitBlock:
            // Block hours run 11 → 16 → 21; from 21 the view goes to hour 11 of the next day.
            if (viewHour + 5 <= kLastHour) {
                viewHour += 5;
            } else {
                ++viewDay;
                viewHour -= 10;
            }
            if (viewDay > kLastView) viewDay = kLastView, viewHour = kLastHour;
            break;
        case kUnitDay:
            ++viewDay;
            if (viewDay > kLastView) viewDay = kLastView, viewHour = kLastHour;
            break;
        default:
            break;
    }
}
