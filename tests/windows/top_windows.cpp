// Lists the visible top-level windows of the Wine desktop, one a line as
// "<class> <title>", for the end-to-end script to find the program's by.
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    char className[256] = {}, title[256] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    std::printf("%s %s\n", className, title);
    return TRUE;
}

}  // namespace

int main() {
    EnumWindows(PrintWindow, 0);
    return 0;
}
