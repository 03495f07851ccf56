#pragma once
// SDL and the GL driver keep blocks they never free (and unload the driver at exit). In sanitized
// builds, QM_DRIVER_ALLOCATIONS_UNCHECKED; at the top of a scope tells the leak checker not to
// count what is allocated until the scope ends; elsewhere it is nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QM_DRIVER_ALLOCATIONS_UNCHECKED __lsan::ScopedDisabler driverAllocationsUnchecked
#else
#define QM_DRIVER_ALLOCATIONS_UNCHECKED
#endif
