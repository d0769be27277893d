// What every platform must show, whichever window system runs the program:
// keys typed behind a reset act on the clean screen, a refused timer offers
// the Retry/Cancel box, and the supporting text's table lines up in the
// dialog's font. The cases are data, in tests/conformance.json, which the
// page's test reads as it is and CMake turns into the table included below
// (tests/ConformanceData.cmake). One typed suite over a driver: the Qt tests
// instantiate it over the Qt program, the Windows tests over the Windows
// program under Wine; the page runs the same cases in
// tests/web/conformance.test.mjs. Each test counts the cases it ran, so a
// driver that stops early fails.
//
// A driver runs the platform's program, WinMain and its loop, as a user
// meets it:
//
//     struct Driver {
//         // Runs the program with a client area of this size; `script`
//         // runs once it has painted, and the window is closed after it.
//         static void RunAt(int width, int height, const std::function<void()>& script);
//         // Types the keys at once, as the window system delivers keys
//         // typed faster than the program takes them; returns once the
//         // program has handled them all and has nothing left to repaint.
//         static void TypeAtOnce(const std::vector<unsigned>& virtualKeys);
//         // The flags, the pulse, the client area, and how many of its
//         // pixels differ from a fresh render of the state now in force.
//         static Display Look();
//         // Runs the program with `failures` timer creations refused and
//         // answers its boxes in turn (a box past the answers is given
//         // Cancel); returns what was seen, once the program has ended.
//         static TimerRun RefuseTimers(int failures, const std::vector<Answer>& answers);
//         // Runs the program, opens the supporting text with F4, hands its
//         // text field to `read` while the dialog is up, then presses OK.
//         static void ReadSupportText(const std::function<void(const ShownText&)>& read);
//     };
#pragma once

#include "platform/WindowSystem.h"
#include "tests/SupportTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace qv::test {

namespace conformance {

struct Client {
    int width;
    int height;
};

struct TraceFlags {
    int peak;
    int quasiPeak;
    int average;
};

struct KeyStory {
    const char* name;
    std::vector<unsigned> keys;
    TraceFlags on;
    double pulseWidth;
    double pulsePeriod;
};

// How a box is answered: one of its buttons clicked, or a key.
enum class Answer { Retry, Cancel, Enter, Escape };

struct BoxLooks {
    std::string text;
    std::string caption;
    std::vector<std::string> buttons;
    std::string defaultButton;
};

struct TimerStory {
    const char* name;
    int failures;
    std::vector<Answer> answers;
    bool windowShown;
    int exitCode;
};

// A line of the table: a row's label (empty for the heading lines) and the
// cells of its columns.
struct TableLine {
    std::string label;
    std::vector<std::string> cells;
};

// How far apart, in pixels, the cells of each column may start in this font.
struct FontSpread {
    std::string font;
    std::array<double, 3> pixels;
};

} // namespace conformance

} // namespace qv::test

#include "tests/ConformanceData.h"

