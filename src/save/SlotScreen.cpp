/*
 * Runs the shared save and load screen as a state machine: state 0 sets up pictures, sounds and
 * menu, state 10 takes mouse input, states 100-110 leave, and the load screen's states 200-270
 * hand the chosen slot to the story. Hovering a menu item draws one page of kRows slots on
 * numbered layers; hovering a row highlights it and shows its summary in the help window. A click
 * saves through CSaveSlots at once, or validates the slot and starts loading. The slot set is read
 * in the constructor and, on the save screen, written on destruction only when needed.
 */
#include "save/SlotScreen.h"

#include <cstdio>

#include "base/Encoding.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "media/Surface.h"
#include "resources/GameText.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "ui/ScreenPictures.h"

namespace {

// The effect used when the background, title and decoration are shown and hidden.
constexpr int kFadeEffect = 5;
// Entries of the live record's flags, cleared when the screen is destroyed; when this screen's
// entry is set, LeaveScreen returns to layer mode.
constexpr int kScreenFlagSave = 997;
constexpr int kScreenFlagLoad = 998;

// The six menu items in order: five page buttons, then back.bmp as the last item.
const char* const kPageItems[] = {
    "interface/data/page1.bmp", "interface/data/page2.bmp", "interface/data/page3.bmp",
    "interface/data/page4.bmp", "interface/data/page5.bmp", "interface/data/back.bmp",
};
const char kMarker[] = "interface/data/tutorial02.bmp";

const CScreenPicture kBackground{299, "interface/title/bg.bmp", 0, 0, EKey::None, kFadeEffect, 700};
const CScreenPicture kSaveTitle{298, "interface/data/page_title_save.bmp", 0, 18, EKey::Alpha, kFadeEffect,
                                700};
const CScreenPicture kLoadTitle{298, "interface/data/page_title_load.bmp", 0, 18, EKey::Alpha, kFadeEffect,
                                700};
const CScreenPicture kDecoration{297, "interface/mainmenu/tutorial01.bmp", 20, 104, EKey::Alpha, kFadeEffect,
                                 700};
// Placed only when absent, then cut to the first third of its height (see DrawPage).
const CScreenPicture kPageHelp{239, "interface/data/tutorial04.bmp", 184, 113, EKey::Alpha, 0, 0};

// The nine row pictures, in the order of their slots from 240 + 9 r; y at row 0.
struct CRowPicture {
    const char* file;
    int x, y;
};
// Every row, used or empty, draws all nine at their y plus kRowPitch times the row.
const CRowPicture kRowPictureFiles[] = {
    {"interface/data/subhead.bmp", 209, 98}, {"interface/data/tsuki.bmp", 303, 120},
    {"interface/data/nichi.bmp", 379, 120},  {"interface/data/ji.bmp", 449, 120},
    {"interface/data/fun.bmp", 521, 120},    {"interface/data/gassyuku.bmp", 553, 120},
    {"interface/data/nichi.bmp", 649, 120},  {"interface/data/ji.bmp", 769, 120},
    {"interface/data/bar.bmp", 201, 114},
};

// The row's pictures from 140 + 16 r: offsets from the row's first.
enum {
    // Each two-digit number takes its offset and the next layer: kMonth uses base+3 and base+4,
    // kStoryHour base+14 and base+15; kNew and kTimeOfDay take one layer each.
    kNew = 0,
    kSlotNumber = 1,
    kMonth = 3,
    kDay = 5,
    kHour = 7,
    kMinute = 9,
    kStoryDay = 11,
    kTimeOfDay = 13,
    kStoryHour = 14,
};
// The tens place's x of each number (the ones sit 24 pixels right, the slot number's 16), y at row 0.
struct CNumberPlace {
    int offset;
    int x, y;
};
// Month, day, hour and minute of the save, then the record's vars[1] and vars[2], in the order
// DrawPage passes their values.
const CNumberPlace kNumbers[] = {
    {kMonth, 256, 118},  {kDay, 330, 118},      {kHour, 402, 118},
    {kMinute, 473, 118}, {kStoryDay, 601, 118}, {kStoryHour, 720, 118},
};
constexpr int kDigitPitch = 24;
// The slot number's tens digit sits at 218 and its ones at 234.
constexpr int kSlotDigitX = 218, kSlotDigitPitch = 16, kSlotDigitY = 122;
constexpr int kNewX = 200, kNewY = 114;
constexpr int kTimeOfDayX = 672, kTimeOfDayY = 120;

// The time-of-day picture of a story hour, none outside the three periods.
const char* TimeOfDayPicture(int hour) {
    // Example: hour 14 gives gogo.bmp; hours 12, 17 and 22 give nullptr, so DrawPage places no
    // picture.
    if (hour >= 8 && hour <= 11) return "interface/data/gozen.bmp";
    if (hour >= 13 && hour <= 16) return "interface/data/gogo.bmp";
    if (hour >= 18 && hour <= 21) return "interface/data/yakan.bmp";
    return nullptr;
}

// Indexed 0-9; SlotSummary converts each with Utf8ToSjis before appending.
const char* const kFullWidthDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

}  // namespace

