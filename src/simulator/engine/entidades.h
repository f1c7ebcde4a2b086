#pragma once

// The engine's entity records. They are plain data: every operation on them
// lives in TSimulacion, which owns the clocks, the chains and the retry
// mechanism that each change must drive.

#include "simulator/engine/bloque.h"
#include "simulator/engine/facility.h"
#include "simulator/engine/storage.h"
#include "simulator/engine/entidad_queue.h"
#include "simulator/engine/logicswitch.h"
#include "simulator/engine/entidad_savevalue.h"
#include "simulator/engine/matriz.h"
#include "simulator/engine/grupo.h"
#include "simulator/engine/user_chain.h"
#include "simulator/engine/funcion.h"
#include "simulator/engine/variable.h"
#include "simulator/engine/tabla.h"
