#pragma once
// The picture work of the graphics pages, free of widgets: conversion to one
// bit per pixel, packing rows into dot lines, and the plans that cut pictures
// and 2D symbol data into the pieces the device loads.
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Bytes.h"

namespace zel::tb {

// Progress of a conversion: the step done so far and the number of steps.
using TProgress = std::function<void(int done, int total)>;

// Threshold conversion: a pixel whose r² + g² + b² is below the mean over the
// picture turns black, every other white. Progress counts columns.
QImage ThresholdMono(const QImage& picture, const TProgress& progress = {});

// Neighbourhood conversion: an inner pixel turns black when eight times its
// brightness (r + g + b) is below the sum of its eight neighbours', else white;
// the last column and row turn white, the first column and row keep their
// colours. Decisions read the unchanged picture. Progress runs over two passes.
QImage NeighbourhoodMono(const QImage& picture, const TProgress& progress = {});

// Dot line lengths in bytes.
inline constexpr int kNarrowLine = 40;  // the extended graphics buffer
inline constexpr int kWideLine = 64;    // the 512-dot buffer

// One row as a dot line: pixel x goes to byte x / 8, bit x % 8 (bit 0 is the
// leftmost dot); a bit is set for a black pixel only. The line is `length`
// bytes, or with `trim` ceil(width / 8) when that is shorter.
Bytes PackDotLine(const QImage& picture, int row, int length, bool trim);

// Lines a command can carry: (maxCmdLength - overhead) / lineLength, 0 when
// not even one fits.
int LinesPerCommand(int maxCmdLength, int overhead, int lineLength);
inline constexpr int kBlockLoadOverhead = 10;  // "Расширенная загрузка"
inline constexpr int kLoad512Overhead = 12;    // "Загрузка графики 512"

// Rows [first, first + count) of the picture loaded by one command.
struct TRowBlock {
  int First;
  int Count;
};
// Groups of perCommand rows over `rows` rows, the last group shorter. Empty
// when perCommand is below 1.
std::vector<TRowBlock> PlanRowBlocks(int rows, int perCommand);

// 2D symbol data as the device's data blocks: 64 bytes each (the last
// shorter), each written as "XX " pairs.
inline constexpr int kSymbolBlockSize = 64;
inline constexpr int kSymbolBlockCount = 256;
std::vector<std::string> SplitSymbolBlocks(const Bytes& data);

}  // namespace zel::tb