namespace qv::test {

namespace conformance {

struct Display {
    Client client;
    TraceFlags on;
    double pulseWidth;
    double pulsePeriod;
    std::size_t differingPixels; // from a fresh render of the state now in force
};

// A box as the user saw it, and whether the program's window was shown then.
struct BoxSeen {
    BoxLooks looks;
    bool windowShown;
};

struct TimerRun {
    std::vector<BoxSeen> boxes;
    bool windowShown; // once the last box was answered
    int exitCode;
};

// The dialog's text field while it is up.
class ShownText {
public:
    virtual ~ShownText() = default;
    // Its text, line by line as the line breaks split it.
    virtual std::vector<std::string> Lines() const = 0;
    // The family of the font its text is drawn in, as the platform resolved it.
    virtual std::string Family() const = 0;
    // How wide the text is in that font, in pixels.
    virtual double Width(const std::string& text) const = 0;
    // Whether the field shows this line of its text on more than one row.
    virtual bool Wraps(const std::string& line) const = 0;
};

inline const char* NameOf(Answer answer) {
    switch (answer) {
    case Answer::Retry:
        return "Retry";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Enter:
        return "Enter";
    case Answer::Escape:
        return "Escape";
    }
    return "?";
}

// The texts of the cells of a line, its label first.
inline std::vector<std::string> Texts(const std::string& line) {
    std::vector<std::string> texts;
    for (const Cell& cell : Cells(line)) {
        texts.push_back(cell.text);
    }
    return texts;
}

inline std::vector<std::string> Expected(const TableLine& line) {
    std::vector<std::string> texts;
    if (!line.label.empty()) {
        texts.push_back(line.label);
    }
    texts.insert(texts.end(), line.cells.begin(), line.cells.end());
    return texts;
}

inline std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace conformance

template <typename Driver> class ConformanceTest : public ::testing::Test {};

TYPED_TEST_SUITE_P(ConformanceTest);

// Each story starts on a clean screen at the default pulse, and its keys are
// typed at once, F5 among them. F5's repaint comes before the keys behind it,
// so those act on the clean screen: had it come once the queue was empty, it
// would wipe the traces they drew while their flags stayed on.
TYPED_TEST_P(ConformanceTest, KeysTypedBehindResetActOnTheCleanScreen) {
    using namespace conformance;
    std::size_t ran = 0;
    TypeParam::RunAt(kKeysClient.width, kKeysClient.height, [&] {
        for (const KeyStory& story : kKeyStories) {
            SCOPED_TRACE(story.name);
            TypeParam::TypeAtOnce({Vk::F5});
            ASSERT_EQ(TypeParam::Look().differingPixels, 0U) << "the story starts on a clean screen";
            TypeParam::TypeAtOnce(story.keys);
            const Display display = TypeParam::Look();
            EXPECT_EQ(display.client.width, kKeysClient.width);
            EXPECT_EQ(display.client.height, kKeysClient.height);
            EXPECT_EQ(display.on.peak, story.on.peak);
            EXPECT_EQ(display.on.quasiPeak, story.on.quasiPeak);
            EXPECT_EQ(display.on.average, story.on.average);
            EXPECT_EQ(display.pulseWidth, story.pulseWidth);
            EXPECT_EQ(display.pulsePeriod, story.pulsePeriod);
            EXPECT_EQ(display.differingPixels, 0U) << "pixels that differ from what the flags say";
            ++ran;
        }
    });
    EXPECT_EQ(ran, kKeyStoryCount) << "stories run, of those the data holds";
}

// The user is asked while the window is not yet shown, once for each refusal
// until an answer ends it: Retry or Enter try again, Cancel or Escape end the
// program, which returns 0 either way.
TYPED_TEST_P(ConformanceTest, RefusedTimerOffersRetryAndCancel) {
    using namespace conformance;
    std::size_t ran = 0;
    for (const TimerStory& story : kTimerStories) {
        SCOPED_TRACE(story.name);
        const TimerRun run = TypeParam::RefuseTimers(story.failures, story.answers);
        EXPECT_EQ(run.boxes.size(), story.answers.size()) << "boxes shown, one for each answer";
        for (const BoxSeen& box : run.boxes) {
            EXPECT_EQ(box.looks.text, kTimerBox.text);
            EXPECT_EQ(box.looks.caption, kTimerBox.caption);
            EXPECT_EQ(Sorted(box.looks.buttons), Sorted(kTimerBox.buttons))
                << "in whatever order the platform sets them";
            EXPECT_EQ(box.looks.defaultButton, kTimerBox.defaultButton);
            EXPECT_FALSE(box.windowShown) << "the window shows only once the timer is had";
        }
        EXPECT_EQ(run.windowShown, story.windowShown);
        EXPECT_EQ(run.exitCode, story.exitCode);
        ++ran;
    }
    EXPECT_EQ(ran, kTimerStoryCount) << "stories run, of those the data holds";
}

// The table's columns are set with runs of spaces in a proportional font, so
// they line up only as nearly as the font allows: the cells of a column start
// within the data's spread for the font the dialog resolved, and no line of
// the table wraps in the field.
TYPED_TEST_P(ConformanceTest, SupportTableLinesUpInTheDialogsFont) {
    using namespace conformance;
    std::size_t checked = 0;
    bool read = false;
    TypeParam::ReadSupportText([&](const ShownText& field) {
        read = true;
        const std::vector<std::string> lines = field.Lines();
        const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return Texts(line) == Expected(kTableLines[0]);
        });
        ASSERT_NE(first, lines.end()) << "no line of the text is the table's first";
        ASSERT_GE(lines.end() - first, static_cast<std::ptrdiff_t>(kTableLineCount));
        std::array<double, 3> lowest{1e9, 1e9, 1e9};
        std::array<double, 3> highest{-1e9, -1e9, -1e9};
        for (std::size_t i = 0; i < kTableLineCount; ++i) {
            const std::string& line = first[static_cast<std::ptrdiff_t>(i)];
            const TableLine& expected = kTableLines[i];
            EXPECT_EQ(Texts(line), Expected(expected)) << "line " << i << " of the table";
            EXPECT_FALSE(field.Wraps(line)) << "wrapped: " << line;
            const std::vector<Cell> cells = Cells(line);
            const std::size_t labels = expected.label.empty() ? 0 : 1;
            for (std::size_t column = 0; column < 3 && labels + column < cells.size(); ++column) {
                const double x = field.Width(line.substr(0, cells[labels + column].start));
                lowest[column] = std::min(lowest[column], x);
                highest[column] = std::max(highest[column], x);
            }
            ++checked;
        }
        const std::string family = field.Family();
        const auto most = std::find_if(std::begin(kMostSpread), std::end(kMostSpread),
                                       [&](const FontSpread& spread) { return spread.font == family; });
        ASSERT_NE(most, std::end(kMostSpread)) << "no spread is known for the dialog's font, " << family;
        for (std::size_t column = 0; column < 3; ++column) {
            EXPECT_LE(highest[column] - lowest[column], most->pixels[column])
                << "column " << column << " in " << family << ", from " << lowest[column] << " to " << highest[column];
        }
        std::printf("The table's columns in %s start within %.1f, %.1f and %.1f pixels\n", family.c_str(),
                    highest[0] - lowest[0], highest[1] - lowest[1], highest[2] - lowest[2]);
    });
    EXPECT_TRUE(read) << "F4 showed the supporting text";
    EXPECT_EQ(checked, kTableLineCount) << "lines of the table checked, of those the data holds";
}

REGISTER_TYPED_TEST_SUITE_P(ConformanceTest, KeysTypedBehindResetActOnTheCleanScreen, RefusedTimerOffersRetryAndCancel,
                            SupportTableLinesUpInTheDialogsFont);

} // namespace qv::test
