/*
 * Runs the scene replay gallery. Static tables map a category, page and entry to an unlock flag, a
 * thumbnail, a scenario script and caption keys. RunSequence walks the screen through entry (0,
 * 10), input (20), return (100 to 120) and replay (400 to 420). A pointer move goes to the grid
 * first, then the heroine column, then the hovered heroine's page menu; hovering a page rebuilds
 * the grid from the global flags, and hovering an entry fills the help window from the game text.
 * A click on an unlocked thumbnail resets the game record and starts the fade to the story; the
 * return item or a right click leads back to the main menu.
 */
#include "gallery/ReplayGalleryScene.h"

#include <sstream>
#include <vector>

#include "base/Encoding.h"
#include "gallery/GalleryScreen.h"
#include "gallery/ThumbnailGrid.h"
#include "media/LayerTable.h"
#include "shell/Application.h"
#include "shell/Presentation.h"
#include "story/AssetCatalogue.h"
#include "story/GameState.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

// The decoration's own fade-in in the table and all three fade-outs before a replay use this same
// effect.
constexpr int kFadeEffect = 5;
// Indices into kPictures, so RunSequence can name each picture instead of counting rows.
enum { kBackground, kPageTitle, kDecoration };
// The decoration is the only row with a nonzero effect and time (kFadeEffect, 700); the other two
// appear without one.
const CScreenPicture kPictures[] = {
    {999, "interface/title/bg.bmp", 0, 0, EKey::None, 0, 0},
    {481, "interface/appreciation/page_title_h.bmp", 0, 18, EKey::Alpha, 0, 0},
    {482, "interface/mainmenu/tutorial01.bmp", 20, 104, EKey::Alpha, kFadeEffect, 700},
};
// The fade of the gallery before a replay, and how long the story waits for it.
constexpr int kReplayFadeMs = 1000;
// This is 300 longer than the 1000 fade, so state 410 enters the story's screen mode only after
// the fade has run out.
constexpr uint32_t kReplayWaitMs = 1300;
// This is how long states 110 to 120 leave the return item in frame 2 before leaving.
constexpr uint32_t kReturnWaitMs = 500;

// The marker and frame bitmap are shared by the page menus of all four categories.
const char kMarker[] = "interface/appreciation/tutorial02.bmp";
const char kPageFrame[] = "interface/mainmenu/tutorial04.bmp";
// There is one item picture per page, and every category's page menu uses the same three.
const char* const kPageItems[CReplayGalleryScene::kPages] = {"interface/appreciation/menu06.bmp",
                                                             "interface/appreciation/menu07.bmp",
                                                             "interface/appreciation/menu08.bmp"};
// These are the base layers of the four page menus, 22 apart.
const int kPageMenuBase[CReplayGalleryScene::kCategories] = {507, 529, 551, 573};
// Each value is the flag of entry 0 on page 0. They are 40 apart, which leaves room for the 15 +
// 15 + 3 entries. For example, category 1, page 2, entry 1 gives 481 + 30 + 1 = 512.
const int kFirstFlag[CReplayGalleryScene::kCategories] = {441, 481, 521, 561};

