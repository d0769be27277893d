// How long the display's drawing takes, at the default window size and at
// 4K. The names stay fixed so figures compare from release to release.
#include "app/DrawingKit.h"
#include "app/MainWindow.h"
#include "bench/BenchSurfaces.h"
#include "model/DetectorState.h"
#include "platform/pixelwindow/PixelFonts.h"
#include "traces/Painters.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace qv::bench {
namespace {

// Two-pixel pens in the window's five colours, in the order envelope, peak, quasi-peak, average,
// metered; ToPen is handed their addresses, and as namespace-scope objects they stay for the whole
// run.
const RasterPen kPens[] = {{2, kBlack}, {2, kRed}, {2, kBlue}, {2, kMagenta}, {2, kDarkGreen}};

// The window's state after a repaint with all three traces put on: the flags
// are in step with the screen, and every label was last drawn in colour.
struct Display {
    RasterCanvas canvas;

    // Overwrites the process-wide state, so each benchmark starts from the same pulse whatever an
    // earlier one left.
    Display(int width, int height) : canvas(width, height) {
        detectorState = DetectorState{};
        detectorState.clientWidth = width;
        detectorState.clientHeight = height;
        // The pulse defaults come from the width just set, as in a repaint.
        ResetPulseParameters();
        RasterSurface surface(canvas, pixel::Glyphs());
        DrawStaticScreen(surface);
        // Flags go on only after the static screen, then the traces are drawn once, so the canvas
        // and the flags agree as after F1, F2 and F3.
        detectorState.peakOn = detectorState.quasiPeakOn = detectorState.averageOn = 1;
        DrawActiveDetectors(surface);
    }
};

void MakeKit() {
    drawingKit.envelopePen = ToPen(&kPens[0]);
    drawingKit.peakPen = ToPen(&kPens[1]);
    drawingKit.quasiPeakPen = ToPen(&kPens[2]);
    drawingKit.averagePen = ToPen(&kPens[3]);
    drawingKit.meteredPen = ToPen(&kPens[4]);
    // Same heights and weight as the window's fonts, made by the pixel font library rather than
    // the platform.
    drawingKit.titleFont = pixel::NewFont({50, 700, "Arial"});
    drawingKit.labelFont = pixel::NewFont({30, 700, "Arial"});
}

// The arrow-key cycle: everything off, the rule, everything on. Up and Down
// alternate so the picture stays the same from one iteration to the next.
void Cycle(DrawingSurface& surface, bool up) {
    const int width = detectorState.clientWidth;
    const int height = detectorState.clientHeight;
    DrawEnvelope(surface, width, height, drawingKit.envelopePen);
    DrawActiveDetectors(surface);
    // Up then Down returns the pulse to where it started, so consecutive iterations draw the same
    // picture.
    up ? WidenPulse() : NarrowPulse();
    DrawEnvelope(surface, width, height, drawingKit.envelopePen);
    DrawActiveDetectors(surface);
    // Back to copy mode, as the key command leaves the surface before releasing it.
    surface.SetROP2(RasterOp::CopyPen);
}

void ArrowCycle(benchmark::State& state, int width, int height) {
    Display display(width, height);
    bool up = true;
    for (auto _ : state) {
        // A new surface each iteration, like one acquired per key press; the canvas and the
        // process-wide state carry over between iterations.
        RasterSurface surface(display.canvas, pixel::Glyphs());
        Cycle(surface, up);
        up = !up;
        benchmark::DoNotOptimize(display.canvas.Pixels());
    }
}

void ArrowCycleLines(benchmark::State& state, int width, int height) {
    Display display(width, height);
    bool up = true;
    for (auto _ : state) {
        RasterSurface surface(display.canvas, pixel::Glyphs());
        // The same cycle drawn through the LinesOnly wrapper, for comparison with ArrowCycle at
        // the same size.
        LinesOnly lines(surface);
        Cycle(lines, up);
        up = !up;
        benchmark::DoNotOptimize(display.canvas.Pixels());
    }
}

void ArrowCycleQPainter(benchmark::State& state, int width, int height) {
    Display display(width, height);
    // The image wraps the canvas's own pixels at 4 bytes per pixel per row, so QPainter draws on
    // the picture the Display set up.
    QImage image(reinterpret_cast<uchar*>(display.canvas.Pixels()), width, height, static_cast<qsizetype>(width) * 4,
                 QImage::Format_RGB32);
    bool up = true;
    // Process CPU time from before the loop; the counter below divides it by the iteration count.
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        QPainterSurface surface(image);
        Cycle(surface, up);
        up = !up;
        benchmark::DoNotOptimize(image.bits());
    }
    // QPainter hands part of its work to worker threads, which the CPU column,
    // the benchmark thread's own, leaves out: the process's CPU time counts it.
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["process_cpu_s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
}

// The pixels one lines-only cycle changes, stroke by stroke: each stroke is
// replayed alone on white, where every pixel it covers changes.
std::vector<std::size_t> TouchedPixels(int width, int height) {
    // The all-traces state of the timed benchmarks, so the recorded strokes are the ones their
    // cycle draws.
    Display display(width, height);
    StrokeRecorder recorder;
    Cycle(recorder, true);
    // Undoes the recorded Up on the process-wide state.
    NarrowPulse();
    RasterCanvas blank(width, height);
    std::vector<std::size_t> touched;
    for (const Stroke& stroke : recorder.strokes) {
        {
            RasterSurface surface(blank, pixel::Glyphs());
            surface.SelectObject(stroke.pen);
            surface.SetROP2(stroke.op);
            surface.MoveToEx(stroke.points[0].x, stroke.points[0].y);
            for (std::size_t i = 1; i < stroke.points.size(); ++i) {
                surface.LineTo(stroke.points[i].x, stroke.points[i].y);
            }
        }
        // Every changed pixel is listed and set back to white, so the next stroke starts blank; a
        // pixel that two strokes cover is listed once for each.
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i) {
            if (blank.Pixels()[i] != ToPixel(kWhite)) {
                touched.push_back(i);
                blank.Pixels()[i] = ToPixel(kWhite);
            }
        }
    }
    return touched;
}

