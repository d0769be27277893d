// The conformance suite (tests/ConformanceCases.h) over the Qt program on the
// offscreen platform: keys and clicks go through Qt's event delivery, the
// boxes are the program's own QMessageBox and dialog.
#include "platform/pixelwindow/PixelWindowTesting.h"
#include "platform/qt/QtDialog.h"
#include "resources/resource.h"
#include "tests/ConformanceCases.h"
#include "tests/FreshRender.h"
#include "tests/QtProgram.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv {
namespace {

using namespace test::conformance;
using test::FindMainWindow;
using test::Settle;
using test::WaitFor;

// Maps the virtual keys the conformance cases type to Qt keys. A key not listed here fails the
// test and yields Qt::Key_unknown, so a case that types any other key needs its own entry first.
Qt::Key QtKeyOf(unsigned virtualKey) {
    switch (virtualKey) {
    case Vk::Up:
        return Qt::Key_Up;
    case Vk::Down:
        return Qt::Key_Down;
    case Vk::Left:
        return Qt::Key_Left;
    case Vk::Right:
        return Qt::Key_Right;
    case Vk::F1:
        return Qt::Key_F1;
    case Vk::F2:
        return Qt::Key_F2;
    case Vk::F3:
        return Qt::Key_F3;
    case Vk::F5:
        return Qt::Key_F5;
    default:
        ADD_FAILURE() << "no Qt key for virtual key " << virtualKey;
        return Qt::Key_unknown;
    }
}

// Counts the pixels whose colour differs, comparing only the low 24 bits so that alpha is ignored.
// Images of different sizes count as wholly different, and the larger pixel count is returned: 640
// x 480 against 800 x 600 gives 480000.
std::size_t CountDiffering(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return static_cast<std::size_t>(std::max(a.width() * a.height(), b.width() * b.height()));
    }
    std::size_t count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += (a.pixel(x, y) & 0xFFFFFFU) != (b.pixel(x, y) & 0xFFFFFFU) ? 1 : 0;
        }
    }
    return count;
}

// Removes every '&' so that mnemonic markers stay out of comparisons; "&Retry" becomes "Retry".
std::string Plain(const QString& label) { return QString(label).remove('&').toStdString(); }

// Calls `act` with the box of this kind that is up, once for each box,
// every time Qt has delivered its events, until it is stopped or has waited
// past the patience.
template <typename Box> class BoxWatch {
public:
    // A 1 ms timer looks for an open box of this kind on each tick. The qvSeen property marks a
    // box once `act_` has had it, so a box that stays up over many ticks is acted on only once.
    // `idle_` runs on every tick, with or without a box, and is told whether more than the
    // patience has passed since construction.
    explicit BoxWatch(std::function<void(Box*)> act) : act_(std::move(act)) {
        waited_.start();
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            Box* box = test::OpenBox<Box>();
            if (box != nullptr && !box->property("qvSeen").toBool()) {
                box->setProperty("qvSeen", true);
                act_(box);
            }
            idle_(waited_.elapsed() > test::kPatienceMs);
        });
        watch_.start(1);
    }
    // Called on every look with whether the patience is spent.
    void OnEveryLook(std::function<void(bool)> idle) { idle_ = std::move(idle); }

private:
    std::function<void(Box*)> act_;
    // Does nothing by default, so a watch with no OnEveryLook still ticks.
    std::function<void(bool)> idle_ = [](bool) {};
    QTimer watch_;
    QElapsedTimer waited_;
};

// The text field of the supporting text, read through Qt's own widgets.
class QtShownText final : public ShownText {
public:
    explicit QtShownText(QPlainTextEdit* field) : field_(field) {}
    // Splits the field's plain text at each newline, so a text ending in a newline gives a final
    // empty line.
    std::vector<std::string> Lines() const override {
        std::vector<std::string> lines;
        for (const QString& line : field_->toPlainText().split('\n')) {
            lines.push_back(line.toStdString());
        }
        return lines;
    }
    std::string Family() const override { return QFontInfo(field_->font()).family().toStdString(); }
    double Width(const std::string& text) const override {
        return QFontMetricsF(field_->font()).horizontalAdvance(QString::fromStdString(text));
    }
    // Looks up the first block that contains the line. A line not found counts as wrapping, and so
    // does one that Qt lays out over more than one line.
    bool Wraps(const std::string& line) const override {
        const QTextBlock block = field_->document()->find(QString::fromStdString(line)).block();
        return !block.isValid() || block.layout()->lineCount() != 1;
    }

private:
    QPlainTextEdit* field_;
};

struct QtDriver {
    // The script runs only after the detector state reports exactly the requested client size and
    // the window has nothing left to repaint. The program must then exit with 0.
    static void RunAt(int width, int height, const std::function<void()>& script) {
        const int exitCode = test::RunProgram([&] {
            Window* window = FindMainWindow();
            ASSERT_NE(window, nullptr);
            Settle();
            window->resize(width, height);
            ASSERT_TRUE(WaitFor([&] {
                return detectorState.clientWidth == width && detectorState.clientHeight == height &&
                       window->invalid.Empty();
            })) << "the window did not take "
                << width << " x " << height;
            script();
        });
        EXPECT_EQ(exitCode, 0);
    }

