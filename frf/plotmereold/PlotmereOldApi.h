#pragma once
// PlotmereOld is built with hidden symbols: only what is marked here is exported.
#define PLOTMEREOLD_API __attribute__((visibility("default")))
