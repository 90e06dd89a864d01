#pragma once
// A work surface of an effect, made on the display when first needed and made again when the wanted
// size or the display's pixel format changes; given back to the display with the effect.

#include "media/Display.h"
#include "media/Surface.h"

namespace fx {

class CWorkSurface {
  public:
    explicit CWorkSurface(CDisplay* display) : m_Display(display) {}
    ~CWorkSurface() { Reset(); }
    CWorkSurface(const CWorkSurface&) = delete;
    CWorkSurface& operator=(const CWorkSurface&) = delete;

    // The surface of that size at that depth; none without a display or when the display's surfaces
    // take another depth.
    CSurface* Get(int width, int height, int depth) {
        if (!m_Display || m_Display->SurfaceDepth() != depth) return nullptr;
        if (m_Surface && m_Surface->Width() == width && m_Surface->Height() == height &&
            m_Surface->Depth() == depth && m_Surface->HasPixels())
            return m_Surface;
        Reset();
        m_Surface = m_Display->CreateSurface(width, height);
        return m_Surface;
    }
    CSurface* Current() const { return m_Surface; }
    void Reset() {
        if (m_Surface && m_Display) m_Display->ReleaseSurface(m_Surface);
        m_Surface = nullptr;
    }

  private:
    CDisplay* m_Display;
    CSurface* m_Surface = nullptr;
};

}  // namespace fx