// Reads the slot file as the screen is made, then builds the six-item menu; nothing is shown until
// RunSequence state 0.
template <class Derived>
CSlotScreen<Derived>::CSlotScreen(CApplication* app, bool save) : Base(app), m_Save(save) {
    m_Slots.ReadSlots();
    m_Menu = std::make_unique<CMenuSet>(*this);
    m_Menu->SetPosition(64, 110, 56);
    m_Menu->SetBaseLayer(kMenuBase);
    m_Menu->SetCount(6);
    m_Menu->SetSlide(64);
    for (int i = 0; i < 6; ++i) m_Menu->SetItem(i, kPageItems[i]);
    m_Menu->SetMarker(kMarker);
}

// Clears this screen's flag in the live record; the save screen then calls WriteOnClose, whose
// failure is shown only by WriteSlots' own message.
template <class Derived>
CSlotScreen<Derived>::~CSlotScreen() {
    CApplication* app = this->m_App;
    if (app) BlankHelp(*app);
    GameState* state = app ? app->GetGameState() : nullptr;
    if (m_Save) {
        if (state) state->flags[kScreenFlagSave] = 0;
        // Saves are written as they are made; this writes only what is not in the file yet (or the 30
        // empty slots of a fresh installation).
        m_Slots.WriteOnClose();
    } else if (state) {
        state->flags[kScreenFlagLoad] = 0;
    }
    // Releases the row, digit and help layers that DrawPage may still hold.
    if (app) ReleasePage();
}

// Returns the row whose band, from kRowTop + kRowPitch*r down kRowHeight pixels inclusive, holds
// y, or -1 when x is outside kRowLeft-kRowRight or y in no band.
template <class Derived>
int CSlotScreen<Derived>::RowAt(int x, int y) {
    if (x < kRowLeft || x > kRowRight) return -1;
    for (int r = 0; r < kRows; ++r) {
        const int top = kRowTop + kRowPitch * r;
        if (y >= top && y <= top + kRowHeight) return r;
    }
    return -1;
}

template <class Derived>
void CSlotScreen<Derived>::Update() {
    m_Menu->Update();
}

// Each row and digit picture holds three frames stacked vertically; frame f shows its f-th third
// in the same place. Returns true only when at least one picture is loaded and the row was on
// another frame, so HoverRows plays its sound once per entry.
template <class Derived>
bool CSlotScreen<Derived>::SetRowFrame(int r, int frame) {
    CLayerTable* layers = this->m_App->Layers();
    bool changed = false;
    if (layers) {
        auto set = [&](int n) {
            const CSurface* picture = layers->Layer(n).surface;
            if (!picture) return;
            if (m_RowFrame[r] != frame) changed = true;
            // Example: a picture 60 high gives frames 20 high, frame 2 starting at source y 40.
            const int h = picture->Height() / 3;
            layers->SetSourceXYWH(n, 0, h * frame, picture->Width(), h);
            const CLayerTable::CLayer& l = layers->Layer(n);
            layers->SetDestXYWH(n, l.dest.left, l.dest.top, picture->Width(), h);
        };
        for (int i = 0; i < kRowPictures; ++i) set(kRowPictureBase + kRowPictures * r + i);
        for (int i = 0; i < kDigitPictures; ++i) set(kDigitBase + kDigitPictures * r + i);
    }
    // Stored even when no layer table or picture exists, so HoverRows' checks follow what was
    // asked.
    m_RowFrame[r] = frame;
    return changed;
}

