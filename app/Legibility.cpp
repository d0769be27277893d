// The smallest legible client area: the display laid out at trial sizes,
// without drawing, with the fonts it draws with.
#include "app/MainWindow.h"
#include "app/PageModel.h"
#include "model/DetectorState.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace qv {

namespace {

// Beyond this a screen would have room to spare anyway.
constexpr int kSearchLimit = 2048;
// Texts side by side keep at least this much space between them.
constexpr int kTextGap = 8;
// The display's pens are 2 pixels wide.
constexpr int kPenReach = 2;

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Grows `box` to take in the square of `margin` around (x, y); an empty box
// becomes that square.
void TakeIn(Rect& box, int x, int y, int margin) {
    const Rect square{x - margin, y - margin, x + margin, y + margin};
    if (box.Empty()) {
        box = square;
        return;
    }
    box = Rect{std::min(box.left, square.left), std::min(box.top, square.top), std::max(box.right, square.right),
               std::max(box.bottom, square.bottom)};
}

// Lays the display out without drawing it: the box of every text, measured
// with the fonts the window renders, and one box around every line.
class LayoutSurface final : public DrawingSurface {
public:
    explicit LayoutSurface(const TextMeasure& measure) : measure_(measure), font_(measure.systemFont) {}

    std::vector<Rect> texts;
    Rect lines;

    void SelectObject(Pen) override {}
    void SelectObject(Font font) override { font_ = font; }
    void SelectObject(StockObject object) override {
        if (object == StockObject::SystemFont) {
            font_ = measure_.systemFont;
        }
    }
    void SetROP2(RasterOp) override {}
    void MoveToEx(int x, int y) override { position_ = {x, y}; }
    void LineTo(int x, int y) override {
        TakeIn(lines, position_.x, position_.y, kPenReach);
        TakeIn(lines, x, y, kPenReach);
        position_ = {x, y};
    }
    Point GetCurrentPositionEx() override { return position_; }
    void SetTextColor(Color) override {}
    void SetTextAlign(TextAlign align) override { align_ = align; }
    void TextOutA(int x, int y, const char* text, int length) override {
        const int width = measure_.width(font_, std::string_view(text, static_cast<std::size_t>(length)));
        const int left = align_ == TextAlign::Right ? x - width : align_ == TextAlign::Center ? x - width / 2 : x;
        texts.push_back(Rect{left, y, left + width, y + measure_.metrics(font_).tmHeight});
    }
    TextMetrics GetTextMetricsA() override { return measure_.metrics(font_); }

private:
    const TextMeasure& measure_;
    Font font_;
    Point position_;
    TextAlign align_ = TextAlign::LeftTop;
};

bool Legible(const TextMeasure& measure, int width, int height) {
    DetectorState trial;
    trial.clientWidth = width;
    trial.clientHeight = height;
    ResetPulseParameters(trial);
    trial.peakOn = trial.quasiPeakOn = trial.averageOn = 1;
    LayoutSurface surface(measure);
    DrawFreshScreen(surface, trial);
    for (std::size_t i = 0; i < surface.texts.size(); ++i) {
        const Rect& text = surface.texts[i];
        if (text.left < 0 || text.top < 0 || text.right > width || text.bottom > height ||
            (!surface.lines.Empty() && Overlap(text, surface.lines))) {
            return false;
        }
        const Rect spaced{text.left - kTextGap, text.top, text.right + kTextGap, text.bottom};
        for (std::size_t j = i + 1; j < surface.texts.size(); ++j) {
            if (Overlap(spaced, surface.texts[j])) {
                return false;
            }
        }
    }
    return true;
}

// The texts only move apart as the size grows, so the display is legible at
// every size from some size on: a bisection between no room at all and
// kSearchLimit finds that size in eleven layouts. Each layout is a whole
// screen with its traces, and the page's first picture waits for them.
template <typename LegibleAt> int SmallestFrom(LegibleAt legibleAt) {
    int illegible = 0;
    int legible = kSearchLimit;
    while (legible - illegible > 1) {
        const int middle = illegible + (legible - illegible) / 2;
        if (legibleAt(middle)) {
            legible = middle;
        } else {
            illegible = middle;
        }
    }
    return legible;
}

} // namespace

// The width and the height are found one after the other: what needs width
// (the title beside the credit line, the two columns of instructions, the
// labels right of the left edge) does not depend on the height once that is
// ample, and what needs height (the instructions below the train, the labels
// apart) does not depend on the width once that is found.
ClientSize SmallestLegibleClient(const TextMeasure& measure) {
    ClientSize size;
    size.width = SmallestFrom([&](int width) { return Legible(measure, width, kSearchLimit); });
    size.height = SmallestFrom([&](int height) { return Legible(measure, size.width, height); });
    return size;
}

} // namespace qv
