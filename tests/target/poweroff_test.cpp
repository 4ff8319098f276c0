// The power-off routine with every system call replaced: the tests see each
// request and make steps fail; nothing reaches the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/PowerOff.h"

namespace {

// The value differs from the pseudo handle that the real GetCurrentProcess returns, so a match in
// the token request proves that the routine asked through the table it was given.
const HANDLE kProcess = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-7));
const HWND kActive = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x4242));

// What the fakes do and what they saw. Function pointers take no context,
// so the one scenario of a test lives here.
struct Scenario {
    // A default Scenario describes a run in which each step succeeds: an NT platform and no error
    // codes. Tests change just the fields of the step that should fail.
    DWORD platform = VER_PLATFORM_WIN32_NT;
    DWORD openError = 0;    // non-zero: OpenProcessToken fails with it
    DWORD lookupError = 0;  // LookupPrivilegeValueW
    DWORD adjustError = 0;  // AdjustTokenPrivileges
    DWORD exitError = 0;    // ExitWindowsEx

    // The order of the entries matters: the tests compare the whole sequence, so an added, missing
    // or swapped call fails them.
    std::vector<std::string> calls;
    std::vector<std::wstring> boxes;
    DWORD versionSize = 0;
    DWORD access = 0;
    HANDLE process = nullptr;
    std::wstring privilege;
    bool lookupOnLocalSystem = false;
    TOKEN_PRIVILEGES adjusted{};
    // This field and the next three start at the opposite of what the privilege test expects, so
    // an adjust call that was never made cannot pass for a right one.
    BOOL disableAll = TRUE;
    DWORD bufferLength = 99;
    bool previousState = true;
    bool returnLength = false;
    UINT exitFlags = 0;
    DWORD exitReason = 0;
};
Scenario* now = nullptr;

// Failing fakes return through here, so the code is in the thread's last error when the routine
// sees FALSE, as with the real calls.
BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

BOOL WINAPI FakeGetVersionEx(LPOSVERSIONINFOW info) {
    now->calls.push_back("version");
    // The size is an input that the caller must fill in before the call, so it is recorded here
    // and checked later.
    now->versionSize = info->dwOSVersionInfoSize;
    info->dwPlatformId = now->platform;
    return TRUE;
}
HANDLE WINAPI FakeGetCurrentProcess() { return kProcess; }
BOOL WINAPI FakeOpenProcessToken(HANDLE process, DWORD access, PHANDLE token) {
    now->calls.push_back("open");
    now->process = process;
    now->access = access;
    // A failing open leaves the token unwritten and creates no event, so there is no handle for
    // the routine to close.
    if (now->openError) return Fail(now->openError);
    *token = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // any handle the routine may close
    return TRUE;
}
BOOL WINAPI FakeLookup(LPCWSTR system, LPCWSTR name, PLUID) {
    now->calls.push_back("lookup");
    now->lookupOnLocalSystem = system == nullptr;
    now->privilege = name;
    // The LUID parameter is left unnamed and unwritten, so no test may depend on which LUID
    // reaches the adjust call.
    return now->lookupError ? Fail(now->lookupError) : TRUE;
}
BOOL WINAPI FakeAdjust(HANDLE, BOOL disableAll, PTOKEN_PRIVILEGES state, DWORD length, PTOKEN_PRIVILEGES previous,
                       PDWORD returned) {
    now->calls.push_back("adjust");
    now->disableAll = disableAll;
    // The structure is copied because the pointer is the caller's and may be dead by the time the
    // test checks it.
    now->adjusted = *state;
    now->bufferLength = length;
    now->previousState = previous != nullptr;
    now->returnLength = returned != nullptr;
    return now->adjustError ? Fail(now->adjustError) : TRUE;
}
BOOL WINAPI FakeExitWindowsEx(UINT flags, DWORD reason) {
    now->calls.push_back("exit");
    now->exitFlags = flags;
    now->exitReason = reason;
    return now->exitError ? Fail(now->exitError) : TRUE;
}
HWND WINAPI FakeGetActiveWindow() { return kActive; }
int WINAPI FakeMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style) {
    // The owner, caption and style are checked here for each box, so the tests compare only the
    // texts and where "box" falls among the calls.
    now->calls.push_back("box");
    EXPECT_EQ(owner, kActive);
    EXPECT_STREQ(caption, L"Information");
    EXPECT_EQ(style, static_cast<UINT>(MB_ICONERROR | MB_OK));
    now->boxes.push_back(text);
    return IDOK;
}

class PowerOffTest : public ::testing::Test {
protected:
    // The fixture object is new for each test, so each starts from a default Scenario. Clearing
    // the pointer afterwards leaves no dangling address behind.
    void SetUp() override { now = &scenario; }
    void TearDown() override { now = nullptr; }
    Scenario scenario;
    // The initializers are positional and must follow the member order of PowerOffCalls.
    const PowerOffCalls fakes{&FakeGetVersionEx, &FakeGetCurrentProcess, &FakeOpenProcessToken, &FakeLookup,
                              &FakeAdjust,       &FakeExitWindowsEx,     &FakeGetActiveWindow,  &FakeMessageBox};
};

TEST(PowerOffCallsTable, TheProgramUsesTheSystemsOwnCalls) {
    // Only addresses are compared and nothing is called through this table, because ExitWindowsEx
    // in it is the real one.
    const PowerOffCalls system = SystemPowerOffCalls();
    EXPECT_EQ(system.ExitWindowsEx, &::ExitWindowsEx);
    EXPECT_EQ(system.OpenProcessToken, &::OpenProcessToken);
    EXPECT_EQ(system.AdjustTokenPrivileges, &::AdjustTokenPrivileges);
    EXPECT_EQ(system.MessageBox, &::MessageBoxW);
}

