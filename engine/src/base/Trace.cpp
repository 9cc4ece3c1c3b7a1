// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#include "eng/base/Trace.h"

namespace eng {

namespace {
Trace::Sink& sink() {
    static Trace::Sink s;
    return s;
}
}  // namespace

void Trace::setSink(Sink s) {
    sink() = std::move(s);
}

bool Trace::enabled() {
    return static_cast<bool>(sink());
}

void Trace::emit(const char* ev, const nlohmann::json& fields) {
    if (auto& s = sink()) s(ev, fields);
}

}  // namespace eng
