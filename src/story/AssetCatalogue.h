#pragma once
// The four catalogues that link what the story shows to the extras it unlocks: each is a fixed table of
// asset names, each name carrying the number of a global flag. When a story command shows or plays an
// asset whose name is in the matching catalogue, that flag is set (and never cleared here); the
// galleries read the flags.
//
//   sprites          "sc/mat_3_2.bmp": heroine, costume 0-7, pose 0-4; flag 401/411/421/431 + costume
//   event pictures   "cg/mat019_2h.bmp": families of pictures; flags 1-395
//   scenarios        "scr/sinario/mat_h_00_01.txt": the heroines' scenes; flags 441-593
//   music            "snd/bgm07.ogg" and "snd/bgm07": tracks 01-13; flags 601-613
//
// Names are compared exactly: case, folder and extension count. The tables are built once from their
// rules, and a name is found with one hash lookup.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class ECatalogue { Sprite, EventPicture, Scenario, Music };

struct CCatalogueRow {
    std::string name;
    int flag;
};

class CAssetCatalogue {
  public:
    // The catalogue of that kind (built on first use, constant afterwards).
    static const CAssetCatalogue& Get(ECatalogue which);

    // The global flag the name carries, or -1 when the catalogue does not name it.
    int Flag(std::string_view name) const {
        const auto it = m_Index.find(name);
        return it == m_Index.end() ? -1 : it->second;
    }
    // The rows in their fixed order.
    const std::vector<CCatalogueRow>& Rows() const { return m_Rows; }

  private:
    explicit CAssetCatalogue(std::vector<CCatalogueRow> rows);
    std::vector<CCatalogueRow> m_Rows;
    std::unordered_map<std::string_view, int> m_Index;  // views of the names in m_Rows
};