TEST_F(PowerOffTest, EnablesTheShutdownPrivilegeThenRequestsAPowerOffWithoutForce) {
    EXPECT_TRUE(PowerOff(fakes));
    EXPECT_EQ(scenario.calls, (std::vector<std::string>{"version", "open", "lookup", "adjust", "exit"}));
    // 276 bytes is the size of OSVERSIONINFOW: five DWORDs, 20 bytes, and a text of 128 UTF-16
    // units, 256 bytes.
    EXPECT_EQ(scenario.versionSize, 276u);
    EXPECT_EQ(scenario.process, kProcess);
    EXPECT_EQ(scenario.access, 0x20u);
    EXPECT_TRUE(scenario.lookupOnLocalSystem);
    EXPECT_EQ(scenario.privilege, L"SeShutdownPrivilege");
    EXPECT_FALSE(scenario.disableAll);
    EXPECT_EQ(scenario.adjusted.PrivilegeCount, 1u);
    EXPECT_EQ(scenario.adjusted.Privileges[0].Attributes, 2u);
    // No previous state is asked for, hence a buffer length of 0, yet a pointer for the returned
    // length is still passed.
    EXPECT_EQ(scenario.bufferLength, 0u);
    EXPECT_FALSE(scenario.previousState);
    EXPECT_TRUE(scenario.returnLength);
    EXPECT_EQ(scenario.exitFlags, 8u) << "power off, and no force flag";
    EXPECT_EQ(scenario.exitReason, 1u);
    EXPECT_TRUE(scenario.boxes.empty());
}

TEST_F(PowerOffTest, EachFailingStepIsToldOnceAndThePowerOffIsStillRequested) {
    struct Case {
        const char* what;
        DWORD platform, openError, lookupError, adjustError, exitError;
        std::vector<std::string> calls;
        std::vector<std::wstring> boxes;
    };
    // The numbers of a row are the platform and then the errors of open, lookup, adjust and exit.
    // The position of "box" in the calls shows whether the error was told before or after the
    // power-off request.
    const Case cases[] = {
        {"not an NT platform: the code the thread holds", 1, 0, 0, 0, 0,
         {"version", "box", "exit"}, {L"Error 1234"}},
        {"token cannot be opened", 2, 5, 0, 0, 0, {"version", "open", "box", "exit"}, {L"Error 5"}},
        {"privilege unknown", 2, 0, 1313, 0, 0, {"version", "open", "lookup", "box", "exit"}, {L"Error 1313"}},
        {"privilege not held: the adjust call's result is ignored", 2, 0, 0, 1300, 1314,
         {"version", "open", "lookup", "adjust", "exit", "box"}, {L"Error 1314"}},
        {"a program refuses: unsigned decimal code", 2, 0, 0, 0, 0x80070005u,
         {"version", "open", "lookup", "adjust", "exit", "box"}, {L"Error 2147942405"}},
        {"at most two boxes", 2, 5, 0, 0, 1115, {"version", "open", "box", "exit", "box"},
         {L"Error 5", L"Error 1115"}},
    };
    for (const Case& c : cases) {
        // Assigning a new value keeps the address that the fakes reach through now, while the
        // calls and boxes of the previous row are dropped.
        scenario = Scenario{};
        scenario.platform = c.platform;
        scenario.openError = c.openError;
        scenario.lookupError = c.lookupError;
        scenario.adjustError = c.adjustError;
        scenario.exitError = c.exitError;
        // In the first row no fake fails, so this code is what the box reports, "Error 1234". In
        // the other rows the failing fake overwrites it.
        SetLastError(1234);
        // Only the exit request decides the result: with openError 5 and exitError 0 a box
        // appears, yet the routine returns true.
        EXPECT_EQ(PowerOff(fakes), c.exitError == 0) << c.what;
        EXPECT_EQ(scenario.calls, c.calls) << c.what;
        EXPECT_EQ(scenario.boxes, c.boxes) << c.what;
        EXPECT_EQ(scenario.exitFlags, 8u) << c.what;
        EXPECT_EQ(scenario.exitReason, 1u) << c.what;

        // A run nobody watches (/SHUTDOWN): the same requests, no box at all.
        const Scenario failing = scenario;
        // The scenario is set up again from the same row, after the first run was copied, so that
        // the two runs differ only in how errors are told.
        scenario = Scenario{};
        scenario.platform = c.platform;
        scenario.openError = c.openError;
        scenario.lookupError = c.lookupError;
        scenario.adjustError = c.adjustError;
        scenario.exitError = c.exitError;
        SetLastError(1234);
        EXPECT_EQ(PowerOff(fakes, PowerOffErrors::DebugLog), c.exitError == 0) << c.what;
        // The expected calls come from the first run with the boxes taken out: version, open, box,
        // exit, box becomes version, open, exit.
        std::vector<std::string> withoutBoxes;
        for (const std::string& call : failing.calls)
            if (call != "box") withoutBoxes.push_back(call);
        EXPECT_EQ(scenario.calls, withoutBoxes) << c.what;
        EXPECT_TRUE(scenario.boxes.empty()) << c.what;
        EXPECT_EQ(scenario.exitFlags, 8u) << c.what;
    }
}

}  // namespace
