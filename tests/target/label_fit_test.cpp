// Every label of every window holds its text: the cleaner window, each page
// of the wizard, the information window of each of the seven categories, the
// About window, the Restore window, the keep-list window and the message window, each label
// with every text it can show, measured in the label's own font. Run at 96 and at 144 dots per
// inch (VL_TEST_DPI names the setting of the prefix), each in both faces the windows can get
// (VL_TEST_FACE): "segoe", where Segoe UI is the template's stand-in, DejaVu Sans, and
// "tahoma", where there is no Segoe UI and the windows fall back to the message font, Tahoma.
// Each window's widest text is printed, and the text with the least room to spare in a label of
// a set size, to see how much room the layout leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cleaning/Categories.h"
#include "cleaning/registry/StaleValues.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"
#include "ui/AboutWindow.h"
#include "ui/CategoryInfoWindow.h"
#include "ui/CleanerViewModel.h"
#include "ui/CleanerWindow.h"
#include "ui/AutoCleanWindow.h"
#include "ui/KeepListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/RestoreWindow.h"
#include "ui/SetupWizard.h"
#include "wingui/CheckBox.h"
#include "wingui/Graphics.h"
#include "wingui/WindowlessHost.h"
#include "cleaning/registry/RegFiles.h"

using namespace testsupport;

namespace {

std::string Utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// The size of one line of text in a font, as GetTextExtentPoint32W gives it.
SIZE LineExtent(HFONT font, const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size;
}

std::string Bounds(const wingui::Rect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ") to (" + std::to_string(r.Right) + ", " +
           std::to_string(r.Bottom) + ")";
}

// One label and the texts it can show besides the one it holds.
struct LabelTexts {
    std::string name;
    wingui::Label* label;
    std::vector<std::wstring> others;
};

// A window's named labels, each with the texts it can show besides the one
// it holds (by name; none for a label not named).
std::vector<LabelTexts> Texts(const std::vector<std::pair<std::string, wingui::Label*>>& labels,
                              const std::map<std::string, std::vector<std::wstring>>& others = {}) {
    std::vector<LabelTexts> texts;
    for (const auto& [name, label] : labels) {
        const auto known = others.find(name);
        texts.push_back({name, label, known != others.end() ? known->second : std::vector<std::wstring>{}});
    }
    return texts;
}

// Measures labels and check boxes and keeps every misfit, each naming the
// window, the control, its text and both sizes.
class FitCheck {
public:
    // The labels of one surface (a window or a wizard page), each with every
    // text it can show. A single-line label is as wide as its text's
    // extent; a wrapped one lays its text out in lines of its own width,
    // as wide as its widest line and as high as its lines together.
    void Labels(const std::string& window, wingui::WindowlessHost& host, const std::vector<LabelTexts>& labels) {
        RECT client{};
        GetClientRect(host.Handle(), &client);
        for (const LabelTexts& entry : labels) {
            wingui::Label& label = *entry.label;
            std::vector<std::wstring> texts{label.Caption()};
            texts.insert(texts.end(), entry.others.begin(), entry.others.end());
            const std::wstring held = label.Caption();
            for (const std::wstring& text : texts) {
                label.SetCaption(text);
                Measure(window, host, entry.name, label, client);
            }
            label.SetCaption(held);
        }
        Overlaps(window, labels);
        ++surfaces_;
    }

    // A check box holds its caption beside the box glyph.
    void Box(const std::string& window, const std::string& name, const wingui::CheckBox& box) {
        wchar_t caption[256] = {};
        GetWindowTextW(box.Handle(), caption, 256);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(box.Handle(), WM_GETFONT, 0, 0));
        const int needed = LineExtent(font, caption).cx + GetSystemMetrics(SM_CXMENUCHECK) + 4;
        RECT bounds{};
        GetClientRect(box.Handle(), &bounds);
        Widest(needed, "check box " + name + " \"" + Utf8(caption) + "\" (with its box)", Room(bounds.right));
        Tightest(bounds.right - needed, "check box " + name + " \"" + Utf8(caption) + "\" " + std::to_string(needed) +
                                            " px in " + std::to_string(bounds.right) + " px");
        if (needed > bounds.right) {
            std::ostringstream out;
            out << window << ", check box " << name << " \"" << Utf8(caption) << "\": box and text " << needed
                << " px wide, the box " << bounds.right << " px";
            misfits_.push_back(out.str());
        }
    }

