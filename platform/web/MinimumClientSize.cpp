// The smallest legible client area, measured with the browser's fonts as the
// window renders them, for the page to fit the canvas by.
#include "app/PageModel.h"
#include "platform/pixelwindow/PixelFonts.h"
#include "platform/web/PageState.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, qv_show_minimum_client_size, (int width, int height), { QvPage.setMinimumClientSize(width, height); });
// clang-format on

namespace qv::web {

namespace {

int RenderedWidth(Font font, std::string_view text) { return pixel::Glyphs().Render(font, text).width; }

TextMetrics Metrics(Font font) { return pixel::Glyphs().Metrics(font); }

} // namespace

void ShowMinimumClientSize() {
    const ClientSize size = SmallestLegibleClient(TextMeasure{RenderedWidth, Metrics, pixel::Glyphs().SystemFont()});
    qv_show_minimum_client_size(size.width, size.height);
}

} // namespace qv::web
