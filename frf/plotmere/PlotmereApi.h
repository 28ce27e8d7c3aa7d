#pragma once
// Plotmere is built with hidden symbols: only what is marked here is exported.
#define PLOTMERE_API __attribute__((visibility("default")))
