// The maker's details that the program shows and links to, in one place.
// The site lives under a reserved test domain until the maker's own is set.
#pragma once

namespace product {

inline constexpr const wchar_t* kName = L"Vesperlock";
inline constexpr const wchar_t* kVersionText = L"Version 2.1";
inline constexpr const wchar_t* kCopyright = L"Copyright \u00A9 2026 Orrinvale";
inline constexpr const wchar_t* kLicence = L"Free software under the MIT License";
inline constexpr const wchar_t* kSiteHost = L"www.orrinvale.example";
inline constexpr const wchar_t* kHomePageUrl = L"http://www.orrinvale.example/";
inline constexpr const wchar_t* kSupportPageUrl = L"http://www.orrinvale.example/support/";
inline constexpr const wchar_t* kSupportEmail = L"support@orrinvale.example";

}  // namespace product
