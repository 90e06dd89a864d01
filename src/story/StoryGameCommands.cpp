// The game's own commands: the story clock, the heroines' values and their displays, the planning table
// of the action screen, the scenes called from scripts and the staff-name sequences of the prologue.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Encoding.h"
#include "base/System.h"
#include "media/Backdrop.h"
#include "media/LayerTable.h"
#include "shell/Application.h"
#include "simulation/ActionPanels.h"
#include "simulation/HeroineStats.h"
#include "simulation/PanelPieces.h"
#include "simulation/StoryClock.h"
#include "story/GameState.h"
#include "story/ScriptBlocks.h"
#include "story/StoryLayers.h"
#include "story/StoryScene.h"

namespace sl = story_layers;

namespace {

// Channel the story voice plays on; CmdSelectplace stops it directly instead of going through
// StopVoiceUnlessKept.
constexpr int kVoiceChannel = 21;
constexpr int kPanelFade = 5;
constexpr int kPanelFadeMs = 500;
constexpr int kStartWaitMs = 500;
constexpr int kEndWaitMs = 1000;
constexpr int kFadeOutMs = 500;
// The count sound and the rise sound use separate channels, so loading a rise sound at a level-up
// or threshold never replaces the count sound still loaded on kCountChannel.
constexpr int kCountChannel = 70;
constexpr int kRiseChannel = 71;
const char* const kTrustCountSound = "snd/sys/se06.ogg";
const char* const kNetaCountSound = "snd/sys/se07.ogg";
const char* const kTrustRiseSound = "snd/sys/se05.ogg";
const char* const kNetaOpenSound = "snd/sys/se09.ogg";

// The animated display's states.
enum { kAnimStart = 0, kAnimFirstWait = 1, kAnimCounting = 2, kAnimLastWait = 3, kAnimFadingOut = 4 };

// The staff-name sequence.
constexpr int kStaffSlot = 501;
// The same fade effect and duration are used both to bring the staff name in and to take it out
// again.
constexpr int kStaffFade = 39;
constexpr int kStaffFadeMs = 1300;
constexpr int kStaffShownMs = 2800;
constexpr int kStaffGoneMs = 1500;
constexpr int kScreenFade = 5;
constexpr int kScreenFadeMs = 1000;
// Screen position of each staff name, indexed by prologueNumber - 1, so kPrologueCount must not
// exceed these eight rows.
constexpr int kStaffPosition[8][2] = {{40, 40}, {400, 340}, {520, 40}, {40, 340},
                                      {40, 40}, {500, 300}, {40, 340}, {256, 180}};

// The meeting table: the first alternative whose place is free takes the place and its plate.
void StoreMeeting(GameState& state, int heroine, int row, int32_t place, int32_t plate) {
    // Each heroine and plan row has four alternatives; a meeting arriving when all four are taken
    // is dropped. A place of 0 is stored but still reads as free, so the next call overwrites that
    // alternative.
    for (int a = 0; a < 4; ++a) {
        int32_t& slot = state.vars[gs::VarMeetingPlace(a, heroine, row)];
        if (slot != 0) continue;
        slot = place;
        state.vars[gs::VarMeetingPlate(a, heroine, row)] = plate;
        return;
    }
}

// Unsigned subtraction stays right across a wrap of TimeGetTime: since 0xFFFFFF00 and now 0x100
// give 0x200, which is 512 ms, so 500 ms have passed.
bool Elapsed(uint32_t since, uint32_t ms) {
    return TimeGetTime() - since >= ms;
}

}  // namespace

