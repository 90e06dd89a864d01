/*
 * Wraps the platform's display device. Construction creates the device and its clipper and ends
 * the program through FatalError if either fails. Destruction puts back mode 0 when a mode was
 * set, then destroys the device. The factories allocate surfaces with new on this device and hand
 * them to the caller, who gives them back through ReleaseSurface.
 */
#include "media/Display.h"

#include <memory>

#include "base/System.h"
#include "media/AlphaSurface.h"
#include "media/Surface.h"
#include "platform/Platform.h"
#include "resources/Image.h"

CDisplay::CDisplay(bool hardware) : m_Device(&CSystem::Platform().Display()) {
    if (!m_Device->CreateDevice(hardware))
        FatalError("他の全てのアプリケーションを終了させてから、起動してください。",
                   "アプリケーション起動エラー");
    if (!m_Device->CreateClipper()) FatalError("クリップの作成失敗", "アプリケーションエラー");
}

CDisplay::~CDisplay() {
    // m_Mode is nonzero only after a successful SetMode with a nonzero depth, so a display that
    // never changed mode leaves the device's mode alone.
    if (m_Mode != 0) m_Device->SetMode(0);
    m_Device->DestroyDevice();
}

bool CDisplay::SetMode(int mode) {
    // A depth outside 0, 16, 24 and 32 reports success without calling the device, and m_Mode
    // keeps its earlier value.
    if (mode != 0 && mode != 16 && mode != 24 && mode != 32) return true;  // 15 and the rest: no change
    if (!m_Device->SetMode(mode)) return false;
    m_Mode = mode;
    return true;
}

int CDisplay::SurfaceDepth() const {
    return m_Device->SurfaceDepth();
}

CSurface* CDisplay::CreatePrimary() {
    auto* surface = new CSurface;
    surface->CreatePrimaryWithClipper(m_Device);
    return surface;
}

CSurface* CDisplay::CreateSurface(int width, int height) {
    auto* surface = new CSurface;
    surface->CreateBlank(m_Device, width, height);
    // A blank surface is cleared to 0 over its whole area before it is handed out.
    surface->Fill(0, 0, width, height, 0);
    return surface;
}

CSurface* CDisplay::CreateSurfaceFromImage(const std::string& path) {
    std::unique_ptr<CImage> image = CSurface::LoadImage(path);
    // When the image cannot be loaded, no surface is allocated and the caller gets nullptr.
    if (!image) return nullptr;
    auto* surface = new CSurface;
    surface->CreateFromImage(m_Device, *image);
    return surface;
}

CAlphaSurface* CDisplay::CreateAlphaSurface(int width, int height) {
    auto* surface = new CAlphaSurface;
    surface->CreateBlank(m_Device, width, height);
    surface->Fill(0, 0, width, height, 0);
    return surface;
}

CAlphaSurface* CDisplay::CreateAlphaSurfaceFromImage(const std::string& path) {
    std::unique_ptr<CImage> image = CSurface::LoadImage(path);
    if (!image) return nullptr;
    auto* surface = new CAlphaSurface;
    surface->CreateFromImage(m_Device, *image);
    return surface;
}

void CDisplay::ReleaseSurface(CSurface* surface) {
    if (!surface) return;
    // The surface's device resources are released before the object itself is deleted; a null
    // pointer is ignored.
    surface->Release();
    delete surface;
}