// The thumbnails of each category's pages, in entry order.
const char* const kThumbnails[CReplayGalleryScene::kCategories][CReplayGalleryScene::kPages] = {
    {"mat006p mat019_2p mat019_2p mat002_4p mat002_4p mat003_3p mat003_3p mat004_3p mat004_3p mat005p "
     "mat005p mat000_4p mat000_4p mat007_3p mat007_3p",
     "mat008_2p mat008_2p mat009_2p mat009_2p mat010_3p mat010_3p mat011_3p mat011_3p mat012p mat012p "
     "mat013p mat014p mat015p mat020p mat021p",
     "mat001_2p tok400p"},
    {"sio212p sio212p sio213p sio200_3p sio200_3p sio201_2p sio201_2p sio202_4p sio202_4p sio203_2p "
     "sio203_2p sio204p sio204p sio205_4p sio205_4p",
     "sio206_3p sio206_3p sio207_4p sio207_4p sio208_4p sio208_4p sio209_3p sio209_3p sio210_3p sio210_3p "
     "sio211p sio211p sio214p sio215p sio218p",
     "sio220p sio221p tok402p"},
    {"yos119p yos119p yos119p yos104_3p yos104_3p yos100_3p yos100_3p yos101_3p yos101_3p yos103_5p "
     "yos103_5p yos102_3p yos102_3p yos107p yos107p",
     "yos106_3p yos106_3p yos108_3p yos108_3p yos109_3p yos109_3p yos110_3p yos110_3p yos111_3p yos111_3p "
     "yos116p yos116p yos112p yos113p yos117p",
     "yos120p yos121p tok401p"},
    {"nag300_3p nag300_3p nag301_3p nag301_3p nag303_3p nag303_3p nag302_3p nag302_3p nag304p nag304p "
     "nag305_3p nag305_3p nag324_3p nag324_3p nag306_3p",
     "nag306_3p nag308_3p nag308_3p nag309_3p nag309_3p nag310p nag310p nag311p nag311p nag312p nag312p "
     "nag314p nag315p nag318p nag322p",
     "nag320p nag321p nag307_3p"},
};

// Splits a table string at whitespace; runs of spaces give no empty words. Thumbnail splits the
// string again on every call.
std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// An out-of-range category or page makes EntryCount 0, so every entry fails there as well.
bool ValidEntry(int category, int page, int entry) {
    return entry >= 0 && entry < CReplayGalleryScene::EntryCount(category, page);
}

// "scr/sinario/mat_h_00_01.txt" -> "mat_h_00_01".
std::string StemOf(const std::string& script) {
    // Both a slash and a later dot are needed, or the result is empty. For example, "a/b.c/d" has
    // its last dot before its last slash, so it gives an empty stem and CaptionKey gives an empty
    // key.
    const size_t slash = script.rfind('/');
    const size_t dot = script.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return std::string();
    return script.substr(slash + 1, dot - slash - 1);
}

}  // namespace

// The page-2 counts match the tables: category 0's last string lists two names and the others list
// three.
int CReplayGalleryScene::EntryCount(int category, int page) {
    if (category < 0 || category >= kCategories || page < 0 || page >= kPages) return 0;
    if (page < 2) return 15;
    return category == 0 ? 2 : 3;
}

// Gives -1 for any entry that ValidEntry rejects; Unlocked and ScenarioScript both test for that.
int CReplayGalleryScene::UnlockFlag(int category, int page, int entry) {
    if (!ValidEntry(category, page, entry)) return -1;
    return kFirstFlag[category] + 15 * page + entry;
}

// If a table string held fewer names than EntryCount, the size check would give an empty name
// instead of an out-of-range read.
std::string CReplayGalleryScene::Thumbnail(int category, int page, int entry) {
    if (!ValidEntry(category, page, entry)) return std::string();
    const std::vector<std::string> names = Words(kThumbnails[category][page]);
    return entry < static_cast<int>(names.size()) ? "interface/appreciation/" + names[entry] + ".bmp"
                                                  : std::string();
}

// The scenario of an entry is the one the scenario catalogue links to the entry's flag: the flag a
// scenario's #end sets is the flag that unlocks its entry.
std::string CReplayGalleryScene::ScenarioScript(int category, int page, int entry) {
    // This is a linear search where the first row with the flag wins. With no matching row the
    // result is empty, and StartReplay then does nothing.
    const int flag = UnlockFlag(category, page, entry);
    if (flag < 0) return std::string();
    for (const CCatalogueRow& row : CAssetCatalogue::Get(ECatalogue::Scenario).Rows())
        if (row.flag == flag) return row.name;
    return std::string();
}

