/*
 * Shows the word dictionary: ten kana-row buttons, a list layer that draws each line with its own
 * font, link icons that lead to the guide, and up/down buttons with a draggable thumb. RunSequence
 * builds the screen in state 0 and then idles in state 10, where the mouse handlers act. Pointing
 * at a term draws it red, plays its voice or a hover sound and shows its help. The guide, leave,
 * link and right-click choices move to states 200, 300 or 400, which release the layers and call
 * the guide, the main menu or, through 410 and 420, the story.
 */
#include "extras/WordDictionaryScene.h"

#include <algorithm>

#include "base/Encoding.h"
#include "extras/FrameButton.h"
#include "extras/GuideText.h"
#include "media/LayerTable.h"
#include "resources/EngineFiles.h"
#include "shell/Application.h"
#include "shell/MainWindow.h"
#include "story/GameState.h"
#include "text/TextFont.h"
#include "ui/ScreenMode.h"
#include "ui/ScreenPictures.h"

namespace {

// Indices into kPictures. The background at index 0 is put only when missing, so it survives a
// visit to the guide or menu.
enum { kBackground, kPageTitle, kLeftWindow, kListWindow };
const CScreenPicture kPictures[] = {
    {999, "interface/title/bg.bmp", 0, 0, EKey::None, 0, 0},
    {501, "interface/dictionary/page_title.bmp", 0, 18, EKey::Alpha, 0, 0},
    {980, "interface/dictionary/win01.bmp", 26, 80, EKey::None, 0, 0},
    {981, "interface/dictionary/win02.bmp", 218, 80, EKey::None, 0, 0},
};

// Buttons 0-9 are the kana rows, then the guide and the leave button.
constexpr int kRowButtons = 10;
constexpr int kGuideButton = 10;
constexpr int kLeaveButton = 11;
constexpr int kButtons = 12;
struct CButtonDef {
    int layer;
    const char* file;
    int x, y;
    const char* help;  // UTF-8
};
// Entries 0-9 match RowStart(r) row by row; 10 and 11 are the guide and leave buttons. Help texts
// are UTF-8 and pass through Utf8ToSjis before ShowHelp.
const CButtonDef kButtonDefs[kButtons] = {
    {502, "interface/dictionary/menu01.bmp", 33, 88, "あ行の単語一覧を閲覧する事ができます。"},
    {503, "interface/dictionary/menu02.bmp", 113, 88, "か行の単語一覧を閲覧する事ができます。"},
    {504, "interface/dictionary/menu03.bmp", 33, 136, "さ行の単語一覧を閲覧する事ができます。"},
    {505, "interface/dictionary/menu04.bmp", 113, 136, "た行の単語一覧を閲覧する事ができます。"},
    {506, "interface/dictionary/menu05.bmp", 33, 184, "な行の単語一覧を閲覧する事ができます。"},
    {507, "interface/dictionary/menu06.bmp", 113, 184, "は行の単語一覧を閲覧する事ができます。"},
    {508, "interface/dictionary/menu07.bmp", 33, 232, "ま行の単語一覧を閲覧する事ができます。"},
    {509, "interface/dictionary/menu08.bmp", 113, 232, "や行の単語一覧を閲覧する事ができます。"},
    {510, "interface/dictionary/menu09.bmp", 33, 280, "ら行の単語一覧を閲覧する事ができます。"},
    {511, "interface/dictionary/menu10.bmp", 113, 280, "わ行の単語一覧を閲覧する事ができます。"},
    {512, "interface/dictionary/button_10.bmp", 24, 420, "スク水の仕組を閲覧できます。"},
    {514, "interface/dictionary/button_12.bmp", 176, 420, "単語辞典を終了し本編に戻ります。"},
};
// The link icon for line i is layer 539 + i at x 698, y 88 + 32 i.
constexpr int kFirstLinkLayer = 539;
const char kLinkIcon[] = "interface/dictionary/button_13.bmp";
constexpr int kLinkX = 698;
constexpr int kUpLayer = 560;
constexpr int kDownLayer = 561;
const char kThumbFile[] = "interface/dictionary/bar_01.bmp";
constexpr int kScrollX = 738;

// The list layer and its lines.
constexpr int kListX = 218, kListY = 80, kListW = 552, kListH = 336;
constexpr int kLinePitch = 32;
constexpr int kFontSize = 28;
constexpr uint32_t kWhite = 0xFFFFFF;
// In this 0x00BBGGRR order, 0x0000FF sets only the red byte.
constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
// The pointer's lines: x 228-650, y 90 + 32 i to 120 + 32 i.
constexpr int kLineLeft = 228, kLineRight = 650, kLineTop = 90, kLineHeight = 30;
// The track of the scroll bar and the thumb's travel.
constexpr int kTrackLeft = 738, kTrackRight = 762, kTrackTop = 112, kTrackBottom = 383;
// The thumb's y is kTrackTop + m_First * 252 / (count - kLines), capped at 364. For example, with
// count - kLines 30 and m_First 15: 112 + 15 * 252 / 30 = 238.
constexpr int kThumbTravel = 252, kThumbMaxY = 364;

// Channels 58-61 get se01-se04 in order, so decide plays se02, hover se03 and select se04.
constexpr int kSoundHover = 60, kSoundSelect = 61, kSoundDecide = 59;
const char* const kSounds[] = {"snd/sys/se01.ogg", "snd/sys/se02.ogg", "snd/sys/se03.ogg",
                               "snd/sys/se04.ogg"};
constexpr int kFirstSoundChannel = 58;

}  // namespace

