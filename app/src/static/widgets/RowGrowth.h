#pragma once

#include <initializer_list>

class Label;

// Rows are designed for text at scale 1; at a larger text scale (TextScale)
// their labels grow and the row has to grow with them.
namespace RowGrowth {
// Moves each label of a column, laid out one under another as designed, down
// by what the labels above it grew; returns what the column grew in all.
double stack(std::initializer_list<Label*> column);
} // namespace RowGrowth
