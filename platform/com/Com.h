#pragma once
// Everything a client of the COM runtime needs: types, standard interfaces and the runtime's
// functions. Link against comrt.

#include "platform/com/ComApi.h"
#include "platform/com/ComInterfaces.h"
#include "platform/com/ComTypes.h"