// Dispatches the game-specific script commands; any id not listed here is ignored.
void CStoryScene::GameCommand(EScriptCommand id, const CScriptLine& line) {
    using E = EScriptCommand;
    switch (id) {
        case E::AddDay:
            sim::AddHour(*m_State);
            break;
        case E::AddTrust:
            sim::AddTrust(*m_State, ScriptNumber(line[1]), ScriptNumber(line[2]));
            break;
        case E::AddNeta:
            sim::AddNeta(*m_State, ScriptNumber(line[1]), ScriptNumber(line[2]));
            break;
        case E::AddAndShowTrust:
            CmdAddAndShow(false, line);
            break;
        case E::AddAndShowNeta:
            CmdAddAndShow(true, line);
            break;
        case E::ShowTrust:
            CmdShowTrust(line);
            break;
        case E::ShowNeta:
            CmdShowNeta(line);
            break;
        case E::EraseTrust:
            // ShowTrust leaves no record in GameState, so releasing the backdrop layers is enough
            // here. EraseNeta below must also clear each layer's record, because ShowNeta records
            // its pieces.
            for (int b = 11; b <= 27; ++b) m_App->ReleaseBackdropLayer(b);
            break;
        case E::EraseNeta:
            for (int b = 11; b <= 58; ++b) EraseRecordedLayer(b);
            break;
        case E::ShowDay:
            CmdShowDay();
            break;
        case E::EraseDay:
            CmdEraseDay();
            break;
        case E::SetSelectplaceChar:
            CmdSetSelectplaceChar();
            break;
        case E::SetSelectplaceCharPlate:
            CmdSetSelectplaceCharPlate(line);
            break;
        case E::Selectplace:
            CmdSelectplace();
            break;
        case E::Kokuti:
            // The window effect is deleted before the notice scene is called. LeaveForScene has
            // already emptied the message window and stepped scriptLine back.
            LeaveForScene();
            m_App->DeleteWindowEffect();
            m_App->CallScene(kSceneNotice);
            break;
        case E::Ending:
            LeaveForScene();
            // The staff roll comes back to the story here: one line past the command, so the line right
            // after #ending is passed over.
            m_State->scriptLine = m_Reader->LineCount() + 1;
            // The script name is saved together with the line, so the staff roll can reopen this
            // script when it hands control back.
            GameState::CopyField(m_State->scriptName, m_Reader->Name());
            m_App->CallScene(kSceneStaffRoll);
            break;
        case E::Opening:
            LeaveForScene();
            break;
        case E::Prologue: {
            // A sequence that does not exist is refused, and the script goes on after it.
            const int32_t n = ScriptNumber(line[1]);
            if (!ValidPrologue(n, line)) break;
            // prologueState 0 makes PrologueStep start the sequence from its first stage;
            // prologueActive also blocks mouse and key input until EndPrologue clears it.
            LeaveForScene();
            prologueState = 0;
            prologueNumber = n;
            prologueActive = true;
            break;
        }
        default:
            break;
    }
}

// Empties the speaker name and the message, and steps scriptLine back by one. Ending then
// overwrites the line entirely, and CmdSelectplace, which repeats these steps inline, adds the one
// back after CallScene returns.
void CStoryScene::LeaveForScene() {
    StopVoiceUnlessKept();
    m_State->windowName[0] = '\0';
    m_State->windowText[0] = '\0';
    m_State->scriptLine -= 1;
}

// ---- planning

// #set_selectplace_char: the next 16 lines are the table (heroine n / 4, plan row n mod 4), read as lines
// of the script but not carried out. Fewer lines before the end: what there is, and the script ends.
void CStoryScene::CmdSetSelectplaceChar() {
    std::vector<CPlaceTableRow> rows;
    // ReadPlaceTable consumes the table lines from the reader. Setting scriptLine to the reader's
    // position afterwards means none of those lines is run as a command.
    ReadPlaceTable(*m_Reader, m_Scratch, rows);
    m_State->scriptLine = m_Reader->LineCount();
    for (size_t n = 0; n < rows.size(); ++n) {
        const CPlaceTableRow& r = rows[n];
        // For example, table line n = 9 belongs to heroine 2 (9 / 4) and plan row 1 (9 mod 4).
        const int heroine = static_cast<int>(n) / 4;
        const int row = static_cast<int>(n) % 4;
        // A picture below -1 is reported in a message box and that table line is skipped; the
        // remaining lines are still read.
        if (r.picture < -1) {
            MessageBoxSjis(Utf8ToSjis("場所の絵の番号が範囲外です（-1～22）  #set_selectplace_char : ") +
                               std::to_string(r.picture),
                           Utf8ToSjis("エラー"));
            continue;
        }
        // -1 marks a line with no picture. Pictures at or beyond kPlacePictures are skipped
        // without a message.
        if (r.picture == -1 || r.picture >= GameState::kPlacePictures) continue;
        // Backgrounds and figures are indexed by row and picture only, so a later heroine's line
        // with the same row and picture overwrites an earlier one.
        GameState::CopyField(m_State->placeBackground[row][r.picture], r.background.c_str());
        GameState::CopyField(m_State->placeFigure[row][r.picture], r.figure.c_str());
        StoreMeeting(*m_State, heroine, row, r.place, r.plate);
    }
}
// #set_selectplace_char_plate row heroine x place plate, row and heroine counted from 1.
void CStoryScene::CmdSetSelectplaceCharPlate(const CScriptLine& line) {
    const int32_t row = ScriptNumber(line[1]);
    const int32_t heroine = ScriptNumber(line[2]);
    // Out-of-range row or heroine numbers are ignored silently; the 1-based numbers become 0-based
    // for StoreMeeting.
    if (row < 1 || row > 4 || heroine < 1 || heroine > 4) return;
    StoreMeeting(*m_State, heroine - 1, row - 1, ScriptNumber(line[4]), ScriptNumber(line[5]));
}

