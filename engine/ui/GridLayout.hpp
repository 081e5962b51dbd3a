#pragma once
// How a recycling grid view arranges its cells: square cells of itemSize, countPerLine of them
// across each line, lines stacked in the scroll direction (downwards). Reference units.
namespace engine {

struct GridLayout {
    int countPerLine = 1;     // columns
    float itemSize = 100.0f;  // a cell's width and height
    float padding1 = 0.0f;    // before the first line (top)
    float padding2 = 0.0f;    // before the first column (left)
    float gapX = 0.0f;        // between columns
    float gapY = 0.0f;        // between lines
};

}  // namespace engine
