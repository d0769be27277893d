// Fonts for the raster surface, matched and rendered by the browser.
//
// The program names a face the way the real platform does: "Arial Bold" is a
// full name (family plus style), and a positive height asks for a character
// cell of that height. The page draws each label once with the canvas text
// API into a coverage mask, which the raster surface blends. It asks for the
// face named, then Arial, Liberation Sans and any sans-serif.
#pragma once

#include "platform/WindowSystem.h"
#include "platform/raster/GlyphSource.h"

#include <string>
#include <unordered_map>

namespace qv::web {

struct WebFont {
    int pageIndex; // the page's own record of the CSS font
    int ascent;
    TextMetrics metrics;
    std::unordered_map<std::string, GlyphRun> runs; // labels repeat, so each is rendered once
};

class WebGlyphSource final : public GlyphSource {
public:
    Font SystemFont() override;
    TextMetrics Metrics(Font font) override;
    const GlyphRun& Render(Font font, std::string_view text) override;
};

WebGlyphSource& Glyphs();
Font NewFont(const FontDescription& description);
void DeleteFont(Font font);

} // namespace qv::web