    void Report(const char* what) const {
        EXPECT_GT(surfaces_, 0) << what;
        const std::string face = Utf8(GetEnv(L"VL_TEST_FACE"));
        std::printf("widest text, %s, %s at %d dpi: %s\n", what, face.c_str(), SystemDpi(), widest_.c_str());
        std::printf("least room, %s, %s at %d dpi: %s\n", what, face.c_str(), SystemDpi(), tightest_.c_str());
        std::string all;
        for (const std::string& misfit : misfits_) all += "\n  " + misfit;
        EXPECT_TRUE(misfits_.empty()) << what << ": text larger than its label at " << SystemDpi()
                                      << " dpi:" << all;
    }

    // The dots per inch of the system, as a program that declares them sees them.
    static int SystemDpi() {
        using SetContext = HANDLE(WINAPI*)(HANDLE);
        auto set = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
        // DPI_AWARENESS_CONTEXT_SYSTEM_AWARE
        HANDLE previous = set ? set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-2))) : nullptr;
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        if (set && previous) set(previous);
        return dpi;
    }

private:
    void Measure(const std::string& window, wingui::WindowlessHost& host, const std::string& name,
                 const wingui::Label& label, const RECT& client) {
        std::ostringstream out;
        out << window << ", label " << name << " \"" << Utf8(label.Caption()) << "\": ";
        if (label.WordWrap) {
            const wingui::Size wrapped = host.TextExtent(label);
            Widest(wrapped.Width, name + " \"" + Utf8(label.Caption()) + "\"", Room(label, client));
            Tightest(label.Height() - wrapped.Height, name + " \"" + Utf8(label.Caption()) + "\" " +
                                                          std::to_string(wrapped.Height) + " px high in " +
                                                          std::to_string(label.Height()) + " px");
            if (wrapped.Width > label.Width() || wrapped.Height > label.Height()) {
                out << "text " << wrapped.Width << " x " << wrapped.Height << " px, label " << label.Width() << " x "
                    << label.Height() << " px";
                misfits_.push_back(out.str());
                return;
            }
        } else {
            const SIZE text = LineExtent(host.FontFor(label.Font), label.Caption());
            Widest(text.cx, name + " \"" + Utf8(label.Caption()) + "\"", Room(label, client));
            if (!label.AutoSize())
                Tightest(label.Width() - text.cx, name + " \"" + Utf8(label.Caption()) + "\" " +
                                                      std::to_string(text.cx) + " px in " +
                                                      std::to_string(label.Width()) + " px");
            if (text.cx > label.Width()) {
                out << "text " << text.cx << " px wide, label " << label.Width() << " px";
                misfits_.push_back(out.str());
                return;
            }
        }
        const wingui::Rect b = label.BoundsRect();
        if (b.Left < 0 || b.Top < 0 || b.Right > client.right || b.Bottom > client.bottom) {
            out << "label " << Bounds(b) << " leaves its window of " << client.right << " x " << client.bottom
                << " px";
            misfits_.push_back(out.str());
        }
    }

    // Two labels of one surface never share a pixel: neither would be read.
    void Overlaps(const std::string& window, const std::vector<LabelTexts>& labels) {
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const wingui::Rect a = labels[i].label->BoundsRect(), b = labels[j].label->BoundsRect();
                if (a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
                    misfits_.push_back(window + ", labels " + labels[i].name + " " + Bounds(a) + " and " +
                                       labels[j].name + " " + Bounds(b) + " overlap");
            }
    }

    // The room a text has: its label's width, or for a label sized to its
    // text, the way to the window's right edge.
    static std::string Room(const wingui::Label& label, const RECT& client) {
        if (!label.AutoSize()) return "a label of " + std::to_string(label.Width()) + " px";
        return std::to_string(client.right - label.BoundsRect().Left) + " px to the window's edge";
    }
    static std::string Room(int width) { return "a box of " + std::to_string(width) + " px"; }

    void Widest(int width, const std::string& what, const std::string& room) {
        if (width <= widestWidth_) return;
        widestWidth_ = width;
        widest_ = what + " " + std::to_string(width) + " px, in " + room;
    }

    // The text with the least room to spare in a label of a set size.
    void Tightest(int spare, const std::string& what) {
        if (spare >= tightestSpare_) return;
        tightestSpare_ = spare;
        tightest_ = what;
    }

    std::vector<std::string> misfits_;
    int surfaces_ = 0;
    int widestWidth_ = -1;
    std::string widest_ = "none";
    int tightestSpare_ = 1 << 30;
    std::string tightest_ = "none";
};

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const wchar_t* face) {
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &query, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The face the system really draws a font with, and the widths of a line
// of every letter and digit in it.
struct Drawn {
    std::wstring face;
    SIZE line{};
};

Drawn DrawnWith(const wingui::FontStyle& style) {
    const wingui::FontHandle font = wingui::CreateFontFor(style);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font.get());
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return {face, LineExtent(font.get(), L"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789,.")};
}