// The word list loads at once. Fonts are made only when the main window has a display, and drawing
// skips a line whose font is missing.
CWordDictionaryScene::CWordDictionaryScene(CApplication* app) : CTimedScene(app) {
    m_Words.Load();
    CDisplay* display = app && app->MainWindow() ? app->MainWindow()->GetDisplay() : nullptr;
    if (display)
        for (auto& font : m_Fonts) font = std::make_unique<CTextFont>(display, kFontSize);
}

CWordDictionaryScene::~CWordDictionaryScene() = default;

void CWordDictionaryScene::CreateListLayer() {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    layers->CreateLayer(kListLayer, kListW, kListH, true, false);
    layers->MoveTo(kListLayer, kListX, kListY);
    layers->ShowLayer(kListLayer, 0, 0);
}

void CWordDictionaryScene::RunSequence() {
    CLayerTable* layers = m_App->Layers();
    GameState* state = m_App->GetGameState();
    switch (State()) {
        // Builds the screen; the background is put only if missing, and the window effect starts
        // only if it is not already running.
        case 0: {
            EnterScreenMode(*m_App, EScreenMode::PlainWithHelp);
            BlankHelp(*m_App);
            PutMissingPictures(layers, std::span(kPictures).first(1));
            PutPicture(layers, kPictures[kPageTitle]);
            if (!m_App->WindowEffect()) m_App->StartWindowEffect();
            PutPictures(layers, std::span(kPictures).subspan(kLeftWindow, 2));
            for (const CButtonDef& b : kButtonDefs) PutFrameButton(layers, b.layer, b.file, b.x, b.y);
            for (int i = 0; i < 4; ++i) m_App->LoadSound(kFirstSoundChannel + i, kSounds[i]);
            CreateListLayer();
            PutFrameButton(layers, kUpLayer, "interface/dictionary/button_01.bmp", kScrollX, 88);
            PutFrameButton(layers, kDownLayer, "interface/dictionary/button_02.bmp", kScrollX, 384);
            // Hover and selection start cleared, so the first pointer move sets every frame and
            // sound afresh.
            m_HoveredLine = m_HoveredButton = m_HoveredScroll = m_HoveredLink = m_SelectedRow = -1;
            m_Dragging = false;
            // The story variable gives the entry to show on the top line, and 0 opens the list at
            // its start.
            const int entry = state ? state->vars[gs::kVarDictionaryEntry] : 0;
            ShowList(entry);
            // A link from a message: its term is pointed at on the first line.
            if (entry != 0) PointAtList(230, 92);
            SetState(10);
            break;
        }
        case 10:
            break;
        // All three stop the voice, blank the help and release the layers. Only 400 also releases
        // the background, then goes on through 410 (layer mode and a transition) and 420 (the
        // story).
        case 200:
        case 300:
        case 400:
            m_App->StopSound(kVoiceChannel, 0, 0);
            BlankHelp(*m_App);
            ReleaseAll(State() == 400);
            if (State() == 400) {
                SetState(410);
                break;
            }
            {
                const int next = State() == 200 ? kSceneGuide : kSceneMainMenu;
                // The state goes back to 0 before CallScene, so the next visit builds the screen
                // again.
                SetState(0);
                m_App->CallScene(next);
            }
            break;
        case 410:
            EnterScreenMode(*m_App, EScreenMode::Layers);
            if (layers) layers->StartTransition(1, 0);
            SetState(420);
            break;
        case 420:
            SetState(0);
            m_App->CallScene(kSceneStory);
            break;
        default:
            break;
    }
}

