#include "cleaning/PassControl.h"

namespace {
constexpr auto kPumpInterval = std::chrono::milliseconds(10);
// Often enough to see the count move, seldom enough that redrawing a label
// costs the pass nothing measurable.
constexpr auto kProgressInterval = std::chrono::milliseconds(250);
}  // namespace

void PassControl::Pump() {
    const auto now = clock_();
    if (now - lastPump_ < kPumpInterval) return;
    ShowProgress(now);
    if (pump_) pump_();
    lastPump_ = clock_();
}

void PassControl::ShowProgressIn(ProgressView view) {
    progressView_ = std::move(view);
    progress_ = shownProgress_ = 0;
    lastShown_ = clock_();
}

void PassControl::ShowProgress(TimePoint now) {
    if (!progressView_ || progress_ == shownProgress_ || now - lastShown_ < kProgressInterval) return;
    shownProgress_ = progress_;
    lastShown_ = now;
    progressView_(shownProgress_);
}
