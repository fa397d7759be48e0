// The constant table catalogue: one row per table identifier 1..69.
#include "radio/codec/tables/catalogue.h"

namespace {
constexpr uint8_t EE = 1, FL = 0;
constexpr uint8_t S = KIND_SINGLE, M = KIND_MULTI, P = KIND_PLAIN;
}  // namespace

// Columns: fixed size, record size, type, kind, storage, spare, slot.
const TableCatalogue TABLE_CATALOGUE = {{
    {12, 12, 0, S, FL, 0, 2},  // table 1
    {8, 2, 0, S, FL, 0, 3},  // table 2
    {12, 14, 0, S, FL, 0, 4},  // table 3
    {2, 1, 0, M, EE, 0, 5},  // table 4
    {2, 2, 0, M, FL, 0, 6},  // table 5
    {2, 4, 0, M, FL, 0, 8},  // table 6
    {4, 2, 0, M, FL, 0, 9},  // table 7
    {4, 0, 0, M, EE, 0, 10},  // table 8
    {14, 2, 0, S, FL, 0, 11},  // table 9
    {2, 8, 0, S, FL, 0, 12},  // table 10
    {2, 8, 0, S, FL, 0, 13},  // table 11
    {2, 8, 0, S, FL, 0, 14},  // table 12
    {56, 0, 0, S, EE, 0, 0},  // table 13
    {50, 10, 0, S, FL, 0, 15},  // table 14
    {16, 12, 0, S, EE, 0, 16},  // table 15
    {0, 8, 0, S, FL, 0, 17},  // table 16
    {0, 8, 0, M, FL, 0, 18},  // table 17
    {0, 2, 0, M, FL, 0, 19},  // table 18
    {6, 4, 0, M, FL, 0, 20},  // table 19
    {2, 4, 0, M, FL, 0, 21},  // table 20
    {6, 6, 0, S, FL, 0, 22},  // table 21
    {0, 2, 0, M, FL, 0, 23},  // table 22
    {2, 2, 0, S, FL, 0, 24},  // table 23
    {2, 10, 0, M, FL, 0, 25},  // table 24
    {2, 4, 0, S, FL, 0, 7},  // table 25
    {0, 0, 0, S, EE, 0, 1},  // table 26
    {16, 2, 0, S, FL, 0, 26},  // table 27
    {0, 0, 0, S, FL, 0, 27},  // table 28
    {18, 10, 0, S, FL, 0, 28},  // table 29
    {14, 0, 0, S, FL, 0, 29},  // table 30
    {8, 0, 0, S, FL, 0, 30},  // table 31
    {2, 4, 0, M, FL, 0, 31},  // table 32
    {2, 2, 0, S, FL, 0, 32},  // table 33
    {0, 2, 0, P, FL, 0, 33},  // table 34
    {0, 4, 0, S, FL, 0, 34},  // table 35
    {2, 8, 0, S, FL, 0, 35},  // table 36
    {2, 14, 0, S, FL, 0, 36},  // table 37
    {2, 8, 0, S, FL, 0, 37},  // table 38
    {0, 8, 0, S, FL, 0, 38},  // table 39
    {0, 8, 0, S, FL, 0, 39},  // table 40
    {2, 4, 0, M, FL, 0, 40},  // table 41
    {0, 0, 0, P, FL, 0, 41},  // table 42
    {0, 0, 0, P, EE, 0, 42},  // table 43
    {0, 0, 0, P, FL, 0, 43},  // table 44
    {0, 0, 0, P, FL, 0, 44},  // table 45
    {0, 0, 0, S, FL, 0, 45},  // table 46
    {0, 0, 0, S, FL, 0, 46},  // table 47
    {2, 4, 0, S, FL, 0, 47},  // table 48
    {0, 4, 0, S, FL, 0, 48},  // table 49
    {6, 8, 0, S, FL, 0, 49},  // table 50
    {4, 0, 0, S, FL, 0, 50},  // table 51
    {0, 4, 0, S, FL, 0, 51},  // table 52
    {0, 2, 0, S, FL, 0, 52},  // table 53
    {16, 4, 0, S, EE, 0, 53},  // table 54
    {2, 2, 0, S, FL, 0, 54},  // table 55
    {2, 2, 0, S, FL, 0, 55},  // table 56
    {0, 8, 0, S, FL, 0, 56},  // table 57
    {0, 8, 0, S, FL, 0, 57},  // table 58
    {4, 4, 0, M, EE, 0, 58},  // table 59
    {4, 2, 0, M, FL, 0, 59},  // table 60
    {4, 2, 0, M, EE, 0, 60},  // table 61
    {14, 0, 0, S, FL, 0, 61},  // table 62
    {0, 6, 0, S, FL, 0, 62},  // table 63
    {0, 8, 0, S, FL, 0, 63},  // table 64
    {0, 6, 0, S, FL, 0, 64},  // table 65
    {2, 2, 0, S, FL, 0, 65},  // table 66
    {0, 14, 0, S, FL, 0, 66},  // table 67
    {0, 14, 0, S, FL, 0, 67},  // table 68
    {0, 10, 0, S, FL, 0, 68},  // table 69
}};
