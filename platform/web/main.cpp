// The browser edition's entry: the display's own entry with the default show
// state, and then the page says the program has ended.
#include "app/MainWindow.h"
#include "platform/web/Page.h"

int main() {
    const int exitCode = qv::WinMain(nullptr, qv::Sw::ShowDefault);
    qv::page::ShowEnded(exitCode);
    return exitCode;
}