std::string Indexed(const char* name, int index) { return std::string(name) + "[" + std::to_string(index) + "]"; }

class LabelFit : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefix's setting took: the run at 144 dpi really is one.
        const std::wstring wanted = GetEnv(L"VL_TEST_DPI");
        if (!wanted.empty()) {
            ASSERT_EQ(FitCheck::SystemDpi(), std::stoi(wanted)) << "the prefix's LogPixels";
        }
        // The windows measure in the face this run is for, whatever the
        // machine has installed besides (tests/wine/make-template.sh).
        const std::wstring face = GetEnv(L"VL_TEST_FACE");
        for (const bool bold : {false, true}) {
            wingui::FontStyle windows;  // what the windows ask for: Segoe UI
            windows.Bold = bold;
            const Drawn drawn = DrawnWith(windows);
            if (face == L"tahoma") {
                ASSERT_FALSE(FaceInstalled(L"Segoe UI")) << "this run is for a system without Segoe UI";
                ASSERT_EQ(Utf8(drawn.face), "Tahoma") << "the message font, which stands in for Segoe UI";
            } else {
                ASSERT_TRUE(FaceInstalled(L"Segoe UI")) << "the prefix's stand-in for Segoe UI";
                ASSERT_EQ(Utf8(wingui::ResolveFontName(L"Segoe UI")), "Segoe UI");
                wingui::FontStyle dejaVu = windows;
                dejaVu.Name = L"DejaVu Sans";
                const Drawn standIn = DrawnWith(dejaVu);
                ASSERT_EQ(Utf8(standIn.face), "DejaVu Sans") << "DejaVu Sans is installed";
                ASSERT_EQ(drawn.line.cx, standIn.line.cx) << "Segoe UI is drawn in DejaVu Sans, bold " << bold;
                ASSERT_EQ(drawn.line.cy, standIn.line.cy) << "Segoe UI is drawn in DejaVu Sans, bold " << bold;
            }
        }
    }

    const Locations where_;
    Settings settings_{.Mask = L"1111111", .StartWithWindows = false};
    FitCheck check_;
};

}  // namespace

TEST_F(LabelFit, CleanerWindow) {
    CleanerWindow window(where_, settings_);
    // Besides the text each holds: every text it can show.
    const std::map<std::string, std::vector<std::wstring>> others = {
        {"InfoLabel", {kRemovableNowHeader, kShutdownHeader, BalloonText(1234567, 1073636966) + L" in all",
                       BalloonText(1234567, 1099511627775ull) + L" in all"}},
        {"ActionButton", {L"Analyze", L"Remove", L"Stop"}},
    };
    // Counts of a large cleaning as well as of an empty one.
    // The widest sizes of each unit: 1023.9 of one, 1024.0 just below the next.
    constexpr std::uint64_t kMB = 1024 * 1024;
    const std::uint64_t widest[] = {1023, 1048575, 1073636966, 1073741823, 1099511627775ull};
    std::vector<std::wstring> counts = {CountText(1, L"found"), CountText(1234567, L"found"),
                                        CountText(1234567, L"cleaned"), CountText(1234567, L"left"),
                                        FoundText(12, std::nullopt), CleanedText(1234567, std::nullopt),
                                        SelectionText({1234567, 1234568, 1023 * kMB}),
                                        SelectionText({0, 1, 0}), FoundText(0, 0, 99999),
                                        FoundText(0, 0, 1234567)};
    for (const std::uint64_t bytes : widest) {
        counts.push_back(FoundText(1234567, bytes));
        counts.push_back(CleanedText(1234567, bytes));
    }
    std::vector<LabelTexts> labels;
    for (const auto& [name, label] : window.Labels()) {
        std::vector<std::wstring> texts;
        if (const auto known = others.find(name); known != others.end()) texts = known->second;
        if (name.rfind("CountLabels", 0) == 0) texts = counts;
        labels.push_back({name, label, texts});
    }
    EXPECT_EQ(labels.size(), 5u + 3u * kCategoryCount);
    check_.Labels("cleaner window", window, labels);
    check_.Report("cleaner window");
}

