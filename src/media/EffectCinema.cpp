// Cinema in (4) and cinema out (10): compound effects with their own pictures and stages. The
// pictures are loaded through the display at the first step and released when the last stage is
// over; a picture that cannot be loaded (the loader has said so) is left out of the drawing.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "media/Display.h"
#include "media/EffectSupport.h"
#include "media/EffectWork.h"

namespace fx {
namespace {

constexpr int kFrameX = 341, kFrameY = 149;
constexpr int kFrames = 41;

// A picture of the effect, owned and given back to the display.
class CPicture {
  public:
    explicit CPicture(CDisplay* display) : m_Display(display) {}
    ~CPicture() { Release(); }
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;
    void Load(const std::string& path) {
        Release();
        if (m_Display) m_Surface = m_Display->CreateSurfaceFromImage(path);
    }
    void Release() {
        if (m_Surface && m_Display) m_Display->ReleaseSurface(m_Surface);
        m_Surface = nullptr;
    }
    CSurface* Get() const { return m_Surface; }

  private:
    CDisplay* m_Display;
    CSurface* m_Surface = nullptr;
};

// Copies a whole picture onto a rectangle of the same size at (x, y); nothing when it is missing.
void Put(CSurface& dest, const CPicture& picture, int x, int y) {
    if (CSurface* s = picture.Get())
        dest.Blit(*s, {x, y, x + s->Width(), y + s->Height()}, WholeOf(*s), false);
}

// A whole picture stretched over nothing: it is drawn onto `rect` only when the sizes agree.
void PutOver(CSurface& dest, const CPicture& picture, const CRect& rect) {
    if (CSurface* s = picture.Get()) dest.Blit(*s, rect, WholeOf(*s), false);
}

void FadeOver(CSurface& dest, const CPicture& picture, const CRect& rect, int weight) {
    if (CSurface* s = picture.Get()) CrossFadeSurface(dest, *s, rect, WholeOf(*s), weight);
}

// The cinema view of a picture inset by a zoom amount x: 2.66 x left and right, 1.2 x on top, 2.8 x
// at the bottom.
CRect CinemaView(const CRect& whole, double x) {
    const int side = static_cast<int>(2.66 * x);
    return {whole.left + side, whole.top + static_cast<int>(1.2 * x), whole.right - side,
            whole.bottom - static_cast<int>(2.8 * x)};
}

std::string FramePath(int number) {
    char name[40];
    std::snprintf(name, sizeof name, number < 10 ? "effect/cinema/00%d.bmp" : "effect/cinema/0%d.bmp",
                  number);
    return name;
}

class CCinemaInEffect : public CEffect {
  public:
    explicit CCinemaInEffect(CDisplay* display)
        : m_Bg1(display),
          m_Bg2(display),
          m_Copy(display),
          m_Zoom(display),
          m_Result(display),
          m_White(display) {
        for (auto& f : m_Frames) f = std::make_unique<CPicture>(display);
    }
    int GetType() const override { return kEffectStaged; }
    using CEffect::Apply;  // the rule form stays visible
    bool Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect,
               int progress) override;

  private:
    void Load();
    void ReleaseAll();
    void ZoomStage(CSurface& dest, const CRect& destRect, int e);

