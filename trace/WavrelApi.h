#pragma once
// Wavrel is built with hidden symbols; only what carries WAVREL_API is exported.
#if defined(WAVREL_BUILD)
#define WAVREL_API __attribute__((visibility("default")))
#else
#define WAVREL_API
#endif
