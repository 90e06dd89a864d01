#pragma once
// The word dictionary (SceneId 18): the game's glossary. A scrolling list of ten lines over the word
// list, ten kana-row buttons that jump to their rows, a scroll bar, a link icon beside every term that
// leads to a page of the illustrated guide, and buttons to the guide and back. Pointing at a term plays
// its reading and shows its explanation in the help window.
//
// The story opens it from a link in a message with GameState flag 999 set and variable 998 the entry;
// the main menu with flag 999 clear. Flag 999 decides the way back: the story, else the main menu.
#include <memory>

#include "extras/WordList.h"
#include "ui/TimedScene.h"

class CTextFont;

class CWordDictionaryScene : public CTimedScene<CWordDictionaryScene> {
  public:
    static constexpr int kLines = 10;
    static constexpr int kListLayer = 566;
    static constexpr int kThumbLayer = 960;
    static constexpr int kVoiceChannel = 29;

    explicit CWordDictionaryScene(CApplication* app);
    ~CWordDictionaryScene() override;

    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void OnLButtonUp(HWindow, int x, int y) override;
    void OnMouseMove(HWindow, int x, int y) override;
    void OnMouseWheel(HWindow, int direction) override;
    void OnDisplayModeChanged(int depth) override;
    void RunSequence() override;
    void Update() override;

    // The list from entry `first` on its ten lines, with their link icons; no line highlighted.
    void ShowList(int first);
    // The ten lines redrawn, line `highlight` (-1: none) in red, the others white.
    void DrawList(int highlight);
    // The thumb at the place of the first visible entry; no thumb for a list that does not scroll.
    void PlaceThumb();

    const CWordList& Words() const { return m_Words; }
    int FirstEntry() const { return m_First; }
    int HoveredLine() const { return m_HoveredLine; }
    int HighlightedLine() const { return m_Highlight; }
    int SelectedRow() const { return m_SelectedRow; }
    bool Dragging() const { return m_Dragging; }
    // The text drawn on line i (Shift-JIS).
    const std::string& LineText(int i) const { return m_Words.Entry(m_First + i).word; }

  private:
    bool Scrolls() const { return m_Words.Count() > kLines; }
    int LastFirst() const { return Scrolls() ? m_Words.Count() - kLines : 0; }
    void PointAtList(int x, int y);
    void PointAtButtons(int x, int y);
    void Leave();
    void ReleaseAll(bool background);
    void CreateListLayer();

    CWordList m_Words;
    int m_First = 0;
    int m_HoveredLine = -1;
    int m_Highlight = -1;
    int m_SelectedRow = -1;
    int m_HoveredButton = -1;
    int m_HoveredScroll = -1;
    int m_HoveredLink = -1;
    bool m_Dragging = false;
    std::unique_ptr<CTextFont> m_Fonts[kLines];
};