    std::array<std::unique_ptr<CPicture>, kFrames> m_Frames;
    CPicture m_Bg1, m_Bg2;
    CWorkSurface m_Copy, m_Zoom, m_Result, m_White;
    bool m_Loaded = false;
    int m_Stage = 0;
    int m_Weight = 256;
};

void CCinemaInEffect::Load() {
    for (int i = 0; i < kFrames; ++i) m_Frames[i]->Load(FramePath(i + 1));
    m_Bg1.Load("effect/cinema/bg001.bmp");
    m_Bg2.Load("effect/cinema/bg002.bmp");
    m_Loaded = true;
}

void CCinemaInEffect::ReleaseAll() {
    for (auto& f : m_Frames) f->Release();
    m_Bg1.Release();
    m_Bg2.Release();
    m_Copy.Reset();
    m_Zoom.Reset();
    m_Result.Reset();
    m_White.Reset();
    m_Loaded = false;
    m_Stage = 0;
}

void CCinemaInEffect::ZoomStage(CSurface& dest, const CRect& destRect, int e) {
    const int w = destRect.Width(), h = destRect.Height();
    const CRect whole{0, 0, w, h};
    CSurface* copy = m_Copy.Get(w, h, dest.Depth());
    CSurface* zoom = m_Zoom.Get(w, h, dest.Depth());
    CSurface* result = m_Result.Get(w, h, dest.Depth());
    if (!copy || !zoom || !result) return;
    if (m_Stage != 3) {
        // The zoom's target starts from the ground the second stage ended on.
        result->Fill(0, 0, w, h, 0);
        PutOver(*result, m_Bg2, whole);
        m_Stage = 3;
    }
    // Every second frame goes into a copy of the second ground.
    const int f = 2 * std::clamp((41 * e - 5248) / 502, 0, (kFrames - 1) / 2);
    PutOver(*copy, m_Bg2, whole);
    if (CSurface* first = m_Frames[0]->Get()) {
        if (CSurface* frame = m_Frames[f]->Get())
            copy->Blit(*frame, {kFrameX, kFrameY, kFrameX + first->Width(), kFrameY + first->Height()},
                       {0, 0, first->Width(), first->Height()}, false);
    }
    dest.Fill(destRect.left, destRect.top, w, h, 0xFFFFFF);
    // The cinema zoom: from zoom progress 31 on the view closes in; its work surface is cross-faded
    // onto the target, slowly at first.
    const int z = std::clamp((e - 128) * 350 / 502, 0, 256);
    const CRect view = z < 31 ? whole : CinemaView(whole, z - 30);
    Shrink(*zoom, *copy, whole, view);
    CrossFadeSurface(*result, *zoom, whole, whole, z < 31 ? 10 : 30);
    CrossFadeSurface(dest, *result, destRect, whole, m_Weight);
    // Past 332 the weight falls; the new value counts from the next step on.
    if (e > 332) m_Weight = std::max(0, 1916 - 5 * e);
}

bool CCinemaInEffect::Apply(CSurface& dest, CSurface&, const CRect& destRect, const CRect&, int progress) {
    const int e = std::clamp(progress, 0, 660);
    if (!dest.HasPixels()) return false;
    if (!m_Loaded && e < 502) Load();
    if (e <= 10) {
        m_Stage = 1;
    } else if (e <= 128) {
        m_Stage = 2;
        m_Weight = 256;
        PutOver(dest, m_Bg1, destRect);
        FadeOver(dest, m_Bg2, destRect, 2 * e - 20);
    } else if (e <= 381) {
        ZoomStage(dest, destRect, e);
    } else if (e <= 502) {
        m_Stage = 4;
        const int w = destRect.Width(), h = destRect.Height();
        dest.Fill(destRect.left, destRect.top, w, h, 0);
        if (CSurface* white = m_White.Get(w, h, dest.Depth())) {
            white->Fill(0, 0, w, h, 0xFFFFFF);
            CrossFadeSurface(dest, *white, destRect, {0, 0, w, h}, std::clamp(1402 - 3 * e, 0, 255));
        }
    }
    if (e >= 502 && m_Loaded) ReleaseAll();
    return true;
}

class CCinemaOutEffect : public CEffect {
  public:
    explicit CCinemaOutEffect(CDisplay* display)
        : m_Bg1(display), m_Bg2(display), m_Fin(display), m_Work1(display), m_Work2(display) {}
    int GetType() const override { return kEffectCompound; }
    using CEffect::Apply;  // the rule form stays visible
    bool Apply(CSurface& dest, CSurface& src, const CRect& destRect, const CRect& srcRect,
               int progress) override;

  private:
    // The closing picture: the second ground with the fin picture at the frame position.
    void Closing(CSurface& work) {
        PutOver(work, m_Bg2, WholeOf(work));
        Put(work, m_Fin, kFrameX, kFrameY);
    }

    CPicture m_Bg1, m_Bg2, m_Fin;
    CWorkSurface m_Work1, m_Work2;
    bool m_Loaded = false;
    // Whether the first work surface must be made again.
    bool m_Remake = true;
};

bool CCinemaOutEffect::Apply(CSurface& dest, CSurface&, const CRect& destRect, const CRect&, int progress) {
    const int l = std::clamp(progress, 0, 256);
    if (!dest.HasPixels()) return false;
    if (!m_Loaded && l <= 255) {
        m_Bg1.Load("effect/cinema/bg001.bmp");
        m_Bg2.Load("effect/cinema/bg002.bmp");
        m_Fin.Load("effect/cinema/fin.bmp");
        m_Loaded = true;
        m_Remake = true;
    }
    constexpr int kW = 800, kH = 600;
    const CRect whole{0, 0, kW, kH};
    CSurface* work1 = m_Work1.Get(kW, kH, dest.Depth());
    CSurface* work2 = m_Work2.Get(kW, kH, dest.Depth());
    if (work1 && work2) {
        if (l <= 127) {
            Closing(*work1);
            Shrink(dest, *work1, destRect, CinemaView(whole, 2 * (127 - l)));
            m_Remake = true;
        } else if (l <= 170) {
            if (m_Remake) {
                Closing(*work1);
                m_Remake = false;
            }
            dest.Blit(*work1, destRect, whole, false);
            FadeOver(dest, m_Bg2, destRect, 6 * l - 768);
        } else {
            if (!m_Remake) {
                m_Remake = true;
                PutOver(*work1, m_Bg2, whole);
            }
            work2->Blit(*work1, whole, whole, false);
            // The weight passes 256 near the end; it is held there.
            FadeOver(*work2, m_Bg1, whole, std::min(256, 4 * l - 680));
            dest.Blit(*work2, destRect, whole, false);
        }
    }
    if (l > 255 && m_Loaded) {
        m_Bg1.Release();
        m_Bg2.Release();
        m_Fin.Release();
        m_Work1.Reset();
        m_Work2.Reset();
        m_Loaded = false;
    }
    return true;
}

}  // namespace

std::unique_ptr<CEffect> CreateCinemaEffect(int number, CDisplay* display) {
    if (number == 4) return std::make_unique<CCinemaInEffect>(display);
    if (number == 10) return std::make_unique<CCinemaOutEffect>(display);
    return nullptr;
}

}  // namespace fx
