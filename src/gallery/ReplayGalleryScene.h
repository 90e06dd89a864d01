#pragma once
// The scene replay gallery: the heroines' scenes the story has reached in any playthrough, three pages
// per heroine of up to 15 thumbnails. A click on an unlocked thumbnail fades the gallery to black and
// starts the story on that scene's scenario in replay mode (GameState flag 800); when the scenario ends
// the story comes back here (CStoryScene::LeaveReplay). What is unlocked comes only from the scenario
// flags of the global data; the gallery keeps nothing between visits.
#include <array>
#include <memory>
#include <string>

#include "ui/MenuSet.h"
#include "ui/TimedScene.h"

class CThumbnailGrid;

class CReplayGalleryScene : public CTimedScene<CReplayGalleryScene> {
  public:
    static constexpr int kCategories = 4;
    static constexpr int kPages = 3;
    static constexpr int kReturnItem = 4;
    static constexpr int kHoverChannel = 52;
    static constexpr int kClickChannel = 53;

    explicit CReplayGalleryScene(CApplication* app);
    ~CReplayGalleryScene() override;

    void RunSequence() override;
    void Update() override;
    void OnLButtonDown(HWindow, int x, int y) override;
    void OnRButtonDown(HWindow, int x, int y) override;
    void OnMouseMove(HWindow, int x, int y) override;

    // The entry tables: entries on a page (15, 15, then 2 for category 0 and 3 for the others); the
    // unlock flag (441, 481, 521, 561 + 15 x page + entry); the thumbnail picture; the scenario script
    // ("scr/sinario/" + stem + ".txt"); the game-text keys of the caption pair. Outside the tables:
    // 0, -1 and empty names.
    static int EntryCount(int category, int page);
    static int UnlockFlag(int category, int page, int entry);
    static std::string Thumbnail(int category, int page, int entry);
    static std::string ScenarioScript(int category, int page, int entry);
    // "replay.<stem>.kind" and "replay.<stem>.title".
    static std::string CaptionKey(int category, int page, int entry, bool title);
    // The game texts of the main items' help lines: the heroines' ("{name}" stands for her given name)
    // and the return item's.
    static constexpr const char* kHelpKey = "gallery.replay.help";
    static constexpr const char* kReturnHelpKey = "gallery.replay.help.return";

    bool Unlocked(int category, int page, int entry) const;
    // Discards the grid and builds the one of that page, with an empty help window.
    void BuildGrid(int category, int page);
    // The replay of an unlocked entry: the scenario's name into the record, from its first line, in
    // replay mode; the fade to black and the story follow (states 400-420).
    void StartReplay(int category, int page, int entry);

    // Observations.
    const CThumbnailGrid* Grid() const { return m_Grid.get(); }
    int HoveredCategory() const { return m_HoveredCategory; }
    int Page(int category) const { return m_Page[category]; }
    CMenuSet& MainMenu() { return *m_Main; }
    CSubMenuSet& PageMenu(int category) { return *m_PageMenus[category]; }

  private:
    void DiscardGrid();
    void ResetPageItems();
    void HoverMain(int item);
    void HoverPage(int page);
    void HoverGrid(int x, int y);

    std::unique_ptr<CMenuSet> m_Main;
    std::array<std::unique_ptr<CSubMenuSet>, kCategories> m_PageMenus;
    std::unique_ptr<CThumbnailGrid> m_Grid;
    int m_HoveredCategory = -1;
    std::array<int, kCategories> m_Page{-1, -1, -1, -1};
    int m_HoveredEntry = -1;
};
