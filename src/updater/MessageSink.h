#pragma once
// How the updater speaks: a message box with a caption and a text (UTF-8, Japanese), and the same message
// as one line of ASCII for a desktop that can draw nothing else.
#include <string>

struct CMessage {
    std::string caption;
    std::string text;
    // One line of ASCII saying the same (English).
    std::string plain;
};

class CMessageSink {
  public:
    virtual ~CMessageSink() = default;
    virtual void Show(const CMessage& message) = 0;
};

// What a box shows of a message. With a UTF-8 locale: the caption, and the text over the plain line (the
// box draws with the X server's core fonts, which may lack Japanese). Without one only ASCII survives:
// an ASCII caption and the plain line, any other byte made "?".
struct CBoxTexts {
    std::string caption;
    std::string text;
};
CBoxTexts BoxTexts(const CMessage& message, bool utf8Locale);

// Every message goes to standard error as one line of UTF-8, and to a box on the desktop without a window
// of its own (SDL's) where one can be shown. The box draws in a UTF-8 locale: the environment's, else
// C.UTF-8 where installed (LANG unset, or naming a locale that is not installed).
class CDesktopMessageSink : public CMessageSink {
  public:
    // Shows the box and answers whether it could (false: no display, or a driver without boxes).
    using BoxFunction = bool (*)(const std::string& caption, const std::string& text);
    CDesktopMessageSink();
    explicit CDesktopMessageSink(BoxFunction box) : m_Box(box) {}
    void Show(const CMessage& message) override;

  private:
    BoxFunction m_Box;
};

// The line written to standard error for a message.
std::string MessageLine(const std::string& caption, const std::string& text);
