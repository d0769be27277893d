// What reaches the screen: the Qt program on a real X server (Xvfb, the xcb
// platform, as a desktop runs it). After a key command the window shows only
// what the command changed, so after every command of a key story the pixels
// the X server holds for the window must equal the retained image exactly;
// any changed pixel left out of what was shown still has its old value there.
#include "platform/qt/QtDialog.h"
#include "tests/FreshRender.h"
#include "tests/NamedCases.h"
#include "tests/QtProgram.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace qv {
namespace {

using test::FindMainWindow;
using test::RunProgram;

// Lets Qt handle what is pending: a paint puts its pixels on the X server
// ahead of any later request on the same connection, a grab among them.
void Present() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QImage ScreenPixels(Window* window) {
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the two differ, the first pixel and how many.
std::string Difference(const QImage& screen, const QImage& image) {
    if (screen.size() != image.size()) {
        return "the screen holds " + std::to_string(screen.width()) + " x " + std::to_string(screen.height()) +
               ", the image is " + std::to_string(image.width()) + " x " + std::to_string(image.height());
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((screen.pixel(x, y) & 0xFFFFFFU) != (image.pixel(x, y) & 0xFFFFFFU)) {
                if (count++ == 0) {
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, the first at " + first;
}

// The screen comes to hold the image once Qt has shown what the command
// changed, however late that is; a changed pixel left out of what was shown
// keeps its old value there for good.
void ExpectScreenShowsImage(Window* window, const std::string& after) {
    std::string difference;
    test::WaitFor([&] {
        Present();
        difference = Difference(ScreenPixels(window), window->Image());
        return difference.empty();
    });
    EXPECT_EQ(difference, "") << "after " << after;
}

// Resizes the client area and waits until the X server has the window at
// that size and the repaint has been shown.
void ResizeTo(Window* window, QSize size) {
    window->resize(size);
    const bool done = test::WaitFor([&] {
        Present();
        return detectorState.clientWidth == size.width() && detectorState.clientHeight == size.height() &&
               ScreenPixels(window).size() == size;
    });
    ASSERT_TRUE(done) << "the window did not take " << size.width() << " x " << size.height();
}

struct Command {
    const char* name;
    int key; // 0: resize to the story's second size
};

// Toggles, arrows with every trace on, a period at its limit, a resize, the
// traces' labels put back after it, a reset, and the traces off again.
const std::vector<Command> kStory = {
    {"F1", Qt::Key_F1},     {"F2", Qt::Key_F2},       {"F3", Qt::Key_F3},     {"Up", Qt::Key_Up},
    {"Up", Qt::Key_Up},     {"Right", Qt::Key_Right}, {"Down", Qt::Key_Down}, {"Left", Qt::Key_Left},
    {"Left", Qt::Key_Left}, {"F1", Qt::Key_F1},       {"Up", Qt::Key_Up},     {"F1", Qt::Key_F1},
    {"resize", 0},          {"Up", Qt::Key_Up},       {"F2", Qt::Key_F2},     {"Right", Qt::Key_Right},
    {"F5", Qt::Key_F5},     {"F3", Qt::Key_F3},       {"Down", Qt::Key_Down}, {"F3", Qt::Key_F3},
    {"F2", Qt::Key_F2},     {"Left", Qt::Key_Left},   {"F2", Qt::Key_F2},     {"F5", Qt::Key_F5},
};

struct Sizes {
    const char* name;
    QSize first;
    QSize second;
};

void PrintTo(const Sizes& sizes, std::ostream* out) { *out << sizes.name; }

class QtScreenTest : public ::testing::TestWithParam<Sizes> {};

TEST_P(QtScreenTest, AfterEveryCommandTheScreenHoldsTheImage) {
    const Sizes sizes = GetParam();
    RunProgram([&] {
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        ResizeTo(window, sizes.first);
        ExpectScreenShowsImage(window, "the first paint");
        for (const Command& command : kStory) {
            if (command.key == 0) {
                ResizeTo(window, sizes.second);
            } else {
                QKeyEvent press(QEvent::KeyPress, command.key, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &press);
            }
            ExpectScreenShowsImage(window, command.name);
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, QtScreenTest,
                         ::testing::Values(Sizes{"Default", {1000, 700}, {1283, 917}},
                                           Sizes{"FourK", {3840, 2160}, {2999, 1601}}),
                         test::CaseName());

// What the dialog asks of a window manager, as the X server holds it: a
// modal frame with a caption, a window menu and a close box, no minimise or
// maximise, and a size that cannot change. (Openbox draws its minimise and
// maximise buttons whatever a window asks; other window managers follow it.)
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, const char* name) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    std::vector<std::uint32_t> values;
    if (atom == nullptr) {
        return values;
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 32), nullptr);
    std::free(atom);
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

void ExpectHintsOfTheDialog(Dialog* dialog, Window* owner) {
    enum : std::uint32_t { // the window manager's bits
        kFunctions = 1,
        kDecorations = 2,
        kFunctionAll = 1,
        kFunctionMinimise = 8,
        kFunctionMaximise = 16,
        kFunctionClose = 32,
        kDecorAll = 1,
        kDecorTitle = 8,
        kDecorMenu = 16,
        kDecorMinimise = 32,
        kDecorMaximise = 64,
    };
    Present();
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    const auto id = static_cast<xcb_window_t>(dialog->winId());
    const std::vector<std::uint32_t> motif = Property(x11->connection(), id, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3U);
    EXPECT_EQ(motif[0] & (kFunctions | kDecorations), kFunctions | kDecorations);
    EXPECT_EQ(motif[1] & (kFunctionAll | kFunctionMinimise | kFunctionMaximise), 0U);
    EXPECT_NE(motif[1] & kFunctionClose, 0U);
    EXPECT_EQ(motif[2] & (kDecorAll | kDecorMinimise | kDecorMaximise), 0U);
    EXPECT_EQ(motif[2] & (kDecorTitle | kDecorMenu), kDecorTitle | kDecorMenu);
    const std::vector<std::uint32_t> size = Property(x11->connection(), id, "WM_NORMAL_HINTS");
    ASSERT_GE(size.size(), 9U);
    EXPECT_EQ(size[5], size[7]) << "the least and the greatest width";
    EXPECT_EQ(size[6], size[8]) << "the least and the greatest height";
    const std::vector<std::uint32_t> transientFor = Property(x11->connection(), id, "WM_TRANSIENT_FOR");
    ASSERT_EQ(transientFor.size(), 1U);
    EXPECT_EQ(transientFor[0], static_cast<std::uint32_t>(owner->winId()));
}

TEST(QtScreenDialogTest, AsksForACaptionAndACloseBoxOnly) {
    RunProgram([] {
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        Present();
        bool seen = false;
        // The dialog's loop runs this until the dialog is shown, or gives up
        // after the patience; either way the dialog is closed.
        QTimer watch;
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = test::OpenBox<Dialog>();
            const bool shown = dialog != nullptr && dialog->isVisible();
            if (!shown && waited.elapsed() <= test::kPatienceMs) {
                return;
            }
            watch.stop();
            if (dialog == nullptr) {
                return;
            }
            if (shown) {
                seen = true;
                ExpectHintsOfTheDialog(dialog, window);
            }
            EndDialog(dialog, 0);
        });
        watch.start(1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        EXPECT_TRUE(seen) << "F4 showed the dialog";
    });
}

// A request to the X server and its reply: the server sends this program
// every event it made before the request ahead of the reply, so once the
// reply is in, Qt has those events to deliver.
void XRoundTrip() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    std::free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
}

// Keys typed at once, as a user types ahead of the program: xdotool puts them
// in the X server's queue with no delay between them, before the program
// has handled the first. Once it returns the server has them all; the round
// trip makes sure they are on their way here before a story looks for what
// they did, so a story whose keys leave the flags as they were cannot end
// before its keys arrive.
void TypeAtOnce(const QStringList& keys) {
    ASSERT_EQ(QProcess::execute("xdotool", QStringList{"key", "--delay", "0"} + keys), 0) << "install xdotool";
    XRoundTrip();
}

// The window's frame, as the window manager tells it: left, right, top, bottom.
std::vector<std::uint32_t> FrameExtents(Window* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return Property(x11->connection(), static_cast<xcb_window_t>(window->winId()), "_NET_FRAME_EXTENTS");
}

// The client area's size as the X server holds it.
QSize ClientOnTheServer(Window* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
        x11->connection(), xcb_get_geometry(x11->connection(), static_cast<xcb_window_t>(window->winId())), nullptr);
    if (geometry == nullptr) {
        return {};
    }
    const QSize size(geometry->width, geometry->height);
    std::free(geometry);
    return size;
}

// Whether a window manager runs on this display.
bool WindowManagerRuns() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x11->connection())).data->root;
    return !Property(x11->connection(), root, "_NET_SUPPORTING_WM_CHECK").empty();
}

