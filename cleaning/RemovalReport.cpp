#include "cleaning/RemovalReport.h"

const wchar_t* ReasonText(NotRemovedReason reason) {
    switch (reason) {
    case NotRemovedReason::InUse: return L"in use";
    case NotRemovedReason::AccessDenied: return L"access denied";
    case NotRemovedReason::Gone: return L"gone";
    case NotRemovedReason::ChangedSinceAnalysis: return L"changed since the analysis";
    case NotRemovedReason::FolderBecameLink: return L"refused because a folder became a link";
    case NotRemovedReason::StillPresent: return L"still present after the import";
    case NotRemovedReason::FilePresentAgain: return L"its file is present again";
    case NotRemovedReason::ImporterNotStarted: return L"reg.exe could not be started";
    case NotRemovedReason::ImporterUnfinished: return L"reg.exe did not finish in time";
    case NotRemovedReason::Failed: break;
    }
    return L"could not be deleted";
}

std::uint64_t CategoryReport::BytesFreed() const {
    std::uint64_t total = 0;
    for (const auto& file : RemovedFiles) total += file.Size;
    return total;
}

int RemovalReport::RemovedCount() const {
    int total = 0;
    for (const auto& category : Categories) total += category.RemovedCount();
    return total;
}

std::uint64_t RemovalReport::BytesFreed() const {
    std::uint64_t total = 0;
    for (const auto& category : Categories) total += category.BytesFreed();
    return total;
}

std::wstring RegistryValueText(const std::wstring& key, const std::wstring& name) {
    return key + L"\\" + (name.empty() ? std::wstring(L"(default)") : name);
}