void CWordDictionaryScene::ReleaseAll(bool background) {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    layers->ReleaseLayer(501);
    for (const CButtonDef& b : kButtonDefs) layers->ReleaseLayer(b.layer);
    for (int n : {kThumbLayer, kUpLayer, kDownLayer, kListLayer}) layers->ReleaseLayer(n);
    for (int i = 0; i < kLines; ++i) layers->ReleaseLayer(kFirstLinkLayer + i);
    layers->ReleaseLayer(980);
    layers->ReleaseLayer(981);
    if (background) layers->ReleaseLayer(999);
}

void CWordDictionaryScene::Update() {
    // Runs each frame in state 10, so the thumb follows every change of m_First and appears or
    // goes when Scrolls() changes.
    if (State() == 10) PlaceThumb();
}

// Clamps the top index to 0..kMaxEntries and sets every line's text. Link icons are remade only
// for entries with a term and a link of at least 0.
void CWordDictionaryScene::ShowList(int first) {
    m_First = std::clamp(first, 0, CWordList::kMaxEntries);
    CLayerTable* layers = m_App->Layers();
    for (int i = 0; i < kLines; ++i) {
        const int n = kFirstLinkLayer + i;
        if (layers) layers->ReleaseLayer(n);
        if (m_Fonts[i]) m_Fonts[i]->SetText(LineText(i));
        const CWordEntry& e = m_Words.Entry(m_First + i);
        if (e.term && e.link >= 0) PutFrameButton(layers, n, kLinkIcon, kLinkX, 88 + kLinePitch * i);
    }
    m_HoveredLink = -1;
    DrawList(-1);
    // Clearing the hovered line lets the next move over the same spot play the voice and redraw
    // the red line again.
    m_HoveredLine = -1;
}

// Repaints the whole surface, then draws each non-empty line at (10, 10 + 32 i), the highlighted
// one in kRed; m_Highlight remembers which line that is.
void CWordDictionaryScene::DrawList(int highlight) {
    m_Highlight = highlight;
    CLayerTable* layers = m_App->Layers();
    CSurface* surface = layers ? layers->Layer(kListLayer).surface : nullptr;
    if (!surface) return;
    surface->Fill(0, 0, kListW, kListH, kWhite);
    surface->ClearAlphaMap(kListW, kListH);
    for (int i = 0; i < kLines; ++i) {
        if (!m_Fonts[i] || LineText(i).empty()) continue;
        m_Fonts[i]->DrawString(*surface, 10, 10 + kLinePitch * i, LineText(i),
                               i == highlight ? kRed : kWhite);
    }
}

void CWordDictionaryScene::PlaceThumb() {
    CLayerTable* layers = m_App->Layers();
    if (!layers) return;
    // A list that fits its ten lines has nothing to scroll: no thumb (and no division by nothing).
    if (!Scrolls()) {
        if (layers->Layer(kThumbLayer).surface) layers->ReleaseLayer(kThumbLayer);
        return;
    }
    if (!layers->Layer(kThumbLayer).surface) {
        layers->LoadLayer(kThumbLayer, kThumbFile, false, false);
        layers->ShowLayer(kThumbLayer, 0, 0);
    }
    const int y = std::min(m_First * kThumbTravel / (m_Words.Count() - kLines) + kTrackTop, kThumbMaxY);
    layers->MoveTo(kThumbLayer, kScrollX, y);
}