// #selectplace: the action screen plans the coming block and calls the story back; the script goes on
// after this line.
void CStoryScene::CmdSelectplace() {
    if (voiceCountdown <= 1) m_App->StopSound(kVoiceChannel, 0, 0);
    m_State->windowName[0] = '\0';
    m_State->windowText[0] = '\0';
    // scriptLine is one back while the calendar scene runs, and it is restored once CallScene
    // returns.
    m_State->scriptLine -= 1;
    m_App->pictureMode = false;
    // Picture mode ends and both picture buttons are hidden before the calendar scene is called.
    m_App->ShowPictureButton(kButtonZoom, false);
    m_App->ShowPictureButton(kButtonSuke, false);
    m_App->CallScene(kSceneCalendar);
    m_State->scriptLine += 1;
}

// ---- recorded scene layers

void CStoryScene::LoadRecordedLayer(int b, const std::string& file, bool alpha, int x, int y) {
    // Without a layer table nothing is drawn, but the record below is still written. A later
    // rebuild from GameState can then show the picture.
    if (CLayerTable* layers = m_App->Layers()) {
        layers->LoadBackdropLayer(b, file, alpha, false);
        layers->MoveBackdropDest(b, x, y);
    }
    m_State->layerShown[b] = 1;
    m_State->layerAlpha[b] = alpha ? 1 : 0;
    m_State->layerX[b] = x;
    m_State->layerY[b] = y;
    GameState::CopyField(m_State->layerFile[b], file.c_str());
}

// Every record field goes back to its empty value, so a rebuild from GameState leaves this layer
// empty.
void CStoryScene::EraseRecordedLayer(int b) {
    m_App->ReleaseBackdropLayer(b);
    m_State->layerShown[b] = 0;
    m_State->layerAlpha[b] = 0;
    m_State->layerX[b] = 0;
    m_State->layerY[b] = 0;
    m_State->layerFile[b][0] = '\0';
}

// ---- the time bar and the standing panels

void CStoryScene::CmdShowDay() {
    bool periodMissing = false;
    const auto pieces = sim::TimeBarPieces(m_State->vars[gs::kVarDay], m_State->vars[gs::kVarHour],
                                           sim::kStoryTimeBarLayers, &periodMissing);
    // Each time-bar piece is recorded, so the time bar survives a save; CmdEraseDay clears layers
    // 2 to 10 together with their records.
    for (const sim::CPanelPiece& p : pieces) LoadRecordedLayer(p.layer, p.file, p.alpha, p.x, p.y);
}

void CStoryScene::CmdEraseDay() {
    for (int b = 2; b <= 10; ++b) EraseRecordedLayer(b);
}

// #show_trust a b c d: a row for each heroine whose operand is present and not 0. Not recorded: the
// panel is a passing display of the scene.
void CStoryScene::CmdShowTrust(const CScriptLine& line) {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    for (int k = 0; k < sim::kHeroines; ++k) {
        if (ScriptNumber(line[1 + k]) == 0) continue;
        const int level = m_State->vars[gs::VarTrustLevel(k)];
        for (const sim::CPanelPiece& p : sim::TrustRowPieces(k, level, sim::StoryTrustLayers(k))) {
            layers->LoadBackdropLayer(p.layer, p.file, p.alpha, !p.alpha);
            const CSurface* picture =
                layers->Backdrop() ? layers->Backdrop()->Layer(p.layer).surface : nullptr;
            // A piece whose picture failed to load gets no source or destination rectangle.
            if (!picture) continue;
            int width = picture->Width();
            if (p.gauge) {
                // Only the gauge piece is narrowed. A width of 0 or less releases the layer, so an
                // empty gauge is never drawn.
                width = sim::TrustGaugeWidth(k, level, m_State->vars[gs::VarTrustPoints(k)], width);
                if (width <= 0) {
                    m_App->ReleaseBackdropLayer(p.layer);
                    continue;
                }
            }
            const int height = picture->Height();
            // Source and destination share the same width, so the gauge is cropped from its left
            // edge, not scaled. For example, a 200-pixel picture with a gauge width of 80 shows
            // its left 80 pixels.
            layers->SetBackdropSource(p.layer, 0, 0, width, height);
            layers->SetBackdropDest(p.layer, p.x, p.y, p.x + width, p.y + height);
        }
    }
}