    // The keys are queued in Qt's event queue at once, as a burst of key
    // events from the window system is. Qt delivers them one by one, and the
    // program takes each key, and the repaint it may have asked for, as it is
    // delivered.
    static void TypeAtOnce(const std::vector<unsigned>& virtualKeys) {
        Window* window = FindMainWindow();
        ASSERT_NE(window, nullptr);
        for (const unsigned key : virtualKeys) {
            const Qt::Key qtKey = QtKeyOf(key);
            // Each key is queued rather than sent, so all of them are in the event queue before
            // the first one is delivered.
            QMetaObject::invokeMethod(
                qApp, [window, qtKey] { QTest::keyClick(window->windowHandle(), qtKey); }, Qt::QueuedConnection);
        }
        // This marker is queued behind the keys, so when it runs every key ahead of it has been
        // delivered. The wait also requires an empty invalid region, so the repaints those keys
        // asked for have been done as well.
        bool typed = false;
        QMetaObject::invokeMethod(
            qApp, [&typed] { typed = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(WaitFor([&] { return typed && window->invalid.Empty(); }));
    }

    static Display Look() {
        Window* window = FindMainWindow();
        // The fresh render is made at the window's current size. A stale or partial paint
        // therefore shows up as a nonzero differing count.
        const QImage fresh = test::FreshRender(window->width(), window->height());
        return Display{Client{window->width(), window->height()},
                       TraceFlags{detectorState.peakOn, detectorState.quasiPeakOn, detectorState.averageOn},
                       detectorState.pulseWidth, detectorState.pulsePeriod, CountDiffering(window->Image(), fresh)};
    }

    // Resets the detector state and makes the next `failures` timer creations fail, then runs
    // WinMain while watching for message boxes. For each box it records the text, title, buttons,
    // default button and whether the main window was visible. The answers are given in order, and
    // Cancel is used once they run out.
    static TimerRun RefuseTimers(int failures, const std::vector<Answer>& answers) {
        detectorState = DetectorState{};
        pixel::FailNextTimerCreations(failures);
        // The exit code stays -1 until WinMain returns.
        TimerRun run{{}, false, -1};
        std::size_t next = 0;
        BoxWatch<QMessageBox> watch([&](QMessageBox* box) {
            BoxSeen seen{{Plain(box->text()), Plain(box->windowTitle()), {}, ""}, false};
            for (QAbstractButton* button : box->buttons()) {
                seen.looks.buttons.push_back(Plain(button->text()));
            }
            if (box->defaultButton() != nullptr) {
                seen.looks.defaultButton = Plain(box->defaultButton()->text());
            }
            const Window* window = FindMainWindow();
            seen.windowShown = window != nullptr && window->isVisible();
            run.boxes.push_back(seen);
            Give(box, next < answers.size() ? answers[next++] : Answer::Cancel);
        });
        // A visible window with no box up means the program got past its timers, so the run notes
        // this and closes the window. If the patience is spent with neither happening, the window
        // is closed anyway and the test fails.
        watch.OnEveryLook([&](bool patienceSpent) {
            Window* window = FindMainWindow();
            if (window != nullptr && window->isVisible() && test::OpenBox<QMessageBox>() == nullptr) {
                run.windowShown = true;
                window->close();
            } else if (patienceSpent && window != nullptr) {
                ADD_FAILURE() << "neither a box nor the window came";
                window->close();
            }
        });
        run.exitCode = WinMain(nullptr, Sw::ShowDefault);
        // The window a Cancel left hidden goes, as it would with the process.
        if (Window* hidden = FindMainWindow()) {
            hidden->close();
            Message quit;
            EXPECT_FALSE(GetMessageA(quit)) << "the window's destruction posted the quit message";
        }
        // Timer creation is set to succeed again, and by now every drawing object must have been
        // freed.
        pixel::FailNextTimerCreations(0);
        EXPECT_EQ(pixel::LiveDrawingObjects(), 0);
        return run;
    }

    // F4 opens the dialog. The watch hands its text field to `read` and clicks OK. If the click
    // leaves the dialog up, the test fails and the dialog is ended with 0 so that the program can
    // go on.
    static void ReadSupportText(const std::function<void(const ShownText&)>& read) {
        test::RunProgram([&] {
            Window* window = FindMainWindow();
            ASSERT_NE(window, nullptr);
            Settle();
            BoxWatch<Dialog> watch([&](Dialog* dialog) {
                auto* field = qobject_cast<QPlainTextEdit*>(dialog->Widget(IDC_SUPPORT_TEXT));
                if (field != nullptr) {
                    read(QtShownText(field));
                }
                QTest::mouseClick(qobject_cast<QPushButton*>(dialog->Widget(IDOK)), Qt::LeftButton);
                if (test::OpenBox<Dialog>() == dialog) {
                    ADD_FAILURE() << "OK left the dialog open";
                    EndDialog(dialog, 0);
                }
            });
            QTest::keyClick(window->windowHandle(), Qt::Key_F4);
        });
    }

private:
    // A click goes to the button; a key to the box, which hands it to its focus.
    static void Give(QMessageBox* box, Answer answer) {
        switch (answer) {
        case Answer::Retry:
            QTest::mouseClick(box->button(QMessageBox::Retry), Qt::LeftButton);
            break;
        case Answer::Cancel:
            QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
            break;
        case Answer::Enter:
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            break;
        case Answer::Escape:
            QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
            break;
        }
    }
};

} // namespace

namespace test {
// Instantiates the shared conformance suite with QtDriver as its driver, so every case runs
// through the static methods above.
INSTANTIATE_TYPED_TEST_SUITE_P(QtConformance, ConformanceTest, QtDriver);
} // namespace test

} // namespace qv
