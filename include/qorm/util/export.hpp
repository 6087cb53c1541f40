#pragma once

/// Marks what clients link against; everything else in the library is hidden.
#define QORM_EXPORT __attribute__((visibility("default")))
