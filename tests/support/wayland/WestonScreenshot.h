// A picture of weston's output through weston's screenshooter protocol,
// taken by the test itself. weston copies its frame into the buffer byte
// for byte, the padding byte of XRGB8888 included; weston-screenshooter
// takes that byte for alpha and writes a transparent pixel as black, so
// that a client's pixels whose padding is 0 (ours) never show in its PNG.
// Here the padding is left out.
#pragma once

#include <filesystem>

#include "support/Picture.h"

namespace velquin::testing {

// The first output's picture from the compositor listening at `socket`
// (which must have been started with --debug for any client to shoot);
// empty when it could not be taken.
Picture westonScreenshot(const std::filesystem::path& socket);

}  // namespace velquin::testing
