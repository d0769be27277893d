// The pixel window's out-of-memory path: a canvas whose pixels do not fit in
// memory leaves the window blank instead of ending the program, and a size
// that fits draws again afterwards.
#include "platform/pixelwindow/PixelWindow.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Only the browser build has a memory ceiling that a canvas can reach here
// (2 GB): 30000 x 30000 pixels are 3.6 GB, which a 32-bit size still holds,
// so the allocation itself fails. A native build would be granted the pages
// on credit, or stopped by the sanitizers before anything is thrown.
TEST(PixelWindowTest, ACanvasTooLargeForMemoryIsCaught) {
#ifndef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build's memory ceiling is what this reaches";
#else
    RasterCanvas canvas(4, 3);
    EXPECT_FALSE(canvas.Resize(30000, 30000));
    EXPECT_EQ(canvas.Width(), 0);
    EXPECT_EQ(canvas.Height(), 0);
    ASSERT_TRUE(canvas.Resize(5, 2));
    EXPECT_EQ(canvas.Width(), 5);
    EXPECT_EQ(canvas.Height(), 2);
    EXPECT_EQ(canvas.PixelAt(4, 1), 0xFFFFFFFFU) << "white, as a new canvas is";
#endif
}

} // namespace
} // namespace qv
