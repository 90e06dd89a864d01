#pragma once
// Checks of the text a script holds: the Shift-JIS encoding of its lines and the messages as the message
// window lays them out (pages of three rows of 28 units, ruby and link tags).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "text/TextLayout.h"

// The offset of the first byte that does not begin a Shift-JIS character (a lead byte without a valid
// second byte, or a byte that no character begins with), or npos when the whole line is valid.
size_t FirstInvalidSjis(std::string_view line);

// True when the text is valid UTF-8 holding at least one multi-byte character: a script saved as UTF-8.
bool LooksLikeUtf8(std::string_view text);

// What the layout makes of one message.
struct CMessageShape {
    int rows = 0;              // laid-out rows
    int writtenLines = 0;      // lines the author wrote: one more than the "/n" codes
    bool cut = false;          // more rows than the layout holds: the rest is lost
    int openTags = 0;          // ruby or link tags the text ends inside
    int unrecognisedTags = 0;  // tag openings that the layout did not take as tags
    std::string splitUnit;     // a unit that straddles two characters (UTF-8), when one does
};

class CMessageChecker {
  public:
    static constexpr int kLineWidth = 28;  // the windows' line width in units
    static constexpr int kPageRows = 3;    // rows of a page

    CMessageChecker();
    CMessageShape Check(std::string_view sjis);

  private:
    std::unique_ptr<CTextLayout> m_Layout;
};
