// Font faces of the browser edition, matched and rendered by the browser.
//
// The program asks for a family and a weight, and a positive height asks for
// a character cell of that height. The page draws each label with the canvas
// text API into a coverage mask, asking for the face named, then Arial,
// Liberation Sans and any sans-serif. The glyph cache over these faces is the
// pixel window's.
#include "platform/web/WebFonts.h"

#include "platform/pixelwindow/PixelFonts.h"
#include "platform/web/Page.h"

namespace qv::pixel {

struct FontFace {
    int pageIndex; // the page's own record of the CSS font
    int ascent;
};

FontFace* MatchFace(const FontDescription& description, TextMetrics& metrics) {
    const std::string families = web::CssFamilies(description.faceName != nullptr ? description.faceName : "");
    const int cell = description.height > 0 ? description.height : -description.height;
    const page::FontMatch match = page::MatchFont(families.c_str(), web::IsBold(description.weight), cell);
    metrics = TextMetrics{match.cellHeight, 0, match.averageCharWidth};
    return new FontFace{match.index, match.ascent};
}

void DeleteFace(FontFace* face) { delete face; }

const char* SystemFaceName() { return web::kSystemFace; }

int TextAdvance(FontFace& face, const std::string& text) { return page::TextWidth(face.pageIndex, text.c_str()); }

void RenderMask(FontFace& face, const std::string& text, int width, int height, std::uint8_t* coverage) {
    page::RenderText(face.pageIndex, text.c_str(), width, height, face.ascent, coverage);
}

} // namespace qv::pixel
