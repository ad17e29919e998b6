#pragma once

// Tf_regels_combineren is declared with the shared combining window.
#include "comparison/lines/CombineWindow.h"
