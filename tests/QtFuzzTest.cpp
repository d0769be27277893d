// Random sequences of events through the real window procedure on the Qt
// window: every virtual key with and without repeat, resizes from nothing to
// 4096 x 4096, repaints and resets. After every event the rules' invariants
// hold while the width is unchanged since the last repaint, and whenever the flags
// are in step with the screen, the image is exactly a fresh render. The
// sanitizer build runs the same sequences.
#include "platform/pixelwindow/PixelWindowTesting.h"
#include "tests/FreshRender.h"
#include "tests/QtProgram.h"
#include "tests/ScreenOracle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace qv {
namespace {

using test::AnyTraceOn;
using test::BrokenRule;
using test::FreshRender;
using test::LabelsClear;
using test::Settle;
using test::tracker;
using test::TrackingProc;

unsigned SeedFromEnvironment() {
    const char* seed = std::getenv("QUORVANE_FUZZ_SEED");
    return seed != nullptr ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20261211U;
}

TEST(QtFuzzTest, RandomEventsKeepTheScreenInStepWithTheState) {
    const unsigned seed = SeedFromEnvironment();
    std::mt19937 random(seed);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    detectorState = DetectorState{};
    tracker = test::Tracker{};
    WindowClass windowClass;
    windowClass.style = kClassRedrawOnResize;
    windowClass.procedure = TrackingProc;
    windowClass.className = "QuorvaneFuzz";
    RegisterClassExA(windowClass);
    Window* window = CreateWindowExA("QuorvaneFuzz", "Quorvane", 0, 0, 640, 480, nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, Sw::ShowDefault);
    window->resize(640, 480);
    Settle();
    UpdateWindow(window);

    bool inStep = true; // the flags say what is on the screen
    int compared = 0;
    const unsigned functionKeys[] = {Vk::F1, Vk::F2, Vk::F3, Vk::F5, Vk::Up, Vk::Down, Vk::Left, Vk::Right};
    for (int event = 0; event < 600 && !HasFailure(); ++event) {
        const int kind = below(100);
        std::string what;
        if (kind < 55) {
            const unsigned key = kind < 40 ? functionKeys[below(8)] : static_cast<unsigned>(below(256));
            if (key == Vk::F4) {
                continue; // a modal dialog; its own tests cover it
            }
            const int repeats = below(4) == 0 ? 1 + below(30) : 1;
            for (int i = 0; i < repeats; ++i) {
                window->Send(Msg::KeyDown, key, kKeyPressed | (i > 0 ? kKeyWasDown : 0));
            }
            what = "key " + std::to_string(key) + " x" + std::to_string(repeats);
            if (key == Vk::F5) {
                Settle();
                inStep = true;
            }
        } else if (kind < 85) {
            const int side = below(10) == 0 ? 4097 : 700;
            const int width = below(side);
            const int height = below(side);
            window->resize(width, height);
            what = "resize to " + std::to_string(width) + " x " + std::to_string(height);
            if (below(3) != 0) {
                Settle();
                inStep = inStep && !AnyTraceOn();
            } else {
                inStep = false; // keys may arrive before the repaint
            }
        } else {
            InvalidateRect(window, true);
            Settle();
            inStep = inStep && !AnyTraceOn();
            what = "repaint";
        }
        if (tracker.widthChangedSincePaint) {
            continue;
        }
        const char* broken = BrokenRule(detectorState);
        EXPECT_EQ(broken, nullptr) << broken << " after event " << event << ": " << what << " (seed " << seed << ")";
        if (inStep && LabelsClear()) {
            ++compared;
            ASSERT_EQ(window->Image(), FreshRender(window->Canvas().Width(), window->Canvas().Height()))
                << "after event " << event << ": " << what << " (seed " << seed << ")";
        }
    }
    EXPECT_GT(tracker.paints, 50);
    EXPECT_GT(compared, 20) << "the screen was compared too rarely to mean much";
    window->close();
    Message quit;
    EXPECT_FALSE(GetMessageA(quit));
    EXPECT_EQ(pixel::LiveDrawingObjects(), 0);
}

} // namespace
} // namespace qv
