#pragma once
// How the updater speaks: a message box with a caption and a text (UTF-8), and nothing else.
#include <string>

class CMessageSink {
  public:
    virtual ~CMessageSink() = default;
    virtual void Show(const std::string& caption, const std::string& text) = 0;
};

// A box on the desktop without a window of its own (SDL's); where no box can be shown (no display, or
// SDL_VIDEODRIVER names a driver without one: dummy, offscreen) the caption and the text go to standard
// error instead, so the outcome is never silent.
class CDesktopMessageSink : public CMessageSink {
  public:
    void Show(const std::string& caption, const std::string& text) override;
};

// The line written to standard error for a message that no box could show.
std::string MessageLine(const std::string& caption, const std::string& text);
