// The cleaner engine reads the fixed drives when an analysis runs and again
// before the import, not once when it is made. Its runner gives the prefix a
// drive E: whose root is C:\vltests\drive-e: while that folder exists, E: is
// a fixed drive; once it is removed, E: has no root and is not fixed (the
// drive a USB disk leaves behind when it is unplugged). It also leaves out
// of a removal what the keep list kept only after the analysis.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "cleaning/locations/SystemLocations.h"
#include "support/TestSupport.h"
#include "cleaning/CleanerEngine.h"

using namespace testsupport;

namespace {

const std::wstring kFixture = L"SOFTWARE\\VesperlockDriveTests";
const std::wstring kDriveRoot = L"C:\\vltests\\drive-e";

class EngineDrives : public ::testing::Test {
protected:
    void SetUp() override {
        where_ = DiscoverLocations();
        DeleteTree(HKEY_CURRENT_USER, kFixture);
        PlugDriveIn();
        ASSERT_NE(DiscoverFixedDrives().find(L'E'), std::wstring::npos) << "the runner did not give the prefix an E: drive";
    }
    void TearDown() override {
        DeleteTree(HKEY_CURRENT_USER, kFixture);
        RemoveTree(kDriveRoot);
    }
    static void PlugDriveIn() { WriteFile(kDriveRoot + L"\\Portable\\tool.exe"); }
    static void Unplug() {
        RemoveTree(kDriveRoot);
        ASSERT_EQ(DiscoverFixedDrives().find(L'E'), std::wstring::npos);
    }
    static bool Lists(const CleanerEngine& engine, const std::wstring& name) {
        const base::StringList found = engine.Found().Registry.Found();  // built from the records: a copy
        return std::any_of(found.Items().begin(), found.Items().end(), [&](const std::wstring& line) {
            return line.find(L"\\VesperlockDriveTests\\" + name + L" = ") != std::wstring::npos;
        });
    }

    Locations where_;
};

}  // namespace

// A drive unplugged after the engine was made: its program's value is kept.
TEST_F(EngineDrives, ADriveGoneSinceTheStartKeepsItsValues) {
    SetString(HKEY_CURRENT_USER, kFixture, L"Portable", L"E:\\Portable\\tool.exe");
    SetString(HKEY_CURRENT_USER, kFixture, L"Control", L"C:\\Gone\\gone.exe");
    CleanerEngine engine(where_, AppMessagePump());
    Unplug();

    engine.Pass().Begin();
    engine.ScanRegistry();
    engine.Pass().Stop();
    EXPECT_TRUE(Lists(engine, L"Control")) << "the analysis did not run";
    EXPECT_FALSE(Lists(engine, L"Portable")) << "a value on a drive that is not there now was listed";
}

// A drive unplugged between the analysis and Remove: the value found stale
// on it is not imported.
TEST_F(EngineDrives, ADriveGoneBeforeTheImportKeepsItsValues) {
    SetString(HKEY_CURRENT_USER, kFixture, L"PortableGone", L"E:\\Portable\\gone.exe");
    CleanerEngine engine(where_, AppMessagePump());
    engine.Pass().Begin();
    engine.ScanRegistry();
    engine.Pass().Stop();
    ASSERT_TRUE(Lists(engine, L"PortableGone"));
    Unplug();

    engine.BeginRemoval();
    engine.CommitRegistry();
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kFixture, L"PortableGone"));
}

// A value the user put on the keep list between the analysis and Remove
// (from the Keep list window, or by restoring it) is not imported.
TEST_F(EngineDrives, AValueKeptAfterTheAnalysisIsNotRemoved) {
    SetString(HKEY_CURRENT_USER, kFixture, L"KeptLater", L"C:\\Gone\\kept.exe");
    SetString(HKEY_CURRENT_USER, kFixture, L"Stale", L"C:\\Gone\\stale.exe");
    CleanerEngine engine(where_, AppMessagePump());
    engine.BeginAnalysis(KeepList());
    engine.Pass().Begin();
    engine.ScanRegistry();
    engine.Pass().Stop();
    ASSERT_TRUE(Lists(engine, L"KeptLater"));

    engine.LeaveOutKept(
        KeepList({{KeepKind::Value, L"hkey_current_user\\software\\vesperlockdrivetests\\keptlater"}}, nullptr));
    engine.BeginRemoval();
    engine.CommitRegistry();
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, kFixture, L"KeptLater"));
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, kFixture, L"Stale")) << "the removal did not run";
}
