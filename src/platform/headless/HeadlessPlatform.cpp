/*
 * Runs the game without a display. The display keeps presented rows at their own colour depth and
 * converts them to a 32-bit 800 x 600 screen. The window replays a time-ordered script of inputs
 * and actions against the virtual clock and queues posted messages, and the platform answers
 * message boxes from queued or scripted answers. Events are written as JSON lines to an in-memory
 * list and to the log file when one is open. EndFrame advances the virtual clock by the frame
 * length, so scripted entries come due as frames pass.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/Encoding.h"
#include "platform/InstanceLock.h"
#include "platform/Json.h"
#include "platform/PixelConvert.h"
#include "platform/Png.h"

// ---- display

bool CHeadlessDisplay::CreateDevice(bool hardware) {
    m_Hardware = hardware;
    // Succeeds or fails as m_DeviceOk was set beforehand; the hardware flag is only recorded.
    m_Device = m_DeviceOk;
    return m_Device;
}

bool CHeadlessDisplay::SetMode(int mode) {
    // Mode 0 is windowed and needs m_WindowedOk; any other mode must be among m_FullScreenModes.
    // Success clears m_Lost, so Present works again.
    if (mode == 0) {
        if (!m_WindowedOk) return false;
    } else if (!m_FullScreenModes.count(mode)) {
        return false;
    }
    m_Mode = mode;
    m_Lost = false;
    return true;
}

bool CHeadlessDisplay::CreatePrimary() {
    m_HasPrimary = true;
    return true;
}

namespace {
int BytesPerPixel(int depth) {
    return depth == 15 || depth == 16 ? 2 : depth == 24 ? 3 : 4;
}
}  // namespace

// Copies the rectangle, clipped to 800 x 600, into m_Raw at the given depth. It fails only when
// the device is lost; an empty or null update still counts as a present.
bool CHeadlessDisplay::Present(const uint8_t* pixels, int pitch, int depth, int x, int y, int w, int h) {
    if (m_Lost) return false;
    ++m_PresentCount;
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + w, 800), bottom = std::min(y + h, 600);
    if (!pixels || left >= right || top >= bottom) return true;
    // Rows kept at another depth are converted first, so each part of the picture is read at its own.
    if (depth != m_RawDepth) {
        Convert();
        m_RawDepth = depth;
    }
    const int bpp = BytesPerPixel(depth);
    // Raw rows are 800 pixels at the current depth: at 16 bits the pitch is 1600 bytes, and a
    // rectangle at left 10 starts 20 bytes in.
    const size_t rawPitch = static_cast<size_t>(800) * bpp;
    const size_t bytes = static_cast<size_t>(right - left) * bpp;
    for (int row = top; row < bottom; ++row)
        std::memcpy(m_Raw.data() + row * rawPitch + static_cast<size_t>(left) * bpp,
                    pixels + static_cast<long>(row) * pitch + static_cast<long>(left) * bpp, bytes);
    // The rectangles are kept as they came (not their union: bytes between them may still be of another
    // depth); a rectangle that covers earlier ones replaces them, so whole-picture presents keep one.
    while (!m_Dirty.empty() && left <= m_Dirty.back().left && top <= m_Dirty.back().top &&
           right >= m_Dirty.back().right && bottom >= m_Dirty.back().bottom)
        m_Dirty.pop_back();
    m_Dirty.push_back({left, top, right, bottom});
    // Once there are more than 64 pending rectangles they are converted at once, so the list stays
    // short.
    if (m_Dirty.size() > 64) Convert();
    return true;
}

// Converts each pending rectangle of m_Raw, read at m_RawDepth, into m_Screen, then empties the
// list.
void CHeadlessDisplay::Convert() const {
    const int pitch = 800 * BytesPerPixel(m_RawDepth);
    for (const CDirty& d : m_Dirty)
        ConvertToRgb32(m_Raw.data(), pitch, m_RawDepth, d.left, d.top, d.right - d.left, d.bottom - d.top,
                       m_Screen.data(), 800, 600);
    m_Dirty.clear();
}

bool CHeadlessDisplay::SavePresentedPicture(const std::string& path) {
    return WritePngRgb32(path, Screen().data(), 800, 600);
}

// ---- window

void CHeadlessWindow::Create(const std::string&) {
    m_Created = true;
    m_FullScreen = false;
}

void CHeadlessWindow::AttachMenu(bool attached) {
    m_MenuAttached = attached;
}

void CHeadlessWindow::SetMenuItemEnabled(uint32_t commandId, bool enabled) {
    // Only commands 40001 to 40007 are tracked, as the seven slots of m_Enabled; any other id is
    // ignored.
    if (commandId >= 40001 && commandId <= 40007) m_Enabled[commandId - 40001] = enabled;
}

// Every call is counted, but a menu event is logged only when the string of enabled flags, one
// digit per command, differs from the last one logged.
void CHeadlessWindow::DrawMenuBar() {
    ++m_MenuRedraws;
    std::string state;
    for (bool enabled : m_Enabled) state += enabled ? '1' : '0';
    if (state == m_LoggedMenu) return;
    m_LoggedMenu = state;
    m_Platform.Event("menu", CEventFields().Str("enabled", state));
}

bool CHeadlessWindow::MenuItemEnabled(uint32_t commandId) const {
    return commandId >= 40001 && commandId <= 40007 && m_Enabled[commandId - 40001];
}

void CHeadlessWindow::ClientOrigin(int& x, int& y) const {
    // A 1024 x 768 screen with the window centred; full screen puts the client area at the origin.
    x = m_FullScreen ? 0 : 112;
    // (768 - 600) / 2 = 84, just as (1024 - 800) / 2 = 112 gives x.
    y = m_FullScreen ? 0 : 84;
}

void CHeadlessWindow::Script(CScriptedInput input) {
    // The entry goes after any entry with the same time, so entries with equal times play in the
    // order they were scripted. The search starts at m_ScriptPos, so entries already played stay
    // where they are.
    auto at = std::upper_bound(m_Script.begin() + static_cast<long>(m_ScriptPos), m_Script.end(), input.time,
                               [](uint32_t t, const CScriptedInput& in) { return t < in.time; });
    m_Script.insert(at, std::move(input));
}

uint32_t CHeadlessWindow::LastScriptedTime() const {
    return m_Script.empty() ? 0 : m_Script.back().time;
}

// Hands out the first unconsumed answer that is due by the clock. It scans from the start of the
// script because PeekMessage steps past answers without using them.
bool CHeadlessWindow::TakeAnswer(EMsgBoxResult& answer) {
    uint32_t now = m_Platform.Clock().Milliseconds();
    for (auto& in : m_Script) {
        if (in.time > now) break;
        if (in.kind == CScriptedInput::EKind::Answer && !in.consumed) {
            in.consumed = true;
            answer = in.answer;
            return true;
        }
    }
    return false;
}

// Posted messages come first; then script entries due by the clock are played in order. An action
// runs and returns the first message it posted, if any; a pointer message also moves the cursor.
bool CHeadlessWindow::PeekMessage(CPlatformMessage& message) {
    if (!m_Posted.empty()) {
        message = m_Posted.front();
        m_Posted.pop_front();
        return true;
    }
    uint32_t now = m_Platform.Clock().Milliseconds();
    while (m_ScriptPos < m_Script.size() && m_Script[m_ScriptPos].time <= now) {
        CScriptedInput& in = m_Script[m_ScriptPos++];
        if (in.kind == CScriptedInput::EKind::Answer) continue;  // taken by message boxes
        if (in.kind == CScriptedInput::EKind::Action) {
            if (in.action) in.action();
            if (!m_Posted.empty()) {
                message = m_Posted.front();
                m_Posted.pop_front();
                return true;
            }
            continue;
        }
        message = in.message;
        if (message.message == wm::MouseMove || message.message == wm::LButtonDown ||
            message.message == wm::LButtonUp || message.message == wm::RButtonDown ||
            message.message == wm::RButtonUp) {
            // lParam holds x in its low 16 bits and y in the high ones: 0x00C80064 gives x 100, y
            // 200.
            m_CursorX = message.lParam & 0xFFFF;
            m_CursorY = (message.lParam >> 16) & 0xFFFF;
            m_Pad.SetPointer(m_CursorX, m_CursorY);
        }
        return true;
    }
    return false;
}

void CHeadlessWindow::PostMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
    m_Posted.push_back({message, wParam, lParam});
}

void CHeadlessWindow::PostQuitMessage(int exitCode) {
    m_Posted.push_back({wm::Quit, static_cast<uint32_t>(exitCode), 0});
}

// Ends a frame: the clock moves by the frame length, messages the pad produces from its own timing
// are queued, and onEndFrame runs last.
void CHeadlessWindow::EndFrame() {
    ++m_Frames;
    m_Platform.Clock().Advance(m_FrameMs);
    std::vector<CPlatformMessage> moved;
    m_Pad.Tick(m_FrameMs, moved);
    PostPad(moved);
    if (onEndFrame) onEndFrame();
}

void CHeadlessWindow::PostPad(const std::vector<CPlatformMessage>& messages) {
    for (const CPlatformMessage& m : messages) {
        // Pad pointer motion moves the cursor to the pad's position.
        if (m.message == wm::MouseMove) {
            m_CursorX = m_Pad.X();
            m_CursorY = m_Pad.Y();
        }
        m_Posted.push_back(m);
    }
}

void CHeadlessWindow::PadButton(EPadButton button, bool down) {
    std::vector<CPlatformMessage> out;
    m_Pad.Button(button, down, out);
    PostPad(out);
}

void CHeadlessWindow::PadDisconnect() {
    std::vector<CPlatformMessage> out;
    m_Pad.Disconnect(out);
    PostPad(out);
}

void CHeadlessWindow::RunAboutBox(const CAboutBox& box) {
    m_AboutBoxes.push_back(box);
    std::string text;
    for (const auto& line : box.lines) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    // The box stays until OK; in a headless run it is answered at once and logged as a message box.
    m_Platform.MessageBox(text, box.title, EMsgBoxButtons::Ok, EMsgBoxIcon::None, true);
}

// ---- platform

CHeadlessPlatform::CHeadlessPlatform() = default;

CHeadlessPlatform::~CHeadlessPlatform() {
    if (m_LockFd >= 0) ReleaseInstanceLock(m_LockFd);
}

// Ends the process when no font engine was given, rather than returning nothing.
CPlatformFonts& CHeadlessPlatform::Fonts() {
    if (!m_Fonts) {
        std::fputs("tovel-play: no font engine was given to the headless platform\n", stderr);
        std::abort();
    }
    return *m_Fonts;
}

void CHeadlessPlatform::QueueAnswer(EMsgBoxResult answer) {
    m_Answers.push_back(answer);
}

static const char* ButtonsName(EMsgBoxButtons b) {
    switch (b) {
        case EMsgBoxButtons::Ok:
            return "ok";
        case EMsgBoxButtons::OkCancel:
            return "okcancel";
        case EMsgBoxButtons::YesNo:
            return "yesno";
    }
    return "ok";
}

static const char* AnswerName(EMsgBoxResult r) {
    switch (r) {
        case EMsgBoxResult::Ok:
            return "ok";
        case EMsgBoxResult::Cancel:
            return "cancel";
        case EMsgBoxResult::Yes:
            return "yes";
        case EMsgBoxResult::No:
            return "no";
    }
    return "ok";
}

// Logs a box and returns its answer without showing it. Answers given with QueueAnswer come before
// scripted ones; with neither, the first button is chosen (Yes for YesNo, Ok otherwise). An Ok box
// answers Ok whatever was wanted, and a wanted Cancel on a YesNo box becomes No.
EMsgBoxResult CHeadlessPlatform::MessageBox(const std::string& textSjis, const std::string& captionSjis,
                                            EMsgBoxButtons buttons, EMsgBoxIcon icon, bool owned) {
    EMsgBoxResult answer = buttons == EMsgBoxButtons::YesNo ? EMsgBoxResult::Yes : EMsgBoxResult::Ok;
    EMsgBoxResult wanted;
    bool have = false;
    if (!m_Answers.empty()) {
        wanted = m_Answers.front();
        m_Answers.pop_front();
        have = true;
    } else {
        have = m_Window.TakeAnswer(wanted);
    }
    if (have) {
        // An answer is mapped onto the buttons the box has: ok/yes are the first button, cancel/no the
        // second.
        bool first = wanted == EMsgBoxResult::Ok || wanted == EMsgBoxResult::Yes;
        switch (buttons) {
            case EMsgBoxButtons::Ok:
                answer = EMsgBoxResult::Ok;
                break;
            case EMsgBoxButtons::OkCancel:
                answer = first ? EMsgBoxResult::Ok : EMsgBoxResult::Cancel;
                break;
            case EMsgBoxButtons::YesNo:
                answer = first ? EMsgBoxResult::Yes : EMsgBoxResult::No;
                break;
        }
    }
    CLoggedMessageBox logged{SjisToUtf8(captionSjis), SjisToUtf8(textSjis), buttons, icon, owned, answer};
    m_MessageBoxes.push_back(logged);
    // Event converts text fields from SJIS, so the ASCII button and answer names are passed
    // through Utf8ToSjis to match.
    Event("msgbox", CEventFields()
                        .Str("caption", captionSjis)
                        .Str("text", textSjis)
                        .Str("buttons", Utf8ToSjis(ButtonsName(buttons)))
                        .Str("answer", Utf8ToSjis(AnswerName(answer))));
    return answer;
}

void CHeadlessPlatform::Terminate(int exitCode) {
    Event("exit", CEventFields().Int("code", exitCode));
    if (m_Log) std::fflush(m_Log);
    std::fflush(stdout);
    // _Exit skips destructors and exit handlers, so the log and stdout are flushed here first; the
    // code is cut to its low 8 bits.
    std::_Exit(exitCode & 0xFF);
}

bool CHeadlessPlatform::AcquireInstanceLock(const std::string& name) {
    return LockInstance(name) == ELock::Held;
}

CHeadlessPlatform::ELock CHeadlessPlatform::LockInstance(const std::string& name, std::string* error) {
    // A lock this platform already holds is reported as held again. Otherwise a failure is told
    // apart by whether the lock-file call reported another holder.
    if (m_LockFd >= 0) return ELock::Held;
    bool other = false;
    m_LockFd = AcquireInstanceLockFile(m_LockFolder, name, &other, error);
    if (m_LockFd >= 0) return ELock::Held;
    return other ? ELock::HeldByOther : ELock::Failed;
}

void CHeadlessPlatform::Event(const char* ev, const CEventFields& fields) {
    // Builds one line of the form {"t":ms,"ev":name,...}; numeric fields go in as their text, and
    // other fields are converted from SJIS and quoted.
    std::string line = "{\"t\":" + std::to_string(m_Clock.Milliseconds()) + ",\"ev\":" + JsonQuote(ev);
    for (const auto& [key, value] : fields.Fields()) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about a chain of string sums here.
        line += ',';
        line += JsonQuote(key);
        line += ':';
        line += value.number ? value.text : JsonQuote(SjisToUtf8(value.text));
    }
    line += "}";
    Log(line);
}

void CHeadlessPlatform::Log(const std::string& line) {
    m_Events.push_back(line);
    // Each line is flushed as it is written, so the log is complete even when Terminate ends the
    // process.
    if (m_Log) {
        std::fputs(line.c_str(), m_Log);
        std::fputc('\n', m_Log);
        std::fflush(m_Log);
    }
}

bool CHeadlessPlatform::SetClipboardText(const std::string& utf8) {
    m_Clipboard = utf8;
    // The text is stored as UTF-8 and converted to SJIS only for the event, which converts it
    // back.
    Event("clipboard", CEventFields().Str("text", Utf8ToSjis(utf8)));
    return true;
}

bool CHeadlessPlatform::WriteScreenshot(const std::string& path) {
    // The same picture as SavePresentedPicture, read through the display's Screen.
    return WritePngRgb32(path, m_Display.Screen().data(), 800, 600);
}
