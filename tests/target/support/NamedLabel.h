// A window's label by the name its Labels() gives it.
#pragma once

#include <stdexcept>
#include <string>

#include "wingui/Controls.h"

namespace testsupport {

// Throws (failing the test) when the window names no label so.
template <class Window>
wingui::Label& NamedLabel(Window& window, const std::string& name) {
    for (const auto& [labelName, label] : window.Labels())
        if (labelName == name) return *label;
    throw std::out_of_range("no label named " + name);
}

}  // namespace testsupport
