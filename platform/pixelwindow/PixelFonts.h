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

// The system font's character cell, which a height of zero asks for.
inline constexpr int kSystemFontHeight = 16;

// The system font, as the toolkit's family for it and the system cell.
FontDescription SystemFontDescription();

// Give a glyph mask: what each toolkit provides. A positive height asks for
// a character cell of that height, a negative one for that pixel size; a
// height of zero has become the system cell before a face is matched.
FontFace* MatchFace(const FontDescription& description, TextMetrics& metrics);
void DeleteFace(FontFace* face);
// The family the toolkit asks for as the system font.
const char* SystemFaceName();
// The advance of the whole text, in pixels.
int TextAdvance(FontFace& face, const std::string& text);
// Writes the text's coverage (255 is ink), width * height bytes row by row,
// the cell's top at row 0.
void RenderMask(FontFace& face, const std::string& text, int width, int height, std::uint8_t* coverage);

} // namespace qv::pixel
