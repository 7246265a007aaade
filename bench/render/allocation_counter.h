#pragma once
// Counts every operator new of the program, so a benchmark can show that a steady frame allocates nothing.
long AllocationCount();
