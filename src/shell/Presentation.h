#pragma once
// The presentation a new game finds: what the story shows besides its record (GameState), put back
// whatever a story, a replay or a screen before left.
class CApplication;

// Scene layers 0-98 released (90 the black ground again; 99 lies under it), the colour mode normal, the
// large picture gone, no message (both windows emptied, no click mark, the text not hidden, the story
// window made anew), and the layers redrawn at once. Sounds are the caller's.
void ResetPresentation(CApplication& app);