// With no scenario for the entry the key is empty, and HoverGrid passes that empty key to the game
// text.
std::string CReplayGalleryScene::CaptionKey(int category, int page, int entry, bool title) {
    const std::string stem = StemOf(ScenarioScript(category, page, entry));
    if (stem.empty()) return std::string();
    return "replay." + stem + (title ? ".title" : ".kind");
}

// Without an application only the menus are built, and no heroine column is configured. The page
// menus all sit at x 248 and step 40 down (y 110, 150, 190, 230), each with three page items.
CReplayGalleryScene::CReplayGalleryScene(CApplication* app) : CTimedScene(app) {
    m_Main = std::make_unique<CMenuSet>(*this);
    // The return item's help is looked up in the game text and passed through SjisToUtf8. The
    // heroines' help goes by key.
    if (app)
        gallery::ConfigureHeroineColumn(*app, *m_Main, kHelpKey,
                                        SjisToUtf8(app->GameText().Get(kReturnHelpKey)).c_str());
    for (int c = 0; c < kCategories; ++c) {
        auto& set = m_PageMenus[c];
        set = std::make_unique<CSubMenuSet>(*this);
        set->SetPosition(248, 110 + 40 * c, 40);
        set->SetBaseLayer(kPageMenuBase[c]);
        set->SetCount(kPages);
        set->SetSlide(64);
        for (int p = 0; p < kPages; ++p) set->SetItem(p, kPageItems[p], 0, "");
        set->SetMarker(kMarker);
        set->SetFrameBitmap(kPageFrame);
    }
}

CReplayGalleryScene::~CReplayGalleryScene() = default;

// Returns false when there is no global data or the entry is invalid; otherwise it reads the
// entry's own flag.
bool CReplayGalleryScene::Unlocked(int category, int page, int entry) const {
    const GlobalData* global = m_App->GetGlobalData();
    const int flag = UnlockFlag(category, page, entry);
    return global && flag >= 0 && global->Flag(flag) != 0;
}

// Also forgets the hovered entry, so the first HoverGrid on the next grid reports its entry
// afresh.
void CReplayGalleryScene::DiscardGrid() {
    m_Grid.reset();
    m_HoveredEntry = -1;
}

// The help window is emptied because the old grid's caption no longer applies. Every entry of the
// page is set before the single Draw.
void CReplayGalleryScene::BuildGrid(int category, int page) {
    DiscardGrid();
    m_Grid = std::make_unique<CThumbnailGrid>(m_App->Layers());
    m_App->ShowHelp("", "");
    for (int e = 0; e < EntryCount(category, page); ++e) {
        // One flag an entry: an unlocked scene counts as seen 1 of 1.
        if (Unlocked(category, page, e))
            m_Grid->SetUnlocked(e, Thumbnail(category, page, e), 1, 1);
        else
            m_Grid->SetLocked(e);
    }
    m_Grid->Draw();
}

// Does nothing without a game state or a scenario. Whether the entry is unlocked is checked by the
// caller (OnLButtonDown), not here.
void CReplayGalleryScene::StartReplay(int category, int page, int entry) {
    GameState* state = m_App->GetGameState();
    const std::string script = ScenarioScript(category, page, entry);
    if (!state || script.empty()) return;
    // The scene runs on a fresh record: nothing of a game played before (its return stack above all)
    // may carry into the replay or out of it.
    state->Reset();
    GameState::CopyField(state->scriptName, script.c_str());
    state->scriptLine = 0;
    state->flags[gs::kFlagReplay] = 1;
    // The fade and the hand-over to the story happen in RunSequence, not in the click handler.
    SetState(400);
}

// All four page menus are updated, hidden ones included.
void CReplayGalleryScene::Update() {
    m_Main->Update();
    for (auto& set : m_PageMenus) set->Update();
}

void CReplayGalleryScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    switch (State()) {
        // Sets the page title, the title screen's menus and an empty help line. The column is
        // shown one step later, in state 10.
        case 0:
            gallery::EnterGalleryScreen(*m_App, kPictures[kPageTitle].file);
            SetMenus(*m_App, screenmenus::kTitle);
            BlankHelp(*m_App);
            SetState(10);
            break;
        case 10:
            m_Main->Show();
            SetState(20);
            break;
        case 20:  // interactive
            break;
        case 100:  // the return item
            BlankHelp(*m_App);
            m_Main->SetFrame(kReturnItem, 2);
            m_App->PlaySound(kClickChannel, false, 0, 0);
            StartWaitIn(110);
            break;
        case 110:
            AfterWait(kReturnWaitMs, 120);
            break;
        // Reached after the wait in 110, or at once from a right click. The state goes back to 0
        // before CallScene so that a later visit starts by entering the screen again.
        case 120:
            BlankHelp(*m_App);
            ReleasePicture(layers, kPictures[kDecoration]);
            ReleasePicture(layers, kPictures[kPageTitle]);
            DiscardGrid();
            SetState(0);
            m_App->CallScene(kSceneMainMenu);
            break;
        case 400:  // a replay: the gallery fades to black; the story finds what a new game finds
            if (layers) layers->SavePrevious();
            ResetPresentation(*m_App);
            m_App->PlaySound(kClickChannel, false, 0, 0);
            m_App->ShowHelp("", "");
            m_App->helpWindowVisible = false;
            DiscardGrid();
            m_Main->Update();
            // Every page menu is hidden and its items reset, and all five main items (four
            // heroines and the return item) go back to frame 0, so nothing stays lit while the
            // screen fades.
            for (auto& set : m_PageMenus) {
                set->Hide();
                for (int p = 0; p < kPages; ++p) set->SetFrame(p, 0);
            }
            for (int i = 0; i < 5; ++i) m_Main->SetFrame(i, 0);
            // All three pictures fade with the same effect and time: decoration first, background
            // last.
            HidePicture(layers, kPictures[kDecoration], kFadeEffect, kReplayFadeMs);
            HidePicture(layers, kPictures[kPageTitle], kFadeEffect, kReplayFadeMs);
            HidePicture(layers, kPictures[kBackground], kFadeEffect, kReplayFadeMs);
            // The wait that state 410 measures begins here.
            StartWaitIn(410);
            break;
        case 410:
            // The sequence stays in 410 until kReplayWaitMs have passed.
            if (!Waited(kReplayWaitMs)) break;
            // The story's screen mode and a new message window are in place before the transition
            // in 415 and the scene change in 420, with one step between each.
            EnterScreenMode(*m_App, EScreenMode::Layers, screenmenus::kReplay);
            m_App->RecreateMessageWindow();
            SetState(415);
            break;
        case 415:
            if (layers) layers->StartTransition(1, 0);
            SetState(420);
            break;
        case 420:
            // The state is reset before the story is called, so the return from a replay enters
            // this screen from the start.
            SetState(0);
            m_App->CallScene(kSceneStory);
            break;
        default:
            break;
    }
}

// Every page item of every category goes back to frame 0 and loses its hover, and no category
// keeps a chosen page, so the next page hover always builds a grid.
void CReplayGalleryScene::ResetPageItems() {
    for (auto& set : m_PageMenus)
        for (int p = 0; p < kPages; ++p) {
            set->SetFrame(p, 0);
            set->HoverLeave(p);
        }
    m_Page.fill(-1);
}

