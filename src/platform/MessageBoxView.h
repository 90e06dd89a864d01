#pragma once
// A message box or the About box as the game draws it itself, with its own fonts: a caption bar, an
// icon, the text and a row of push buttons. The view knows nothing of windows or SDL: it lays itself out
// in its own pixels (0, 0 is its top-left corner), answers keys and pointer presses as a Windows message
// box does, and renders into a 0x00RRGGBB pixel buffer. The backend places it, feeds it input in box
// coordinates and shows the pixels; while it is open the game's frames do not run.
//
// Answers follow the dialog rules of the game's system: Enter presses the focused button (the default
// one, the first, until the focus moves), Escape presses Cancel or No where the box has one and OK in a
// box that has only OK, Left/Right/Tab move the focus. A box closed from outside (the window manager's
// close button, the game window closed while it is open) answers Cancel or No, and OK where there is no
// other. The About box has only OK, and Escape leaves it open.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

class CPlatformFonts;
class CPlatformFont;

struct CBoxRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

enum class EBoxKey { Enter, Escape, Space, Left, Right, Tab, BackTab };

class CMessageBoxView {
  public:
    struct Button {
        std::string labelSjis;
        EMsgBoxResult result;
        CBoxRect rect;
    };
    struct Line {
        std::string textSjis;
        int x = 0, y = 0;
    };

    // A box of MessageBox's kinds. `fonts` may be null: the box then measures a character as half its
    // cell per byte and draws no text.
    CMessageBoxView(CPlatformFonts* fonts, const std::string& textSjis, const std::string& captionSjis,
                    EMsgBoxButtons buttons, EMsgBoxIcon icon);
    // The About box: its lines centred beside the game's icon, one OK button that Escape does not press.
    CMessageBoxView(CPlatformFonts* fonts, const CAboutBox& about);
    ~CMessageBoxView();
    CMessageBoxView(const CMessageBoxView&) = delete;
    CMessageBoxView& operator=(const CMessageBoxView&) = delete;

    // A box shown in a window of its own leaves the caption to the window manager.
    void SetCaptionShown(bool shown);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::string& Caption() const { return m_Caption; }
    EMsgBoxIcon Icon() const { return m_Icon; }
    bool IsAbout() const { return m_About; }
    const std::vector<Button>& Buttons() const { return m_Buttons; }
    const std::vector<Line>& Lines() const { return m_Lines; }
    CBoxRect CaptionRect() const { return m_CaptionRect; }
    CBoxRect IconRect() const { return m_IconRect; }
    int Focus() const { return m_Focus; }
    int Pressed() const { return m_Pressed; }

    // Input, in box coordinates. Each returns true when the box has been answered by it.
    bool OnKey(EBoxKey key);
    void OnPointerDown(int x, int y);
    void OnPointerMove(int x, int y);
    bool OnPointerUp(int x, int y);
    // Closed from outside: the answer of a closed box.
    void Close();

    bool Answered() const { return m_Answered; }
    EMsgBoxResult Answer() const { return m_Answer; }
    // What a closed box answers: Cancel or No where the box has it, else OK.
    EMsgBoxResult CloseAnswer() const;
    // The button under the point, -1 for none.
    int ButtonAt(int x, int y) const;

    // Draws the whole box into `pixels` (Width() x Height() pixels 0x00RRGGBB, rows `pitch` pixels
    // apart).
    void Render(uint32_t* pixels, int pitch) const;

    // Line breaks and wrapping of a Shift-JIS text at `maxWidth` pixels for a font of cell `height`:
    // a two-byte character is `height` wide, a one-byte character half of it.
    static std::vector<std::string> WrapText(const std::string& sjis, int height, int maxWidth);

  private:
    void MakeFonts();
    void Layout();
    void Finish(EMsgBoxResult answer);
    int TextWidth(const std::string& sjis) const;
    void DrawText(uint32_t* pixels, int pitch, CPlatformFont* font, const std::string& sjis, int x, int y,
                  uint32_t colour, const CBoxRect& clip) const;
    void DrawIcon(uint32_t* pixels, int pitch) const;
    void DrawButton(uint32_t* pixels, int pitch, int index) const;

    CPlatformFonts* m_Fonts;
    std::unique_ptr<CPlatformFont> m_TextFont;
    std::unique_ptr<CPlatformFont> m_CaptionFont;
    std::unique_ptr<CPlatformFont> m_GlyphFont;  // the mark inside the question icon
    std::string m_Caption;
    std::vector<std::string> m_TextLines;
    EMsgBoxIcon m_Icon = EMsgBoxIcon::None;
    bool m_About = false;
    bool m_CaptionShown = true;
    std::vector<Button> m_Buttons;
    std::vector<Line> m_Lines;
    CBoxRect m_CaptionRect, m_IconRect, m_FooterRect;
    int m_Width = 0, m_Height = 0;
    int m_Focus = 0;
    int m_Pressed = -1;  // the button held down by the pointer
    bool m_PressedInside = false;
    bool m_Answered = false;
    EMsgBoxResult m_Answer = EMsgBoxResult::Ok;
};