void CWordDictionaryScene::PointAtList(int x, int y) {
    int line = -1;
    for (int i = 0; i < kLines; ++i)
        if (x >= kLineLeft && x <= kLineRight && y >= kLineTop + kLinePitch * i &&
            y <= kLineTop + kLineHeight + kLinePitch * i)
            line = i;
    const CWordEntry& e = m_Words.Entry(m_First + line);
    if (line < 0 || !e.term) {
        // The red line stays until another is drawn.
        m_HoveredLine = -1;
        return;
    }
    // Staying on the same line does nothing, so a voice plays once each time the pointer moves
    // onto a line.
    if (line == m_HoveredLine) return;
    if (!e.voice.empty()) {
        m_App->LoadSound(kVoiceChannel, e.voice);
        m_App->PlaySound(kVoiceChannel, false, 0, 0);
    } else {
        m_App->PlaySound(kSoundHover, false, 0, 0);
    }
    DrawList(line);
    m_App->ShowHelp(e.name, e.text);
    m_HoveredLine = line;
}

// Frame 2 marks the selected kana row and wins over hover; frame 1 is hover and 0 is rest. Help
// and the hover sound come only when the pointer enters a new button that is not the selected row.
void CWordDictionaryScene::PointAtButtons(int x, int y) {
    CLayerTable* layers = m_App->Layers();
    int over = -1;
    for (int b = 0; b < kButtons; ++b)
        if (LayerHit(layers, kButtonDefs[b].layer, x, y)) over = b;
    for (int b = 0; b < kButtons; ++b) {
        if (b == m_SelectedRow) {
            SetButtonFrame(layers, kButtonDefs[b].layer, 2);
            continue;
        }
        SetButtonFrame(layers, kButtonDefs[b].layer, b == over ? 1 : 0);
    }
    if (over >= 0 && over != m_HoveredButton && over != m_SelectedRow) {
        std::string help = Utf8ToSjis(kButtonDefs[over].help);
        // The game may name its own guide.
        if (over == kGuideButton)
            help = guidetext::Help(m_App->GameText(), guidetext::kDictionaryGuideHelp, help);
        m_App->ShowHelp("", help);
        m_App->PlaySound(kSoundHover, false, 0, 0);
    }
    m_HoveredButton = over;

    // Link icons light up the same way, with one hover sound each time the pointer moves onto an
    // icon.
    int link = -1;
    for (int i = 0; i < kLines; ++i)
        if (LayerHit(layers, kFirstLinkLayer + i, x, y)) link = i;
    for (int i = 0; i < kLines; ++i) SetButtonFrame(layers, kFirstLinkLayer + i, i == link ? 1 : 0);
    if (link >= 0 && link != m_HoveredLink) m_App->PlaySound(kSoundHover, false, 0, 0);
    m_HoveredLink = link;
}

void CWordDictionaryScene::OnMouseMove(HWindow, int x, int y) {
    if (State() != 10) return;
    // While dragging, y at or above the track top shows the start, and y from kTrackBottom shows
    // the last full page. Between them the top is (y - 112) * (count - kLines) / 252; for example,
    // y 238 with count - kLines 30 gives 126 * 30 / 252 = 15, which matches the thumb formula.
    if (m_Dragging && Scrolls()) {
        const int count = m_Words.Count();
        if (y <= kTrackTop)
            ShowList(0);
        else if (y < kTrackBottom)
            ShowList((y - kTrackTop) * (count - kLines) / kThumbTravel);
        else
            ShowList(count - kLines);
    }
    CLayerTable* layers = m_App->Layers();
    int scroll = -1;
    if (LayerHit(layers, kUpLayer, x, y)) scroll = 0;
    if (LayerHit(layers, kDownLayer, x, y)) scroll = 1;
    SetButtonFrame(layers, kUpLayer, scroll == 0 ? 1 : 0);
    SetButtonFrame(layers, kDownLayer, scroll == 1 ? 1 : 0);
    if (scroll >= 0 && scroll != m_HoveredScroll) m_App->PlaySound(kSoundHover, false, 0, 0);
    m_HoveredScroll = scroll;
    // List and buttons are both checked on every move, so help from a line and help from a button
    // can replace each other.
    PointAtList(x, y);
    PointAtButtons(x, y);
}

void CWordDictionaryScene::Leave() {
    const GameState* state = m_App->GetGameState();
    // Goes to 400 (back to the story) when the story flag asks for it, and to 300 (the main menu)
    // otherwise.
    SetState(state && state->flags[gs::kFlagReturnToStory] ? 400 : 300);
}

