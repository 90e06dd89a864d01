/*
 * Keeps the message window's black backing as two alpha surfaces of one uniform translucency, and
 * animates its opening. Open collapses the band to zero height and moves the box below the screen.
 * Each Draw then catches up on the 10 ms steps due so far, adding one row to the band and raising
 * the box by five rows, and blits both parts. SetTransparency and DepthChanged reapply the alpha
 * to whichever parts exist. DepthChanged rebuilds the parts first, because a fresh part carries a
 * cleared alpha map.
 */
#include "text/MessageBack.h"

#include <algorithm>

#include "base/System.h"
#include "media/AlphaSurface.h"
#include "media/Display.h"

namespace {

constexpr int kWidth = 800;
constexpr int kBandHeight = 11;
constexpr int kBoxHeight = 144;
constexpr int kBoxTop = 456;  // screen row of the open box
constexpr int kScreenBottom = 600;
constexpr uint32_t kStepMs = 10;
constexpr int kBoxStep = 5;

}  // namespace

CMessageBack::CMessageBack(CDisplay* display) : m_Display(display) {
    CreateParts();
    m_StepTimer.Restart();
}

CMessageBack::~CMessageBack() {
    if (!m_Display) return;
    m_Display->ReleaseSurface(m_Band);
    m_Display->ReleaseSurface(m_Box);
}

void CMessageBack::CreateParts() {
    if (!m_Display) return;
    // The old parts are given back before they are replaced, so rebuilding on a depth change does
    // not keep the previous surfaces.
    m_Display->ReleaseSurface(m_Band);
    m_Display->ReleaseSurface(m_Box);
    // Black pixels (the factory fills colour 0) and a cleared alpha map.
    m_Band = m_Display->CreateAlphaSurface(kWidth, kBandHeight);
    m_Box = m_Display->CreateAlphaSurface(kWidth, kBoxHeight);
}

void CMessageBack::ApplyAlpha(CAlphaSurface* part) {
    if (!part || !m_Display) return;
    // The alpha map is taken from a plain surface filled with the grey (a, a, a).
    CSurface* grey = m_Display->CreateSurface(part->Width(), part->Height());
    if (!grey) return;
    const uint32_t a = static_cast<uint32_t>(m_Alpha);
    // The alpha value fills each of the three colour bytes, so every pixel of the part gets the
    // same alpha.
    grey->Fill(0, 0, part->Width(), part->Height(), a | a << 8 | a << 16);
    part->AlphaFromSurface(*grey);
    m_Display->ReleaseSurface(grey);
}

void CMessageBack::SetTransparency(int percent) {
    m_Transparency = percent;
    // Wide, so that no percentage can overflow; the settings hold 0-100.
    m_Alpha = static_cast<int>((255 - static_cast<int64_t>(percent) * 255 / 100) & 0xFF);
    ApplyAlpha(m_Band);
    ApplyAlpha(m_Box);
}

void CMessageBack::SetOpenPosition() {
    // This is the final, full-size layout: the box spans screen rows 456 to 600, exactly its 144
    // rows.
    m_BandSrc = CRect{0, 0, kWidth, kBandHeight};
    m_BandDest = CRect{0, 0, kWidth, kBandHeight};
    m_BoxSrc = CRect{0, 0, kWidth, kBoxHeight};
    m_BoxDest = CRect{0, kBoxTop, kWidth, kScreenBottom};
}

void CMessageBack::Open() {
    m_State = kOpening;
    // Zero-height source and destination rectangles make both parts invisible until the first
    // step.
    m_BandSrc = CRect{0, 0, kWidth, 0};
    m_BandDest = CRect{0, 0, kWidth, 0};
    m_BoxSrc = CRect{0, kBoxHeight, kWidth, kBoxHeight};
    m_BoxDest = CRect{0, kScreenBottom, kWidth, kScreenBottom};
    m_StepTimer.Restart();
    m_StepsDone = 0;
}

int CMessageBack::Draw(CSurface& screen) {
    switch (m_State) {
        case kHidden:
            return 0;
        case kOpening: {
            // One step for every 10 ms since the opening began; a late frame catches up.
            const uint32_t due = m_StepTimer.Elapsed() / kStepMs;
            // Checking the state in the loop stops stepping as soon as the box is open, even if
            // more steps were due.
            for (; m_StepsDone < due && m_State == kOpening; ++m_StepsDone) {
                m_BandSrc.bottom = m_BandDest.bottom = std::min(kBandHeight, m_BandSrc.bottom + 1);
                m_BoxSrc.top = std::max(0, m_BoxSrc.top - kBoxStep);
                m_BoxDest.top = std::max(kBoxTop, m_BoxDest.top - kBoxStep);
                // The box's source top runs 144, 139, … 4, then reaches 0 on the 29th step (about
                // 290 ms), which opens it. The band reached its 11 rows at step 11, and the
                // rectangles then snap to their open layout.
                if (m_BoxSrc.top < 1) {
                    m_State = kOpen;
                    SetOpenPosition();
                }
            }
            break;
        }
        case kOpen:
            break;
        default:
            MessageBoxU8("テキストウィンドウの転送エラー", "エラー");
            return 0;
    }
    if (m_Band) screen.Blit(*m_Band, m_BandDest, m_BandSrc, false);
    if (m_Box) screen.Blit(*m_Box, m_BoxDest, m_BoxSrc, false);
    // Returning 1 tells the caller that the animation still needs further frames.
    return m_State == kOpening ? 1 : 0;
}

void CMessageBack::DepthChanged(int) {
    CreateParts();
    ApplyAlpha(m_Band);
    ApplyAlpha(m_Box);
}
