// Keys the X server aims at a window whose dialog is still opening, and at a
// dialog that has ended while its loop still runs. The toolkit drops them, as
// the window is blocked and the dialog hidden by then; they are held here,
// before the toolkit sees them, and sent again: to the dialog once it is
// active, or to the window once the dialog has ended (Window::HoldsKeysFor).
// On other window systems none of this runs.
#include "platform/qt/QtWindow.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>

#include <cstdint>
#include <cstring>
#include <xcb/xcb.h>

namespace qv {

namespace {

static_assert(sizeof(xcb_key_press_event_t) == sizeof(XKeyEventBytes));

constexpr std::uint8_t kSentByAClient = 0x80; // set in the type of an event sent with SendEvent

xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

class OpeningDialogKeys final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = generic->response_type & ~kSentByAClient;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) {
            return false;
        }
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        const bool sent = (generic->response_type & kSentByAClient) != 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<Window*>(widget);
            if (window == nullptr) {
                continue;
            }
            if (window->HoldsKeysFor(key->event)) {
                XKeyEventBytes bytes{};
                std::memcpy(bytes.data(), key, bytes.size());
                window->HoldKey(bytes);
                return true;
            }
            if (sent && window->FeedsKeysTo(key->event)) { // the next once the toolkit has handled this one
                QMetaObject::invokeMethod(window, &Window::FeedHeldKey, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

} // namespace

void HoldKeysForOpeningModals() {
    static bool installed = false;
    if (installed || XConnection() == nullptr) {
        return;
    }
    installed = true;
    static OpeningDialogKeys filter;
    QCoreApplication::instance()->installNativeEventFilter(&filter);
}

// With no event mask the server hands a sent event to the client that made
// the window: this program.
void SendXKey(const XKeyEventBytes& bytes, WId target) {
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr) {
        return;
    }
    xcb_key_press_event_t key{};
    std::memcpy(&key, bytes.data(), sizeof(key));
    key.event = static_cast<xcb_window_t>(target);
    xcb_send_event(connection, 0, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    xcb_flush(connection);
}

} // namespace qv