// #show_neta a b c d: recorded, so that a save keeps the panel.
void CStoryScene::CmdShowNeta(const CScriptLine& line) {
    for (int k = 0; k < sim::kHeroines; ++k) {
        if (ScriptNumber(line[1 + k]) == 0) continue;
        for (const sim::CPanelPiece& p :
             sim::NetaRowPieces(k, m_State->vars[gs::VarNeta(k)], sim::StoryNetaLayers(k)))
            LoadRecordedLayer(p.layer, p.file, p.alpha, p.x, p.y);
    }
}

// ---- the animated displays

// #add_and_show_trust / #add_and_show_neta a b c d: counts the changes up point by point while the script
// waits; nothing at all in a scene replay.
void CStoryScene::CmdAddAndShow(bool neta, const CScriptLine& line) {
    // In a replay no point is added and no panel is shown; m_RunOn lets the script continue at
    // once.
    if (m_State->flags[gs::kFlagReplay]) {
        m_RunOn = true;
        return;
    }
    // The amounts are only held here; AnimationStep adds them to the heroines one point at a time.
    for (int k = 0; k < sim::kHeroines; ++k) m_PendingCounts[k] = ScriptNumber(line[1 + k]);
    if (CLayerTable* layers = m_App->Layers()) {
        for (int k = 0; k < sim::kHeroines; ++k) {
            if (neta)
                sim::PutNetaRow(*layers, *m_State, k, sim::AnimatedNetaLayers(k), kPanelFade, kPanelFadeMs);
            else
                sim::PutTrustRow(*layers, *m_State, k, sim::AnimatedTrustLayers(k), kPanelFade, kPanelFadeMs);
        }
    }
    m_AnimationState = kAnimStart;
    m_AnimationFrames = 0;
    (neta ? netaAnimating : trustAnimating) = true;
    // The start (menus, frame flags) belongs to this frame: a save cannot be asked for meanwhile.
    AnimationStep();
}

void CStoryScene::RedrawAnimatedRow(int k) {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    if (netaAnimating) {
        // Pips may have gone as well as come: the row is put anew.
        const sim::CNetaLayers where = sim::AnimatedNetaLayers(k);
        // The layers from name to frame are released as one contiguous range before the whole row
        // is put again without a fade.
        for (int n = where.name; n <= where.frame; ++n) layers->ReleaseLayer(n);
        sim::PutNetaRow(*layers, *m_State, k, where, 0, 0);
        return;
    }
    const sim::CTrustLayers where = sim::AnimatedTrustLayers(k);
    // For trust, only the level layer is released, and only the level and gauge pieces are put
    // again; the rest of the row stays as it is.
    layers->ReleaseLayer(where.level);
    for (const sim::CPanelPiece& p : sim::TrustRowPieces(k, m_State->vars[gs::VarTrustLevel(k)], where))
        if (p.layer == where.level || p.layer == where.gauge) sim::PutPiece(*layers, p, *m_State, k, 0, 0);
}