template <class Derived>
void CSlotScreen<Derived>::PutDigit(int layer, const char* set, int digit, int x, int y) {
    char name[64];
    std::snprintf(name, sizeof name, "interface/data/%s_%d.bmp", set, digit);
    PutPicture(this->m_App->Layers(), {layer, name, x, y, EKey::Alpha, 0, 0});
}

// Puts two digit pictures on layers layer and layer+1. With both (the slot number) the tens always
// shows and the ones sit kSlotDigitPitch right: 7 gives s_0 at x and s_7 at x+16. Otherwise a
// single digit releases the tens layer and puts the ones kDigitPitch right: 7 gives b_7 at x+24.
template <class Derived>
void CSlotScreen<Derived>::PutNumber(int layer, const char* set, int value, int x, int y, bool both) {
    CLayerTable* layers = this->m_App->Layers();
    if (value < 0 || value > 99) {
        // Never produced by a save; shown as unknown.
        PutPicture(layers, {layer, "interface/data/b_hyphen.bmp", x, y, EKey::Alpha, 0, 0});
        PutPicture(layers, {layer + 1, "interface/data/b_hyphen.bmp", x + kDigitPitch, y, EKey::Alpha, 0, 0});
        return;
    }
    const int pitch = both ? kSlotDigitPitch : kDigitPitch;
    if (both || value / 10 != 0)
        PutDigit(layer, set, value / 10, x, y);
    else if (layers)
        layers->ReleaseLayer(layer);
    PutDigit(layer + 1, set, value % 10, x + pitch, y);
}

// Clears the page, then lays out each row of page p: the slot number always, the save date with
// vars[1] and vars[2] for a used slot, hyphens for an empty one; each row ends on frame 0.
template <class Derived>
void CSlotScreen<Derived>::DrawPage(int p) {
    CLayerTable* layers = this->m_App->Layers();
    ReleasePage();
    if (!layers) return;
    if (!HasPicture(layers, kPageHelp)) {
        PutPicture(layers, kPageHelp);
        // Frame 0 of its three.
        if (const CSurface* help = layers->Layer(kPageHelpLayer).surface) {
            layers->SetSourceXYWH(kPageHelpLayer, 0, 0, help->Width(), help->Height() / 3);
            layers->SetDestXYWH(kPageHelpLayer, kPageHelp.x, kPageHelp.y, help->Width(), help->Height() / 3);
        }
    }
    for (int r = 0; r < kRows; ++r) {
        const int dy = kRowPitch * r;
        for (int i = 0; i < kRowPictures; ++i) {
            const CRowPicture& rp = kRowPictureFiles[i];
            PutPicture(layers,
                       {kRowPictureBase + kRowPictures * r + i, rp.file, rp.x, rp.y + dy, EKey::Alpha, 0, 0});
        }
        const int base = kDigitBase + kDigitPictures * r;
        // Example: page 2, row r shows slot 2*kRows+r, numbered one higher.
        const int s = p * kRows + r;
        PutNumber(base + kSlotNumber, "s", s + 1, kSlotDigitX, kSlotDigitY + dy, true);
        const GameState& slot = m_Slots.Slot(s);
        if (slot.slotUsed) {
            const int values[] = {slot.saveMonth,  slot.saveDay, slot.saveHour,
                                  slot.saveMinute, slot.vars[1], slot.vars[2]};
            for (int i = 0; i < 6; ++i)
                PutNumber(base + kNumbers[i].offset, "b", values[i], kNumbers[i].x, kNumbers[i].y + dy,
                          false);
            if (const char* tod = TimeOfDayPicture(slot.vars[2]))
                PutPicture(layers,
                           {base + kTimeOfDay, tod, kTimeOfDayX, kTimeOfDayY + dy, EKey::Alpha, 0, 0});
            // Marks the slot whose slotNewest is set, which SaveToSlot leaves on the slot it just
            // filled.
            if (slot.slotNewest)
                PutPicture(layers,
                           {base + kNew, "interface/data/new.bmp", kNewX, kNewY + dy, EKey::Alpha, 0, 0});
        } else {
            // Hyphens fill both digit layers of each of the six numbers.
            for (const CNumberPlace& n : kNumbers)
                for (int d = 0; d < 2; ++d)
                    PutPicture(layers, {base + n.offset + d, "interface/data/b_hyphen.bmp",
                                        n.x + kDigitPitch * d, n.y + dy, EKey::Alpha, 0, 0});
        }
        // -1 differs from every frame, so the call below counts the reset as a change and cuts
        // each picture to frame 0.
        m_RowFrame[r] = -1;
        SetRowFrame(r, 0);
    }
    m_PageDrawn = true;
}

