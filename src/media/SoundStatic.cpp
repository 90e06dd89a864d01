/*
 * Holds a whole sound in one buffer: Create takes the size, format and length from the source,
 * makes a buffer of that size and copies the data in once. Play rewinds to the start, Resume goes
 * on from the current position, and each operation does nothing while no buffer exists.
 */
#include "media/SoundStatic.h"

#include <algorithm>

#include "base/System.h"
#include "resources/WaveSource.h"

CStaticSound::~CStaticSound() {
    Release();
}

void CStaticSound::Create(CPlatformAudio& device, CSoundSource& source) {
    SetDescription(source);
    CreateBuffer(device);
    Fill(source);
}

void CStaticSound::Release() {
    ReleaseBuffer();
}

void CStaticSound::SetDescription(CSoundSource& source) {
    m_Desc.flags = kAudioCtrlVolume | kAudioStatic | kAudioSoftware;  // 0x8A
    m_Desc.bytes = source.GetDataSize();
    m_Desc.format = source.GetFormat();
    m_DurationMs = source.GetDurationMs();
}

void CStaticSound::CreateBuffer(CPlatformAudio& device) {
    ReleaseBuffer();
    m_Buffer = device.CreateBuffer(m_Desc);
    if (!m_Buffer) FatalError("サウンドバッファの作成失敗", "エラー");
}

void CStaticSound::ReleaseBuffer() {
    m_Buffer.reset();
}

// Copies no more than the smaller of buffer and data. A write reported lost is retried once, and
// only if the buffer restores.
void CStaticSound::Fill(CSoundSource& source) {
    if (!m_Buffer || !source.GetData()) return;
    const uint32_t bytes = std::min(m_Buffer->Size(), source.GetDataSize());
    if (m_Buffer->Write(0, source.GetData(), bytes) == EAudioWrite::Lost && m_Buffer->Restore()) {
        m_Buffer->Write(0, source.GetData(), bytes);
    }
}

// Rewound to 0 so that a replay starts over rather than continuing.
void CStaticSound::Play(bool loop) {
    if (!m_Buffer) return;
    m_Buffer->SetPosition(0);
    m_Buffer->Play(loop);
}

void CStaticSound::Resume(bool loop) {
    if (m_Buffer) m_Buffer->Play(loop);
}

void CStaticSound::Stop() {
    if (!m_Buffer) return;
    m_Buffer->SetVolume(kAudioVolumeMin);
    m_Buffer->Stop();
}

void CStaticSound::SetVolume(int32_t volume) {
    if (m_Buffer) m_Buffer->SetVolume(volume);
}
