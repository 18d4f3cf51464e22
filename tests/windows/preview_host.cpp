// A stand-in for the Screen Saver page's little monitor: a window with a
// black child of that picture's size, whose handle goes to "Scuffler.scr /p".
//
//   preview_host <Scuffler.scr> <seconds to show>
//
// Prints the child's place on the screen, shows the preview for the time
// given, prints the class of the window the preview put inside the child
// ("inside <class> <width> <height>"), prints "closing", destroys its window
// and reports whether the preview ended with it (exit status 0) or kept
// running (1).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kChildWidth = 152, kChildHeight = 112;
constexpr DWORD kEndGraceMs = 5000;

void Pump(DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: preview_host <Scuffler.scr> <seconds>\n");
        return 2;
    }
    WNDCLASSA monitor{};
    monitor.lpfnWndProc = DefWindowProcA;
    monitor.hInstance = GetModuleHandleA(nullptr);
    monitor.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    monitor.lpszClassName = "PreviewMonitor";
    RegisterClassA(&monitor);
    HWND host = CreateWindowExA(0, "STATIC", "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 320, 260,
                                nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "PreviewMonitor", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 60, 50, kChildWidth, kChildHeight, host,
                                 nullptr, nullptr, nullptr);
    if (host == nullptr || child == nullptr) return 2;
    Pump(500);

    std::string line = "\"" + std::string(argv[1]) + "\" /p " + std::to_string(uintptr_t(child));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION preview{};
    if (!CreateProcessA(argv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &preview)) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 2;
    }
    POINT corner = {0, 0};
    ClientToScreen(child, &corner);
    std::printf("child %ld %ld %d %d\n", corner.x, corner.y, kChildWidth, kChildHeight);
    std::fflush(stdout);

    Pump(DWORD(std::atof(argv[2]) * 1000));
    if (HWND inside = GetWindow(child, GW_CHILD)) {
        char className[128] = {};
        GetClassNameA(inside, className, sizeof className);
        RECT r;
        GetClientRect(inside, &r);
        std::printf("inside %s %ld %ld\n", className, r.right, r.bottom);
    }
    std::printf("closing\n");
    std::fflush(stdout);
    DestroyWindow(host);
    DWORD waited = WaitForSingleObject(preview.hProcess, kEndGraceMs);
    if (waited != WAIT_OBJECT_0) TerminateProcess(preview.hProcess, 1);
    CloseHandle(preview.hProcess);
    CloseHandle(preview.hThread);
    std::printf(waited == WAIT_OBJECT_0 ? "preview ended\n" : "preview kept running\n");
    return waited == WAIT_OBJECT_0 ? 0 : 1;
}