template <class Derived>
void CSlotScreen<Derived>::ReleasePage() {
    if (CLayerTable* layers = this->m_App->Layers()) {
        layers->ReleaseLayer(kPageHelpLayer);
        for (int r = 0; r < kRows; ++r) {
            for (int i = 0; i < kRowPictures; ++i)
                layers->ReleaseLayer(kRowPictureBase + kRowPictures * r + i);
            for (int i = 0; i < kDigitPictures; ++i)
                layers->ReleaseLayer(kDigitBase + kDigitPictures * r + i);
        }
    }
    // Cleared whether or not a layer table exists.
    m_PageDrawn = false;
}

template <class Derived>
void CSlotScreen<Derived>::SlotSummary(int k, std::string& nameLine, std::string& textLine) const {
    nameLine.clear();
    textLine.clear();
    const GameState& slot = m_Slots.Slot(k);
    if (!slot.slotUsed) {
        nameLine = Utf8ToSjis("ＮＯ　ＤＡＴＡ");
        return;
    }
    const CGameText& text = this->m_App->GameText();
    const std::string space = Utf8ToSjis("　");
    for (int h = 0; h < 4; ++h) {
        // When flags[1+h] is set the trust level shows as 0 and the line ends in ＯＫ.
        const bool out = slot.flags[1 + h] != 0;
        const int trust = out ? 0 : slot.vars[3 + h];
        const int neta = slot.vars[11 + h];
        std::string line = text.Get(game_text::HeroineKey(h + 1));
        line += Utf8ToSjis("・・・信用ＬＶ");
        // Trust 0-5 shows as one full-width digit, any other value as one full-width space.
        line += trust >= 0 && trust <= 5 ? Utf8ToSjis(kFullWidthDigits[trust]) : space;
        line += Utf8ToSjis("，ネタＰ");
        // Points 0-10 show as two digits, 7 giving ０７; other values as two full-width spaces.
        if (neta >= 0 && neta <= 10)
            line += Utf8ToSjis(std::string(kFullWidthDigits[neta / 10]) + kFullWidthDigits[neta % 10]);
        else
            line += space + space;
        line += Utf8ToSjis("，");
        line += text.Get(game_text::kSummaryLabel3);
        line += Utf8ToSjis(out ? "ＯＫ" : "ＮＯ");
        if (h == 0) {
            nameLine = line;
        } else {
            if (h > 1) textLine += "/n";
            textLine += line;
        }
    }
}

