// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exhaustive tables run in full natively. The WebAssembly build, whose long
// double is quad precision done in software and some thirty times slower,
// runs a sample of them: enough to find a fault of its own arithmetic or
// library, while the native run still checks every case.

#include <cstddef>

namespace testsupport {

#ifdef __EMSCRIPTEN__
constexpr bool SampledBuild = true;
#else
constexpr bool SampledBuild = false;
#endif

/// Whether case number `index` of a table runs in this build: every case
/// natively, every `stride`-th in the WebAssembly build.
constexpr bool InSample(std::size_t index, std::size_t stride)
{
    return !SampledBuild || index % stride == 0;
}

}  // namespace testsupport
