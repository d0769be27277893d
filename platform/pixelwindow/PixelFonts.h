// Fonts of a pixel window: the toolkit matches a face and renders a text's
// coverage mask; this keeps each font's metrics and renders each label once,
// as labels repeat with every redraw.
#pragma once

#include "platform/WindowSystem.h"
#include "platform/raster/GlyphSource.h"

#include <string>

namespace qv::pixel {

// The toolkit's own record of a matched face.
struct FontFace;

// The glyph source of every raster surface a pixel window draws on.
GlyphSource& Glyphs();
// A font as CreateFontIndirectA makes it, without counting it as a live
// drawing object (for the benchmarks).
Font NewFont(const FontDescription& description);
void DeleteFont(Font font);

// What each toolkit provides. A positive height asks for a character cell
// of that height, a negative one for that pixel size, zero for the system
// font's cell.
FontFace* MatchFace(const FontDescription& description, TextMetrics& metrics);
void DeleteFace(FontFace* face);
// What the system font is asked as.
FontDescription SystemFontDescription();
// The advance of the whole text, in pixels.
int TextAdvance(FontFace& face, const std::string& text);
// Writes the text's coverage (255 is ink), width * height bytes row by row,
// the cell's top at row 0.
void RenderMask(FontFace& face, const std::string& text, int width, int height, std::uint8_t* coverage);

} // namespace qv::pixel