// Checks in a fixed order and acts only on the first hit: up, down, thumb, track, kana rows,
// guide, leave, then link icons.
void CWordDictionaryScene::OnLButtonDown(HWindow, int x, int y) {
    if (State() != 10) return;
    CLayerTable* layers = m_App->Layers();
    if (LayerHit(layers, kUpLayer, x, y)) {
        if (m_First > 0) ShowList(m_First - 1);
        return;
    }
    if (LayerHit(layers, kDownLayer, x, y)) {
        // Scrolls down only when an entry exists just below the last visible line.
        if (m_Words.Used(m_First + kLines)) ShowList(m_First + 1);
        return;
    }
    if (Scrolls() && LayerHit(layers, kThumbLayer, x, y)) {
        m_Dragging = true;
        return;
    }
    // A click on the track above the thumb goes up a page, and any other track click goes down
    // one. When m_First + 2 * kLines reaches the count, the top becomes count - kLines, so the
    // last page stays full.
    if (Scrolls() && x >= kTrackLeft && x <= kTrackRight && y >= kTrackTop && y <= kTrackBottom) {
        const int thumbTop = layers ? layers->Layer(kThumbLayer).dest.top : kTrackTop;
        if (y < thumbTop)
            ShowList(std::max(m_First - kLines, 0));
        else
            ShowList(m_First + 2 * kLines >= m_Words.Count() ? m_Words.Count() - kLines : m_First + kLines);
        return;
    }
    for (int r = 0; r < kRowButtons; ++r) {
        if (!LayerHit(layers, kButtonDefs[r].layer, x, y)) continue;
        m_App->PlaySound(kSoundSelect, false, 0, 0);
        // Jumps to the row's first entry and marks its button with frame 2; m_SelectedRow keeps
        // PointAtButtons from resetting that frame.
        ShowList(m_Words.RowStart(r));
        for (int b = 0; b < kRowButtons; ++b) SetButtonFrame(layers, kButtonDefs[b].layer, b == r ? 2 : 0);
        m_SelectedRow = r;
        return;
    }
    if (LayerHit(layers, kButtonDefs[kGuideButton].layer, x, y)) {
        m_App->PlaySound(kSoundDecide, false, 0, 0);
        SetState(200);
        return;
    }
    if (LayerHit(layers, kButtonDefs[kLeaveButton].layer, x, y)) {
        m_App->PlaySound(kSoundDecide, false, 0, 0);
        Leave();
        return;
    }
    for (int i = 0; i < kLines; ++i) {
        if (!LayerHit(layers, kFirstLinkLayer + i, x, y)) continue;
        m_App->PlaySound(kSoundSelect, false, 0, 0);
        if (GameState* state = m_App->GetGameState())
            state->vars[gs::kVarGuidePage] = m_Words.Entry(m_First + i).link;
        SetState(200);
        return;
    }
}

void CWordDictionaryScene::OnLButtonUp(HWindow, int, int) {
    // A release anywhere ends a drag.
    m_Dragging = false;
}

void CWordDictionaryScene::OnRButtonDown(HWindow, int, int) {
    if (State() == 10) Leave();
}

void CWordDictionaryScene::OnMouseWheel(HWindow, int direction) {
    if (State() != 10) return;
    // A negative direction moves down one line if an entry lies below; a positive direction moves
    // up one line from any top above 0.
    if (direction < 0 && m_Words.Used(m_First + kLines))
        ShowList(m_First + 1);
    else if (direction > 0 && m_First >= 1)
        ShowList(m_First - 1);
}

void CWordDictionaryScene::OnDisplayModeChanged(int) {
    // Only in state 10: the list layer is recreated in place and redrawn without a highlight.
    if (State() != 10) return;
    CLayerTable* layers = m_App->Layers();
    if (layers) layers->ReleaseLayer(kListLayer);
    CreateListLayer();
    DrawList(-1);
}

// Lists each picture and sound file from the tables above under the screen's name.
void WordDictionarySceneFiles(CEngineFiles& out) {
    const char* const screen = "the word dictionary";
    for (const CScreenPicture& p : kPictures) out.push_back({p.file, screen});
    for (const CButtonDef& b : kButtonDefs) out.push_back({b.file, screen});
    out.push_back({kLinkIcon, screen});
    out.push_back({kThumbFile, screen});
    for (const char* sound : kSounds) out.push_back({sound, screen});
}
