/*
 * Turns controller input into the game's mouse and key messages. Button emits its messages at once
 * and records the held state in m_Held. Axis only stores the stick, and Tick turns the stick and
 * d-pad into pointer motion, so the caller must call Tick regularly with the elapsed milliseconds
 * for the pointer to move at all. SetPointer keeps the pad's pointer in step with the real mouse.
 * Disconnect lets go of held buttons through Button, so their release messages are still produced.
 */
#include "platform/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One wheel notch; the sign picks the direction and the value is carried in the high 16 bits of
// the message parameter.
constexpr int32_t kWheelUp = 120, kWheelDown = -120;

// A stick axis as -1..1 beyond the dead zone, squared so that small deflections move finely.
double Deflection(int value) {
    const int magnitude = std::abs(value);
    if (magnitude <= CGamepadMapper::kDeadZone) return 0.0;
    // Example: 20383 is 12383 past the dead zone, and 12383 / 24767 is about 0.5, squared to 0.25;
    // -32768 comes out just above 1 and is capped by min.
    const double d =
        std::min(1.0, (magnitude - CGamepadMapper::kDeadZone) / (32767.0 - CGamepadMapper::kDeadZone));
    return (value < 0 ? -1.0 : 1.0) * d * d;
}

}  // namespace

// Exact, case-sensitive match against the table; `out` is left untouched when nothing matches.
bool PadButtonFromName(const char* name, EPadButton& out) {
    static const struct {
        const char* name;
        EPadButton button;
    } kNames[] = {{"a", EPadButton::A},
                  {"b", EPadButton::B},
                  {"x", EPadButton::X},
                  {"y", EPadButton::Y},
                  {"back", EPadButton::Back},
                  {"start", EPadButton::Start},
                  {"lb", EPadButton::LeftShoulder},
                  {"rb", EPadButton::RightShoulder},
                  {"up", EPadButton::Up},
                  {"down", EPadButton::Down},
                  {"left", EPadButton::Left},
                  {"right", EPadButton::Right}};
    for (const auto& n : kNames)
        if (std::strcmp(n.name, name) == 0) {
            out = n.button;
            return true;
        }
    return false;
}

void CGamepadMapper::Button(EPadButton button, bool down, std::vector<CPlatformMessage>& out) {
    const int i = static_cast<int>(button);
    // Values outside the enum, Count included, make no message and change no state.
    if (i < 0 || i >= static_cast<int>(EPadButton::Count)) return;
    // A press while held, or a release of what is not held, is noise (a controller plugged in mid-press).
    if (m_Held[i] == down) return;
    m_Held[i] = down;
    // Both mouse-button messages carry the pointer position at the moment of the press or release.
    const int32_t at = MakeLParam(X(), Y());
    switch (button) {
        case EPadButton::A:
            out.push_back({down ? wm::LButtonDown : wm::LButtonUp, down ? 1u : 0u, at});
            break;
        case EPadButton::B:
            out.push_back({down ? wm::RButtonDown : wm::RButtonUp, down ? 2u : 0u, at});
            break;
        case EPadButton::X:
            out.push_back({down ? wm::KeyDown : wm::KeyUp, vk::Control, 0});
            break;
        case EPadButton::Start:
            out.push_back({down ? wm::KeyDown : wm::KeyUp, vk::Escape, 0});
            break;
        case EPadButton::LeftShoulder:
        case EPadButton::RightShoulder:
            // One notch a press: back through the backlog on the left, forward on the right.
            if (down) {
                const int32_t delta = button == EPadButton::LeftShoulder ? kWheelUp : kWheelDown;
                // The signed delta lands in the high half as two's complement: -120 gives a high
                // word of 0xFF88, which reads back as -120.
                out.push_back({wm::MouseWheel, static_cast<uint32_t>(delta) << 16, at});
            }
            break;
        default:
            break;  // the d-pad moves the pointer in Tick; Y and Back have no use in the game
    }
}

void CGamepadMapper::Axis(int axis, int value) {
    // Only the two left-stick axes are kept; any other axis number is ignored.
    if (axis == 0 || axis == 1) m_Axis[axis] = std::clamp(value, -32768, 32767);
}

void CGamepadMapper::Tick(uint32_t ms, std::vector<CPlatformMessage>& out) {
    double vx = Deflection(m_Axis[0]), vy = Deflection(m_Axis[1]);
    vx += (Held(EPadButton::Right) ? 1.0 : 0.0) - (Held(EPadButton::Left) ? 1.0 : 0.0);
    vy += (Held(EPadButton::Down) ? 1.0 : 0.0) - (Held(EPadButton::Up) ? 1.0 : 0.0);
    // The stick and d-pad add before clamping, so both pushing right still give full speed, and
    // opposite pushes cancel out.
    vx = std::clamp(vx, -1.0, 1.0);
    vy = std::clamp(vy, -1.0, 1.0);
    if (vx == 0.0 && vy == 0.0) {
        // With no input the acceleration time restarts, so the next movement begins at base speed.
        m_MovingMs = 0;
        return;
    }
    m_MovingMs = std::min<uint32_t>(m_MovingMs + ms, kAccelerationMs);
    // Example: after 300 ms held the speed is 0.25 * (1 + 3 * 300 / 600) = 0.625 px/ms; from 600
    // ms on it stays at 1.0.
    const double speed = kBaseSpeed * (1.0 + (kMaxAcceleration - 1.0) * m_MovingMs / kAccelerationMs);
    const int oldX = X(), oldY = Y();
    // The position is kept as a double, so sub-pixel steps add up across ticks; a move message is
    // sent only when the whole-pixel position changes.
    m_X = std::clamp(m_X + vx * speed * ms, 0.0, 799.0);
    m_Y = std::clamp(m_Y + vy * speed * ms, 0.0, 599.0);
    if (X() != oldX || Y() != oldY) out.push_back({wm::MouseMove, 0, MakeLParam(X(), Y())});
}

void CGamepadMapper::SetPointer(int x, int y) {
    // Same 800 x 600 bounds as Tick.
    m_X = std::clamp(x, 0, 799);
    m_Y = std::clamp(y, 0, 599);
}

void CGamepadMapper::Disconnect(std::vector<CPlatformMessage>& out) {
    for (int i = 0; i < static_cast<int>(EPadButton::Count); ++i)
        if (m_Held[i]) Button(static_cast<EPadButton>(i), false, out);
    // Zeroed axes make the next Tick see no motion until the stick reports again.
    m_Axis[0] = m_Axis[1] = 0;
    m_MovingMs = 0;
}
