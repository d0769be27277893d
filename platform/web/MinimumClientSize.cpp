#include "app/MainWindow.h"
#include "model/DetectorState.h"
#include "platform/pixelwindow/PixelFonts.h"
#include "platform/web/PageState.h"

#include <algorithm>
#include <climits>
#include <emscripten/emscripten.h>
#include <vector>

// clang-format off
EM_JS(void, qv_show_minimum_client_size, (int width, int height), { QvPage.setMinimumClientSize(width, height); });
// clang-format on

namespace qv::web {

namespace {

// Beyond this a screen would have room to spare anyway.
constexpr int kSearchLimit = 2048;
// Texts side by side keep at least this much space between them.
constexpr int kTextGap = 8;

struct Box {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;

    bool Empty() const { return left >= right || top >= bottom; }
    void Add(int x, int y, int margin) {
        left = std::min(left, x - margin);
        top = std::min(top, y - margin);
        right = std::max(right, x + margin);
        bottom = std::max(bottom, y + margin);
    }
};

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Lays the display out without drawing it: the box of every text, measured
// with the fonts the page renders, and one box around every line.
class LayoutSurface final : public DrawingSurface {
public:
    std::vector<Box> texts;
    Box lines;

    void SelectObject(Pen) override {}
    void SelectObject(Font font) override { font_ = font; }
    void SelectObject(StockObject object) override {
        if (object == StockObject::SystemFont) {
            font_ = pixel::Glyphs().SystemFont();
        }
    }
    void SetROP2(RasterOp) override {}
    void MoveToEx(int x, int y) override { position_ = {x, y}; }
    void LineTo(int x, int y) override {
        lines.Add(position_.x, position_.y, kPenReach);
        lines.Add(x, y, kPenReach);
        position_ = {x, y};
    }
    Point GetCurrentPositionEx() override { return position_; }
    void SetTextColor(Color) override {}
    void SetTextAlign(TextAlign align) override { align_ = align; }
    void TextOutA(int x, int y, const char* text, int length) override {
        const int width = pixel::Glyphs().Render(font_, std::string_view(text, static_cast<std::size_t>(length))).width;
        const int left = align_ == TextAlign::Right ? x - width : align_ == TextAlign::Center ? x - width / 2 : x;
        texts.push_back(Box{left, y, left + width, y + pixel::Glyphs().Metrics(font_).tmHeight});
    }
    TextMetrics GetTextMetricsA() override { return pixel::Glyphs().Metrics(font_); }

private:
    static constexpr int kPenReach = 2; // the display's pens are 2 pixels wide
    Font font_ = pixel::Glyphs().SystemFont();
    Point position_;
    TextAlign align_ = TextAlign::LeftTop;
};

bool Legible(int width, int height) {
    detectorState.clientWidth = width;
    detectorState.clientHeight = height;
    ResetPulseParameters();
    detectorState.peakOn = detectorState.quasiPeakOn = detectorState.averageOn = 1;
    LayoutSurface surface;
    DrawStaticScreen(surface);
    DrawActiveDetectors(surface);
    for (std::size_t i = 0; i < surface.texts.size(); ++i) {
        const Box& text = surface.texts[i];
        if (text.left < 0 || text.top < 0 || text.right > width || text.bottom > height ||
            (!surface.lines.Empty() && Overlap(text, surface.lines))) {
            return false;
        }
        const Box spaced{text.left - kTextGap, text.top, text.right + kTextGap, text.bottom};
        for (std::size_t j = i + 1; j < surface.texts.size(); ++j) {
            if (Overlap(spaced, surface.texts[j])) {
                return false;
            }
        }
    }
    return true;
}

// Going down from kSearchLimit in coarse steps to the first size at which
// the display is not legible, the other side held at `other`, then up one
// pixel at a time from there to the first legible one. Every pixel would be
// safer against a layout that is legible again further down, but it costs
// the page's start some 80 ms; the texts only move apart as the size grows.
constexpr int kCoarseStep = 8;

int SmallestFrom(bool (*legibleAt)(int size, int other), int other) {
    int size = kSearchLimit;
    while (size > kCoarseStep && legibleAt(size - kCoarseStep, other)) {
        size -= kCoarseStep;
    }
    for (int smaller = std::max(1, size - kCoarseStep + 1); smaller < size; ++smaller) {
        if (legibleAt(smaller, other)) {
            return smaller;
        }
    }
    return size;
}

} // namespace

// The width and the height are found one after the other: what needs width
// (the title beside the credit line, the two columns of instructions, the
// labels right of the left edge) does not depend on the height once that is
// ample, and what needs height (the instructions below the train, the labels
// apart) does not depend on the width once that is found.
ClientSize MinimumClientSize() {
    const DetectorState saved = detectorState;
    ClientSize size;
    size.width = SmallestFrom([](int width, int height) { return Legible(width, height); }, kSearchLimit);
    size.height = SmallestFrom([](int height, int width) { return Legible(width, height); }, size.width);
    detectorState = saved;
    return size;
}

void ShowMinimumClientSize() {
    const ClientSize size = MinimumClientSize();
    qv_show_minimum_client_size(size.width, size.height);
}

} // namespace qv::web
