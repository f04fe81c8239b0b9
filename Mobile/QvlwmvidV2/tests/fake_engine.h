// Stand-ins for the graphics engine and the display driver in the hook tests: surfaces with
// bits in memory, clip objects whose rectangles the fake enumeration hands out, paths of fixed
// points, and driver entries that remember which were called and answer success.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <stdint.h>

#include <vector>

#include "engine_services.h"
#include "record_reader.h"

// A surface of the engine with its own bits (top-down, rows padded to 32 bits).
struct FakeSurface {
  std::vector<uint8_t> bits;
  SURFOBJ object{};
  FakeSurface(uint32_t handle, LONG width, LONG height, ULONG format = BMF_16BPP);
  // A surface the driver keeps: no bits the interceptor can read.
  static FakeSurface device_surface(uint32_t handle, uint32_t driver_value, LONG width,
                                    LONG height);
  void fill(uint8_t value);
};

// A clip object with the given rectangles; one rectangle makes a single-rectangle clip.
struct FakeClip {
  CLIPOBJ object{};
  std::vector<RECTL> rects;
  explicit FakeClip(std::vector<RECTL> rects);
};

// A path of figures in whole pixels (converted to 28.4 fixed point).
struct FakePath {
  PATHOBJ object{};
  struct Figure {
    std::vector<POINTFIX> points;
    bool closed;
  };
  std::vector<Figure> figures;
  size_t next = 0;
  void add(const std::vector<POINTL>& points, bool closed);
};

EngineServices fake_engine_services();

// The driver's entries: every call is kept by slot number.
DRVENABLEDATA fake_driver_entries();
std::vector<int> take_driver_slots();

// Fetches every record waiting in the chain (all nodes).
std::vector<FetchedRecord> fetch_all(RecordChain& chain);
std::vector<int16_t> types_of(const std::vector<FetchedRecord>& records);
std::vector<FetchedRecord> of_type(const std::vector<FetchedRecord>& records, int16_t type);
