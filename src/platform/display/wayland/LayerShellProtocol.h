// The layer shell's generated client header, which names an argument
// "namespace": a word C++ keeps for itself.
#pragma once

#define namespace layerNamespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