// Acts only when the item under the mouse changes. Leaving the back item resets it and, if back
// was the selection, leaves no page selected. Entering a page item other than the shown one plays
// kPageSound, highlights it alone and draws its page; entering back releases the page and
// highlights back.
template <class Derived>
void CSlotScreen<Derived>::HoverPages(int x, int y) {
    const int item = m_Menu->HitTest(x, y);
    if (item != m_LastMenuItem) {
        if (m_LastMenuItem == kBackItem) {
            m_Menu->SetFrame(kBackItem, 0);
            m_Menu->HoverLeave(kBackItem);
            if (m_Page == kBackItem) {
                m_Page = -1;
                // Rows act only while m_Page names a page, so the row hover starts over.
                m_HoveredRow = -1;
            }
        }
        if (item >= 0 && item < kPages && item != m_Page) {
            m_HoveredRow = -1;
            this->m_App->PlaySound(kPageSound, false, 0, 0);
            for (int i = 0; i < kPages; ++i) {
                m_Menu->SetFrame(i, i == item ? 1 : 0);
                if (i == item)
                    m_Menu->HoverEnter(i);
                else
                    m_Menu->HoverLeave(i);
            }
            DrawPage(item);
            m_Page = item;
        } else if (item == kBackItem) {
            ReleasePage();
            this->m_App->PlaySound(kPageSound, false, 0, 0);
            for (int i = 0; i < kPages; ++i) {
                m_Menu->SetFrame(i, 0);
                m_Menu->HoverLeave(i);
            }
            m_Menu->SetFrame(kBackItem, 1);
            m_Menu->HoverEnter(kBackItem);
            m_Page = kBackItem;
        }
        m_LastMenuItem = item;
    }
}

// Returns every other row to frame 0, then highlights the row under the mouse once per entry; the
// summary is shown only while a page is selected.
template <class Derived>
void CSlotScreen<Derived>::HoverRows(int x, int y) {
    const int row = RowAt(x, y);
    for (int r = 0; r < kRows; ++r)
        if (r != row && m_RowFrame[r] != 0) SetRowFrame(r, 0);
    if (row < 0) {
        m_HoveredRow = -1;
        return;
    }
    if (row == m_HoveredRow) return;
    if (SetRowFrame(row, 1)) this->m_App->PlaySound(kRowSound, false, 0, 0);
    if (m_Page >= 0 && m_Page < kPages) {
        std::string name, text;
        SlotSummary(m_Page * kRows + row, name, text);
        this->m_App->ShowHelp(name, text);
    }
    m_HoveredRow = row;
}

template <class Derived>
void CSlotScreen<Derived>::OnMouseMove(HWindow, int x, int y) {
    // Input counts only in state 10, reached at the end of state 0.
    if (Base::State() != 10) return;
    HoverPages(x, y);
    HoverRows(x, y);
}

template <class Derived>
void CSlotScreen<Derived>::OnLButtonDown(HWindow, int x, int y) {
    if (Base::State() != 10) return;
    if (m_Menu->HitTest(x, y) == kBackItem) {
        Base::SetState(100);
        return;
    }
    const int row = RowAt(x, y);
    // A row click needs a page shown and a row hovered since the page was drawn or the last save.
    if (row < 0 || m_Page < 0 || m_Page >= kPages || m_HoveredRow < 0) return;
    const int k = m_Page * kRows + row;
    CApplication* app = this->m_App;
    if (m_Save) {
        // SaveAndWrite writes at once and restores the slot on failure; the page is redrawn either
        // way to show what the slots hold.
        if (GameState* live = app->GetGameState()) m_Slots.SaveAndWrite(*live, k);
        DrawPage(m_Page);
        // The config and the global data are written with every save.
        app->GetConfig().Save();
        if (GlobalData* global = app->GetGlobalData()) global->SaveGlobalData();
        app->PlaySound(kClickSound, false, 0, 0);
        // Makes the next mouse move highlight the row again and show the new summary.
        m_HoveredRow = -1;
        return;
    }
    // Validation opens the scripts the record names, so it runs before the click is accepted.
    const ESlotProblem problem = m_Slots.ValidateSlot(k);
    if (problem == ESlotProblem::Empty) return;
    if (problem != ESlotProblem::None) {
        // Refused with the message; the live game is untouched and the screen stays.
        if (GameState* live = app->GetGameState()) m_Slots.LoadFromSlot(k, *live);
        return;
    }
    // Frame 2 marks the chosen row; m_Chosen is read in state 220.
    SetRowFrame(row, 2);
    app->PlaySound(kClickSound, false, 0, 0);
    m_Chosen = k;
    Base::SetState(200);
}

