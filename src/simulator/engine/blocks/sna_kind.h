#pragma once

// The engine's SNA kinds (SnaKind) and BuscarSnaKind belong to the vocabulary
// shared with the compiler, which numbers its SNA codes the same way.
#include "simulator/compiler/vocabulario.h"
