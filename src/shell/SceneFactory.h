#pragma once
// The game's own scene factory: the screen class of every SceneId that has one so far. The application
// uses it unless a test has installed a factory of its own (CApplication::SetSceneFactory).
class CApplication;
class CScene;

// The new scene of that id, or none for an id without a screen.
CScene* GameSceneFactory(CApplication* app, int id);
