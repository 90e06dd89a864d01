// The story scene's answers to the mouse: dictionary links in the message, the options of a choice and
// the wheel that pages through the backlog. The view buttons and the conversation bar take their turns
// in the same operations, in the order written below.
#include "base/System.h"
#include "platform/Platform.h"
#include "shell/Application.h"
#include "story/GameState.h"
#include "story/StoryScene.h"
#include "text/MessageWindow.h"
#include "text/TextLayout.h"

namespace {

// Where the rows of the message window's text stand on the screen.
constexpr int kLinkLeft = 60;
constexpr int kLinkTop = 491;
constexpr int kLinkRowHeight = 34;
constexpr int kClickChannel = 53;

}  // namespace

void CStoryScene::OnLButtonDown(HWindow, int x, int y) {
    if (prologueActive || !m_State) return;
    // A click reads on unless a part of the scene takes it.
    m_App->clickAdvance = true;
    // 1. Dictionary links: the scene is left for the dictionary.
    if (LinkClick(x, y)) return;
    // 2. The view buttons: a click on one is not a click on the text.
    if (ViewButtonClick(x, y)) m_App->clickAdvance = false;
    // 3. The options of a choice.
    ChoiceClick(x, y);
    // 4-7. The conversation bar: skip, auto and voice; then backlog back and forward, and the menu.
    if (m_Halted) return;
    BarClickUpper(x, y);
    if (m_Halted) return;
    BarClickLower(x, y);
}

void CStoryScene::OnMouseMove(HWindow, int x, int y) {
    if (prologueActive || !m_State) return;
    LinkHover(x, y);
    // The view buttons, and the scrolling of the zoom view.
    ViewHover(x, y);
    ChoiceHover(x, y);
    BarHover(x, y);
}

void CStoryScene::OnMouseWheel(HWindow, int direction) {
    if (prologueActive || !m_State) return;
    // Away from the player reads back, toward the player forward.
    if (direction > 0)
        BacklogBack();
    else if (direction < 0)
        BacklogForward();
}

void CStoryScene::OnKeyDown(HWindow, uint32_t key) {
    if (prologueActive || !m_State) return;
    // (Ctrl skips every text while it is held: the router starts the skip, SkipCondition gives 0.)
    if (key != vk::Escape) return;
    // An animated display that the skip runner is waiting on must finish first, and a scene replay has
    // no menu to offer.
    const bool runnerWaits = (trustAnimating || netaAnimating) && SkipCondition() == 2;
    if (runnerWaits || (m_State && m_State->flags[800])) return;
    m_App->OpenSystemMenu();
}

// ---- dictionary links

// Links count only in the message the player is reading: not while the backlog is shown, not in the zoom
// view, and not while the window is hidden or dismissed.
int CStoryScene::LinkAt(int x, int y) const {
    if (m_App->useWindow2 || backlogIndex != 0 || viewState == 1 || viewState == 3) return -1;
    if (!m_App->messageShowing || m_App->textHidden) return -1;
    const CMessageWindow* window = m_App->MessageWindow();
    if (!window || !window->HasMessage()) return -1;
    const CTextLayout& layout = window->GetLayout();
    const int size = window->GetTextSize();
    const int first = window->GetPageStart();
    for (int i = 0; i < layout.GetLinkCount(); ++i) {
        const CTextLayout::CLink& link = layout.GetLink(i);
        const int row = link.line - first;
        if (row < 0 || row >= CTextWindow::kPageRows) continue;
        // Where the link is drawn: "/c" units before it take no room.
        const int left = kLinkLeft + layout.DrawnColumn(link.line, link.start) * size;
        const int right = kLinkLeft + layout.DrawnColumn(link.line, link.start + link.length) * size;
        const int top = kLinkTop + kLinkRowHeight * row;
        const int bottom = top + kLinkRowHeight;
        if (x >= left && x <= right && y >= top && y <= bottom) return i;
    }
    return -1;
}

void CStoryScene::LinkHover(int x, int y) {
    const bool over = LinkAt(x, y) >= 0;
    // The arrow comes back only where this scene put the hand up.
    if (over == m_HandCursor) return;
    m_HandCursor = over;
    CSystem::Platform().Window().SetCursor(over ? ECursor::Hand : ECursor::Arrow);
}

// The click on a link keeps the views as they are for the way back (flags 993-996, variable 980) and
// calls the dictionary at the entry of the link.
bool CStoryScene::LinkClick(int x, int y) {
    const int index = LinkAt(x, y);
    if (index < 0) return false;
    const int id = m_App->MessageWindow()->GetLayout().GetLink(index).id;
    m_App->PlaySound(kClickChannel, false, 0, 0);
    m_App->clickAdvance = false;
    m_State->flags[gs::kFlagReturnToStory] = 1;
    m_State->vars[gs::kVarDictionaryEntry] = id - 1;
    m_State->flags[gs::kFlagZoomButton] = zoomOffered ? 1 : 0;
    m_State->flags[gs::kFlagAltButton] = altOffered ? 1 : 0;
    m_State->vars[gs::kVarViewState] = viewState;
    m_State->flags[gs::kFlagViewZoom] = (viewState == 1 || viewState == 3) ? 1 : 0;
    m_State->flags[gs::kFlagViewAlt] = (viewState == 2 || viewState == 3) ? 1 : 0;
    m_App->ShowPictureButton(kButtonZoom, false);
    m_App->ShowPictureButton(kButtonSuke, false);
    if (m_HandCursor) {
        m_HandCursor = false;
        CSystem::Platform().Window().SetCursor(ECursor::Arrow);
    }
    m_App->CallScene(kSceneDictionary);
    return true;
}
