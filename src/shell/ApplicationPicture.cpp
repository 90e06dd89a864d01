// The application's large picture: the story's zoom view handed over as one picture of up to
// 1600 x 1200 that the frame shows through an 800 x 600 window instead of the layers.
#include <string>

#include "media/AlphaSurface.h"
#include "media/Display.h"
#include "media/LayerTable.h"
#include "media/Surface.h"
#include "shell/Application.h"
#include "story/GameState.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Drawing order of the characters: the left one lies in front, as layer 60 lies in front of 65 and 70.
constexpr int kDrawOrder[CApplication::kLargeCharacters] = {
    CApplication::kLargeCentre, CApplication::kLargeRight, CApplication::kLargeLeft};

}  // namespace

void CApplication::ReleaseLargePicture() {
    if (m_LargePicture && m_MainWindow && m_MainWindow->GetDisplay())
        m_MainWindow->GetDisplay()->ReleaseSurface(m_LargePicture);
    m_LargePicture = nullptr;
    for (int i = 0; i < kLargeCharacters; ++i) {
        m_LargeCharacterShown[i] = false;
        m_LargeCharacterName[i][0] = '\0';
    }
    pictureMode = false;
}

void CApplication::BuildLargePicture(const std::string& base,
                                     const std::string (&characters)[kLargeCharacters]) {
    ReleaseLargePicture();
    CDisplay* display = m_MainWindow ? m_MainWindow->GetDisplay() : nullptr;
    if (!display) return;
    m_LargePicture = base.empty() ? nullptr : display->CreateSurfaceFromImage(base);
    // Without its picture the view is black, never missing: the frame keeps copying from it.
    if (!m_LargePicture) m_LargePicture = display->CreateSurface(kLargeWidth, kLargeHeight);
    if (!m_LargePicture) return;
    for (int i = 0; i < kLargeCharacters; ++i) {
        m_LargeCharacterShown[i] = !characters[i].empty();
        GameState::CopyField(m_LargeCharacterName[i], characters[i].c_str());
    }
    DrawLargePictureCharacters();
    SetLargePictureView(0, 0);
    pictureMode = true;
}

void CApplication::DrawLargePictureCharacters() {
    CDisplay* display = m_MainWindow ? m_MainWindow->GetDisplay() : nullptr;
    if (!display || !m_LargePicture) return;
    for (int i : kDrawOrder) {
        if (!m_LargeCharacterShown[i]) continue;
        CAlphaSurface* picture = display->CreateAlphaSurfaceFromImage(m_LargeCharacterName[i]);
        if (!picture) continue;
        const int w = picture->Width(), h = picture->Height();
        const int left = kLargeCentres[i] - w / 2;
        // The copy cuts what lies outside the large picture.
        m_LargePicture->Blit(*picture, CRect{left, 0, left + w, h}, CRect{0, 0, w, h}, false);
        display->ReleaseSurface(picture);
    }
}

void CApplication::SetLargePictureView(int x, int y) {
    m_LargeSource = CRect{x, y, x + kScreenWidth, y + kScreenHeight};
    m_LargeDest = CRect{0, 0, kScreenWidth, kScreenHeight};
}

void CApplication::ComposePictureMode(CSurface& back) {
    if (m_LargePicture) {
        // The window is kept inside the 1600 x 1200 picture.
        CRect& s = m_LargeSource;
        if (s.left < 0) s.left = 0, s.right = kScreenWidth;
        if (s.top < 0) s.top = 0, s.bottom = kScreenHeight;
        if (s.right > kLargeWidth) s.left = kLargeWidth - kScreenWidth, s.right = kLargeWidth;
        if (s.bottom > kLargeHeight) s.top = kLargeHeight - kScreenHeight, s.bottom = kLargeHeight;
        back.Blit(*m_LargePicture, m_LargeDest, s, false);
    }
    if (m_Layers && m_Layers->Backdrop() && m_Layers->Backdrop()->Composite()) {
        const CRect whole{0, 0, kScreenWidth, kScreenHeight};
        back.Blit(*m_Layers->Backdrop()->Composite(), whole, whole, false);
    }
    if (!textHidden) {
        DrawWindowEffectInFrame(back);
        DrawMessageWindows(back);
    }
}
