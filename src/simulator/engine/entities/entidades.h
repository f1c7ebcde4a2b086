#pragma once

// The engine's entity records. They are plain data: every operation on them
// lives in TSimulacion, which owns the clocks, the chains and the retry
// mechanism that each change must drive.

#include "simulator/engine/blocks/bloque.h"
#include "simulator/engine/entities/facility.h"
#include "simulator/engine/entities/storage.h"
#include "simulator/engine/entities/entidad_queue.h"
#include "simulator/engine/entities/logicswitch.h"
#include "simulator/engine/entities/entidad_savevalue.h"
#include "simulator/engine/entities/matriz.h"
#include "simulator/engine/entities/grupo.h"
#include "simulator/engine/entities/user_chain.h"
#include "simulator/engine/entities/funcion.h"
#include "simulator/engine/entities/variable.h"
#include "simulator/engine/entities/tabla.h"