// The window as the window system leaves it after showing it: the program
// has been told the size the server holds, and under a window manager that
// is the size fitted to its frame, 1000 x 700 in all.
bool Placed(Window* window) {
    const QSize client = ClientOnTheServer(window);
    if (detectorState.clientWidth != client.width() || detectorState.clientHeight != client.height()) {
        return false;
    }
    if (!WindowManagerRuns()) {
        return true;
    }
    const std::vector<std::uint32_t> frame = FrameExtents(window);
    return frame.size() == 4 &&
           client + QSize(static_cast<int>(frame[0] + frame[1]), static_cast<int>(frame[2] + frame[3])) ==
               QSize(1000, 700);
}

bool Repainted(const Window* window) { return window->invalid.Empty(); }

// Makes the window the one keys go to, with the default screen and no trace.
// A repaint starts the default pulse again, so the reset and the story's
// keys wait for the one that follows the window's fitting to its frame.
void ReadyForTyping(Window* window) {
    window->activateWindow();
    ASSERT_TRUE(test::WaitFor([&] {
        Present();
        return Placed(window) && window->isActiveWindow() && Repainted(window);
    })) << "the window was not placed or did not get the focus";
    QKeyEvent reset(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &reset);
    ASSERT_TRUE(test::WaitFor([&] {
        Present();
        return Repainted(window);
    })) << "F5's repaint";
}

