// Functions the browser tests call from the page, as Module._qv_test_...:
// the timer-failure seam, the count of live drawing objects, and a fresh
// render of the state now in force, to hold the canvas against. The page
// itself never calls them.
#include "app/PageModel.h"
#include "platform/pixelwindow/PixelFonts.h"
#include "platform/pixelwindow/PixelWindowTesting.h"
#include "platform/raster/RasterSurface.h"
#include "platform/web/WebWindow.h"

#include <cstdint>
#include <emscripten/emscripten.h>
#include <vector>

extern "C" {

EMSCRIPTEN_KEEPALIVE void qv_test_fail_next_timer_creations(int count) { qv::pixel::FailNextTimerCreations(count); }

EMSCRIPTEN_KEEPALIVE int qv_test_live_drawing_objects() { return qv::pixel::LiveDrawingObjects(); }

// The static screen, the envelope and the traces whose on flags are set,
// drawn afresh for a width x height client area, as RGBA bytes that stay
// valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* qv_test_fresh_render(int width, int height) {
    static std::vector<std::uint32_t> rgba;
    qv::RasterCanvas canvas(width, height);
    {
        qv::RasterSurface surface(canvas, qv::pixel::Glyphs());
        qv::DrawFreshScreenAt(surface, width, height);
    }
    rgba.resize(static_cast<std::size_t>(canvas.Width()) * static_cast<std::size_t>(canvas.Height()));
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = qv::web::RgbaOf(canvas.Pixels()[i]);
    }
    return reinterpret_cast<const std::uint8_t*>(rgba.data());
}

} // extern "C"
