#pragma once
// Japanese labels drawn with the platform's font engine (the Gothic face the game itself uses).

#include <memory>
#include <string>

#include "Canvas.h"

class CFontEngine;

struct CTextStyle {
    int weight = 400;  // 600 and above draw bold
    CRgba outline{};   // drawn behind the text when outlineRadius > 0
    int outlineRadius = 0;
    CRgba shadow{};  // drawn behind the outline when shadowOffset or shadowBlur > 0
    int shadowOffset = 0;
    int shadowBlur = 0;
    CRgba bottom{};  // a second colour for a vertical gradient of the glyphs (alpha 0: none)
};

class CTextPainter {
  public:
    CTextPainter();
    ~CTextPainter();
    // False when no Japanese face could be had (the generator then stops).
    bool Ready() const;
    // The advance width of the UTF-8 text at the cell height.
    int Measure(const std::string& utf8, int height, int weight = 400);
    // White glyphs with their coverage as alpha, the size of the text's cell box.
    CCanvas Mask(const std::string& utf8, int height, int weight = 400);
    // Draws the text with its cell's top-left corner at (x, y).
    void Draw(CCanvas& canvas, int x, int y, const std::string& utf8, int height, CRgba colour,
              const CTextStyle& style = {});
    // The same, centred on x.
    void DrawCentred(CCanvas& canvas, int cx, int y, const std::string& utf8, int height, CRgba colour,
                     const CTextStyle& style = {});

  private:
    std::unique_ptr<CFontEngine> m_Engine;
};