// A floor for the arrow cycle: only the memory writes of flipping the pixels a cycle touches, with
// no line drawing.
void TouchFloor(benchmark::State& state, int width, int height) {
    const std::vector<std::size_t> touched = TouchedPixels(width, height);
    Display display(width, height);
    std::uint32_t* pixels = display.canvas.Pixels();
    for (auto _ : state) {
        for (const std::size_t index : touched) {
            // Xor with a constant flips each listed pixel; two iterations restore the canvas,
            // duplicates included.
            pixels[index] ^= 0x00FF00FFU;
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["pixels"] = static_cast<double>(touched.size());
}

// The cost of filling the whole canvas with white on its own.
void FullClear(benchmark::State& state, int width, int height) {
    RasterCanvas canvas(width, height);
    for (auto _ : state) {
        canvas.Fill(canvas.Bounds(), kWhite);
        benchmark::DoNotOptimize(canvas.Pixels());
    }
}

// A repaint without the window: white fill, as the window class's background gives, the pulse
// reset and the static screen; traces are not redrawn, as in PaintScreen.
void PaintScreenBench(benchmark::State& state, int width, int height) {
    Display display(width, height);
    for (auto _ : state) {
        display.canvas.Fill(display.canvas.Bounds(), kWhite);
        RasterSurface surface(display.canvas, pixel::Glyphs());
        ResetPulseParameters();
        DrawStaticScreen(surface);
        benchmark::DoNotOptimize(display.canvas.Pixels());
    }
}

void ToggleF2(benchmark::State& state, int width, int height) {
    Display display(width, height);
    for (auto _ : state) {
        RasterSurface surface(display.canvas, pixel::Glyphs());
        // Not-xor first, as F2 sets, so each iteration takes the trace off or puts it back; the
        // flag is never flipped.
        surface.SetROP2(RasterOp::NotXorPen);
        DrawQuasiPeakTrace(surface, width, height, drawingKit.quasiPeakPen, drawingKit.meteredPen, drawingKit.labelFont,
                           detectorState.lineHeight);
        benchmark::DoNotOptimize(display.canvas.Pixels());
    }
}

void RegisterAll() {
    using Bench = void (*)(benchmark::State&, int, int);
    const std::pair<const char*, Bench> benches[] = {
        {"BM_ArrowCycle", ArrowCycle},
        {"BM_ArrowCycleLines", ArrowCycleLines},
        {"BM_ArrowCycleQPainter", ArrowCycleQPainter},
        {"BM_TouchFloor", TouchFloor},
        {"BM_FullClear", FullClear},
        {"BM_PaintScreen", PaintScreenBench},
        {"BM_ToggleF2", ToggleF2},
    };
    // The default window size and 4K UHD; every benchmark is registered at both.
    const int sizes[][2] = {{1000, 700}, {3840, 2160}};
    for (const auto& [name, bench] : benches) {
        for (const auto& size : sizes) {
            // For example BM_ArrowCycle/1000x700.
            const std::string label = std::string(name) + "/" + std::to_string(size[0]) + "x" + std::to_string(size[1]);
            benchmark::RegisterBenchmark(label.c_str(), bench, size[0], size[1])->Unit(benchmark::kMicrosecond);
        }
    }
}

} // namespace
} // namespace qv::bench

int main(int argc, char** argv) {
    // Qt's offscreen platform unless the environment already names one, so the QPainter benchmark
    // runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    // The kit is filled before any benchmark runs, and every Display draws with it.
    qv::bench::MakeKit();
    qv::bench::RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
