#include "tavro.h"

extern "C" TAVRO_API uint32_t tavro_c_ffi_version(void) { return TAVRO_C_FFI_VERSION; }