TEST_F(LabelFit, WizardPages) {
    SetupWizard form(settings_, where_);
    check_.Labels("wizard", form, Texts(form.Labels()));
    auto page = [&](const char* surface, wizard::Page shown) {
        check_.Labels(surface, form.Panel(shown), Texts(form.PageLabels(shown)));
    };
    page("wizard page 1", wizard::Page::Welcome);
    page("wizard page 2", wizard::Page::Categories);
    for (int k = 1; k <= kCategoryCount; ++k)
        check_.Box("wizard page 2", Indexed("CategoryBoxes", k - 1), form.Box(k));
    page("wizard page 3", wizard::Page::Startup);
    check_.Box("wizard page 3", "StartWithWindowsBox", form.StartupBox());
    check_.Report("wizard");
}

TEST_F(LabelFit, InformationWindowOfEachCategory) {
    for (int k = 1; k <= kCategoryCount; ++k) {
        CategoryInfoWindow window(where_);
        window.SetCategory(k, categories::Caption(k));
        check_.Labels("information window of \"" + Utf8(categories::Caption(k)) + "\"", window,
                      Texts(window.Labels()));
    }
    check_.Report("information windows");
}

TEST_F(LabelFit, AboutWindow) {
    AboutWindow window;
    check_.Labels("About window", window, Texts(window.Labels()));
    check_.Report("About window");
}

TEST_F(LabelFit, RestoreWindow) {
    RestoreCalls calls;
    calls.ListBackups = [] { return std::vector<RegBackup>{}; };
    RestoreWindow window(calls);
    check_.Labels("Restore window", window, Texts(window.Labels()));
    check_.Report("Restore window");
}

TEST_F(LabelFit, KeepListWindowWithEntriesAndEmpty) {
    const KeepListCalls none{[] { return std::vector<KeepEntry>{}; }, [](const KeepEntry&) { return true; },
                             [](const std::wstring&) {}};
    KeepListWindow window(none);
    check_.Labels("keep-list window", window, Texts(window.Labels()));
    check_.Report("keep-list window");
}

// With the longest line about a last run: a large count and a long date.
TEST_F(LabelFit, AutoCleanWindowAfterALongRun) {
    AutoCleanSettings stored;
    stored.Record.LastRun = autoclean::ToWallSeconds({2026, 12, 28, 23, 59, 0});
    stored.LastFreed = L"1,234,567 items cleaned, 1023.9 MB freed";
    stored.LastLog = L"C:\\log.txt";
    AutoCleanWindow window(stored, AutoCleanWindowCalls{});
    check_.Labels("automatic-cleaning window", window, Texts(window.Labels()));
    check_.Report("automatic-cleaning window");
}

TEST_F(LabelFit, MessageWindowWithEachMessage) {
    MessageWindow window;
    // Every message the program shows in it; the registry messages name the
    // folder of the backups as it is on this machine.
    const std::vector<std::wstring> messages = {
        L"You have nothing to view",
        L"Options are saved!",
        L"Help file not found!",
        kOtherCopyCleaningText,
        L"The backup of the registry values could not be saved in " + RegBackupDir() +
            L", so no registry value was removed.",
        L"The registry script could not be saved in the temporary folder, so no registry value was removed.",
        L"The registry script in the temporary folder was changed by another program, so no registry value was "
        L"removed.",
        kKeepEntryNotRemovedText,
    };
    check_.Labels("message window", window, Texts(window.Labels(), {{"InfoLabel", messages}}));
    check_.Report("message window");
}