template <class Derived>
void CSlotScreen<Derived>::OnRButtonDown(HWindow, int, int) {
    // Skips the announcement and wait of states 100-105 and leaves at once.
    if (Base::State() == 10) Base::SetState(110);
}

// Hides the pictures and menu at once, restores the screen state and the two picture buttons
// recorded in state 0, then closes the screen; the window effect is deleted only if state 0
// created it.
template <class Derived>
void CSlotScreen<Derived>::LeaveScreen() {
    CApplication* app = this->m_App;
    CLayerTable* layers = app->Layers();
    const CScreenPicture& title = m_Save ? kSaveTitle : kLoadTitle;
    HidePicture(layers, title, 0, 0);
    HidePicture(layers, kDecoration, 0, 0);
    HidePicture(layers, kBackground, 0, 0);
    m_Menu->Hide();
    ReleasePage();
    const GameState* state = app->GetGameState();
    const bool fromSystemMenu = state && state->flags[m_Save ? kScreenFlagSave : kScreenFlagLoad];
    if (m_CreatedBacking) app->DeleteWindowEffect();
    RestoreScreenState(app[0], m_Saved);
    // Layer mode is entered when the saved state used it or when this screen's flag is set.
    if (m_Saved.layerMode || fromSystemMenu) {
        EnterScreenMode(*app, EScreenMode::Layers);
        if (layers) layers->StartTransition(1, 0);
    }
    app->ShowPictureButton(kButtonZoom, m_SavedViewButtons[0]);
    app->ShowPictureButton(kButtonSuke, m_SavedViewButtons[1]);
    Base::SetState(0);
    if (m_Save)
        app->CloseSave();
    else
        app->CloseLoad();
}

template <class Derived>
void CSlotScreen<Derived>::RunSequence() {
    CApplication* app = this->m_App;
    CLayerTable* layers = app->Layers();
    switch (Base::State()) {
        // Records the screen state and picture buttons so LeaveScreen can restore them, hides the
        // buttons, loads the four sounds and shows the screen.
        case 0: {
            m_Saved = SaveScreenState(*app);
            m_SavedViewButtons[0] = app->PictureButton(kButtonZoom).visible;
            m_SavedViewButtons[1] = app->PictureButton(kButtonSuke).visible;
            app->pictureMode = false;
            app->ShowPictureButton(kButtonZoom, false);
            app->ShowPictureButton(kButtonSuke, false);
            EnterScreenMode(*app, EScreenMode::PlainWithHelp, screenmenus::kOverlay);
            app->LoadSound(kPageSound, "snd/sys/se01.ogg");
            app->LoadSound(kLeaveSound, "snd/sys/se02.ogg");
            app->LoadSound(kRowSound, "snd/sys/se03.ogg");
            app->LoadSound(kClickSound, "snd/sys/se04.ogg");
            // m_CreatedBacking records that this screen owns the effect, so only then is it
            // deleted on leaving.
            if (!app->WindowEffect()) {
                app->StartWindowEffect();
                m_CreatedBacking = true;
            }
            PutPicture(layers, kBackground);
            PutPicture(layers, m_Save ? kSaveTitle : kLoadTitle);
            PutPicture(layers, kDecoration);
            m_Menu->Show();
            BlankHelp(*app);
            Base::SetState(10);
            break;
        }
        // Back was clicked: announce, press the back item and wait before leaving.
        case 100:
            app->ShowHelp(Utf8ToSjis("　"),
                          Utf8ToSjis(m_Save ? "セーブを終了します。" : "ロードを終了します。"));
            m_Menu->SetFrame(kBackItem, 2);
            app->PlaySound(kLeaveSound, false, 0, 0);
            Base::StartWaitIn(105);
            break;
        case 105:
            Base::AfterWait(500, 110);
            break;
        case 110:
            LeaveScreen();
            break;
        // States 200 and above belong to loading; the save screen never sets them.
        default:
            if (!m_Save) RunLoading();
            break;
    }
}

