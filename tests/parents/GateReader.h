// Reads an open parent gate from a scene dump the way a grown-up reads the screen: the sum's
// four digits (the pictures on the sum's row, left to right) and where each number key is, in
// view pixels of a 768x1024 frame (design y is 1024 - view y). Test support, main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "GameRun.h"

namespace tc::test {

struct GateView {
    bool open = false;
    int first = 0;                            // the sum's first number
    int second = 0;                           // and its second
    std::map<int, std::pair<int, int>> keys;  // digit -> tap point in view pixels
    std::pair<int, int> close{0, 0};          // the cross, in view pixels
    int answer() const { return first + second; }
    /// The script lines that tap the two digits of n at time t and t + 0.3.
    std::string tapNumber(int n, double t) const;
};

/// The gate in a dump (open false when there is none).
GateView readGate(const json& dump);

}  // namespace tc::test