struct TypedStory {
    const char* name;
    QStringList keys;
    QStringList whileShowing; // typed once the dialog is shown, before it is active
    int peakOn, quasiPeakOn;
};

// Types the story's second keys as soon as the dialog is on the screen and
// before it has the focus, while the window system still aims keys at the
// window; says whether that moment was caught.
class TypistAtTheOpeningDialog {
public:
    explicit TypistAtTheOpeningDialog(const QStringList& keys) : keys_(keys) {
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            auto* dialog = test::OpenBox<Dialog>();
            if (dialog == nullptr) {
                return;
            }
            watch_.stop();
            caughtBeforeActive_ = !dialog->isActiveWindow();
            TypeAtOnce(keys_);
        });
        if (!keys_.empty()) {
            watch_.start(1);
        }
    }
    bool CaughtBeforeActive() const { return caughtBeforeActive_; }

private:
    QStringList keys_;
    QTimer watch_;
    bool caughtBeforeActive_ = false;
};

// Keys typed while the supporting text is opening go to it once it is open,
// as they do on the platform the display was written for: Return closes it
// and the keys after it go back to the window. Every story ends with Up, so
// a pulse one pixel wider says the program has had all of the story's keys:
// a story's end state may be its start state, and keys still on their way
// would land in the next story. A dialog left open is closed after a minute,
// so a failure cannot hang the run.
void TypeAheadIntoTheDialog() {
    const TypedStory stories[] = {
        {"F4 Return", {"F4", "Return"}, {}, 0, 0},
        {"F1 F4 Return F1", {"F1", "F4", "Return", "F1"}, {}, 0, 0},
        {"F4 Escape Return F2", {"F4", "Escape", "Return", "F2"}, {}, 0, 1},
        {"F4, then Return while it shows", {"F4"}, {"Return"}, 0, 0},
        {"F1 F4, then Return F1 while it shows", {"F1", "F4"}, {"Return", "F1"}, 0, 0},
    };
    RunProgram([&] {
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        for (const TypedStory& story : stories) {
            ReadyForTyping(window);
            const double widthBefore = detectorState.pulseWidth;
            bool leftOpen = false;
            QTimer giveUp;
            giveUp.setSingleShot(true);
            QObject::connect(&giveUp, &QTimer::timeout, [&] {
                if (auto* dialog = test::OpenBox<Dialog>()) {
                    leftOpen = true;
                    EndDialog(dialog, 0);
                }
            });
            giveUp.start(test::kPatienceMs);
            const QStringList last{"Up"};
            const TypistAtTheOpeningDialog typist(story.whileShowing.empty() ? QStringList{}
                                                                             : story.whileShowing + last);
            TypeAtOnce(story.whileShowing.empty() ? story.keys + last : story.keys);
            const bool settled = test::WaitFor(
                [&] {
                    Present();
                    return test::OpenBox() == nullptr &&
                           detectorState.pulseWidth == widthBefore + 1 && detectorState.peakOn == story.peakOn &&
                           detectorState.quasiPeakOn == story.quasiPeakOn;
                },
                2 * test::kPatienceMs); // beyond the dialog's own time-out, so that one is what reports

            giveUp.stop();
            if (!story.whileShowing.empty()) {
                std::printf("%s: typed %s the dialog was active\n", story.name,
                            typist.CaughtBeforeActive() ? "before" : "after");
            }
            EXPECT_FALSE(leftOpen) << story.name << ": the dialog was left open";
            EXPECT_TRUE(settled) << story.name;
            EXPECT_EQ(detectorState.pulseWidth, widthBefore + 1) << story.name << ": the Up typed last";
            EXPECT_EQ(detectorState.peakOn, story.peakOn) << story.name;
            EXPECT_EQ(detectorState.quasiPeakOn, story.quasiPeakOn) << story.name;
            EXPECT_EQ(window->Image(), test::FreshRender(window->width(), window->height()))
                << story.name << ": the picture is what the flags say";
            ExpectScreenShowsImage(window, story.name);
        }
    });
}