// Acts only on a change. A new heroine lights her item, shows only her page menu and drops pages
// and grid; the return item does the same with no page menu. A miss only unlights the return item,
// so a heroine stays lit, with her menu and grid, while the pointer moves onto them.
void CReplayGalleryScene::HoverMain(int item) {
    if (item >= 0 && item < kCategories && item != m_HoveredCategory) {
        // Five items: the four heroines and the return item.
        for (int i = 0; i < 5; ++i) {
            m_Main->SetFrame(i, i == item ? 1 : 0);
            if (i == item)
                m_Main->HoverEnter(i);
            else
                m_Main->HoverLeave(i);
        }
        for (int c = 0; c < kCategories; ++c) {
            if (c == item)
                m_PageMenus[c]->Show();
            else
                m_PageMenus[c]->Hide();
        }
        ResetPageItems();
        DiscardGrid();
        m_HoveredCategory = item;
        m_App->PlaySound(kHoverChannel, false, 0, 0);
    } else if (item == kReturnItem && m_HoveredCategory != kReturnItem) {
        for (int i = 0; i < 5; ++i) {
            m_Main->SetFrame(i, i == item ? 1 : 0);
            if (i == item)
                m_Main->HoverEnter(i);
            else
                m_Main->HoverLeave(i);
        }
        for (auto& set : m_PageMenus) set->Hide();
        ResetPageItems();
        DiscardGrid();
        m_HoveredCategory = kReturnItem;
        m_App->PlaySound(kHoverChannel, false, 0, 0);
    } else if (item < 0 && m_HoveredCategory == kReturnItem) {
        m_Main->SetFrame(kReturnItem, 0);
        m_Main->HoverLeave(kReturnItem);
        m_HoveredCategory = -1;
    }
}

// Ignored outside a heroine, on a miss, or on the page already chosen, so a grid is built only
// when the page changes. The chosen page item is drawn in frame 2.
void CReplayGalleryScene::HoverPage(int page) {
    const int c = m_HoveredCategory;
    if (c < 0 || c >= kCategories || page < 0 || page == m_Page[c]) return;
    CSubMenuSet& set = *m_PageMenus[c];
    for (int p = 0; p < kPages; ++p) {
        set.SetFrame(p, p == page ? 2 : 0);
        if (p == page)
            set.HoverEnter(p);
        else
            set.HoverLeave(p);
    }
    m_App->PlaySound(kHoverChannel, false, 0, 0);
    BuildGrid(c, page);
    m_Page[c] = page;
}

// The grid's Hover lights the entry under the pointer. Locked entries are never hit, so they give
// -1 and an empty help window. The help changes only when the hovered entry changes, with the kind
// text first and the title second.
void CReplayGalleryScene::HoverGrid(int x, int y) {
    if (!m_Grid) return;
    const int entry = m_Grid->Hover(x, y);
    if (entry == m_HoveredEntry) return;
    m_HoveredEntry = entry;
    const int c = m_HoveredCategory;
    if (entry >= 0 && c >= 0 && c < kCategories && m_Page[c] >= 0) {
        const CGameText& text = m_App->GameText();
        m_App->ShowHelp(text.Get(CaptionKey(c, m_Page[c], entry, false)),
                        text.Get(CaptionKey(c, m_Page[c], entry, true)));
    } else {
        m_App->ShowHelp("", "");
    }
}

// The page menu tested is the one of the heroine hovered after HoverMain. A move that lands on a
// new heroine's page item in one step therefore already uses her category.
void CReplayGalleryScene::OnMouseMove(HWindow, int x, int y) {
    if (State() != 20) return;
    HoverGrid(x, y);
    HoverMain(m_Main->HitTest(x, y));
    if (m_HoveredCategory >= 0 && m_HoveredCategory < kCategories)
        HoverPage(m_PageMenus[m_HoveredCategory]->HitTest(x, y));
}

// A locked thumbnail or a miss on the grid falls through to the return-item test.
void CReplayGalleryScene::OnLButtonDown(HWindow, int x, int y) {
    if (State() != 20) return;
    const int c = m_HoveredCategory;
    if (m_Grid && c >= 0 && c < kCategories && m_Page[c] >= 0) {
        const int entry = m_Grid->HitTest(x, y);
        if (entry >= 0 && Unlocked(c, m_Page[c], entry)) {
            StartReplay(c, m_Page[c], entry);
            return;
        }
    }
    if (m_Main->HitTest(x, y) == kReturnItem) SetState(100);
}

// Skips the return item's frame, sound and half-second wait in states 100 and 110, and goes
// straight to leaving.
void CReplayGalleryScene::OnRButtonDown(HWindow, int, int) {
    if (State() == 20) SetState(120);
}
