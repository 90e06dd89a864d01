#pragma once
// The pictures of the sample game, drawn by code. Every drawing takes a scale so that the zoom view's
// pictures (twice the size) are the same drawings, not enlargements.

#include <string>
#include <vector>

#include "Canvas.h"

class COutput;
class CTextPainter;

enum class EScene { Classroom, ClassroomEvening, Rooftop, RooftopEvening, Slope, NightHill, Beach };

// An 800 x 600 background at `scale` (2 gives the 1600 x 1200 zoom picture).
CCanvas DrawScene(EScene scene, float scale);

// The four heroines: 0 茉莉 (mat), 1 栞 (sio), 2 芳乃 (yos), 3 渚 (nag).
// Costume 0 school uniform, 1 winter uniform (the alternate view), 2 casual clothes for the night.
// Pose 0 calm, 1 smiling, 2 surprised. The figure is drawn into a 400 x 600 box at (ox, oy) times scale.
void DrawHeroine(CCanvas& canvas, int heroine, int costume, int pose, float scale, float ox, float oy);

// A star of five points.
void Star(CCanvas& c, float cx, float cy, float r, CRgba col, float feather = 1.0f);
// A column of equal frames: 0 normal, 1 under the pointer, 2 chosen, 3 unavailable.
CCanvas Plates(CTextPainter& text, int w, int fh, int frames, const std::string& label, int size,
               float radius, CRgba accent, bool leftAligned = false);

// A screen's page title as the menus show it: a dark plate, a gold rule, a star and the name in Japanese and
// (at x `englishX`) in English; AfterName gives the x that stands `gap` pixels after the Japanese name.
CCanvas PageTitle(CTextPainter& text, const std::string& name, const std::string& english, int englishX);
int AfterName(CTextPainter& text, const std::string& name, int gap);

void MakeBackgrounds(COutput& out);
void MakeCharacters(COutput& out);
void MakeEvents(COutput& out, CTextPainter& text);
// The save and load screens' pages: page items, row plates, digits, marks and title strips.
void MakeSlotPages(COutput& out, CTextPainter& text);
void MakeInterface(COutput& out, CTextPainter& text, const std::string& sourceDir);
void MakeAction(COutput& out, CTextPainter& text);
// The action screen: menus, plan list, command buttons, explanations, previews.
void MakeActionScreen(COutput& out, CTextPainter& text);
// The calendar strip: panels, hour and date labels, plates, scroll arrows and unit buttons.
void MakeCalendarStrip(COutput& out, CTextPainter& text);
void MakeCinema(COutput& out, CTextPainter& text);
// The word dictionary, the star guide and its notice.
void MakeDictionary(COutput& out, CTextPainter& text);
// The picture galleries' interface; and a gallery thumbnail (two frames, normal and under the pointer) of a
// picture.
void MakeGallery(COutput& out, CTextPainter& text);
void GalleryThumbnail(COutput& out, const std::string& path, const CCanvas& picture);
// The rows of a tab-separated table under the sample game's sources ("#" lines and empty lines skipped).
std::vector<std::vector<std::string>> ReadTable(const std::string& path);
// The staff roll's and the notice screen's pictures.
void MakeEnding(COutput& out, CTextPainter& text, const std::string& sourceDir);
// The music room: page title, panel, buttons, the tracks' list entries and large titles.
void MakeMusicRoom(COutput& out, CTextPainter& text);
// The scene replay gallery: its page title and the thumbnails of the sample game's scenes.
void MakeRecollection(COutput& out, CTextPainter& text);
