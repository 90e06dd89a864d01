#pragma once
// A game controller turned into the mouse and keys the game knows, free of any toolkit so that both
// backends share it and tests can drive it: the left stick and the d-pad move the pointer (faster the
// longer they are held), A is the left button, B the right one (hide the text, cancel), X holds Ctrl
// (skipping), Start is Escape (the system menu), the shoulder buttons turn the wheel (the backlog).
#include <cstdint>
#include <vector>

#include "platform/Platform.h"

enum class EPadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right, Count };

// The button of a name as the runner's verbs spell it ("a", "b", "x", "y", "back", "start", "lb", "rb",
// "up", "down", "left", "right"); false for another name.
bool PadButtonFromName(const char* name, EPadButton& out);

class CGamepadMapper {
  public:
    static constexpr int kDeadZone = 8000;            // of 32767: a stick at rest never quite reads 0
    static constexpr double kBaseSpeed = 0.25;        // pointer pixels per millisecond at full deflection
    static constexpr uint32_t kAccelerationMs = 600;  // held this long, the speed is at its highest
    static constexpr double kMaxAcceleration = 4.0;

    // A button pressed or released; the messages it makes are appended to `out`.
    void Button(EPadButton button, bool down, std::vector<CPlatformMessage>& out);
    // The left stick: axis 0 is x, 1 is y, values -32768..32767 (SDL's range).
    void Axis(int axis, int value);
    // `ms` milliseconds of stick and d-pad: moves the pointer and appends a mouse move when it moved.
    void Tick(uint32_t ms, std::vector<CPlatformMessage>& out);
    // The pointer moved by other means (the mouse): the pad goes on from there.
    void SetPointer(int x, int y);
    // The controller went away: whatever it held is let go.
    void Disconnect(std::vector<CPlatformMessage>& out);
    int X() const { return static_cast<int>(m_X); }
    int Y() const { return static_cast<int>(m_Y); }
    bool Held(EPadButton b) const { return m_Held[static_cast<int>(b)]; }

  private:
    bool m_Held[static_cast<int>(EPadButton::Count)] = {};
    int m_Axis[2] = {};
    double m_X = 400, m_Y = 300;
    uint32_t m_MovingMs = 0;
};