// Loads slot m_Chosen in steps: announce and wait (200-210), copy the slot and fade out over a
// black 800 by 600 layer (220-230), tear down the old scene (240-260), fade in (265-266), then
// hand over to the story scene (270).
template <class Derived>
void CSlotScreen<Derived>::RunLoading() {
    CApplication* app = this->m_App;
    CLayerTable* layers = app->Layers();
    switch (Base::State()) {
        case 200:
            app->ShowHelp(Utf8ToSjis("　"), Utf8ToSjis("ロードしています。"));
            app->PlaySound(kLeaveSound, false, 0, 0);
            if (m_HoveredRow >= 0) SetRowFrame(m_HoveredRow, 2);
            Base::StartWaitIn(210);
            break;
        case 210:
            Base::AfterWait(100, 220);
            break;
        case 220:
            m_Menu->Hide();
            ReleasePage();
            app->barVisible = false;
            // LoadFromSlot validates the slot again; if it refuses, the live record stays as it
            // was.
            if (GameState* live = app->GetGameState()) m_Slots.LoadFromSlot(m_Chosen, *live);
            HidePicture(layers, kLoadTitle, kFadeEffect, 800);
            HidePicture(layers, kDecoration, kFadeEffect, 800);
            HidePicture(layers, kBackground, kFadeEffect, 800);
            if (layers) {
                layers->CreateLayer(kBlackLayer, 800, 600, false, false);
                layers->MoveTo(kBlackLayer, 0, 0);
                layers->ShowLayer(kBlackLayer, 0, 0);
            }
            Base::StartWaitIn(230);
            break;
        case 230:
            Base::AfterWait(900, 240);
            break;
        case 240:
            // Clears the window, layers, pictures, buttons and window effect of the scene being
            // replaced.
            app->RecreateMessageWindow();
            app->useWindow2 = false;
            BlankHelp(*app);
            if (CScene* scene = app->CurrentScene()) scene->ResetSequence();
            app->ReleaseAllLayers();
            if (layers) layers->ReleaseBackdrop();
            app->ReleaseLargePicture();
            app->ReleasePictureButton(kButtonZoom);
            app->ReleasePictureButton(kButtonSuke);
            app->DeleteWindowEffect();
            m_CreatedBacking = false;
            // Stops each loaded sound on channels 0-98.
            if (CSoundManager* sound = app->Sound())
                for (int ch = 0; ch < 99; ++ch)
                    if (sound->IsLoaded(ch)) app->StopSound(ch, 0, 0);
            app->messageShowing = false;
            app->windowEffectRunning = false;
            app->effectInPlainMode = false;
            Base::SetState(250);
            break;
        case 250:
            app->helpWindowVisible = false;
            Base::SetState(260);
            break;
        case 260:
            app->RestorePresentation();
            Base::SetState(265);
            break;
        case 265:
            if (layers) layers->StartTransition(kFadeEffect, 700);
            Base::StartWaitIn(266);
            break;
        case 266:
            Base::AfterWait(700, 270);
            break;
        case 270:
            EnterScreenMode(*app, EScreenMode::Layers, screenmenus::kStory);
            if (layers) layers->StartTransition(1, 0);
            Base::SetState(0);
            app->CloseLoad();
            app->CallScene(kSceneStory);
            break;
        default:
            break;
    }
}

// The two screens that share this code are instantiated here.
template class CSlotScreen<CSaveScreen>;
template class CSlotScreen<CLoadScreen>;
