/*
 * Turns a scene dump into the gate's sum and tap points, so that a test can answer it by script.
 * The search stays below the ParentGate node, and tapNumber relies on the key points readGate
 * stored.
 */
#include "GateReader.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace tc::test {

namespace {

// The box is left, bottom, width, height with y upwards: 100, 200, 50, 40 gives 125, 804.
std::pair<int, int> centreInView(const json& node) {
    const json& b = node["wbox"];
    const double x = b[0].get<double>() + b[2].get<double>() / 2;
    const double y = b[1].get<double>() + b[3].get<double>() / 2;
    return {static_cast<int>(x), static_cast<int>(1024 - y)};
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

GateView readGate(const json& dump) {
    GateView view;
    const json* gate = findType(dump, "ParentGate");
    if (!gate) return view;
    view.open = true;
    // The sum's digits are the number pictures highest on the panel (the typed ones sit in the
    // slots, right of the equals sign, and are hidden until typed).
    const json* equals = findImage(*gate, "Gate_Equals.png");
    // The view stays open but has no keys, so tapNumber would throw.
    if (!equals) return view;
    const double equalsX = (*equals)["x"].get<double>();
    std::vector<std::pair<double, int>> digits;
    for (const json* n :
         findNodes(*gate, [](const json& j) { return j.contains("image") && j["image"].is_string(); })) {
        const std::string image = (*n)["image"];
        // Both prefixes are eight characters long, so index 8 is the digit.
        if (startsWith(image, "Gate_Num") && (*n)["x"].get<double>() < equalsX && (*n)["visible"] == true)
            digits.emplace_back((*n)["x"].get<double>(), image[8] - '0');
        if (startsWith(image, "Gate_Key")) view.keys[image[8] - '0'] = centreInView(*n);
        if (image == "Popup_close.png") view.close = centreInView(*n);
    }
    std::sort(digits.begin(), digits.end());
    // From left to right, 1, 2, 3, 4 give 12 and 34; any other count leaves both at 0.
    if (digits.size() == 4) {
        view.first = digits[0].second * 10 + digits[1].second;
        view.second = digits[2].second * 10 + digits[3].second;
    }
    return view;
}

// Needs n from 0 to 99; 7 taps 0, then 7.
std::string GateView::tapNumber(int n, double t) const {
    std::ostringstream out;
    const auto tens = keys.at(n / 10), units = keys.at(n % 10);
    out << t << " tap " << tens.first << " " << tens.second << "\n";
    out << t + 0.3 << " tap " << units.first << " " << units.second << "\n";
    return out.str();
}

}  // namespace tc::test
