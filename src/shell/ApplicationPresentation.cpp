// The story's scene layers as the application keeps them: the black ground, the presentation a new game
// finds, and the rebuild of the screen from GameState after a load.
#include "media/Backdrop.h"
#include "media/LayerTable.h"
#include "media/SoundManager.h"
#include "shell/Application.h"
#include "shell/Presentation.h"
#include "story/GameState.h"
#include "story/StoryLayers.h"
#include "text/MessageWindow.h"

void CApplication::ReleaseBackdropLayer(int b) {
    if (!m_Layers) return;
    if (b != CBackdrop::kGroundLayer) {
        m_Layers->ReleaseBackdropLayer(b);
        return;
    }
    m_Layers->CreateBackdropLayer(b, CBackdrop::kWidth, CBackdrop::kHeight, false, false);
    m_Layers->ShowBackdropLayer(b);
}

void ResetPresentation(CApplication& app) {
    CLayerTable* layers = app.Layers();
    if (layers) {
        for (int b = 0; b < story_layers::kLayerCount - 1; ++b) app.ReleaseBackdropLayer(b);
        layers->SetColourMode(CBackdrop::kNormal);
    }
    app.ReleaseLargePicture();
    app.RecreateMessageWindow();
    if (CMessageWindow* window2 = app.MessageWindow2()) window2->SetMessage("", "");
    app.messageShowing = false;
    app.textState = 0;
    app.textHidden = false;
    app.useWindow2 = false;
    if (layers) layers->StartTransition(1, 0);
}

void CApplication::RestorePresentation() {
    namespace sl = story_layers;
    if (!m_GameState || !m_Layers) return;
    // The record may come from a damaged save: its strings are read no further than their fields.
    m_GameState->TerminateStrings();
    const GameState& state = *m_GameState;
    for (int b = 0; b < sl::kLayerCount; ++b) {
        if (!state.layerShown[b]) {
            ReleaseBackdropLayer(b);
            continue;
        }
        m_Layers->LoadBackdropLayer(b, state.layerFile[b], state.layerAlpha[b] != 0, false);
        const CSurface* picture = m_Layers->Backdrop() ? m_Layers->Backdrop()->Layer(b).surface : nullptr;
        if (b == sl::kBackLayer) {
            // A background that cannot be loaded leaves the black ground, never the old picture.
            if (!picture) ReleaseBackdropLayer(b);
            m_Layers->MoveBackdropDest(b, 0, 0);
        } else if (sl::IsCharacterLayer(b)) {
            m_Layers->MoveBackdropDest(b, sl::CharacterX(b, picture ? picture->Width() : 0), 0);
        } else {
            m_Layers->MoveBackdropDest(b, sl::LayerPosition(state.layerX[b]),
                                       sl::LayerPosition(state.layerY[b]));
        }
    }
    // Sound channels 1-9: a channel whose channelLooping byte is set plays its recorded file again;
    // #stop clears the byte but leaves the name, so any other channel is stopped.
    for (int ch = 1; ch <= 9; ++ch) {
        if (state.channelLooping[ch] && state.channelFile[ch][0]) {
            LoadSound(ch, state.channelFile[ch]);
            PlaySound(ch, true, 0, 0);
        } else if (m_Sound) {
            m_Sound->Stop(ch);
        }
    }
}