// Called once here and then once per frame while an animation flag is set. Save and Load stay
// disabled from kAnimStart until kAnimFadingOut ends.
void CStoryScene::AnimationStep() {
    const bool neta = netaAnimating;
    CMainWindow* window = m_App->MainWindow();
    CLayerTable* layers = m_App->Layers();
    switch (m_AnimationState) {
        case kAnimStart:
            if (window) {
                window->SetMenuEnabled(menu::kSave, false);
                window->SetMenuEnabled(menu::kLoad, false);
            }
            m_App->layerMode = false;
            if (layers) layers->fullRedraw = true;
            m_App->helpWindowVisible = false;
            m_App->effectInPlainMode = true;
            m_AnimationTimer = TimeGetTime();
            m_AnimationState = kAnimFirstWait;
            break;
        case kAnimFirstWait: {
            if (!Elapsed(m_AnimationTimer, kStartWaitMs)) break;
            bool anyCount = false;
            bool allOut = true;
            for (int k = 0; k < sim::kHeroines; ++k) {
                anyCount = anyCount || m_PendingCounts[k] != 0;
                allOut = allOut && m_State->flags[gs::FlagOut(k)] != 0;
            }
            // For neta, the count sound is only loaded here and played on each counting step. For
            // trust, it plays once, and only when some count is pending and not every heroine has
            // her out flag set.
            if (neta) {
                m_App->LoadSound(kCountChannel, kNetaCountSound);
            } else if (anyCount && !allOut) {
                m_App->LoadSound(kCountChannel, kTrustCountSound);
                m_App->PlaySound(kCountChannel, false, 0, 0);
            }
            m_AnimationFrames = 0;
            m_AnimationState = kAnimCounting;
            break;
        }
        case kAnimCounting: {
            // One point is counted every third call for neta and every second call for trust. A
            // trust count of 5 therefore takes 10 calls.
            if (++m_AnimationFrames < (neta ? 3 : 2)) break;
            m_AnimationFrames = 0;
            bool anyCount = false;
            // anyCount is taken before the decrement. With counts {1,0,0,0}, the first step counts
            // the last point, and only the next step, two calls later, finds nothing and moves to
            // the last wait.
            for (int k = 0; k < sim::kHeroines; ++k) anyCount = anyCount || m_PendingCounts[k] != 0;
            if (neta && anyCount) m_App->PlaySound(kCountChannel, false, 0, 0);
            for (int k = 0; k < sim::kHeroines; ++k) {
                int& c = m_PendingCounts[k];
                if (c == 0) continue;
                const int step = c < 0 ? -1 : 1;
                c -= step;
                // One point of the count (the skip runner counts the whole amount with the same rule).
                if (neta) {
                    sim::CountNeta(*m_State, k, step);
                    // The open sound plays only when a rising count lands exactly on the
                    // threshold, not when a count passes it or falls to it.
                    if (step > 0 && m_State->vars[gs::VarNeta(k)] == sim::NetaThreshold(k)) {
                        m_App->LoadSound(kRiseChannel, kNetaOpenSound);
                        m_App->PlaySound(kRiseChannel, false, 0, 0);
                    }
                } else {
                    const int before = m_State->vars[gs::VarTrustLevel(k)];
                    sim::CountTrust(*m_State, k, step);
                    if (m_State->vars[gs::VarTrustLevel(k)] > before) {
                        m_App->LoadSound(kRiseChannel, kTrustRiseSound);
                        m_App->PlaySound(kRiseChannel, false, 0, 0);
                    }
                }
                RedrawAnimatedRow(k);
            }
            if (!anyCount) {
                m_AnimationTimer = TimeGetTime();
                m_AnimationState = kAnimLastWait;
            }
            break;
        }
        case kAnimLastWait:
            if (!Elapsed(m_AnimationTimer, kEndWaitMs)) break;
            if (layers) {
                // After a one-second wait, every loaded panel layer fades out; the range reaches
                // 948 for neta and 933 for trust.
                for (int n = 901; n <= (neta ? 948 : 933); ++n)
                    if (layers->Layer(n).surface) layers->HideLayer(n, kPanelFade, kFadeOutMs);
            }
            m_AnimationTimer = TimeGetTime();
            m_AnimationState = kAnimFadingOut;
            break;
        case kAnimFadingOut:
            if (!Elapsed(m_AnimationTimer, kFadeOutMs)) break;
            if (window) {
                window->SetMenuEnabled(menu::kSave, true);
                window->SetMenuEnabled(menu::kLoad, true);
            }
            m_App->layerMode = true;
            if (layers) layers->fullRedraw = false;
            m_AnimationState = kAnimStart;
            trustAnimating = false;
            netaAnimating = false;
            break;
        default:
            break;
    }
}

// ---- the staff-name sequences