TEST(QtScreenTypeAheadTest, KeysTypedWhileTheDialogOpensGoToIt) { TypeAheadIntoTheDialog(); }

// The same program under a window manager (openbox, started by the test's
// command), which frames the window and decides where the focus goes.
class QtWindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        xcb_connection_t* connection = x11->connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        ASSERT_TRUE(test::WaitFor([&] { return !Property(connection, root, "_NET_SUPPORTING_WM_CHECK").empty(); }))
            << "no window manager is running";
    }
};

// The window manager tells the frame's size only once it has framed the
// shown window; the client area is fitted then, so that frame and client
// together are the 1000 x 700 the window asks for.
TEST_F(QtWindowManagerTest, OuterSizeIsTheOneAskedForOnceFramed) {
    RunProgram([] {
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        QSize outer;
        std::vector<std::uint32_t> frame;
        QSize client;
        test::WaitFor([&] {
            Present();
            frame = FrameExtents(window);
            client = ClientOnTheServer(window);
            outer = frame.size() == 4
                        ? client + QSize(static_cast<int>(frame[0] + frame[1]), static_cast<int>(frame[2] + frame[3]))
                        : QSize();
            // The server has the fitted size before the program has been told.
            return outer == QSize(1000, 700) && detectorState.clientWidth == client.width() &&
                   detectorState.clientHeight == client.height() && detectorState.pulsePeriod == client.width() * 0.05;
        });
        ASSERT_EQ(frame.size(), 4U) << "the window manager framed the window";
        EXPECT_GT(frame[2], 0U) << "a caption bar";
        const std::string sizes = "client " + std::to_string(client.width()) + " x " + std::to_string(client.height()) +
                                  ", frame " + std::to_string(frame[0]) + ", " + std::to_string(frame[1]) + ", " +
                                  std::to_string(frame[2]) + ", " + std::to_string(frame[3]);
        EXPECT_EQ(outer.width(), 1000) << sizes;
        EXPECT_EQ(outer.height(), 700) << sizes;
        EXPECT_EQ(detectorState.clientWidth, client.width()) << "the size notification";
        EXPECT_EQ(detectorState.clientHeight, client.height());
        EXPECT_EQ(detectorState.pulsePeriod, client.width() * 0.05) << "repainted at the fitted width";
    });
}

TEST_F(QtWindowManagerTest, KeysTypedWhileTheDialogOpensGoToIt) { TypeAheadIntoTheDialog(); }

} // namespace
} // namespace qv
