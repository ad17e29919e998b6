#pragma once

#include "comparison/lines/CombineWindow.h"

namespace comparison {

// Combining block by block: each block between subtotal rows takes every
// line total of the quote with the lowest block sum.
class Tf_sub_combineren : public CombineWindow {
    Q_OBJECT
public:
    Tf_sub_combineren(widgets::MainWindowServices& services, ComparisonSheet& sheet,
                      QWidget* parent = nullptr);
};

} // namespace comparison