void CStoryScene::ReloadStoryPictures() {
    // Characters are reloaded from the GameState record, which the prologue left in place when it
    // released their layers. Entries that are hidden or have no file are passed over.
    const int characters[3] = {sl::kCenterLayer, sl::kLeftLayer, sl::kRightLayer};
    for (int layer : characters) {
        if (!m_State->layerShown[layer] || m_State->layerFile[layer][0] == '\0') continue;
        const std::string name = m_State->layerFile[layer];
        LoadCharacter(layer, name);
    }
    const int b = sl::kBackLayer;
    // With no recorded background, the black picture is loaded, so the old prologue background
    // does not remain.
    const std::string back = m_State->layerShown[b] && m_State->layerFile[b][0] != '\0'
                                 ? m_State->layerFile[b]
                                 : sl::kBlackPicture;
    LoadBackground(back);
}

void CStoryScene::PrologueStep() {
    // #prologue refuses other numbers; a sequence that is not there must not hold the script.
    if (prologueNumber < 1 || prologueNumber > kPrologueCount) {
        prologueActive = false;
        return;
    }
    CLayerTable* layers = m_App->Layers();
    // Stages go up in steps of 10, and each waiting stage polls Elapsed once per call. Shown in
    // full, the sequence takes about 1000 + 2800 + 1500 + 1000 ms, plus a frame for each of the
    // other stages.
    switch (prologueState) {
        case 0:
            m_App->layerMode = false;
            if (layers) layers->fullRedraw = true;
            m_App->effectInPlainMode = true;
            prologueState = 10;
            break;
        case 10:
            if (layers) {
                layers->LoadBackdropLayer(sl::kBackLayer, "interface/prologue/bg01.bmp", false, false);
                // The records of the character layers stay, so that they come back afterwards.
                m_App->ReleaseBackdropLayer(sl::kLeftLayer);
                m_App->ReleaseBackdropLayer(sl::kRightLayer);
                m_App->ReleaseBackdropLayer(sl::kCenterLayer);
                layers->StartTransition(kScreenFade, kScreenFadeMs);
            }
            m_PrologueTimer = TimeGetTime();
            prologueState = 20;
            break;
        case 20:
            if (Elapsed(m_PrologueTimer, kScreenFadeMs)) prologueState = 30;
            break;
        case 30: {
            char file[64];
            // The number is padded to two digits, so prologue 3 loads staffname03.bmp and places
            // it at kStaffPosition[2], which is (520, 40).
            std::snprintf(file, sizeof file, "interface/prologue/staffname%02d.bmp", prologueNumber);
            if (layers) {
                layers->LoadLayer(kStaffSlot, file, true, false);
                layers->MoveTo(kStaffSlot, kStaffPosition[prologueNumber - 1][0],
                               kStaffPosition[prologueNumber - 1][1]);
                layers->ShowLayer(kStaffSlot, kStaffFade, kStaffFadeMs);
            }
            m_PrologueTimer = TimeGetTime();
            prologueState = 40;
            break;
        }
        case 40:
            if (Elapsed(m_PrologueTimer, kStaffShownMs)) prologueState = 50;
            break;
        case 50:
            if (layers) layers->HideLayer(kStaffSlot, kStaffFade, kStaffFadeMs);
            m_PrologueTimer = TimeGetTime();
            prologueState = 60;
            break;
        case 60:
            if (Elapsed(m_PrologueTimer, kStaffGoneMs)) prologueState = 70;
            break;
        case 70:
            // The story pictures are loaded before the transition starts, so the fade reveals the
            // restored scene.
            ReloadStoryPictures();
            if (layers) layers->StartTransition(kScreenFade, kScreenFadeMs);
            m_PrologueTimer = TimeGetTime();
            prologueState = 80;
            break;
        case 80:
            if (Elapsed(m_PrologueTimer, kScreenFadeMs)) prologueState = 90;
            break;
        case 90:
            EndPrologue();
            break;
        default:
            break;
    }
}

// The staff name's layer goes (a sequence cut short by the story's end may still show it) and the
// story's frame flags come back.
void CStoryScene::EndPrologue() {
    CLayerTable* layers = m_App->Layers();
    if (layers) layers->ReleaseLayer(kStaffSlot);
    m_App->effectInPlainMode = false;
    m_App->layerMode = true;
    if (layers) layers->fullRedraw = false;
    prologueActive = false;
    // Resetting to 0 lets the next #prologue start from the first stage.
    prologueState = 0;
}
